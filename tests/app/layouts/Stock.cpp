// The layouts' text-fit cases of the stock balances, turnovers and inventory.
#include "LayoutCase.h"

namespace mirt::test::layouts {

std::vector<LayoutCase> StockLayouts()
{
    return {};
}

} // namespace mirt::test::layouts
