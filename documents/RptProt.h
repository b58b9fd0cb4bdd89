// TRepProtForm: the printed VAT self-charge protocol, over its print copy (PRITEMS.CDS).
#pragma once

#include "DDSProtDoc.h"
#include "FacPrint.h"
#include "Report.h"

#include <QStandardItemModel>

#include <memory>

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
    // The grid's columns fitted to the longest values at the price's decimals.
    void FitColumns(int cenaDec);
    report::Element *RefLbl = nullptr, *NumbLbl = nullptr, *DateLbl = nullptr;
    report::Element *Company[3] = {}, *Supplier[3] = {};
    QList<report::Element *> mSummaryLbl, mCaps, mCells;
    report::Element *mTotalCap = nullptr, *mSumCell = nullptr, *mSign = nullptr;
    std::unique_ptr<PartyRows> mParties;
    report::Band *mHead = nullptr, *mSummary = nullptr;
    double mSum = 0;
};

} // namespace mirt::docs
