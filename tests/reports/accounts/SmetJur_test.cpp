// The account journal on the shared ledger (with April and a document that debits and credits
// 401): the opening from the start month's balance and the movements before the start date,
// one line per document or per document and account pair, the running balance line by line,
// the level selections, the stock lines of a stock account and the panel's sides.
#include "SmetJur.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::accounts;

namespace {

class SmetJurTest : public mirt::test::AccountsLedger<SmetJurTest>
{
protected:
    static void SetUpTestSuite()
    {
        AccountsLedger::SetUpTestSuite();
        mirt::test::PostApril(db());
        mirt::test::PostTwoSided(db());
    }

    // SPRANALD in the journal's order: date, number, accounts, sums and the running balance.
    QStringList Lines(const QList<int> &order = {})
    {
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.exec(JurDocsSql(order)));
        QStringList out;
        while (q.next()) {
            EXPECT_EQ(q.value(0).toString(), "1");
            out << QStringList{q.value(7).toString(),
                               q.value(10).toString(),
                               q.value(14).toString() + '/' + q.value(15).toString(),
                               QString::number(q.value(16).toDouble(), 'f', 2),
                               QString::number(q.value(17).toDouble(), 'f', 2),
                               q.value(18).toString()}
                       .join('|');
        }
        return out;
    }

    static QString PanelText(const JurPanel &p)
    {
        return QStringList{BalanceText(p.nacLbl, p.nacSaldo, 2),
                           QString::number(FromCents(p.dtOborot, 2), 'f', 2),
                           QString::number(FromCents(p.ktOborot, 2), 'f', 2),
                           BalanceText(p.krLbl, p.krSaldo, 2)}
            .join('|');
    }
};

TEST_F(SmetJurTest, MidMonthStartRunsTheBalanceLineByLine)
{
    TSmetJurDat e = Journal("401", "10.03.2024", "20.03.2024");
    const RunResult r = e.Process();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Opening: the March balance (credit 100.00) and the credit of 05.03 (50.10); document 40
    // debits and credits the account on one line; numbers padded to the period's two digits.
    EXPECT_EQ(e.Sums().ktNac, 10000);
    EXPECT_EQ(e.Sums().ktPred, 5010);
    EXPECT_EQ(Lines(), QStringList({
                           "2024-03-12|12|/|0.00|20.20|Кт 170.30",
                           "2024-03-15| 7|/|30.30|0.00|Кт 140.00",
                           "2024-03-18| 9|/|0.00|0.30|Кт 140.30",
                           "2024-03-19|40|/|4.00|10.00|Кт 146.30",
                       }));
    EXPECT_EQ(PanelText(e.Panel()), "Кт 150.10|34.30|30.50|Кт 146.30");
    ASSERT_EQ(e.Lines().size(), 4);
    EXPECT_EQ(e.Lines()[3].saldo, "Кт 146.30");
    EXPECT_GT(e.Lines()[3].docKey, 0);
}

TEST_F(SmetJurTest, CorrespondentsSplitADocumentIntoItsPairsWithoutANewRead)
{
    TSmetJurDat e = Journal("401", "10.03.2024", "20.03.2024", true);
    ASSERT_TRUE(e.Process().ok);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 5);
    // Two postings of document 9 on the same pair stay one line.
    EXPECT_EQ(lines[2], "2024-03-18| 9|302/401|0.00|0.30|Кт 140.30");
    EXPECT_EQ(lines[3], "2024-03-19|40|302/401|0.00|10.00|Кт 150.30");
    EXPECT_EQ(lines[4], "2024-03-19|40|401/501|4.00|0.00|Кт 146.30");
    e.params.smetFldsIn = false;
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Lines().size(), 4);
    EXPECT_EQ(e.Reads(), 1);
    // Ordered by the running balance's text, the table's order settling the rest.
    EXPECT_EQ(Lines({12}).first(), "2024-03-15| 7|/|30.30|0.00|Кт 140.00");
}

TEST_F(SmetJurTest, PeriodsAccountsAndSelections)
{
    struct Case
    {
        const char *what, *smetka, *from, *to;
        int level;        // grid row whose filter is set (-1 none)
        const char *filter;
        int lines;
        const char *panel, *last;
    } cases[] = {
        {"a start on the 1st reads nothing before it", "401", "01.03.2024", "31.03.2024", -1, "",
         6, "Кт 100.00|34.30|1079.60|Кт 1145.30", "Кт 1145.30"},
        {"a range of months keeps the start month's opening", "401", "10.03.2024", "30.04.2024",
         -1, "", 7, "Кт 150.10|74.30|1055.00|Кт 1130.80", "Кт 1130.80"},
        {"a contractor's selection", "401", "01.03.2024", "31.03.2024", 0, "2", 2,
         "0.00|0.00|1019.20|Кт 1019.20", "Кт 1019.20"},
        {"\"НЕ\" does not restrict", "401", "01.03.2024", "31.03.2024", 0, "не", 6,
         "Кт 100.00|34.30|1079.60|Кт 1145.30", "Кт 1145.30"},
        {"no analytic levels: the opening from OBOR, debit kind", "501", "01.04.2024",
         "30.04.2024", -1, "", 1, "Дт -34.30|0.00|40.00|Дт -74.30", "Кт 74.30"},
        {"stock lines of the chosen material", "302", "01.02.2024", "29.02.2024", 1, "125", 1,
         "0.00|100.00|0.00|Дт 100.00", "Дт 100.00"},
        {"another material has none", "302", "01.02.2024", "29.02.2024", 1, "126", 0,
         "0.00|0.00|0.00|0.00", ""},
    };
    for (const Case &c : cases) {
        TSmetJurDat e = Journal(c.smetka, c.from, c.to);
        if (c.level >= 0)
            e.params.grid[c.level].filter = QString::fromUtf8(c.filter);
        const RunResult r = e.Process();
        ASSERT_TRUE(r.ok) << c.what << ": " << r.message.toStdString();
        const QStringList lines = Lines();
        EXPECT_EQ(lines.size(), c.lines) << c.what;
        EXPECT_EQ(PanelText(e.Panel()), QString::fromUtf8(c.panel)) << c.what;
        EXPECT_EQ(lines.isEmpty() ? QString() : lines.last().section('|', 5),
                  QString::fromUtf8(c.last))
            << c.what;
    }
}

TEST_F(SmetJurTest, RefusalsLeaveTheLastJournal)
{
    TSmetJurDat e = Journal("401", "10.03.2024", "20.03.2024");
    ASSERT_TRUE(e.Process().ok);
    struct Case
    {
        const char *smetka, *from, *to, *message;
        Focus focus;
    } cases[] = {
        {"401", "20.03.2024", "10.03.2024",
         "Неправилно зададен период!\rКрайната дата на периода е по-малка от началната.",
         Focus::EndDate},
        {"", "10.03.2024", "20.03.2024", "Моля въведете сметка.", Focus::Smetka},
        {"999", "10.03.2024", "20.03.2024", "В сметкоплана не е намерена сметка 999",
         Focus::Smetka},
    };
    for (const Case &c : cases) {
        e.params.smetka = QString::fromUtf8(c.smetka);
        e.params.startText = c.from;
        e.params.endText = c.to;
        const RunResult r = e.Process();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.focus, c.focus) << c.message;
    }
    EXPECT_EQ(Lines().size(), 4);
}

// The journal's documents were read by the form, which took any outcome of the query for
// success: a work table that could not be read showed as a journal without documents. The
// data module's query now fails with the reason.
TEST_F(SmetJurTest, TheDocumentsQueryFailsWithItsReason)
{
    TSmetJurDat e = Journal("401", "10.03.2024", "20.03.2024");
    ASSERT_TRUE(e.Process().ok);
    QString error;
    {
        QSqlQuery q;
        ASSERT_TRUE(JurDocs(mWork, {}, &q, &error)) << error.toStdString();
        int n = 0;
        while (q.next())
            ++n;
        EXPECT_EQ(n, 4);
    }
    const QString name = QStringLiteral("smetjur-no-table");
    {
        QTemporaryDir dir;
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(dir.filePath(QStringLiteral("WORK.db")));
        ASSERT_TRUE(other.open());
        QSqlQuery q;
        EXPECT_FALSE(JurDocs(other, {}, &q, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Грешка: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("SPRANALD"))) << error.toStdString();
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(SmetJurTest, PanelSidesFollowTheAccountKind)
{
    struct Case
    {
        int status;
        Cents opening;
        const char *text;
    } cases[] = {
        {2, -10000, "Кт 100.00"}, // passive with a credit balance
        {2, 4000, "Кт -40.00"},   // passive with a debit balance
        {1, -10000, "Дт -100.00"}, // active with a credit balance
        {0, -2500, "Кт 25.00"},   // two-sided: the side of the balance
        {0, 2500, "Дт 25.00"},
        {1, 0, "0.00"},
    };
    for (const Case &c : cases) {
        JurSums s;
        s.dtNac = c.opening > 0 ? c.opening : 0;
        s.ktNac = c.opening < 0 ? -c.opening : 0;
        const JurPanel p = MakeTotals(s, c.status);
        EXPECT_EQ(BalanceText(p.nacLbl, p.nacSaldo, 2), QString::fromUtf8(c.text)) << c.status;
        EXPECT_EQ(p.krLbl, p.nacLbl);
    }
    // The running balance is debit positive whatever the kind; zero shows nothing.
    EXPECT_EQ(RunningSaldo(5000, 2), "Дт 50.00");
    EXPECT_EQ(RunningSaldo(-5000, 2), "Кт 50.00");
    EXPECT_EQ(RunningSaldo(0, 2), "");
}

TEST(SmetJurAmounts, RunningBalancesPrintAsTheLibraryFormatterPrintsThem)
{
    // Every line's running balance is written without the library's formatter: a digit, a
    // sign or a decimal placed otherwise would show a wrong balance on every line after it.
    const Cents amounts[] = {1,         5,          9,          10,         99,
                             100,       101,        1234,       100000,     123456789,
                             -7,        -100,       -250075,    999999999999999LL,
                             1000000000000000LL,    -123456789012345LL};
    for (int decimals = 0; decimals <= 4; ++decimals)
        for (Cents c : amounts)
            EXPECT_EQ(AmountText(c, decimals),
                      mirt::Trim(mirt::RealToStr(20, decimals, true, FromCents(c, decimals))))
                << c << " " << decimals;
}

TEST_F(SmetJurTest, SelectionHeadingsForTheOutputs)
{
    SmetStru s;
    ASSERT_TRUE(GetSmetStru(db(), "302", &s));
    PickLists lists(mDir.path());
    OptGrid g = DefaultGrid(s);
    g[0].filter = "1";
    EXPECT_EQ(AnalSources(db(), s, g, lists), QStringList({"Обекти: 1 Склад 1"}));
    g[0].filter = "9";
    EXPECT_EQ(AnalSources(db(), s, g, lists), QStringList({"9 ?"}));
    g[0].filter = "избор";
    ASSERT_TRUE(lists.Write(1, {"1 Склад 1", "2 Склад 2"}));
    g[1].filter = "НЕ";
    EXPECT_EQ(AnalSources(db(), s, g, lists), QStringList({"Обекти: 1 Склад 1,2 Склад 2"}));
}

} // namespace
