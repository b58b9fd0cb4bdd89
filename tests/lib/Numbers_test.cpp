#include "DosErr.h"
#include "StrUtil.h"
#include "W.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace mirtcore;

struct RoundCase
{
    unsigned decimals;
    long double x;
    double want;
};

void PrintTo(const RoundCase &c, std::ostream *os)
{
    *os << "RealRound(" << c.decimals << ", " << static_cast<double>(c.x) << ")";
}

class RealRoundCases : public testing::TestWithParam<RoundCase>
{
};

TEST_P(RealRoundCases, RoundsHalvesAwayFromZero)
{
    auto c = GetParam();
    double got = static_cast<double>(RealRound(c.decimals, c.x));
    EXPECT_EQ(got, c.want) << static_cast<double>(c.x);
    EXPECT_FALSE(std::signbit(got) && got == 0) << "negative zero";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealRoundCases,
    testing::Values(RoundCase{2, 2.675L, 2.68}, RoundCase{2, -2.675L, -2.68},
                    RoundCase{2, 2.675, 2.68}, // a double widened still rounds as typed
                    RoundCase{2, 1.005, 1.01}, RoundCase{2, 0.125, 0.13},
                    RoundCase{2, -0.125, -0.13}, RoundCase{2, -0.001L, 0},
                    RoundCase{2, -0.004, 0}, RoundCase{0, 2.5, 3}, RoundCase{0, -2.5, -3},
                    RoundCase{0, 0.49, 0}, RoundCase{3, 1.0005, 1.001},
                    RoundCase{2, 0.1 + 0.2, 0.3}, RoundCase{2, 1234567.895, 1234567.9},
                    RoundCase{2, 99.995, 100.0}, RoundCase{2, 0, 0},
                    RoundCase{2, 123456789012.345, 123456789012.35},
                    RoundCase{6, 1.9558300, 1.95583}, RoundCase{4, 12.34565, 12.3457}));

TEST(RealRound, NonFiniteGivesZero)
{
    EXPECT_EQ(RealRound(2, INFINITY), 0);
    EXPECT_EQ(RealRound(2, NAN), 0);
}

TEST(RealRound, SumOfRoundedHalvesMatchesDecimalSum)
{
    // The same halves summed as SQL ROUND(x, 2) would give.
    long double sum = 0;
    for (double x : {2.675, 1.005, 0.125})
        sum += RealRound(2, x);
    EXPECT_EQ(static_cast<double>(RealRound(2, sum)), 3.82);
}

TEST(RealRound, IntegerRoundingGivesTheDigitsOfTheDecimalText)
{
    // The rounding works in integers of the smallest unit for speed; it must give, bit for bit,
    // what reading back the rounded shortest decimal text gives (halves away from zero on the
    // digits the user typed, never -0), or every rounded amount of the program could move.
    std::uint64_t seed = 88172645463325252ULL;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    int bad = 0;
    for (int i = 0; i < 300000 && bad < 5; ++i) {
        const std::uint64_t r = next();
        const long long cents = static_cast<long long>(r % 200000000001ULL) - 100000000000LL;
        const double xs[] = {cents / 100.0, cents / 10000.0, cents / 1000.0 + 0.0005,
                             cents * 1.95583 / 100.0,
                             std::ldexp(double(r >> 11) / double(1ULL << 53) - 0.5,
                                        int(r % 80) - 40)};
        const unsigned decimals = unsigned(r % 7);
        for (const double x : xs) {
            const double got = static_cast<double>(RealRound(decimals, x));
            double want = x == 0 ? 0 : std::strtod(FixedText(x, decimals).c_str(), nullptr);
            if (want == 0)
                want = 0;
            if (std::signbit(got) != std::signbit(want) || got != want) {
                ++bad;
                ADD_FAILURE() << "RealRound(" << decimals << ", " << x << ") = " << got
                              << ", the text gives " << want;
            }
        }
    }
}

TEST(IntToStr, ZeroIsEmptyButIntToStrFWritesIt)
{
    EXPECT_EQ(IntToStr(0), "");
    EXPECT_EQ(IntToStrF(0), "0");
    EXPECT_EQ(IntToStr(-15), "-15");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
}

TEST(StrToInt, InvalidOrEmptyGivesZero)
{
    EXPECT_EQ(StrToInt("123"), 123);
    EXPECT_EQ(StrToInt(" 42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("+7"), 7);
    EXPECT_EQ(StrToInt(""), 0);
    EXPECT_EQ(StrToInt("12a"), 0);
    EXPECT_EQ(StrToInt("99999999999"), 0); // beyond 32 bits
    EXPECT_EQ(StrToInt64("3125000000000000000"), 3125000000000000000LL);
}

TEST(StrToReal, AcceptsBothSeparatorsAndRejectsJunk)
{
    EXPECT_EQ(static_cast<double>(StrToReal("1.5")), 1.5);
    EXPECT_EQ(static_cast<double>(StrToReal("1,5")), 1.5);
    EXPECT_EQ(static_cast<double>(StrToReal(" -1234,50 ")), -1234.5);
    EXPECT_EQ(static_cast<double>(StrToReal(",5")), 0.5);
    EXPECT_EQ(static_cast<double>(StrToReal("1e3")), 1000.0);
    EXPECT_EQ(static_cast<double>(StrToReal("")), 0.0);
    EXPECT_EQ(static_cast<double>(StrToReal("1.2.3")), 0.0);
    EXPECT_EQ(static_cast<double>(StrToReal("1 234")), 0.0);
    EXPECT_EQ(static_cast<double>(StrToReal("abc")), 0.0);
    EXPECT_EQ(static_cast<double>(StrToReal("-")), 0.0);
}

TEST(StrToReal, IgnoresTheProcessLocale)
{
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "bg_BG.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(static_cast<double>(StrToReal("2.5")), 2.5);
        EXPECT_EQ(RealToStr(6, 2, true, 2.5L), "  2.50");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RealToStr, FormatsFixedAndPads)
{
    EXPECT_EQ(RealToStr(10, 2, true, 1234.5L), "   1234.50");
    EXPECT_EQ(RealToStr(10, 2, false, 1234.0L), "      1234");
    EXPECT_EQ(RealToStr(10, 2, false, 1234.5L), "   1234.50");
    EXPECT_EQ(RealToStr(10, 2, true, 0.0L), "      0.00");
    EXPECT_EQ(RealToStr(0, 2, true, -2.675L), "-2.68");
    EXPECT_EQ(RealToStr(3, 2, true, 1234.5L), "1.23E+3"); // wider than its precision
    EXPECT_EQ(RealToStr(5, 2, true, 1234.56L), "1234.60"); // five significant digits
    EXPECT_EQ(RealToStr(15, 3, true, -0.0004L), "          0.000");
}

TEST(DosMessage, TableAndFallback)
{
    EXPECT_EQ(DosMessage(2), W("Ненамерен файл"));
    EXPECT_EQ(DosMessage(150), W("Дискът е защитен срещу запис"));
    EXPECT_EQ(DosMessage(158), W("Физическа повреда на диска"));
    EXPECT_EQ(DosMessage(255), W("Конфликт между заявени и прочетени записи"));
    EXPECT_EQ(DosMessage(14), W("DOS-грешка: 14"));
    EXPECT_EQ(DosMessage(-3), W("DOS-грешка: -3"));
    EXPECT_EQ(DosMessage(1000), W("DOS-грешка: 1000"));
}

TEST(DosMessage, HostErrorsMapToDosCodes)
{
    EXPECT_EQ(DosCodeOfErrno(ENOENT), 2);
    EXPECT_EQ(DosCodeOfErrno(EACCES), 5);
    EXPECT_EQ(DosCodeOfErrno(EROFS), 19);
    EXPECT_EQ(DosCodeOfErrno(ENOSPC), 101);
}
