// The layouts' text-fit cases of the VAT return, the journal print and the VAT analysis.
#include "LayoutCase.h"

namespace mirt::test::layouts {

std::vector<LayoutCase> VatLayouts()
{
    return {};
}

} // namespace mirt::test::layouts
