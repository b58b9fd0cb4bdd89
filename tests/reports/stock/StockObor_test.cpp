// Turnover sheets on the fixture's ledger: whole months from the monthly balances, other
// periods from the start month's opening moved by the document lines, and the document lines
// of the detailed sheet with their padded numbers. Figures worked out by hand.
#include "StockFixture.h"

using namespace mirt::stock;
using stocktest::StockSuite;

class StockOborTest : public StockSuite<StockOborTest>
{
protected:
    static QStringList DocRows(const TMatDat &dat, const Key5 &key)
    {
        QStringList out;
        for (const NalDocLine &l : dat.ReadNalDoc(key))
            out << QStringList{l.tip, l.nomer, l.dtSmet, l.ktSmet, l.dtQuant.toString(3), l.dtSuma.toString(2),
                               l.ktQuant.toString(3), l.ktSuma.toString(2)}
                       .join('|');
        return out;
    }
};

TEST_F(StockOborTest, WholeMonthsComeFromTheMonthlyBalances)
{
    Open(Family::Stock);
    Period({2024, 2, 1}, {2024, 3, 31});
    const PrepResult r = RunReport(1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(sel->run.wholeMonths);
    // 1125: Feb +10/100; March +1/10 (transfer into 304), -3 -2 -1 / -60.
    EXPECT_EQ(NalRows(*dat, true),
              QStringList({"125|Брашно|0.000|0.00|11.000|110.00|6.000|60.00|5.000|50.00",
                           "126|Захар|0.000|0.00|5.000|20.50|0.000|0.00|5.000|20.50"}));
    EXPECT_EQ(r.view.caption, QStringLiteral("ОБОРОТНА ВЕДОМОСТ НА МАТЕРИАЛИ") + "TE" +
                                  " (СУМАРНА) ОТ 01.02.2024 ДО 31.03.2024 ГОД.");
    EXPECT_EQ(r.layout.title, "ОБОРОТНА ВЕДОМОСТ НА МАТЕРИАЛИ (СУМАРНА)");
    EXPECT_EQ(r.layout.period, "ЗА ПЕРИОДА ОТ 01.02.2024 ДО 31.03.2024 ГОД.");
}

TEST_F(StockOborTest, APeriodMovesTheOpeningByTheLinesBeforeIt)
{
    Open(Family::Stock);
    Period({2024, 3, 11}, {2024, 3, 31});
    const PrepResult r = RunReport(1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(sel->run.wholeMonths);
    // Opening 10/100 less the issue of 10.03; in the period +1/10 and -2 -1.
    EXPECT_EQ(NalRows(*dat, true),
              QStringList({"125|Брашно|7.000|70.00|1.000|10.00|3.000|30.00|5.000|50.00",
                           "126|Захар|0.000|0.00|5.000|20.50|0.000|0.00|5.000|20.50"}));
}

TEST_F(StockOborTest, WholeMonthAndTheSameDaysAgree)
{
    Open(Family::Stock);
    Period({2024, 3, 1}, {2024, 3, 31});
    ASSERT_TRUE(RunReport(1).ok);
    const QStringList whole = NalRows(*dat, true);
    EXPECT_EQ(whole, QStringList({"125|Брашно|10.000|100.00|1.000|10.00|6.000|60.00|5.000|50.00",
                                  "126|Захар|0.000|0.00|5.000|20.50|0.000|0.00|5.000|20.50"}));
    // The same month as a period ending a day early: the opening is the same, the lines of
    // the 31st (none) are missing.
    Period({2024, 3, 1}, {2024, 3, 30});
    ASSERT_TRUE(RunReport(1).ok);
    EXPECT_EQ(NalRows(*dat, true), whole);
}

TEST_F(StockOborTest, GroupingByAccountsShowsTheTransferOnBothAccounts)
{
    Open(Family::Stock);
    Group(true, false);
    Period({2024, 3, 11}, {2024, 3, 31});
    ASSERT_TRUE(RunReport(1).ok);
    EXPECT_EQ(NalRows(*dat, true),
              QStringList({"302|7.000|70.00|5.000|20.50|3.000|30.00|9.000|60.50|G1",
                           "302|125|Брашно|7.000|70.00|0.000|0.00|3.000|30.00|4.000|40.00",
                           "302|126|Захар|0.000|0.00|5.000|20.50|0.000|0.00|5.000|20.50",
                           "304|0.000|0.00|1.000|10.00|0.000|0.00|1.000|10.00|G1",
                           "304|125|Брашно|0.000|0.00|1.000|10.00|0.000|0.00|1.000|10.00"}));
}

TEST_F(StockOborTest, DetailedSheetKeepsTheLinesBehindEachRow)
{
    for (QDate from : {QDate(2024, 3, 1), QDate(2024, 3, 2)}) {
        Open(Family::Stock);
        Period(from, {2024, 3, 31});
        const PrepResult r = RunReport(2);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.viewKind, 3);
        EXPECT_EQ(dat->DocNumbWidth, 2); // the largest number of March is 12
        // Sorted by type, then the padded number: " 9" before "12".
        EXPECT_EQ(DocRows(*dat, {"125", "Брашно", "", "", ""}),
                  QStringList({"МЕМОРИАЛ| 9|304|302|1.000|10.00|0.000|0.00",
                               "МЕМОРИАЛ| 9|304|302|0.000|0.00|1.000|10.00",
                               "РАЗХОДНА| 7|601|302|0.000|0.00|3.000|30.00",
                               "ФАКТУРА|12|703|302|0.000|0.00|2.000|20.00"}))
            << from.toString().toStdString();
        EXPECT_EQ(DocRows(*dat, {"126", "Захар", "", "", ""}),
                  QStringList({"ФАКТУРА| 2|302|401|5.000|20.50|0.000|0.00"}));
        EXPECT_EQ(NalRows(*dat, true).at(0), "125|Брашно|10.000|100.00|1.000|10.00|6.000|60.00|5.000|50.00");
    }
}

TEST_F(StockOborTest, CurrencyTurnoverIsUnrounded)
{
    Open(Family::Currency);
    Period({2024, 3, 11}, {2024, 3, 31});
    const PrepResult r = RunReport(1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(NalRows(*dat, true, 2),
              QStringList({"EURO|Евро|100.00|195.58|0.00|0.00|50.00|97.79|50.00|97.79",
                           "USD|Щатски долар|100.00|180.00|0.00|0.00|0.00|0.00|100.00|180.00"}));
}

TEST_F(StockOborTest, NoDataGivesTheSheetsMessage)
{
    Open(Family::Stock);
    sel->SetKind(3);
    const PrepResult r = RunReport(1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(r.hasRows);
    EXPECT_EQ(r.message, "НЕ СА НАМЕРЕНИ ДАННИ ЗА ОБОРОТНАТА ВЕДОМОСТ");
}
