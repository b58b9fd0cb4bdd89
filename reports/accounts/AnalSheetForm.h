// What the three analytical-sheet forms share on the screen: the account with its chooser, the
// options grid of its levels with the chosen elements and their pick lists, the order and
// balance choices, the contractor switch, the buttons and the keys F10, F11 and F12.
#pragma once

#include "AnalFrame.h"
#include "SprAnDate.h"

#include <QDialog>

class QAction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace mirt {
class TRadioGroup;
}
namespace mirt::reg {
class THelpSmetForm;
}

namespace mirt::accounts {

class TAnalSheetForm : public QDialog
{
    Q_OBJECT
public:
    ~TAnalSheetForm() override;
    int ShowModal() { return exec(); }
    // The framed parameters above the grids (titled by the sheets whose panel has a title).
    QGroupBox *Panel;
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
    // The form's activation; showing the form runs it.
    virtual void FormActivate() {}

protected:
    TAnalSheetForm(db::Database &db, const QString &workDir, QWidget *parent);
    void showEvent(QShowEvent *e) override;
    // The start of an activation: false while the form is active (Tag 1), otherwise the
    // system parameters reloaded and the Office export state reset.
    bool ActivationStarts();
    // Processing needs the work tables: without them it stays disabled and the user is told.
    bool WorkTablesReady(bool created, const QString &error);
    // The print, Excel and Word buttons: enabled after a run.
    void SetOutputEnabled(bool on);
    // Runs a processing step behind the progress window ("Подготовка", then the step's own
    // captions) and the hourglass; a run that stopped is told to the user (an error with a beep).
    RunResult RunWithBar(const std::function<RunResult(const Progress &)> &run);
    // A changed period, account or choice: the next run reads the database again.
    virtual void Requery() = 0;
    // The account's structure after a change of the account.
    virtual void AccountChanged(const SmetStru &) {}
    // The account's structure as the options grid lays it out.
    virtual bool ReadStru(const QString &smetka, SmetStru *s);
    // The chooser of the account button.
    virtual reg::THelpSmetForm *SmetChooser() const;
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
    QLabel *mSaldaLbl;
    bool mFilling = false;
};

} // namespace mirt::accounts
