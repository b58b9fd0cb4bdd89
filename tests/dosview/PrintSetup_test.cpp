#include "PrintSetup.h"
#include "Util.h"

#include <gtest/gtest.h>

using namespace pageview;

TEST(ReadPrintDosIni, TakesThreeLinesByPositionAndDropsOnlyTheLineEnd)
{
    TempDir dir;
    PrinterSettings missing = ReadPrintDosIni(dir / "PRINTDOS.INI");
    EXPECT_EQ(missing.kind, "MATRIX");
    EXPECT_EQ(missing.device, "LPT1");
    EXPECT_EQ(missing.margin, 0);
    EXPECT_TRUE(missing.Matrix());

    struct Case {
        const char *text;
        const char *kind, *device;
        int margin;
        bool matrix;
    } cases[] = {
        {"KIND=MATRIX\r\nPRN=LPT2\r\nMARGIN=5\r\nEXTRA=1\r\n", "MATRIX", "LPT2", 5, true},
        {"kind=matrix\nprinter= /dev/lp0\nmargin=x\n", "matrix", " /dev/lp0", 0, false},
        {"LASER\r\nQ=a=b\r\nM=12\r\n", "LASER", "a=b", 12, false},
        {"KIND=MATRIX \r\n", "MATRIX ", "LPT1", 0, false},
    };
    for (const auto &c : cases) {
        WriteBytes(dir / "PRINTDOS.INI", c.text);
        PrinterSettings s = ReadPrintDosIni(dir / "PRINTDOS.INI");
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(s.device, c.device) << c.text;
        EXPECT_EQ(s.margin, c.margin) << c.text;
        EXPECT_EQ(s.Matrix(), c.matrix) << c.text;
    }
}

TEST(PrintChoice, OffersThePapersAndFontsTheWidthAllows)
{
    // 81..96 wide: format 1 with elite; pica is never offered first.
    Allowed a90(90);
    PrintChoice c90(a90);
    EXPECT_EQ(c90.paper, 1);
    EXPECT_EQ(c90.font, 2);
    EXPECT_FALSE(a90.FontOk(1, 1));

    // 137..160 on format 1: condensed elite, then condensed (136), then back.
    Allowed a150(150);
    PrintChoice c150(a150);
    EXPECT_EQ(c150.paper, 1);
    EXPECT_EQ(c150.font, 4);
    c150.NextFont();
    EXPECT_EQ(c150.font, 5);
    c150.NextFont();
    EXPECT_EQ(c150.font, 4);

    // Wider than 160: format 3 first, and formats 1 and 2 are never reached.
    Allowed a200(200);
    PrintChoice c200(a200);
    EXPECT_EQ(c200.paper, 3);
    EXPECT_EQ(c200.font, 4);
    for (int i = 0; i < 20; ++i) {
        c200.NextPaper();
        EXPECT_GE(c200.paper, 3);
    }

    // The width is capped at 232; a wider report still gets format 3.
    EXPECT_EQ(Allowed(250).Width(), 232);
    EXPECT_EQ(PrintChoice(Allowed(250)).paper, 3);

    // Back to the printer: the paper as it was, with its first allowed font.
    Allowed a100(100);
    PrintChoice c(a100);
    c.NextPaper();
    c.NextPaper(); // format 3, pica allowed (110)
    EXPECT_EQ(c.paper, 3);
    EXPECT_EQ(c.font, 1);
    c.NextFont();
    c.NextDevice();
    EXPECT_TRUE(c.ToFile());
    EXPECT_EQ(c.font, 1);
    c.NextDevice();
    c.NextDevice();
    EXPECT_EQ(c.device, 1);
    EXPECT_EQ(c.paper, 3);
    EXPECT_EQ(c.font, 1);
}

TEST(PrintSetup, TablesOfPapersFontsAndPageLengths)
{
    EXPECT_EQ(PaperText(3), M("А4-ОБЪРНАТИ МАШНОПИСНИ ЛИСТОВЕ"));
    EXPECT_EQ(PaperText(3)[0], '\x80'); // the Cyrillic letter, not the Latin A
    EXPECT_EQ(PaperText(1)[0], 'A');
    EXPECT_EQ(FontText(1), M("ШРИФТ \"ПИКА\""));
    EXPECT_EQ(FontText(5), M("КОНДЕНЗИРАН "));
    EXPECT_EQ(BodyLinesPerPage(1, 3, 3), 57);
    EXPECT_EQ(BodyLinesPerPage(3, 3, 3), 35);
    EXPECT_EQ(BodyLinesPerPage(3, 10, 15), 16);
    EXPECT_EQ(FontSetup(1), std::string("\x12\x1B\x50"));
    EXPECT_EQ(FontSetup(4), std::string("\x12\x1B\x4D\x0F"));
    EXPECT_EQ(FontSetup(5), std::string("\x12\x0F"));
}

TEST(CanWriteFile, ChecksWithoutTouchingTheFile)
{
    TempDir dir;
    WriteBytes(dir / "OLD.TXT", "keep me");
    EXPECT_TRUE(CanWriteFile(dir / "OLD.TXT"));
    EXPECT_EQ(ReadBytes(dir / "OLD.TXT"), "keep me");
    EXPECT_TRUE(CanWriteFile(dir / "NEW.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "NEW.TXT"));
    EXPECT_FALSE(CanWriteFile(dir / "NO/DIR.TXT"));
}
