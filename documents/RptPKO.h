// The printed cash orders: the receipt (TRepPKOForm) and the payment (TRepRKOForm), each
// twice on the page, an upper and a lower copy with the same values.
#pragma once

#include "PKODoc.h"
#include "Report.h"

#include <QStandardItemModel>

namespace mirt::docs {

class TOrderLayout : public report::Report
{
public:
    explicit TOrderLayout(int status);
    // The order with the company's name and ID.
    void Fill(const KasaOrder &o, const QString &sysName, const QString &sysBulstat);

    int status;
    QStandardItemModel model;  // two rows: the two copies
    report::Element *TitleLbl, *FirmaLbl, *NumbLbl, *PersonLbl, *KlientLbl, *PovodLbl,
        *SumaLbl, *WordsLbl, *AddressLbl = nullptr, *CardLbl = nullptr;
};

class TRepPKOForm : public TOrderLayout
{
public:
    TRepPKOForm() : TOrderLayout(kReceipt) {}
};

class TRepRKOForm : public TOrderLayout
{
public:
    TRepRKOForm() : TOrderLayout(kPayment) {}
};

} // namespace mirt::docs
