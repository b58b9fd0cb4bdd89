// TRepProtForm: the printed VAT self-charge protocol, over its print copy (PRITEMS.CDS).
#pragma once

#include "DDSProtDoc.h"
#include "Report.h"

#include <QStandardItemModel>

namespace mirt::docs {

// What the layout prints besides the lines.
struct ProtPrintData
{
    QString docNumb, docDate;
    ProtHeader h;
    ProtParams params; // the company (the receiver)
};

class TRepProtForm : public report::Report
{
public:
    enum Column { ColNRed, ColName, ColMe, ColQuant, ColCena, ColLevaSt, ColCount };

    TRepProtForm();
    void Fill(const ProtPrintData &data, const QList<ProtLine> &lines);

    QStandardItemModel model;
    QStringList summaryLines; // the summary's texts in their order

private:
    report::Element *RefLbl = nullptr, *NumbLbl = nullptr, *DateLbl = nullptr;
    report::Element *Company[3] = {}, *Supplier[3] = {};
    QList<report::Element *> mSummaryLbl;
    double mSum = 0;
};

} // namespace mirt::docs
