#include "StrUtil.h"
#include "W.h"

#include <gtest/gtest.h>

using namespace mirtcore;

struct TextCase
{
    const char *name;
    std::string got;
    std::string want;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextHelpers : public testing::TestWithParam<TextCase>
{
};

TEST_P(TextHelpers, GiveTheExpectedBytes)
{
    EXPECT_EQ(GetParam().got, GetParam().want) << GetParam().name;
}

const std::string k255(255, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, TextHelpers,
    testing::Values(
        TextCase{"RightStr is the tail from a position", RightStr("@abc", 2), "abc"},
        TextCase{"RightStr past the end is empty", RightStr("abc", 5), ""},
        TextCase{"RightStr of a date from position 4", RightStr("05.03.2024", 4), "03.2024"},
        TextCase{"LeftStr", LeftStr("abcdef", 3), "abc"},
        TextCase{"LeftStr longer than text", LeftStr("ab", 10), "ab"},
        TextCase{"MidStr", MidStr("abcdef", 2, 4), "bcd"},
        TextCase{"MidStr clipped", MidStr("abc", 2, 9), "bc"},
        TextCase{"MidStr reversed is empty", MidStr("abc", 3, 2), ""},
        TextCase{"Trim collapses inner blanks", Trim("  a   b  "), "a b"},
        TextCase{"Trim of blanks only", Trim("    "), ""},
        TextCase{"Trim removes control characters at the ends", Trim("\t\r a b\r\n"), "a b"},
        TextCase{"LTrim", LTrim("  a  "), "a  "},
        TextCase{"RTrim", RTrim("  a \x01"), "  a"},
        TextCase{"Pad never cuts", Pad("abcdef", 3), "abcdef"},
        TextCase{"Pad fills with blanks", Pad("ab", 4), "ab  "},
        TextCase{"Pad to 255", Pad("", 255), std::string(255, ' ')},
        TextCase{"LeftPadCh zero-pads", LeftPadCh("7", '0', 3), "007"},
        TextCase{"LeftPad", LeftPad("7", 3), "  7"},
        TextCase{"LeftPadCh longer unchanged", LeftPadCh("1234", '0', 3), "1234"},
        TextCase{"FillToEnd", FillToEnd("a", '-', 3), "a--"},
        TextCase{"TruncStr", TruncStr("abcdef", 2), "ab"},
        TextCase{"TruncStr shorter unchanged", TruncStr("ab", 5), "ab"},
        TextCase{"RemoveSpace", RemoveSpace(" 4 01 "), "401"},
        TextCase{"RemoveChar", RemoveChar('/', "401/1/2"), "40112"},
        TextCase{"ReplaceChr", ReplaceChr("1,5", ',', '.'), "1.5"},
        TextCase{"ReplaceChr same characters", ReplaceChr("a,b", ',', ','), "a,b"},
        TextCase{"ReplaceStr overwrites in place", ReplaceStr("abcdef", "XY", 2, 5), "aXYdef"},
        TextCase{"ReplaceStr clipped at the end", ReplaceStr("abc", "XYZ", 2, 5), "aXY"},
        TextCase{"ReplaceStr limited by MaxLen", ReplaceStr("abcdef", "XYZ", 1, 1), "Xbcdef"},
        TextCase{"ReplaceStr of empty text", ReplaceStr("", "XYZ", 1, 3), ""},
        TextCase{"ReplaceStr with empty sub", ReplaceStr("abc", "", 1, 3), "abc"},
        TextCase{"ConstStr", ConstStr('=', 5), "====="},
        TextCase{"ConstStr of zero", ConstStr('=', 0), ""},
        TextCase{"UpCaseStr folds Latin and Cyrillic", UpCaseStr(W("abc абвя xyz")),
                 W("ABC АБВЯ XYZ")},
        TextCase{"UpCaseStr leaves ё", UpCaseStr(W("ё")), W("ё")},
        TextCase{"UpCaseStr of 255 bytes", UpCaseStr(k255), std::string(255, 'X')},
        TextCase{"DOS UpCase folds the DOS letters", UpCaseStrDos(ConvToDOS(W("аб z"))),
                 ConvToDOS(W("АБ Z"))},
        TextCase{"ConvToDOS moves letters down by 64", ConvToDOS(W("Аа я")),
                 std::string("\x80\xA0 \xBF")},
        TextCase{"ConvToDOS leaves Latin and digits", ConvToDOS("ABC xyz 0123"), "ABC xyz 0123"},
        TextCase{"ConvToDOS writes stand-ins for signs the DOS page lacks",
                 ConvToDOS(W("Фактура № 5 „x“ – Ёё")),
                 ConvToDOS(W("Фактура N 5 \"x\" - Ее"))},
        TextCase{"ConvToWin is the inverse for letters", ConvToWin(ConvToDOS(W("Сметка 401"))),
                 W("Сметка 401")},
        TextCase{"PrnTitle centres", PrnTitle(7, "ab", '*'), "***ab**"},
        TextCase{"PrnTitle cuts a longer text", PrnTitle(2, "abcd", ' '), "ab"},
        TextCase{"PrnStr right", PrnStr(5, "ab", ' ', 'r'), "   ab"},
        TextCase{"PrnStr left", PrnStr(5, "ab", '.', 'L'), "ab..."},
        TextCase{"PrnStr other centres", PrnStr(5, "ab", ' ', 'C'), "  ab "},
        TextCase{"PrnInt too long gives stars", PrnInt(3, 1234, 0, 'R'), "***"},
        TextCase{"PrnInt exact width", PrnInt(4, 1234, 0, 'R'), "1234"},
        TextCase{"PrnInt right with digits", PrnInt(6, 7, 3, 'R'), "     7"},
        TextCase{"PrnInt negative", PrnInt(5, -12, 0, 'R'), "  -12"},
        TextCase{"PrnReal", PrnReal(10, 0, 2, 'R', 1234.5L), "   1234.50"},
        TextCase{"PrnReal rounds half away", PrnReal(6, 0, 2, 'L', -2.675L), "-2.68 "},
        TextCase{"PrnReal too long", PrnReal(4, 0, 2, 'R', 12345.0L), "****"},
        TextCase{"MonthString", MonthString(1), W("януари")},
        TextCase{"MonthString December", MonthString(12), W("декември")},
        TextCase{"MonthString out of range", MonthString(13), ""},
        TextCase{"DateToANSI", DateToANSI("05.03.2024"), "2024-03-05"},
        TextCase{"ANSIToDate", ANSIToDate("2024-03-05"), "05.03.2024"}));

TEST(UpCase, ChangesExactlyTheBytesIsUpcaseNames)
{
    for (int b = 0; b < 256; ++b) {
        auto ch = static_cast<unsigned char>(b);
        bool changes = UpCase(ch) != ch;
        EXPECT_EQ(changes, IsUpcase(ch)) << b;
        if (changes) {
            EXPECT_EQ(UpCase(ch), ch - 32) << b;
        }
    }
    EXPECT_EQ(UpCase(0xB8), 0xB8); // ё
    EXPECT_EQ(UpCase(223), 223);   // Я stays
}

TEST(Limit, CutsResultsAt255Bytes)
{
    EXPECT_EQ(Limit(std::string(300, 'a')).size(), 255u);
    EXPECT_EQ(Limit("abc"), "abc");
}
