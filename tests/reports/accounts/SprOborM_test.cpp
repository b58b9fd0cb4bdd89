// The turnover sheet by months on the shared ledger with April added: one row per account and
// month from OBOR, each account's block closed by "ОБЩО" over a range, groups from SMETGR or
// by the code's leading characters, and the rules a row is built by.
#include "SprOborM.h"

#include "AccountsLedger.h"

#include <QSqlQuery>

using namespace mirt::accounts;

namespace {

class SprOborMTest : public mirt::test::AccountsLedger<SprOborMTest>
{
protected:
    static void SetUpTestSuite()
    {
        AccountsLedger::SetUpTestSuite();
        mirt::test::PostApril(db());
        mirt::db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        for (const char *row : {"'3', 'Материални запаси'", "'4', 'Разчети'"})
            ASSERT_TRUE(db().exec(q, QStringLiteral("INSERT INTO SMETGR (GRUPA, NAME) VALUES (") +
                                         QString::fromUtf8(row) + ')'))
                << db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }

    TSprOborMDat Engine(int from, int to)
    {
        TSprOborMDat e(db(), mWork);
        e.params.startMes = from;
        e.params.endMes = to;
        e.params.workYear = 2024;
        return e;
    }

    // MEMOBOR in the order written: code, month, name and the six amounts.
    QStringList Table()
    {
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.exec(MemOborSql()));
        QStringList out;
        while (q.next()) {
            QStringList cells = {q.value(1).toString(), q.value(3).toString(),
                                 q.value(2).toString()};
            for (int i = 4; i < 10; ++i)
                cells << QString::number(q.value(i).toDouble(), 'f', 2);
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(SprOborMTest, ThreeMonthsChainTheirBalancesAndCloseEachBlock)
{
    TSprOborMDat e = Engine(2, 4);
    const RunResult r = e.Process();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Each month opens with the closing of the month before; a block's total opens with its
    // first month and closes with opening + debits - credits. 401 keeps the credit side, 501
    // the debit side with its sign; 501 starts in March, its first posted month.
    EXPECT_EQ(Table(), QStringList({
                           "302|2|Материали|0.00|0.00|100.00|0.00|100.00|0.00",
                           "|3||100.00|0.00|1069.60|0.00|1169.60|0.00",
                           "|4||1169.60|0.00|25.50|0.00|1195.10|0.00",
                           "ОБЩО|||0.00|0.00|1195.10|0.00|1195.10|0.00",
                           "401|2|Доставчици|0.00|0.00|0.00|100.00|0.00|100.00",
                           "|3||0.00|100.00|30.30|1069.60|0.00|1139.30",
                           "|4||0.00|1139.30|40.00|25.50|0.00|1124.80",
                           "ОБЩО|||0.00|0.00|70.30|1195.10|0.00|1124.80",
                           "501|3|Каса в левове|0.00|0.00|0.00|30.30|-30.30|0.00",
                           "|4||-30.30|0.00|0.00|40.00|-70.30|0.00",
                           "ОБЩО|||0.00|0.00|0.00|70.30|-70.30|0.00",
                       }));
    // A later row leads to its block's account and month, a total row to the whole range.
    MonthTarget t;
    ASSERT_TRUE(e.Target(5, &t));
    EXPECT_EQ(t.smetka, "401");
    EXPECT_EQ(t.from, 3);
    EXPECT_EQ(t.to, 3);
    ASSERT_TRUE(e.Target(7, &t));
    EXPECT_EQ(t.smetka, "401");
    EXPECT_EQ(t.from, 2);
    EXPECT_EQ(t.to, 4);
    EXPECT_FALSE(e.Target(11, &t));
}

TEST_F(SprOborMTest, OneMonthHasNoTotalsAndAccountConditionsAreBound)
{
    struct Case
    {
        const char *what, *smetka;
        QStringList chosen;
        bool mask;
        QStringList codes;
    } cases[] = {
        {"every account", "", {}, false, {"302", "401", "501"}},
        {"an exact account", "401", {}, false, {"401"}},
        {"no account is only a prefix", "40", {}, false, {}},
        {"a prefix with the template", "40", {}, true, {"401"}},
        {"chosen accounts", "избор", {"302", "501"}, false, {"302", "501"}},
        {"a quote stays a value", "4'01", {}, false, {}},
    };
    for (const Case &c : cases) {
        TSprOborMDat e = Engine(3, 3);
        e.params.smetka = QString::fromUtf8(c.smetka);
        e.params.chosen = c.chosen;
        e.params.maskChk = c.mask;
        const RunResult r = e.Process();
        ASSERT_TRUE(r.ok) << c.what << ": " << r.message.toStdString();
        QStringList codes;
        for (const QString &row : Table())
            codes << row.section('|', 0, 0);
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

TEST_F(SprOborMTest, GroupsByTheirKeys)
{
    TSprOborMDat e = Engine(3, 4);
    e.params.group = true;
    e.params.brZnak = 1;
    ASSERT_TRUE(e.Process().ok);
    // Groups of SMETGR are two-sided; "5" is no group there, so 501 is left out.
    EXPECT_EQ(Table(), QStringList({
                           "3|3|Материални запаси|100.00|0.00|1069.60|0.00|1169.60|0.00",
                           "|4||1169.60|0.00|25.50|0.00|1195.10|0.00",
                           "ОБЩО|||100.00|0.00|1095.10|0.00|1195.10|0.00",
                           "4|3|Разчети|0.00|100.00|30.30|1069.60|0.00|1139.30",
                           "|4||0.00|1139.30|40.00|25.50|0.00|1124.80",
                           "ОБЩО|||0.00|100.00|70.30|1095.10|0.00|1124.80",
                       }));
    e.params.brZnak = 3;
    e.NeedRequery = true;
    e.params.startMes = e.params.endMes = 4;
    ASSERT_TRUE(e.Process().ok);
    // Three characters name a group after its first account; every balance is counted once.
    EXPECT_EQ(Table(), QStringList({
                           "302|4|Материали|1169.60|0.00|25.50|0.00|1195.10|0.00",
                           "401|4|Доставчици|0.00|1139.30|40.00|25.50|0.00|1124.80",
                           "501|4|Каса в левове|0.00|30.30|0.00|40.00|0.00|70.30",
                       }));
}

TEST_F(SprOborMTest, RowsPlaceBalancesByTheAccountKind)
{
    struct Case
    {
        int status;
        Cents b, d, k;
        Cents dtNac, ktNac, dtKr, ktKr;
    } cases[] = {
        {2, 5000, 0, 0, 0, -5000, 0, -5000},     // passive with a debit balance
        {1, -10000, 0, 0, -10000, 0, -10000, 0}, // active with a credit balance
        {0, -3000, 5000, 0, 0, 3000, 2000, 0},   // two-sided: each balance on its side
    };
    for (const Case &c : cases) {
        const MonthRow r = MonthSheetRow(c.status, "401", "Доставчици", 3, c.b, c.d, c.k);
        EXPECT_EQ(r.dtNac, c.dtNac) << c.status;
        EXPECT_EQ(r.ktNac, c.ktNac) << c.status;
        EXPECT_EQ(r.dtKr, c.dtKr) << c.status;
        EXPECT_EQ(r.ktKr, c.ktKr) << c.status;
        EXPECT_EQ(r.mesec, "3");
    }
    TSprOborMDat bad = Engine(4, 3);
    EXPECT_EQ(bad.Process().message,
              "Неправилно зададен период!\rКрайният месец от периода е по-малък от началния.");
}

} // namespace
