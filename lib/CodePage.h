// Conversions between the byte code pages the system stores (Windows-1251, the Bulgarian
// DOS code page) and UTF-8, used where bytes meet the file system or a terminal.
#pragma once

#include <string>
#include <string_view>

namespace mirtcore {

// Unicode code point of a Windows-1251 byte (0x98, unassigned, gives U+FFFD).
char32_t Cp1251ToUnicode(unsigned char b);
// Windows-1251 byte of a code point, or '?' when the code page has none.
unsigned char UnicodeToCp1251(char32_t c);

std::string Cp1251ToUtf8(std::string_view s);
std::string Utf8ToCp1251(std::string_view s);

// The DOS code page shares ASCII with Windows-1251 and holds the Cyrillic letters at 0x80-0xBF.
std::string DosToUtf8(std::string_view s);
std::string Utf8ToDos(std::string_view s);

// Decodes one UTF-8 sequence at s[pos], advancing pos; a malformed byte gives U+FFFD.
char32_t NextUtf8(std::string_view s, size_t &pos);
void AppendUtf8(std::string &out, char32_t c);

} // namespace mirtcore
