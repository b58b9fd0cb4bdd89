// The analytical sheet by documents on a real main database: opening balances from the month's
// balance and the postings before the start date, turnovers and documents of the period, the
// totals, the filters of the options grid, the stock pass, and the rules it is built of.
#include "SprAnDate.h"

#include "AccountsLedger.h"

#include <QSqlQuery>

using namespace mirt::accounts;
using mirt::test::ExpectAmounts;

namespace {

class SprAnDateTest : public mirt::test::AccountsLedger<SprAnDateTest>
{
};

TEST_F(SprAnDateTest, CreditAccountMidMonthPeriodWithTotals)
{
    TSprAnDateDat e = Engine("401");
    const RunResult r = e.Process();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const auto rows = Sheet();
    // Contractors without identifier: their code and "?"; by name first.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].first, "Доставчик ЕООД 1?");
    // Opening: -100 at 01.03 and 50.10 credited on 05.03; turnovers 10.03-20.03.
    ExpectAmounts(rows[0].second, {0, 150.10, 30.30, 0.30, 0, 120.10}, rows[0].first);
    EXPECT_EQ(rows[1].first, "Клиент АД 2?");
    ExpectAmounts(rows[1].second, {0, 0, 0, 20.20, 0, 20.20}, rows[1].first);
    EXPECT_EQ(rows[2].first, "яя ОБЩО");
    ExpectAmounts(rows[2].second, {0, 150.10, 30.30, 20.50, 0, 140.30}, "ОБЩО");
    EXPECT_EQ(rows[3].first, "яя САЛДО");
    ExpectAmounts(rows[3].second, {0, 150.10, 30.30, 20.50, 0, 140.30}, "САЛДО");
}

TEST_F(SprAnDateTest, DocumentsOfARowArePaddedSummedAndOrdered)
{
    TSprAnDateDat e = Engine("401");
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(e.Lens().numb, 2); // the widest number of the period is 12
    // Two postings of document 9 to the same analytic account make one row; 7 sorts before 9
    // and documents before the start date are not listed.
    EXPECT_EQ(Docs({"1"}), QStringList({"2024-03-15  7 30.30 0.00", "2024-03-18  9 0.00 0.30"}));
    EXPECT_EQ(Docs({"2"}), QStringList({"2024-03-12 12 0.00 20.20"}));
    // Ordered by the debit amount.
    EXPECT_EQ(Docs({"1"}, {10}),
              QStringList({"2024-03-18  9 0.00 0.30", "2024-03-15  7 30.30 0.00"}));
    // A number that is not a document column falls back to the default order.
    EXPECT_TRUE(DocsSql({3, 42}).endsWith(
        "ORDER BY AccDate,DocType,DocNumb,DocDate,DocArc,DocArcN,DtSmet,KtSmet"));
}

// SPRANALD's lines in the order written, their columns joined by "|".
QStringList LinesOf(const QSqlDatabase &work)
{
    QStringList out;
    QSqlQuery q(work);
    EXPECT_TRUE(q.exec("SELECT DAnal1, AccDate, DocType, DocNumb, DocDate, DocArc, DocArcN, "
                       "DtSmet, KtSmet, DtSuma, KtSuma, DocName, Saldo FROM SPRANALD ORDER BY "
                       "rowid"));
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < 13; ++i)
            l << (i == 9 || i == 10 ? QString::number(q.value(i).toDouble(), 'f', 2)
                                    : q.value(i).toString());
        out << l.join('|');
    }
    return out;
}

TEST_F(SprAnDateTest, EachLineCarriesItsOwnDocumentsTexts)
{
    // A line's document texts are made once per document and its row once per set of codes: a
    // text kept from the document or the codes before would show another document's number,
    // date, description or accounts on the line, or sum it into another contractor's row.
    // Debit and credit lines, two postings of one document on one line, the contractors.
    const char *const lines[] = {
        // contractor, dates, type, number padded to the period's widest, archive, accounts
        "1|2024-03-15|ФАКТУРА| 7|2024-03-15|1|1|401|501|30.30|0.00|Документ 7|",
        "1|2024-03-05|ФАКТУРА| 3|2024-03-05|1|1|302|401|0.00|50.10|Документ 3|",
        "2|2024-03-12|ФАКТУРА|12|2024-03-12|1|1|302|401|0.00|20.20|Документ 12|",
        "1|2024-03-18|ФАКТУРА| 9|2024-03-18|1|1|302|401|0.00|0.30|Документ 9|",
        "2|2024-03-21|ФАКТУРА|15|2024-03-21|1|1|302|401|0.00|999.00|Документ 15|",
    };
    for (bool accounts : {true, false}) {
        TSprAnDateDat e = Engine("401", "01.03.2024", "31.03.2024");
        e.params.smetFldsIn = accounts;
        ASSERT_TRUE(e.Process().ok);
        QStringList expected;
        for (const char *l : lines) {
            QStringList c = QString::fromUtf8(l).split('|');
            if (!accounts)
                c[7] = c[8] = "";
            expected << c.join('|');
        }
        EXPECT_EQ(LinesOf(mWork).join('\n').toStdString(), expected.join('\n').toStdString())
            << accounts;
    }
}

TEST_F(SprAnDateTest, FiltersAndHiddenLevelsRegroupWithoutANewRead)
{
    TSprAnDateDat e = Engine("401");
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(e.Reads(), 1);
    e.params.grid[0].filter = "2";
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(e.Reads(), 1);
    auto rows = Sheet();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].first, "Клиент АД 2?");
    ExpectAmounts(rows[1].second, {0, 0, 0, 20.20, 0, 20.20}, "ОБЩО of one element");

    e.params.grid[0].filter = "не";
    ASSERT_TRUE(e.Process().ok);
    rows = Sheet();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].first, "");
    ExpectAmounts(rows[0].second, {0, 150.10, 30.30, 20.50, 0, 140.30}, "whole account");

    e.params.grid[0].filter = "";
    e.params.endText = "31.03.2024";
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(e.Reads(), 2); // a new period reads the database again
    rows = Sheet();
    ExpectAmounts(rows[1].second, {0, 0, 0, 1019.20, 0, 1019.20}, "with document 15");
}

TEST_F(SprAnDateTest, PickListAndContractorsByCode)
{
    TSprAnDateDat e = Engine("401");
    PickLists lists(mDir.path());
    ASSERT_TRUE(lists.Write(1, {"1 Доставчик ЕООД"}));
    e.params.grid[0].filter = "избор";
    e.params.byCode = true;
    e.params.kontByCode = true;
    ASSERT_TRUE(e.Process().ok);
    auto rows = Sheet();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].first, "1 Доставчик ЕООД");
    ASSERT_TRUE(lists.Empty(1));
    ASSERT_TRUE(e.Process().ok);
    // An empty pick list passes nothing; the all-zero total rows are hidden by the row filter.
    EXPECT_TRUE(Sheet().isEmpty());
    QSqlQuery q(mWork);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM SPRANAL") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

TEST_F(SprAnDateTest, StockAccountTakesTheMaterialAsItsLastLevel)
{
    TSprAnDateDat e = Engine("302", "01.03.2024", "31.03.2024");
    EXPECT_EQ(e.params.grid[1].label, "2 Материали");
    ASSERT_TRUE(e.Process().ok);
    const auto rows = Sheet();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].first, "Склад 1 1|Брашно 125");
    ExpectAmounts(rows[0].second, {100, 0, 0, 0, 100, 0}, rows[0].first);
}

TEST_F(SprAnDateTest, RefusedRuns)
{
    struct Case
    {
        const char *smetka, *from, *to, *message;
        Focus focus;
    } cases[] = {
        {"401", "20.03.2024", "10.03.2024",
         "Неправилно зададен период!\rКрайната дата на периода е по-малка от началната.",
         Focus::EndDate},
        {"401", "10.03.2023", "20.03.2024",
         "Неправилно зададен период!\rПериодът трябва да е в работната година 2024.",
         Focus::StartDate},
        {"", "10.03.2024", "20.03.2024", "Моля въведете сметка.", Focus::Smetka},
        {"999", "10.03.2024", "20.03.2024", "В сметкоплана не е намерена сметка 999",
         Focus::Smetka},
        {"501", "10.03.2024", "20.03.2024",
         "Сметка 501 не е аналитична. Моля изполвайте оборотна ведомост.", Focus::Smetka},
    };
    for (const Case &c : cases) {
        TSprAnDateDat e(db(), mWork, mDir.path());
        e.params = {c.from, c.to, QString::fromUtf8(c.smetka), {}, false, false, false, false,
                    2024,   2};
        const RunResult r = e.Process();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.focus, c.focus) << c.message;
    }
}

TEST(AnalFrame, FilterMasks)
{
    struct Case
    {
        const char *filter, *value;
        bool passes;
    } cases[] = {
        {"%12", "X12", true},   {"%12", "A123", true}, {"%12", "12", false},  {"%12", "123", false},
        {"%", "1", false},      {"12%", "12", true},   {"12%", "1234", true}, {"12%", "312", false},
        {"12%X", "12AB", true}, {"12", "12", true},    {"12", " 12 ", true},  {"12", "123", false},
        {"аб", "АБ", true},     {"избор", "7", true},  {"избор", "8", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterPasses(QString::fromUtf8(c.filter), QString::fromUtf8(c.value), {"7"}),
                  c.passes)
            << c.filter << " / " << c.value;
}

TEST(AnalFrame, ElementTextsAndKeys)
{
    QString d, k;
    FillAnalFld(true, true, 5, "12", "Име", &d, &k);
    EXPECT_EQ(d, "   12 Име");
    EXPECT_EQ(k, "   12");
    FillAnalFld(false, true, 5, "12", "Име", &d, &k);
    EXPECT_EQ(d, "Име 12");
    EXPECT_EQ(k, "   12");
    FillAnalFld(true, false, 5, "A 1", "Име", &d, &k);
    EXPECT_EQ(d, "A 1 Име");
    EXPECT_EQ(k, "A1");
}

TEST(AnalFrame, BalanceSidesAndTotals)
{
    struct Case
    {
        int stat;
        Cents net, dt, kt;
    } cases[] = {{0, 500, 500, 0},   {0, -500, 0, 500}, {0, 0, 0, 0},
                 {1, -500, -500, 0}, {2, 500, 0, -500}, {2, -500, 0, 500}};
    for (const Case &c : cases) {
        const Sides s = BalanceSides(c.stat, c.net);
        EXPECT_EQ(s.dt, c.dt) << c.stat << " " << c.net;
        EXPECT_EQ(s.kt, c.kt) << c.stat << " " << c.net;
    }
    // 0.10 + 0.20 - 0.30 is exactly zero; with the balance choice the row leaves the totals.
    EXPECT_EQ(ToCents(0.10, 2) + ToCents(0.20, 2) - ToCents(0.30, 2), 0);
    EXPECT_EQ(ToCents(2.675, 2), 268);
    SheetRow a, b;
    a.anal[0] = "A";
    a.dtNac = 1000;
    a.ktOb = 1000;
    b.anal[0] = "B";
    b.dtOb = 250;
    QList<SheetRow> rows = {a, b};
    MakeSalda(rows, 0, true);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows[0].Shown(true));
    EXPECT_EQ(rows[2].anal[0], TotalKey());
    EXPECT_EQ(rows[2].dtNac, 0);
    EXPECT_EQ(rows[2].dtKr, 250);
    EXPECT_EQ(rows[3].dtKr, 250);
    MakeSalda(rows, 0, false); // the old total rows are replaced
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].dtNac, 1000);
    EXPECT_EQ(rows[3].dtKr, 250);
}

} // namespace
