// TDeklStartForm, "Данни за справката-декларация по ДДС": the start data of the VAT return
// kept by TDeklStart, in two grids.
#pragma once

#include "DeklStart.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mirt::vat {

class TDeklStartForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDeklStartForm(db::Database &db, QWidget *parent = nullptr);
    int ShowModal() { return exec(); }

    void FormActivate();
    void PeriodChange();
    void OkBtnClick();
    void PreCalcBtnClick();
    void UnlockPeriod();

    QLineEdit *Period = nullptr, *StartPer = nullptr, *StartSuma = nullptr;
    QTableWidget *SprGrid = nullptr, *OborGrid = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void ShowData();
    void Collect();
    void ShowTotals();
    void SetEditable(bool on);

    db::Database &mDb;
    TDeklStart mStart;
    DeklStartData mData;
    bool mActive = false;
    bool mEditable = true;
    QLabel *Oborot12 = nullptr, *Oborot0 = nullptr, *Osvob11 = nullptr, *LockLbl = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *PreCalcBtn = nullptr;
};

} // namespace mirt::vat
