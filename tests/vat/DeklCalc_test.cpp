// The arithmetic of the VAT return: exact money, where each deal lands, the derived cells, the
// coefficient and the carry-forward of refundable VAT month by month.
#include "DeklCalc.h"
#include "DeklMoney.h"
#include "VatTestSupport.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace mirt::vat;
using vattest::S;

namespace {

Money Lv(const char *text)
{
    Money m;
    EXPECT_TRUE(Money::Parse(QString::fromLatin1(text), &m)) << text;
    return m;
}

std::string Txt(Money m) { return S(m.text(2)); }

} // namespace

TEST(DeklMoney, RoundsHalvesAwayFromZeroExactly)
{
    const struct
    {
        const char *in;
        int dec;
        const char *out;
    } cases[] = {
        {"2.675", 2, "2.68"},  {"1.005", 2, "1.01"},   {"0.125", 2, "0.13"},
        {"-2.675", 2, "-2.68"}, {"-0.004", 2, "0.00"}, {"-0.005", 2, "-0.01"},
        {"2.4999", 0, "2.00"}, {"2.5", 0, "3.00"},     {"123456789.995", 2, "123456790.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Txt(Lv(c.in).round(c.dec)), c.out) << c.in;
    // Values read from the database as doubles land on the nearest millionth.
    EXPECT_EQ(Txt(Money::FromDouble(2.675).round(2)), "2.68");
    EXPECT_EQ(Txt(Money::FromDouble(1.005).round(2)), "1.01");
    // Ten thousand additions of 0.1 stay exact.
    Money s;
    for (int i = 0; i < 10000; ++i)
        s += Money::FromDouble(0.1);
    EXPECT_EQ(s, Money::Units(1000));
}

TEST(DeklMoney, ParsesTypedNumbers)
{
    Money m;
    EXPECT_TRUE(Money::Parse("12,5", &m));
    EXPECT_EQ(Txt(m), "12.50");
    EXPECT_TRUE(Money::Parse(" -0.5 ", &m));
    EXPECT_EQ(Txt(m), "-0.50");
    for (const char *bad : {"", "-", "1.2.3", "12a", "1 000"})
        EXPECT_FALSE(Money::Parse(bad, &m)) << bad;
}

TEST(DeklMoney, ProductsAndQuotientsRoundOnce)
{
    EXPECT_EQ(Txt(Money::DivRound(Lv("1"), Lv("3"), 2)), "0.33");
    EXPECT_EQ(Txt(Money::DivRound(Lv("2"), Lv("3"), 2)), "0.67");
    EXPECT_EQ(Txt(Money::DivRound(Lv("1"), Lv("8"), 2)), "0.13");
    EXPECT_EQ(Txt(Money::DivRound(Lv("-1"), Lv("8"), 2)), "-0.13");
    EXPECT_EQ(Txt(Money::DivRound(Lv("5"), Money(), 2)), "0.00");
    EXPECT_EQ(Txt(Money::MulRound(Lv("333.33"), Lv("0.85"), 2)), "283.33");
    // The product and the added term reach half a stotinka only together: one rounding, not two.
    EXPECT_EQ(Txt(Money::MulAddRound(Lv("0.333333"), Lv("0.015"), Lv("0.000001"), 2)), "0.01");
    EXPECT_EQ(Txt(Money::MulAddRound(Lv("100.01"), Lv("0.5"), Lv("0"), 2)), "50.01");
}

TEST(DeklCalc, JournalColumnsLandInTheirCells)
{
    const struct
    {
        int oper, pos, cell;
    } cases[] = {
        {101, 9, 30},  {102, 10, 31}, {103, 12, 32}, {118, 14, 43}, {117, 15, 0},
        {305, 10, 31}, {102, 11, -1}, {201, 11, 11}, {203, 13, 12}, {204, 14, 12},
        {205, 16, 23}, {206, 17, 13}, {207, 19, 14}, {208, 20, 15}, {209, 21, 16},
        {210, 22, 17}, {211, 23, 18}, {213, 24, 19}, {215, 25, 0},  {201, 9, -1},
        {450, 11, 11}, {99, 26, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeklCellFor(c.oper, c.pos), c.cell) << c.oper << "/" << c.pos;
}

TEST(DeklCalc, BaseAndVatGoToTheirCells)
{
    DeklCells c;
    DeklAccumulate(c, 11, Lv("100"), Lv("20"));
    DeklAccumulate(c, 12, Lv("50"), Lv("10"));
    DeklAccumulate(c, 13, Lv("10"), Lv("0.70"));
    DeklAccumulate(c, 23, Lv("999"), Lv("5"));
    DeklAccumulate(c, 31, Lv("200"), Lv("40"));
    DeklAccumulate(c, 32, Lv("30"), Lv("6"));
    DeklAccumulate(c, 43, Lv("999"), Lv("3"));
    DeklAccumulate(c, 30, Lv("7"), Lv("1"));
    const QMap<int, const char *> want = {{11, "100.00"}, {21, "20.00"}, {12, "50.00"},
                                          {22, "10.00"},  {13, "10.00"}, {24, "0.70"},
                                          {23, "5.00"},   {31, "200.00"}, {41, "40.00"},
                                          {32, "30.00"},  {42, "6.00"},  {43, "3.00"},
                                          {30, "7.00"}};
    for (int cell = 0; cell <= 82; ++cell)
        EXPECT_EQ(Txt(c[cell]), want.value(cell, "0.00")) << cell;
}

namespace {

// DNEVPOS of the seeded operations used below.
bool Oper(int code, int *pos)
{
    static const QMap<int, int> ops = {{101, 9},  {102, 10}, {103, 12}, {118, 14}, {201, 11},
                                       {206, 17}, {208, 20}, {213, 24}, {299, 30}};
    if (!ops.contains(code))
        return false;
    *pos = ops.value(code);
    return true;
}

DeklDealLine L(int sdelka, const char *suma, const char *dds)
{
    return {sdelka, Lv(suma), Lv(dds)};
}

DeklJournalRow Row(int sdelka, const char *suma, const char *dds, QList<DeklDealLine> lines = {})
{
    DeklJournalRow r;
    r.sdelka = sdelka;
    r.suma = Lv(suma);
    r.dds = Lv(dds);
    r.docType = "ДДС-ДФ";
    r.docNumb = "0000000007";
    r.docDate = QDate(2024, 3, 5);
    r.lines = lines;
    return r;
}

} // namespace

TEST(DeklCalc, JournalSumsAndDocumentCounts)
{
    vattest::Recorder rec;
    DeklJournalTotals t;
    const QList<DeklJournalRow> rows = {
        Row(201, "1000.004", "200.005"),
        Row(102, "500", "100"),
        Row(0, "0", "0"), // annulled: a sales document, nothing else
        // Lines of both sides: counted once, by the last line (a purchase here).
        Row(99, "0", "0", {L(201, "100", "20"), L(0, "5", "1"), L(103, "40", "8")}),
        Row(99, "0", "0", {L(102, "10", "2"), L(213, "30", "0")}),
        Row(118, "0", "12.5"),
    };
    ASSERT_TRUE(DeklSumJournal(rows, &Oper, 2, &t));
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(t.prodDocs, 3);
    EXPECT_EQ(t.pokDocs, 3);
    EXPECT_EQ(Txt(t.cells[11]), "1100.00");
    EXPECT_EQ(Txt(t.cells[21]), "220.01");
    EXPECT_EQ(Txt(t.cells[31]), "510.00");
    EXPECT_EQ(Txt(t.cells[41]), "102.00");
    EXPECT_EQ(Txt(t.cells[32]), "40.00");
    EXPECT_EQ(Txt(t.cells[42]), "8.00");
    EXPECT_EQ(Txt(t.cells[19]), "30.00");
    EXPECT_EQ(Txt(t.cells[43]), "12.50");
    EXPECT_EQ(Txt(t.journal43), "12.50");
}

TEST(DeklCalc, UndefinedOperationStopsTheProcessing)
{
    vattest::Recorder rec;
    DeklJournalTotals t;
    EXPECT_FALSE(DeklSumJournal({Row(201, "1", "0.2"), Row(150, "1", "0")}, &Oper, 2, &t));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Недефинирана ДДС операция: 150\n"
                                  "             Тип документ: ДДС-ДФ\n"
                                  "                    Номер: 0000000007\n"
                                  "                     Дата: 05.03.2024\n"
                                  "Обработката се прекъсва.");
    EXPECT_EQ(rec.icons[0], int(mirt::PromptIcon::Error));
}

TEST(DeklCalc, UnknownColumnSkipsTheDocumentWithAWarning)
{
    vattest::Recorder rec;
    DeklJournalTotals t;
    ASSERT_TRUE(DeklSumJournal({Row(299, "70", "14"), Row(201, "10", "2")}, &Oper, 2, &t));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Недефинирана позиция в дневмика по ДДС:30\n"
                                  "за ДДС операция: 299\n"
                                  "   Тип документ: ДДС-ДФ\n"
                                  "          Номер: 0000000007\n"
                                  "           Дата: 05.03.2024\n"
                                  "Документът се пропуска.");
    EXPECT_EQ(rec.icons[0], int(mirt::PromptIcon::Warning));
    EXPECT_EQ(Txt(t.cells[11]), "10.00");
    EXPECT_EQ(t.prodDocs, 2);
}

TEST(DeklCalc, PayableOrRefundableFromTheCells)
{
    const struct
    {
        const char *c21, *c41, *c42, *c33, *c43;
        const char *c40, *c50, *c60;
    } cases[] = {
        {"200", "150", "0", "1", "0", "150.00", "50.00", "0.00"},
        {"200", "200", "0", "1", "0", "200.00", "0.00", "0.00"}, // equal: neither
        {"100", "150", "0", "1", "0", "150.00", "0.00", "50.00"},
        {"200", "100", "100.01", "0.5", "0", "150.01", "49.99", "0.00"},
        {"200", "100", "10", "0.85", "-2.50", "106.00", "94.00", "0.00"},
    };
    for (const auto &c : cases) {
        DeklCells cells;
        cells[11] = Lv("1000");
        cells[14] = Lv("10");
        cells[21] = Lv(c.c21);
        cells[41] = Lv(c.c41);
        cells[42] = Lv(c.c42);
        cells[33] = Lv(c.c33);
        cells[43] = Lv(c.c43);
        DeklTotals(cells, 2);
        EXPECT_EQ(Txt(cells[1]), "1010.00");
        EXPECT_EQ(Txt(cells[20]), Txt(Lv(c.c21)));
        EXPECT_EQ(Txt(cells[40]), c.c40) << c.c21 << " " << c.c41;
        EXPECT_EQ(Txt(cells[50]), c.c50) << c.c21 << " " << c.c41;
        EXPECT_EQ(Txt(cells[60]), c.c60) << c.c21 << " " << c.c41;
    }
}

TEST(DeklCalc, HandCorrectionOfCell43WithCoefficientOneMovesTheResult)
{
    DeklCells cells;
    cells[21] = Lv("200");
    cells[41] = Lv("150");
    cells[33] = Lv("1");
    DeklTotals(cells, 2);
    EXPECT_EQ(Txt(cells[50]), "50.00");
    cells[43] = Lv("80");
    DeklTotals(cells, 2);
    EXPECT_EQ(Txt(cells[40]), "230.00");
    EXPECT_EQ(Txt(cells[50]), "0.00");
    EXPECT_EQ(Txt(cells[60]), "30.00");
    DeklRefundCells(cells, true);
    EXPECT_EQ(Txt(cells[82]), "30.00");
    DeklRefundCells(cells, false);
    EXPECT_EQ(Txt(cells[82]), "0.00");
}

TEST(DeklCalc, CoefficientAndAnnualCorrection)
{
    EXPECT_EQ(Txt(DeklCoefficient(Lv("850"), Lv("150"))), "0.85");
    EXPECT_EQ(Txt(DeklCoefficient(Lv("1"), Lv("7"))), "0.13");
    EXPECT_EQ(Txt(DeklCoefficient(Lv("850"), Lv("0"))), "1.00");
    EXPECT_EQ(Txt(DeklCoefficient(Lv("0"), Lv("150"))), "0.00");
    EXPECT_EQ(Txt(DeklAnnualCorrection(Lv("1000"), Lv("0.85"))), "850.00");
    // A coefficient of 1 gives no correction (not one lev).
    EXPECT_EQ(Txt(DeklAnnualCorrection(Lv("1000"), Lv("1"))), "0.00");
}

TEST(DeklCalc, ThirtyPercentTest)
{
    const struct
    {
        const char *taxable, *zero;
        bool over;
    } cases[] = {
        {"0", "100", false},      {"1000", "300", false},    {"1000", "300.04", false}, {"1000", "300.05", true},
        {"100000", "30004", false}, {"100000", "30005", true}, {"-1000", "-400", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeklOver30(Lv(c.taxable), Lv(c.zero)), c.over) << c.taxable << " " << c.zero;
}

TEST(DeklCalc, Periods)
{
    EXPECT_EQ(S(DeklPeriod(2024, 3)), "202403");
    EXPECT_EQ(S(DeklPrevPeriod("202401")), "202312");
    EXPECT_EQ(S(DeklPrevPeriod("202411")), "202410");
    EXPECT_EQ(DeklMonthsBetween("202311", "202402"), 3);
    EXPECT_EQ(DeklMonthsBetween("202402", "202311"), -3);
    EXPECT_EQ(DeklMonthsBetween("", "202402"), 0);
}

namespace {

// One month of the carry-forward: cells 50 and 60 (after the totals), the result cells.
struct Month
{
    DeklCarry carry;
    DeklCells cells;
};

Month RunMonth(const DeklCarry &prev, const QString &p, const char *c50, const char *c60,
          bool dds166 = false, bool over30 = false)
{
    Month m;
    m.cells[50] = Lv(c50);
    m.cells[60] = Lv(c60);
    m.carry = DeklCarryForward(DeklShift(prev, p, 2), p, dds166, over30, m.cells, 2);
    return m;
}

std::string Cells(const DeklCells &c)
{
    return S(QString("70=%1 71=%2 80=%3 81=%4 82=%5")
                 .arg(c[70].text(), c[71].text(), c[80].text(), c[81].text(), c[82].text()));
}

std::string Open(const DeklCarry &c)
{
    QStringList s;
    for (const DeklSlot &slot : c.queue)
        s << QString("%1:%2/%3/%4").arg(slot.data, slot.vnos.text(), slot.rest.text(), slot.ost.text());
    return S(QString("kt=%1 %2 ost70=%3 | %4")
                 .arg(c.ktData, c.ktSuma.text(), c.ost70.text(), s.join(' ')));
}

} // namespace

TEST(DeklCarry, ShiftMovesTheQueueOnePlace)
{
    DeklCarry c;
    c.ktSuma = Lv("10.005");
    for (int i = 0; i < 4; ++i)
        c.queue[size_t(i)] = {QString("20240%1").arg(i + 1), Lv("1"), Lv("0"), Lv("1")};
    const DeklCarry s = DeklShift(c, "202405", 2);
    EXPECT_EQ(S(s.queue[0].data), "202402");
    EXPECT_EQ(S(s.queue[2].data), "202404");
    EXPECT_EQ(S(s.queue[3].data), "202405");
    EXPECT_TRUE(s.queue[3].vnos.isZero() && s.queue[3].ost.isZero());
    EXPECT_EQ(Txt(s.ktSuma), "10.01");
}

TEST(DeklCarry, PayableWithoutCreditIsPaid)
{
    const Month m = RunMonth({}, "202403", "100", "0");
    EXPECT_EQ(Cells(m.cells), "70=0.00 71=100.00 80=0.00 81=0.00 82=0.00");
    EXPECT_EQ(Open(m.carry), "kt= 0.00 ost70=0.00 | :0.00/0.00/0.00 :0.00/0.00/0.00 "
                             ":0.00/0.00/0.00 202403:0.00/0.00/0.00");
}

TEST(DeklCarry, CreditIsDeductedOverTwoMonthsThenRefunded)
{
    const Month jan = RunMonth({}, "202401", "0", "300");
    EXPECT_EQ(Cells(jan.cells), "70=0.00 71=0.00 80=0.00 81=0.00 82=0.00");
    EXPECT_EQ(Open(jan.carry), "kt=202401 300.00 ost70=300.00 | :0.00/0.00/0.00 :0.00/0.00/0.00 "
                               ":0.00/0.00/0.00 202401:300.00/0.00/300.00");
    const Month feb = RunMonth(jan.carry, "202402", "100", "0");
    EXPECT_EQ(Cells(feb.cells), "70=100.00 71=0.00 80=0.00 81=0.00 82=0.00");
    EXPECT_EQ(Open(feb.carry), "kt=202401 200.00 ost70=200.00 | :0.00/0.00/0.00 :0.00/0.00/0.00 "
                               "202401:300.00/100.00/200.00 202402:0.00/0.00/0.00");
    const Month mar = RunMonth(feb.carry, "202403", "50", "0");
    EXPECT_EQ(Cells(mar.cells), "70=50.00 71=0.00 80=0.00 81=0.00 82=0.00");
    EXPECT_EQ(S(mar.carry.ktSuma.text()), "150.00");
    // Not deducted within the two following months: the rest is refunded within 45 days.
    const Month apr = RunMonth(mar.carry, "202404", "20", "0");
    EXPECT_EQ(Cells(apr.cells), "70=20.00 71=0.00 80=130.00 81=0.00 82=0.00");
    EXPECT_EQ(Open(apr.carry), "kt= 0.00 ost70=0.00 | 202401:300.00/300.00/0.00 "
                               "202402:0.00/0.00/0.00 202403:0.00/0.00/0.00 202404:0.00/0.00/0.00");
}

TEST(DeklCarry, PayableAboveTheCreditClearsIt)
{
    const Month jan = RunMonth({}, "202401", "0", "300");
    const Month feb = RunMonth(jan.carry, "202402", "500", "0");
    EXPECT_EQ(Cells(feb.cells), "70=300.00 71=200.00 80=0.00 81=0.00 82=0.00");
    EXPECT_EQ(Open(feb.carry), "kt= 0.00 ost70=0.00 | :0.00/0.00/0.00 :0.00/0.00/0.00 "
                               "202401:300.00/300.00/0.00 202402:0.00/0.00/0.00");
    const Month mar = RunMonth(feb.carry, "202403", "40", "0");
    EXPECT_EQ(Cells(mar.cells), "70=0.00 71=40.00 80=0.00 81=0.00 82=0.00");
}

TEST(DeklCarry, NewCreditAddsToAnOpenOneOldestFirst)
{
    const Month jan = RunMonth({}, "202401", "0", "300");
    const Month feb = RunMonth(jan.carry, "202402", "0", "100");
    EXPECT_EQ(Open(feb.carry), "kt=202401 300.00 ost70=400.00 | :0.00/0.00/0.00 :0.00/0.00/0.00 "
                               "202401:300.00/0.00/300.00 202402:100.00/0.00/100.00");
    const Month mar = RunMonth(feb.carry, "202403", "350", "0");
    EXPECT_EQ(Cells(mar.cells), "70=350.00 71=0.00 80=0.00 81=0.00 82=0.00");
    EXPECT_EQ(Open(mar.carry), "kt=202402 50.00 ost70=50.00 | :0.00/0.00/0.00 "
                               "202401:300.00/300.00/0.00 202402:100.00/50.00/50.00 "
                               "202403:0.00/0.00/0.00");
}

TEST(DeklCarry, QuickRefunds)
{
    const Month jan = RunMonth({}, "202401", "0", "300");
    // Art. 166 within 30 days: the whole balance, nothing stays open.
    const Month a = RunMonth(jan.carry, "202402", "0", "50", true, false);
    EXPECT_EQ(Cells(a.cells), "70=0.00 71=0.00 80=0.00 81=0.00 82=350.00");
    EXPECT_EQ(S(a.carry.ktData), "");
    EXPECT_TRUE(a.carry.ost70.isZero());
    // Zero-rate supplies above 30 %: cell 81.
    const Month b = RunMonth(jan.carry, "202402", "0", "50", false, true);
    EXPECT_EQ(Cells(b.cells), "70=0.00 71=0.00 80=0.00 81=350.00 82=0.00");
    EXPECT_TRUE(b.carry.ktSuma.isZero());
    // Nothing refundable this month: the box changes nothing.
    const Month c = RunMonth(jan.carry, "202402", "100", "0", true, true);
    EXPECT_EQ(Cells(c.cells), "70=100.00 71=0.00 80=0.00 81=0.00 82=0.00");
}
