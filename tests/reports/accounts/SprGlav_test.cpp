// The main book on the shared ledger: blocks of the leaf accounts with their opening balance,
// turnovers by correspondent, total and closing balance, the removal of empty accounts, the
// account selections and the period's total.
#include "SprGlav.h"

#include "MirtLibQt.h"

#include "AccountsLedger.h"

#include <QSqlQuery>

using namespace mirt::accounts;

namespace {

// Each test gets its own engine from Engine(), which sets the month range, the account choice and
// the working year 2024. The tests then run Process() and compare the rows of Rows() as text
// through Text().
class SprGlavTest : public mirt::test::AccountsLedger<SprGlavTest>
{
protected:
    TSprGlavDat Engine(int from, int to, const char *smetka = "")
    {
        TSprGlavDat e(db(), mWork);
        e.params.startMes = from;
        e.params.endMes = to;
        e.params.smetka = QString::fromUtf8(smetka);
        e.params.workYear = 2024;
        return e;
    }
};

// Turns each row into its type, caption and two amounts, so that a whole sheet is compared as one
// list. The amounts are held in cents and printed with two decimals.
QStringList Text(const QList<GlavRow> &rows)
{
    QStringList out;
    for (const GlavRow &r : rows)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.tipZap)
                   .arg(r.smetka)
                   .arg(FromCents(r.dt, 2), 0, 'f', 2)
                   .arg(FromCents(r.kt, 2), 0, 'f', 2);
    return out;
}

TEST_F(SprGlavTest, BlocksOfTheLeafAccountsAndThePeriodsTotal)
{
    TSprGlavDat e = Engine(3, 3);
    const RunResult r = e.Process();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The closing row follows from the rows above it: 302 closes at 100.00 + 1069.60 = 1169.60,
    // 401 at 100.00 + 1069.60 - 30.30 = 1139.30 in credit. 501 keeps its credit balance as a
    // negative debit. A turnover row of type 4 appears for 401, which has two correspondents, and
    // not for blocks with one. The total is 1069.60 + 30.30 = 1099.90 on both sides.
    EXPECT_EQ(Text(e.Rows()), QStringList({
                                  "1 302 Материали 0.00 0.00",
                                  "2 Салдо в началото на периода 100.00 0.00",
                                  "3 Кт 401 Доставчици 1069.60 0.00",
                                  "5 Салдо в края на периода 1169.60 0.00",
                                  "1 401 Доставчици 0.00 0.00",
                                  "2 Салдо в началото на периода 0.00 100.00",
                                  "3 Кт 501 Каса в левове 30.30 0.00",
                                  "3 Дт 302 Материали 0.00 1069.60",
                                  "4 Обороти 30.30 1069.60",
                                  "5 Салдо в края на периода 0.00 1139.30",
                                  "1 501 Каса в левове 0.00 0.00",
                                  "2 Салдо в началото на периода 0.00 0.00",
                                  "3 Дт 401 Доставчици 0.00 30.30",
                                  "5 Салдо в края на периода -30.30 0.00",
                                  "6 ОБОРОТИ ЗА ПЕРИОДА 1099.90 1099.90",
                              }));
    QSqlQuery q(mWork);
    ASSERT_TRUE(q.exec("SELECT COUNT(*), SUM(CASE WHEN ChkSmet IS NULL THEN 1 ELSE 0 END) "
                       "FROM SPRGLAV") &&
                q.next());
    // Blocks of 4, 6 and 4 rows and the total make 15.
    EXPECT_EQ(q.value(0).toInt(), 15);
    EXPECT_EQ(q.value(1).toInt(), 1);
}

TEST_F(SprGlavTest, PrefixAndChosenAccounts)
{
    TSprGlavDat e = Engine(3, 3, "40");
    ASSERT_TRUE(e.Process().ok);
    QStringList t = Text(e.Rows());
    // Six rows of 401 and the total, which now adds up the turnovers of the selected account
    // alone.
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t.first(), "1 401 Доставчици 0.00 0.00");
    EXPECT_EQ(t.last(), "6 ОБОРОТИ ЗА ПЕРИОДА 30.30 1069.60");

    // This word in the account field switches the engine to the list in chosen. The list is given
    // as 501, 302, yet the sheet comes out in the order of the codes.
    e.params.smetka = "избор";
    e.params.chosen = {"501", "302"};
    // The engine keeps what it has read, so a new account choice has to ask for a new read.
    e.NeedRequery = true;
    ASSERT_TRUE(e.Process().ok);
    t = Text(e.Rows());
    ASSERT_EQ(t.size(), 9);
    EXPECT_EQ(t[0], "1 302 Материали 0.00 0.00");
    EXPECT_EQ(t[4], "1 501 Каса в левове 0.00 0.00");
    EXPECT_EQ(t.last(), "6 ОБОРОТИ ЗА ПЕРИОДА 1069.60 30.30");
}

TEST_F(SprGlavTest, TheReadsShowTheirCaptions)
{
    // The progress window of the main book never named its reads of the correspondences.
    TSprGlavDat e = Engine(2, 3);
    QStringList captions;
    ASSERT_TRUE(e.Process([&](const QString &c, int, int) { captions << c; }).ok);
    const QString months = mirt::MonthString(2) + " до " + mirt::MonthString(3);
    for (const QString &c : {"Салда към " + mirt::MonthString(2), "Кредитни корепонденции от " + months,
                             "Дебитни корепонденции от " + months})
        EXPECT_TRUE(captions.contains(c)) << c.toStdString() << ": " << captions.join('|').toStdString();
}

TEST_F(SprGlavTest, AccountsWithoutTurnoversAndTheRefusedPeriod)
{
    // April has balances but no turnovers, and with maxFilter left at its default such blocks are
    // dropped, so the total stands alone.
    TSprGlavDat e = Engine(4, 4);
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Text(e.Rows()), QStringList({"6 ОБОРОТИ ЗА ПЕРИОДА 0.00 0.00"}));
    e.params.maxFilter = false;
    ASSERT_TRUE(e.Process().ok);
    // Changing maxFilter needs no NeedRequery: the rows are built again from the first read, and
    // the count stays at 1.
    EXPECT_EQ(e.Reads(), 1);
    const QStringList t = Text(e.Rows());
    // Three blocks of three rows (types 1, 2 and 5) and the total. Index 1 is the opening of 302,
    // 5 the closing of 401 and 8 the closing of 501, all equal to the closing balances of March.
    ASSERT_EQ(t.size(), 10);
    EXPECT_EQ(t[1], "2 Салдо в началото на периода 1169.60 0.00");
    EXPECT_EQ(t[5], "5 Салдо в края на периода 0.00 1139.30");
    EXPECT_EQ(t[8], "5 Салдо в края на периода -30.30 0.00");

    EXPECT_EQ(Engine(4, 3).Process().message,
              "Неправилно зададен период!\rКрайният месец от периода е по-малък от началния.");
    EXPECT_EQ(GlavPeriodText(3, 3, 2024), "за месец март 2024 год.");
    EXPECT_EQ(GlavPeriodText(1, 3, 2024), "за периода от месец януари до месец март 2024 год.");
}

TEST(SprGlavFilter, AllZeroBlocksGoTheTotalStays)
{
    QList<GlavRow> rows = {
        {1, "A", 0, 0, "A"},   {2, "s", 0, 0, "A"},   {5, "e", 0, 0, "A"}, {1, "B", 0, 0, "B"},
        {2, "s", 500, 0, "B"}, {5, "e", 500, 0, "B"}, {6, "T", 0, 0, ""},
    };
    // FilteredSpravka changes the list it is given, so the first call works on a copy and the
    // second still finds the full rows.
    QList<GlavRow> kept = rows;
    // With false, a balance is enough to keep a block: A is zero throughout and loses its three
    // rows, B stays for its 500 cents.
    FilteredSpravka(kept, false);
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept[0].smetka, "B");
    // With true, a block needs turnovers: B has a balance but no turnover rows, so it goes as
    // well.
    FilteredSpravka(rows, true);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].tipZap, 6);
}

} // namespace
