// TSprMatForm "Справки за материалните запаси" and its currency twin TSprValForm: the dialog
// collects the report, the dates, the filters with their pick lists, the account with its
// analytic-level conditions and the grouping into the selector engine (TStockSel), runs the
// chosen preparation and shows its result view.
#pragma once

#include "StockPrep.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace mirt::widgets {
class RowOrderGrid;
}

namespace mirt::stock {

class TSprMatForm : public QDialog
{
    Q_OBJECT
public:
    TSprMatForm(Family family, TMatDat &dat, QWidget *parent = nullptr);
    int ShowModal() { return exec(); }

    TStockSel &Sel() { return mSel; }

    QComboBox *CBoxVid = nullptr;
    QListWidget *SprGroup, *Param, *Oper1, *Oper2;
    widgets::RowOrderGrid *SortGrid;
    QLineEdit *FromDate, *ToDate, *StartDate, *EndDate;
    QLineEdit *Mask1, *Mask2, *DtSmet;
    QPlainTextEdit *ParList, *DtAnalList;
    QTableWidget *DtAnal;
    QCheckBox *ByAccounts, *ByObjects, *NameBox;
    QPushButton *SprBtn, *ExitBtn, *DtSmetBtn;

    // Collects the controls into the engine's state (before a run).
    void CollectState();
    // SprBtnClick without showing the result (the smoke tests read it).
    PrepResult RunSelected(bool *ran);
    void SprBtnClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormActivate();
    void SprGroupClick();
    void ParamClick(int row);
    void ApplyOperUi();
    void ParListDblClick();
    void ParListExit();
    void DtSmetButtonClick();
    void DtSmetChange();
    void DtAnalClick();
    void DtAnalDblClick();
    void DtAnalListExit();
    void DtAnalSetEditText(QTableWidgetItem *it);
    void SetChoice(int row); // the level's condition cell := "избор"
    void ParBoxClick();
    void ShowResult(const PrepResult &r);
    void Warn(const QString &text);

    Family mFamily;
    TMatDat &mDat;
    TStockSel mSel;
    int mTag = 0;
    int mFilterParam = 0;
    bool mLoading = false;
};

} // namespace mirt::stock
