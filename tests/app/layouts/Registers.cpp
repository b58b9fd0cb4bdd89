// The layouts' text-fit cases of the quantity prints, the chart of accounts and the nomenclatures.
#include "LayoutCase.h"

namespace mirt::test::layouts {

std::vector<LayoutCase> RegisterLayouts()
{
    return {};
}

} // namespace mirt::test::layouts
