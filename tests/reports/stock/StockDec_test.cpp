// Exact amounts: rounding halves away from zero, divisions and the DOS cell text; and the
// calculated fields of the work tables, which the views and the layouts show.
#include "MatData.h"
#include "StockDec.h"

#include <gtest/gtest.h>

using namespace mirt::stock;

namespace {
Dec P(const char *t)
{
    Dec d;
    EXPECT_TRUE(Dec::Parse(QString::fromLatin1(t), &d)) << t;
    return d;
}
} // namespace

TEST(StockDec, RoundsHalvesAwayFromZero)
{
    struct Case
    {
        const char *in;
        int dec;
        const char *out;
    } cases[] = {{"2.675", 2, "2.68"}, {"1.005", 2, "1.01"}, {"0.125", 2, "0.13"},
                 {"-2.675", 2, "-2.68"}, {"0.0004", 3, "0.000"}, {"0.0005", 3, "0.001"},
                 {"9.9995", 3, "10.000"}, {"-0.4", 0, "0"}};
    for (const Case &c : cases)
        EXPECT_EQ(P(c.in).Round(c.dec).toString(c.dec), QString::fromLatin1(c.out)) << c.in;
}

TEST(StockDec, SumsStayExact)
{
    Dec s;
    for (int i = 0; i < 10; ++i)
        s += P("0.1");
    EXPECT_EQ(s, Dec::Int(1));
    EXPECT_EQ(Dec::FromDouble(195.58).toString(2), "195.58");
    EXPECT_EQ(Dec::FromDouble(0.1 + 0.2), P("0.3"));
}

TEST(StockDec, DivisionsRoundToTheirDecimals)
{
    EXPECT_EQ(P("100").Div(P("3"), 4).toString(4), "33.3333");
    EXPECT_EQ(P("20").Div(P("3"), 6).toString(6), "6.666667");
    EXPECT_TRUE(P("5").Div(Dec(), 4).isZero());
    // 100 units at 1.95583 per unit: 195.583 -> 195.58
    EXPECT_EQ(P("100").MulDiv(P("1.95583"), 1, 2).toString(2), "195.58");
    // a rate per 100 units
    EXPECT_EQ(P("250").MulDiv(P("1.2345"), 100, 2).toString(2), "3.09");
    EXPECT_TRUE(P("1").MulDiv(P("1"), 0, 2).isZero());
}

TEST(StockDec, DosCellsLeaveZeroEmpty)
{
    EXPECT_EQ(Dec().Format(2), "");
    EXPECT_EQ(P("-12.5").Format(2), "-12.50");
    EXPECT_EQ(P("1234567.891").Format(3), "1234567.891");
}

TEST(StockCalc, AveragePriceNeedsQuantityAndValue)
{
    NalRow r;
    r.endq = P("3");
    r.ends = P("10");
    EXPECT_EQ(CalcNal(r, 2).srCena.toString(6), "3.333333");
    r.endq = Dec();
    EXPECT_TRUE(CalcNal(r, 2).srCena.isZero()); // value without quantity: no division
    r.endq = P("9.999");
    r.minzap = P("10");
    EXPECT_EQ(CalcNal(r, 2).razl.toString(3), "0.001");
}

TEST(StockCalc, FixingOnlyForCurrencyUnits)
{
    NalRow r;
    r.me = QStringLiteral("кг"); // a stock row's unit of measure
    r.endq = P("100");
    r.ends = P("195");
    r.minzap = P("1.95583");
    NalCalc c = CalcNal(r, 2);
    EXPECT_FALSE(c.hasFixing);
    EXPECT_FALSE(c.hasValRazl);
    r.me = QStringLiteral("1");
    c = CalcNal(r, 2);
    ASSERT_TRUE(c.hasFixing);
    EXPECT_EQ(c.fixing.toString(2), "195.58");
    EXPECT_EQ(c.valRazl.toString(2), "-0.58");
    r.me = QStringLiteral("0");
    EXPECT_FALSE(CalcNal(r, 2).hasFixing);
}

TEST(StockCalc, HiddenRowsHaveAllEightAmountsZero)
{
    NalRow r;
    EXPECT_FALSE(NalRowShown(r));
    r.minzap = P("5"); // the minimum is not one of the eight
    EXPECT_FALSE(NalRowShown(r));
    r.razhs = P("0.01");
    EXPECT_TRUE(NalRowShown(r));
}

TEST(StockCalc, MovementPricesAndProfit)
{
    RazhRow r;
    r.quant = P("5");
    r.docst = P("100");
    r.otcquant = P("5");
    r.dostst = P("70");
    r.otssuma = P("4");
    const RazhCalc c = CalcRazh(r, 2);
    EXPECT_EQ(c.edCena.toString(4), "20.0000");
    EXPECT_EQ(c.otcCena.toString(4), "14.0000");
    EXPECT_EQ(c.profit.toString(2), "26.00");
    RazhDocLine l;
    EXPECT_TRUE(CalcRazhDoc(l).edCena.isZero());
    l.qu = P("3");
    l.docS = P("10");
    EXPECT_EQ(CalcRazhDoc(l).edCena.toString(4), "3.3333");
}
