// The printed invoice and notes of a company not registered for VAT ("ФАКТУРА", "ДИ", "КИ").
#pragma once

#include "FacPrint.h"

namespace mirt::docs {

class TRepFacOFForm : public TFacLayout
{
public:
    TRepFacOFForm() : TFacLayout(FacFamily::Other) {}
};

} // namespace mirt::docs
