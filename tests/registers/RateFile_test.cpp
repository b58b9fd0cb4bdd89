/*
 * Checks the rate-file helpers on plain text and numbers, with no database. A file name gives a
 * currency code, lines of text go through ParseRateLines, and the result is either a list of dated
 * rates or a failure that carries one line number and a message. RateProblem is tested apart from
 * the parser, because a line can read correctly and still hold a date or rate outside the accepted
 * range.
 */
#include "RateFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mirt::reg;

TEST(RateFile, DatesAreNormalised)
{
    struct Case
    {
        // One-digit days and months are padded with a zero, and text that follows a complete date
        // is dropped, so "05.03.2024xyz" still gives "05.03.2024".
        const char *in, *out;
    } cases[] = {{"5.3.2024", "05.03.2024"}, {"15.12.2024", "15.12.2024"},
                 {"1.10.2024", "01.10.2024"}, {"05.03.2024xyz", "05.03.2024"}};
    for (const Case &c : cases)
        EXPECT_EQ(NormaliseRateDate(c.in), c.out) << c.in;
}

TEST(RateFile, CurrencyFromTheFileName)
{
    // The directory is dropped and the name is cut at its first dot, not its last: "gbp.2024.csv"
    // gives GBP. A name without an extension is taken whole.
    EXPECT_EQ(RateFileCurrency("/home/u/rates/usd.csv"), "USD");
    EXPECT_EQ(RateFileCurrency("gbp.2024.csv"), "GBP");
    EXPECT_EQ(RateFileCurrency("chf"), "CHF");
}

TEST(RateFile, VariantsReadTheirFields)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        QString sep;
        // True is variant I, with the code as the second field of the line; false is variant II,
        // where fileCode supplies it.
        bool codeInFile;
        QString fileCode;
        QString date, code;
        double rate;
    } cases[] = {
        {"variant I with a decimal comma", {"5.3.2024;USD;1,5"}, ";", true, "", "05.03.2024", "USD",
         1.5},
        {"blanks are dropped", {" 5.3.2024 ; U S D ; 1 ,8 "}, ";", true, "", "05.03.2024", "USD",
         1.8},
        {"variant II takes the file's code", {"5.3.2024;1.95583"}, ";", false, "USD", "05.03.2024",
         "USD", 1.95583},
        {"another separator", {"31.12.2024|GBP|2,3456"}, "|", true, "", "31.12.2024", "GBP",
         2.3456},
        {"a zero rate is read (the database skips it)", {"1.1.2024;USD;0"}, ";", true, "",
         "01.01.2024", "USD", 0},
    };
    for (const Case &c : cases) {
        RateFileResult r = ParseRateLines(c.lines, c.sep, c.codeInFile, c.fileCode);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
        // Stops the test here when the count is wrong, since the checks below index the first
        // line.
        ASSERT_EQ(r.lines.size(), 1) << c.name;
        EXPECT_EQ(r.lines[0].dateText, c.date) << c.name;
        EXPECT_EQ(r.lines[0].date, QDate::fromString(c.date, "dd.MM.yyyy")) << c.name;
        EXPECT_EQ(r.lines[0].code, c.code) << c.name;
        EXPECT_DOUBLE_EQ(r.lines[0].rate, c.rate) << c.name;
    }
}

TEST(RateFile, ABadLineNamesItsNumberAndLoadsNothing)
{
    QStringList lines;
    // Six good lines come before the broken seventh, so the empty result further down shows that
    // lines already parsed are discarded too.
    for (int i = 1; i <= 6; ++i)
        lines << QString("%1.3.2024;USD;1,5").arg(i);
    lines << "7.3.2024 USD 1,5" << "8.3.2024;USD;1,5";
    RateFileResult r = ParseRateLines(lines, ";", true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.badLine, 7);
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_TRUE(r.message.startsWith("Нарушена структура на запис: 7\r1 поле - дата  във формат "
                                     "ДД.ММ.ГГГГ\r2 поле - вид на валутата"))
        << r.message.toStdString();

    struct Case
    {
        const char *name;
        QStringList lines;
        bool codeInFile;
        int bad;
    } cases[] = {
        {"variant I needs two separators", {"1.3.2024;USD;1", "2.3.2024;1,5"}, true, 2},
        {"a date that is no date", {"32.3.2024;USD;1"}, true, 1},
        {"a rate that is no number", {"1.3.2024;USD;1,5;x"}, true, 1},
        {"a header line", {"Дата;Валута;Курс", "1.3.2024;USD;1"}, true, 1},
        {"variant II needs one separator", {"1.3.2024;1,5", "2.3.2024"}, false, 2},
        {"variant I without a code", {"1.3.2024;;1,5"}, true, 1},
    };
    for (const Case &c : cases) {
        RateFileResult x = ParseRateLines(c.lines, ";", c.codeInFile, "USD");
        EXPECT_FALSE(x.ok) << c.name;
        EXPECT_EQ(x.badLine, c.bad) << c.name;
        EXPECT_TRUE(x.lines.isEmpty()) << c.name;
    }
    RateFileResult v2 = ParseRateLines({"2.3.2024"}, ";", false, "USD");
    EXPECT_TRUE(v2.message.endsWith("1 поле - дата  във формат ДД.ММ.ГГГ\r2 поле - валутен курс, ако "
                                    "е нула не се зарежда."));
}

TEST(RateFile, BlankLinesAreSkippedAndNumbersKept)
{
    // A line of blanks alone counts as empty, just like one with no characters.
    RateFileResult r = ParseRateLines({"1.3.2024;USD;1,5", "", "  ", "2.3.2024;EUR;1,95583"}, ";",
                                      true);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[1].code, "EUR");
}

TEST(RateFile, RatesAreStoredOnlyWithinTheirRanges)
{
    struct Case
    {
        const char *name;
        QDate date;
        double rate;
        bool stored;
    } cases[] = {
        {"an ordinary rate", QDate(2024, 3, 5), 1.95583, true},
        {"a zero rate is left to the database, which skips it", QDate(2024, 3, 5), 0, true},
        {"the first year", QDate(1990, 1, 1), 1, true},
        {"the year after the working year", QDate(2025, 12, 31), 1, true},
        {"two years ahead", QDate(2026, 1, 1), 1, false},
        {"before 1990", QDate(1989, 12, 31), 1, false},
        {"no date", QDate(), 1, false},
        {"just below the largest rate", QDate(2024, 1, 1), kMaxRate - 1, true},
        {"the largest rate itself", QDate(2024, 1, 1), kMaxRate, false},
        {"a negative rate", QDate(2024, 1, 1), -0.01, false},
        {"infinity", QDate(2024, 1, 1), HUGE_VAL, false},
        {"not a number", QDate(2024, 1, 1), std::nan(""), false},
    };
    // An empty text from RateProblem means the rate is accepted. With the working year 2024 the
    // dates run from 1.1.1990 to 31.12.2025, and a rate must be at least 0 and below kMaxRate.
    for (const Case &c : cases)
        EXPECT_EQ(RateProblem(c.date, c.rate, 2024).isEmpty(), c.stored) << c.name;
}

TEST(RateFile, LinesKeepTheirNumbers)
{
    // The skipped blank line still counts, so the EUR rate is number 3 and a message can point to
    // the right line of the file.
    RateFileResult r = ParseRateLines({"1.3.2024;USD;1,5", "", "2.3.2024;EUR;1,9"}, ";", true);
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[0].lineNo, 1);
    EXPECT_EQ(r.lines[1].lineNo, 3);
}
