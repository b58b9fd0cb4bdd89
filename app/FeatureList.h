// The lists of FeatureList.cpp, run by the program's start-up and close.
#pragma once

namespace mirt {
void RegisterAllFeatures();
void CreateGlobalForms();
void FreeLookupForms();
void FreeGlobalForms();
} // namespace mirt
