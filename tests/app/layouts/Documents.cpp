// The layouts' text-fit cases of the invoices, the protocol and the invoice view.
#include "LayoutCase.h"

namespace mirt::test::layouts {

std::vector<LayoutCase> DocumentLayouts()
{
    return {};
}

} // namespace mirt::test::layouts
