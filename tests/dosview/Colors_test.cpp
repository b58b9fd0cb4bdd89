#include "Colors.h"
#include "Util.h"

#include <gtest/gtest.h>

using namespace pageview;

TEST(InitColors, CreatesTheBuiltInFileAndReadsItsSets)
{
    TempDir dir;
    ColorSets sets;
    ASSERT_TRUE(InitColors(dir / "COLORS.DAT", false, sets));
    std::string file = ReadBytes(dir / "COLORS.DAT");
    ASSERT_EQ(file.size(), 18u * 268u);
    // Record 8: title " ВНИМАНИЕ " behind its length, zeros, then the attribute bytes.
    std::string rec8 = file.substr(8 * 268, 268);
    EXPECT_EQ(rec8[0], 10);
    EXPECT_EQ(rec8.substr(1, 10), M(" ВНИМАНИЕ "));
    EXPECT_EQ(rec8.substr(11, 245), std::string(245, '\0'));
    EXPECT_EQ(rec8.substr(256), std::string("\x54\x8E\x00\x02\x0F\x04\x0F\x04\x00\x07\x0E\x00", 12));
    // Colour screen defaults: light cyan report text, black on grey frozen part,
    // white on red highlighted line, black on white status line, white on red highlights.
    EXPECT_EQ(ReportText(sets).fg, 0x0B);
    EXPECT_EQ(ReportText(sets).bg, 0x00);
    EXPECT_EQ(FrozenText(sets).fg, 0x00);
    EXPECT_EQ(FrozenText(sets).bg, 0x07);
    EXPECT_EQ(HighLine(sets).fg, 0x0F);
    EXPECT_EQ(HighLine(sets).bg, 0x04);
    EXPECT_EQ(StatusText(sets).fg, 0x00);
    EXPECT_EQ(StatusText(sets).bg, 0x0F);
    EXPECT_EQ(StatusHigh(sets).fg, 0x0F);
    EXPECT_EQ(StatusHigh(sets).bg, 0x04);

    // An existing file is read, from record 9 on a monochrome screen, and never rewritten.
    file[3 * 268 + 262] = 0x0E;
    file[12 * 268 + 262] = 0x01;
    WriteBytes(dir / "COLORS.DAT", file);
    ColorSets colour, mono;
    ASSERT_TRUE(InitColors(dir / "COLORS.DAT", false, colour));
    ASSERT_TRUE(InitColors(dir / "COLORS.DAT", true, mono));
    EXPECT_EQ(ReportText(colour).fg, 0x0E);
    EXPECT_EQ(ReportText(mono).fg, 0x01);
    EXPECT_EQ(ReadBytes(dir / "COLORS.DAT"), file);

    // A short file keeps the built-in sets.
    WriteBytes(dir / "COLORS.DAT", file.substr(0, 1000));
    ColorSets shortSets;
    EXPECT_FALSE(InitColors(dir / "COLORS.DAT", false, shortSets));
    EXPECT_EQ(ReportText(shortSets).fg, 0x0B);
}
