// The layouts' text-fit cases of the opening balances.
#include "LayoutCase.h"

namespace mirt::test::layouts {

std::vector<LayoutCase> BalanceLayouts()
{
    return {};
}

} // namespace mirt::test::layouts
