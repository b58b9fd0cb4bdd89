// The month-range and date-period analytical sheets on the shared ledger: opening balances of
// the first month, turnovers of the months or of the postings, whole months read from the
// monthly balances alone, subtotal rows and the refused runs.
#include "SprAnal.h"

#include "AccountsLedger.h"

using namespace mirt::accounts;
using mirt::test::Amounts;
using mirt::test::ExpectAmounts;

namespace {

// Runs the analytical sheet engine over the shared ledger and compares the rows it leaves in
// MAINANAL with hand-worked amounts. Months builds an engine for a month range, and Dates turns
// such an engine into one for a date period. A test may then change the parameters, calls Process,
// and only after that reads the result through Main. The last two tests need no database: they
// check subtotals, totals, period texts and keys on values made in memory.
class SprAnalTest : public mirt::test::AccountsLedger<SprAnalTest>
{
protected:
    TSprAnalDat Months(const char *smetka, int from, int to)
    {
        TSprAnalDat e(db(), mWork, mDir.path());
        e.params.smetka = smetka;
        e.params.startMes = from;
        e.params.endMes = to;
        e.params.workYear = 2024;
        SmetStru s;
        EXPECT_TRUE(GetSmetStru(db(), smetka, &s));
        e.params.grid = DefaultGrid(s);
        return e;
    }
    TSprAnalDat Dates(const char *smetka, const char *from, const char *to)
    {
        // The months 1 to 1 only fill the parameters; with byDates set the period comes from the
        // two texts.
        TSprAnalDat e = Months(smetka, 1, 1);
        e.params.byDates = true;
        e.params.startText = from;
        e.params.endText = to;
        return e;
    }
    QList<std::pair<QString, Amounts>> Main() { return Sheet(false, "MAINANAL"); }
};

TEST_F(SprAnalTest, MonthRangeTakesTheFirstMonthsOpeningAndAllTurnovers)
{
    TSprAnalDat e = Months("401", 3, 3);
    RunResult r = e.Process();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    auto rows = Main();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].first, "Доставчик ЕООД 1?");
    // The six amounts are opening, turnover and closing, each as debit then credit: 100 + 50.40 -
    // 30.30 leaves 120.10 on the credit side.
    ExpectAmounts(rows[0].second, {0, 100, 30.30, 50.40, 0, 120.10}, "401/1 March");
    ExpectAmounts(rows[1].second, {0, 0, 0, 1019.20, 0, 1019.20}, "401/2 March");
    ExpectAmounts(rows[2].second, {0, 100, 30.30, 1069.60, 0, 1139.30}, "ОБЩО");
    ExpectAmounts(rows[3].second, {0, 100, 30.30, 1069.60, 0, 1139.30}, "САЛДО");
    EXPECT_EQ(e.Saldo().ktKr, 113930);

    // Starting a month earlier turns the opening 100 into February turnover, so 100 + 50.40 gives
    // 150.40 while the closing balance stays 120.10.
    e.params.startMes = 2;
    ASSERT_TRUE(e.Process().ok);
    rows = Main();
    ExpectAmounts(rows[0].second, {0, 0, 30.30, 150.40, 0, 120.10}, "401/1 February-March");
    EXPECT_EQ(e.Reads(), 2);
    e.params.grid[0].filter = "1";
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(e.Reads(), 2); // the same months and account: no new read
    // One contractor passes the filter; the other two rows are the totals.
    EXPECT_EQ(Main().size(), 3);
}

TEST_F(SprAnalTest, DatePeriodMovesTheStartMonthsEarlyPostingsIntoTheOpening)
{
    TSprAnalDat e = Dates("401", "10.03.2024", "20.03.2024");
    ASSERT_TRUE(e.Process().ok);
    EXPECT_FALSE(e.WholeMonths());
    auto rows = Main();
    ASSERT_EQ(rows.size(), 4);
    // The 50.10 posted on 05.03 precedes the period, so it joins the opening: 100 + 50.10 =
    // 150.10. Only 0.30 remains as credit turnover.
    ExpectAmounts(rows[0].second, {0, 150.10, 30.30, 0.30, 0, 120.10}, "401/1");
    // The 999.00 posted on 21.03 falls after the end date and must not appear here.
    ExpectAmounts(rows[1].second, {0, 0, 0, 20.20, 0, 20.20}, "401/2");

    TSprAnalDat whole = Dates("401", "01.03.2024", "31.03.2024");
    ASSERT_TRUE(whole.Process().ok);
    EXPECT_TRUE(whole.WholeMonths());
    rows = Main();
    // These must equal the amounts of the month-range run for March.
    ExpectAmounts(rows[0].second, {0, 100, 30.30, 50.40, 0, 120.10}, "401/1 whole March");

    // 29.02 closes February in the leap working year.
    TSprAnalDat feb = Dates("401", "01.02.2024", "29.02.2024");
    ASSERT_TRUE(feb.Process().ok);
    EXPECT_TRUE(feb.WholeMonths());
    rows = Main();
    // This closing 100 is the opening balance of March above.
    ExpectAmounts(rows[0].second, {0, 0, 0, 100, 0, 100}, "401/1 February");
}

TEST_F(SprAnalTest, StockAccountWithItsMaterialLevel)
{
    TSprAnalDat e = Dates("302", "05.03.2024", "31.03.2024");
    ASSERT_TRUE(e.Process().ok);
    const auto rows = Main();
    ASSERT_EQ(rows.size(), 3);
    // The stock level and the material are two levels of one row, joined here by "|".
    EXPECT_EQ(rows[0].first, "Склад 1 1|Брашно 125");
    ExpectAmounts(rows[0].second, {100, 0, 0, 0, 100, 0}, rows[0].first);
}

TEST_F(SprAnalTest, SubtotalsShowTheirLevelInTheProgress)
{
    // The progress window never said which level's subtotals were being built.
    TSprAnalDat e = Dates("302", "05.03.2024", "31.03.2024");
    // Level 1 is the first row of the options grid, hence grid[0] in the expected caption.
    e.params.sumLevel = 1;
    QStringList captions;
    ASSERT_TRUE(e.Process([&](const QString &c, int, int) { captions << c; }).ok);
    EXPECT_TRUE(captions.contains("Междинна сума - " + e.params.grid[0].label))
        << captions.join('|').toStdString();
}

TEST_F(SprAnalTest, RefusedRuns)
{
    EXPECT_EQ(Months("401", 3, 2).Process().message,
              "Неправилно зададен период!\rКрайният месец от периода е по-малък от началния.");
    // The period is valid here, so the run gets as far as refusing the account.
    EXPECT_EQ(Months("501", 3, 3).Process().message,
              "Сметка 501 не е аналитична. Моля използвайте оборотна ведомост.");
    EXPECT_EQ(Dates("501", "01.03.2024", "02.03.2024").Process().message,
              "Сметка 501 не е аналитична. Моля изполвайте оборотна ведомост.");
    // The dates are in order, so only the working year 2024 set by Months refuses them.
    EXPECT_EQ(Dates("401", "01.03.2025", "02.03.2025").Process().message,
              "Неправилно зададен период!\rПериодът трябва да е в работната година 2024.");
}

SheetRow Row(const char *a1, const char *a2, Cents dtKr)
{
    SheetRow r;
    r.anal[0] = r.code[0] = a1;
    r.anal[1] = r.code[1] = a2;
    // With no opening balance the debit turnover is also the closing balance, which keeps the row
    // consistent. Amounts are in cents.
    r.dtOb = r.dtKr = dtKr;
    return r;
}

TEST(SprAnalSubTotals, GroupsOfTwoOrMoreRows)
{
    QList<SheetRow> rows = {Row("A", "x", 100), Row("A", "y", 250), Row("B", "z", 7)};
    // Group A has two rows and gets a subtotal appended at the end; B has a single row and gets
    // none.
    MakeSubTotals(rows, 2, 1, false);
    ASSERT_EQ(rows.size(), 4);
    const SheetRow &sub = rows[3];
    EXPECT_EQ(sub.anal[0], "A");
    EXPECT_EQ(sub.code[0], "A");
    for (int i = 1; i < MaxLevels; ++i) {
        // Levels below the subtotal's own carry a text that sorts after ordinary names, and no
        // code.
        EXPECT_EQ(sub.anal[i], "яяя");
        EXPECT_EQ(sub.code[i], "");
    }
    EXPECT_EQ(sub.dtKr, 350);
    AppendTotals(rows, 0, false);
    // 100 + 250 + 7 = 357; counting the subtotal as well would give 707.
    EXPECT_EQ(rows.last().dtKr, 357); // subtotals stay out of the totals

    QList<SheetRow> none = {Row("A", "x", 100), Row("A", "y", 250)};
    // Level 0 asks for no subtotals, and level 3 lies beyond the single level of the next call.
    MakeSubTotals(none, 2, 0, false);
    EXPECT_EQ(none.size(), 2);
    MakeSubTotals(none, 1, 3, false);
    EXPECT_EQ(none.size(), 2);
    QList<SheetRow> salda = {Row("A", "x", 100), Row("A", "y", 0)};
    MakeSubTotals(salda, 2, 1, true);
    EXPECT_EQ(salda.size(), 2); // only one row of the group has a closing balance
}

TEST(SprAnalTexts, MonthPeriodsAndKeys)
{
    EXPECT_EQ(MonthPeriodText(3, 3, 2024), "ЗА МЕСЕЦ МАРТ 2024 ГОД.");
    EXPECT_EQ(MonthPeriodText(1, 3, 2024), "ОТ МЕСЕЦ ЯНУАРИ ДО МЕСЕЦ МАРТ 2024 ГОД.");
    QString d, k;
    // With the last argument false the key keeps its inner space.
    FillAnalFld(true, false, 5, "A 1", "Име", &d, &k, false);
    EXPECT_EQ(k, "A 1");
}

} // namespace
