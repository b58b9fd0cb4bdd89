// The layouts' text-fit cases of the chronological statements.
#include "LayoutCase.h"

namespace mirt::test::layouts {

std::vector<LayoutCase> StatementLayouts()
{
    return {};
}

} // namespace mirt::test::layouts
