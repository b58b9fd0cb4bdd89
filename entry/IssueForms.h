// What the forms that open the invoice form share: its view of the system parameters and
// where it finds the EU VAT rates.
#pragma once

#include "FacturiDoc.h"

namespace mirt::entry {

docs::FacParams FacParamsFromSession();
QString FacEuRatesPath();

} // namespace mirt::entry
