// The layouts' text-fit cases of the account statements: the turnover sheets, the main book
// and the analytic sheets.
#include "LayoutCase.h"

namespace mirt::test::layouts {

std::vector<LayoutCase> AccountLayouts()
{
    return {};
}

} // namespace mirt::test::layouts
