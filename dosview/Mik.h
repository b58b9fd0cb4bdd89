// The DOS code page (MIK) on a Unicode terminal: report bytes stay MIK everywhere and are
// turned into characters only when drawn; typed characters are turned back into MIK bytes.
#pragma once

#include <string>
#include <string_view>

namespace pageview {

// The character a MIK byte shows on the DOS screen (the control bytes the viewer draws,
// such as the arrows 24-27 and the triangles 16 and 17, show their screen glyphs).
char32_t MikToUnicode(unsigned char b);
// The MIK byte of a typed character, or 0 when the code page has none.
unsigned char UnicodeToMik(char32_t c);

std::string MikToUtf8(std::string_view s);
std::string Utf8ToMik(std::string_view s);

// MIK bytes of a UTF-8 text literal of the program.
inline std::string Mik(std::string_view utf8) { return Utf8ToMik(utf8); }

} // namespace pageview
