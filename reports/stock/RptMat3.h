// The turnover layouts TRepMat3Form (stock) and TRepVal3Form (currency) of the summary and the
// detailed turnover sheets: per row the opening, receipts, issues and closing in quantity and
// value, and for the detailed sheet the document lines under the row; the groups' footers
// and the summary sum the eight amounts.
#pragma once

#include "StockLayout.h"

namespace mirt::stock {

class TRepMat3Form : public TStockLayout
{
public:
    explicit TRepMat3Form(const LayoutInput &in) : TRepMat3Form(in, false) {}

protected:
    TRepMat3Form(const LayoutInput &in, bool currency);
};

class TRepVal3Form : public TRepMat3Form
{
public:
    explicit TRepVal3Form(const LayoutInput &in) : TRepMat3Form(in, true) {}
};

} // namespace mirt::stock
