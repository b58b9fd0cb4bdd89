// TRepKasaForm ("Касова книга"): the printed cash book over the rows of the work table.
#pragma once

#include "CashBookDat.h"
#include "Report.h"

#include <QStandardItemModel>

namespace mirt::docs {

// The text of the form's amount edits and of the layout's head (",0.00;-,0.00").
QString CashEditText(Cents c);

class TRepKasaForm : public report::Report
{
public:
    TRepKasaForm();
    // The rows and the texts of the head from a processing.
    void Fill(const CashBookResult &r, const QString &company);

    QStandardItemModel QryBook;
    report::Element *FirmaLbl = nullptr, *LblPeriod = nullptr, *NSaldo = nullptr, *Prihod = nullptr,
                    *Razhod = nullptr, *KSaldo = nullptr;

private:
    QString mCompany;

protected:
    // RepKasaBeforePrint: the company's name.
    void BeforePrint() override;
};

} // namespace mirt::docs
