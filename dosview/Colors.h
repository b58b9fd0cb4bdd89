// The colour sets of COLORS.DAT: 18 records of 268 bytes (a length-prefixed title of 256
// bytes, then 12 attribute bytes), sets 0-8 for colour screens, 9-17 for monochrome ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pageview {

constexpr size_t kColorRecordSize = 268;
constexpr int kColorRecords = 18;

// One DOS attribute kept as its two bytes.
struct Attr {
    uint8_t fg = 7;
    uint8_t bg = 0;
};

struct ColorSet {
    std::string title;             // DOS code page
    std::array<uint8_t, 12> bytes{}; // file bytes 256..267
    // The pair of bytes at file offset `offset` (262, 264, 266) as an attribute.
    Attr At(int offset) const { return {bytes[offset - 256], bytes[offset - 255]}; }
};

using ColorSets = std::array<ColorSet, 9>;

// The 18 built-in records, as written into a new COLORS.DAT.
std::array<ColorSet, kColorRecords> DefaultColorRecords();
std::string EncodeColorRecord(const ColorSet &c);

// Loads the nine working sets (from record 9 on a monochrome screen, else record 0);
// a missing file is created with the built-in records. False when the file exists but
// cannot be read whole, or cannot be created (the built-in sets are used then).
bool InitColors(const std::string &path, bool monochrome, ColorSets &sets);

// The attributes the viewer uses.
inline Attr StatusText(const ColorSets &s) { return s[2].At(262); }
inline Attr StatusHigh(const ColorSets &s) { return s[2].At(264); }
inline Attr ReportText(const ColorSets &s) { return s[3].At(262); }
inline Attr FrozenText(const ColorSets &s) { return s[3].At(264); }
inline Attr HighLine(const ColorSets &s) { return s[3].At(266); }

} // namespace pageview
