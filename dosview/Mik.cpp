#include "Mik.h"

#include "CodePage.h"

namespace pageview {
namespace {

// Bytes 0xC0-0xFF of the MIK code page.
constexpr char32_t kHigh[64] = {
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x2563, 0x2551, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2510, // C8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2116, 0x00A7, 0x2557, // D0
    0x255D, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Screen glyphs of the control bytes 0x01-0x1F (the PC's character set).
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

} // namespace

char32_t MikToUnicode(unsigned char b)
{
    if (b < 0x20)
        return kLow[b];
    if (b < 0x7F)
        return b;
    if (b == 0x7F)
        return 0x2302;
    if (b < 0xC0)
        return 0x0410 + (b - 0x80);
    return kHigh[b - 0xC0];
}

unsigned char UnicodeToMik(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0x80 + (c - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == c)
            return static_cast<unsigned char>(0xC0 + i);
    return 0;
}

std::string MikToUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char b : s)
        mirtcore::AppendUtf8(out, MikToUnicode(b));
    return out;
}

std::string Utf8ToMik(std::string_view s)
{
    std::string out;
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t c = mirtcore::NextUtf8(s, pos);
        if (c < 0x20) {
            out += static_cast<char>(c);
            continue;
        }
        unsigned char b = UnicodeToMik(c);
        out += static_cast<char>(b ? b : '?');
    }
    return out;
}

} // namespace pageview
