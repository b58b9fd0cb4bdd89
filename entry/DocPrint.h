// The two prints of the entry form's document: the chronological record (TRptEDocForm, over
// the print tables ESMET and ENAT) and the list of correspondences (TRepEContForm, over ECONT).
#pragma once

#include "DocButtons.h"
#include "Report.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace mirt::entry {

// The seven heading labels both layouts show under their page header.
struct HeadingLabels
{
    report::Element *type, *numb, *date, *accDate, *arc, *arcN, *opis;
    void Set(const PrintHeading &h);
};

class TRptEDocForm : public report::Report
{
public:
    TRptEDocForm();
    // The rows of ESMET with their ENAT lines from the work database.
    void Open(const QSqlDatabase &work);
    HeadingLabels labels;
    report::Element *FirmaLbl;
    QSqlQueryModel model;

protected:
    void BeforePrint() override;
};

class TRepEContForm : public report::Report
{
public:
    TRepEContForm();
    void Open(const QSqlDatabase &work);
    HeadingLabels labels;
    report::Element *FirmaLbl;
    QSqlQueryModel model;

protected:
    void BeforePrint() override;
};

} // namespace mirt::entry
