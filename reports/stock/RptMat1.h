// The balance layouts: TRepMat1Form for stock on hand, without issues and below minimum, and
// TRepVal1Form for the currency balances, without expenditure, below minimum and the
// revaluation at the central bank's rate. Per row the code, name, unit, quantity, average
// price and value, and the report's extra columns; the groups' footers and the summary sum
// the quantity and the value.
#pragma once

#include "StockLayout.h"

namespace mirt::stock {

class TRepMat1Form : public TStockLayout
{
public:
    explicit TRepMat1Form(const LayoutInput &in) : TRepMat1Form(in, false) {}

protected:
    TRepMat1Form(const LayoutInput &in, bool currency);
};

class TRepVal1Form : public TRepMat1Form
{
public:
    explicit TRepVal1Form(const LayoutInput &in) : TRepMat1Form(in, true) {}
};

} // namespace mirt::stock
