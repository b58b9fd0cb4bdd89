// TRepMat8Form, the inventory list: per item its unit, average price and the quantity and
// value by the books, with empty columns for the counted stock and the difference that the
// counters fill in by hand; the groups' footers and the summary sum the quantity and value.
#pragma once

#include "StockLayout.h"

namespace mirt::stock {

class TRepMat8Form : public TStockLayout
{
public:
    explicit TRepMat8Form(const LayoutInput &in);
};

} // namespace mirt::stock
