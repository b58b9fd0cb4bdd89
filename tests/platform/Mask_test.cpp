#include "Mask.h"

#include <gtest/gtest.h>

using mirt::report::FormatMask;

TEST(Mask, NumbersPrintAsTheLayoutsMasksSay)
{
    struct Case
    {
        const char *mask;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {"#,##0.00;-#,##0.00;", 1234.5, "1 234.50"},
        {"#,##0.00;-#,##0.00;", -1234567.891, "-1 234 567.89"},
        {"#,##0.00;-#,##0.00;", 0, ""},                 // zero prints as nothing
        {"#,##0.00;-#,##0.00;", 0.004, ""},             // zero at the shown decimals
        {"#,##0.00;-#,##0.00;", -0.004, ""},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", -5, "-5.00"},                      // one section: a leading minus
        {"0.00", 2.675, "2.68"},                        // halves away from zero
        {"0.00", 1.005, "1.01"},
        {"0.###", 1.5, "1.5"},
        {"0.###", 2, "2"},
        {"#.##", 0.5, ".5"},
        {"000", 7, "007"},
        {"#,##0", 999, "999"},
        {"#,##0", 1000, "1 000"},
        {"0.00 лв.", 3, "3.00 лв."},
        {"\"Сума: \"0.00", 3, "Сума: 3.00"},
        {"0.00;(0.00)", -3, "(3.00)"},
        {"0.00;-0.00;\"нула\"", 0, "нула"},
        {"0.00;;#.#", -12.5, "-12.50"},                 // an empty negative section: the positive one
        {"0.00;;#.#", 0, ""},
        // Blanks between the integer places group the digits, only where digits stand left of
        // them: the layouts' "### ### ##0.00" printed 114258.98 with no grouping at all.
        {"### ### ##0.00", 114258.98, "114 258.98"},
        {"### ### ##0.00", 5, "5.00"},
        {"### ### ##0.00", 1234567.891, "1 234 567.89"},
        {"### ### ##0.00", -1234.5, "-1 234.50"},
        {"### ##0.00", 12345678.9, "12345 678.90"},
        {"### ### ###.###", 1234.5, "1 234.5"},
        {"### ### ### ##0.00", 999999999999.99, "999 999 999 999.99"},
        {"### ##0", 0, "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatMask(QString::fromUtf8(c.mask), c.value).toStdString(), c.text)
            << "mask " << c.mask << " value " << c.value;
    }
}
