// TSprOborMForm ("Оборотна ведомост по месеци"): the month range, the account and the grouping,
// the sheet of MEMOBOR that TSprOborMDat fills, its outputs and the drill-downs of a row into
// the sheet by documents and the analytical sheet of its account and month.
#pragma once

#include "RptOborM.h"
#include "SprOborForm.h"
#include "SprOborM.h"

namespace mirt::accounts {

class TSprOborMForm : public TOborSheetForm
{
    Q_OBJECT
public:
    TSprOborMForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    ~TSprOborMForm() override;
    TSprOborMDat &engine() { return *mDat; }
    void FormActivate() override;
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;
    void DocViewClick();
    void AnalViewClick();
    OborMOutput Output() const;

protected:
    void done(int r) override;
    void Requery() override;

private:
    void ShowSheet();
    // The account and months of the current row; false while grouping or without a row.
    bool CurrentTarget(MonthTarget *t) const;
    std::unique_ptr<TSprOborMDat> mDat;
};

} // namespace mirt::accounts
