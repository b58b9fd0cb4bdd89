// The printed invoice and notes of a company registered for VAT ("ДДС-ДФ", "ДДС-ДИ", "ДДС-КИ").
#pragma once

#include "FacPrint.h"

namespace mirt::docs {

class TRepFacDSForm : public TFacLayout
{
public:
    TRepFacDSForm() : TFacLayout(FacFamily::Vat) {}
};

} // namespace mirt::docs
