// The outputs of the issued-invoices list: the DOS report file, the Excel sheet "Издадени
// фактури" and the print layout TRepFViewForm.
#pragma once

#include "DosReport.h"
#include "FacViewDat.h"
#include "Report.h"

#include <QStandardItemModel>

class QWidget;

namespace mirt::office {
class Worksheet;
}

namespace mirt::docs {

struct FacListOutput
{
    QList<FacListRow> rows;
    QString combo, sDate, eDate, company, user;
};

// A cell of a row as the grid shows it.
QString FacListText(const FacListRow &r, int column);

TDosReport FacListDos(const FacListOutput &out);
// The sheet's cells; returns the row of the total.
int FacListWriteSheet(const FacListOutput &out, office::Worksheet &sheet);
bool FacListExcel(const FacListOutput &out, const QString &workDir);

// TRepFViewForm ("Издадени фактури"): the list over the rows of QryFac.
class TRepFViewForm : public report::Report
{
public:
    TRepFViewForm();
    void Fill(const FacListOutput &out);

    QStandardItemModel QryFac;
    report::Element *FirmaLbl = nullptr, *lblKontr = nullptr, *lblPeriod = nullptr;

protected:
    // RepFViewBeforePrint: the company's name.
    void BeforePrint() override;

private:
    QString mCompany;
};

} // namespace mirt::docs
