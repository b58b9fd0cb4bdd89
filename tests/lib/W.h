// Windows-1251 bytes from a UTF-8 literal, so that cases can be written in Bulgarian.
#pragma once
#include "CodePage.h"
#include <string>

inline std::string W(const char *utf8)
{
    return mirtcore::Utf8ToCp1251(utf8);
}
