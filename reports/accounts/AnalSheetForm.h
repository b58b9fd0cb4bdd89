// What the three analytical-sheet forms share on the screen: the account with its chooser, the
// options grid of its levels with the chosen elements and their pick lists, the order and
// balance choices, the contractor switch, the buttons and the keys F10, F11 and F12.
#pragma once

#include "AnalFrame.h"

#include <QDialog>

class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace mirt {
class TRadioGroup;
}

namespace mirt::accounts {

class TAnalSheetForm : public QDialog
{
    Q_OBJECT
public:
    ~TAnalSheetForm() override;
    int ShowModal() { return exec(); }
    // 0 fresh, 1 active, 2 preset by a caller (period, account and grid kept).
    int Tag = 0;

    QLineEdit *Smetka;
    QTableWidget *GridOpt;
    QListWidget *AnalList;
    TRadioGroup *SortGroup;
    QComboBox *SaldaBox;
    QPushButton *BtnProcess, *BtnPrint, *BtnExit, *BtnExcel, *BtnWord;
    QAction *KontCodeItem, *KontBulstatItem;

    OptGrid Grid() const;
    // Writes both columns of the grid (a caller's preset).
    void SetGrid(const OptGrid &g);
    bool ByCode() const;
    bool SaldaOnly() const;

    void SmetkaButtonClick();
    void SmetkaChange();
    void GridOptClick();
    void GridOptDblClick();
    void GridOptSetEditText(int row, int col);
    // Moves a level's row (both cells) to another place: the grid's row order is the order
    // of the sheet's columns and so the grouping of its rows. Ctrl+Up and Ctrl+Down move the
    // current row; its number at the left can be dragged.
    void MoveOptRow(int from, int to);

    virtual bool BtnProcessClick() = 0;
    virtual void BtnPrintClick() = 0;

protected:
    TAnalSheetForm(db::Database &db, const QString &workDir, QWidget *parent);
    // A changed period, account or choice: the next run reads the database again.
    virtual void Requery() = 0;
    // The account's structure after a change of the account.
    virtual void AccountChanged(const SmetStru &) {}
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // The fresh or preset part of every activation; false when the work tables failed.
    void EnableOptions(bool on);
    int RowLevelAt(int row) const;

    db::Database &mDb;
    PickLists mLists;
    QGridLayout *mTop; // period cells go to rows 0 and 1, columns 0 and 1
    QHBoxLayout *mButtons;
    QVBoxLayout *mLay;
    bool mFilling = false;
};

} // namespace mirt::accounts
