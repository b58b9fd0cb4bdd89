// TRptFormSmet, the print layout "С М Е Т К О П Л А Н" of the chart: A4 portrait, the company
// and the title with the date and page on every page, one line per account and per further
// analytic level. Preview, print and PDF through the report engine.
#pragma once

#include "Report.h"
#include "SmetPlanDat.h"

#include <QStandardItemModel>

namespace mirt::reg {

class TRptFormSmet : public report::Report
{
public:
    TRptFormSmet();
    // Columns: SmetName, AnalNivo, Naturi.
    void SetRows(const QList<SmetRptRow> &rows);
    report::Element *FirmaLbl;
    report::Element *DateLbl;
    QString SysName;

protected:
    void BeforePrint() override;

private:
    QStandardItemModel mModel;
};

} // namespace mirt::reg
