// Statement 7 on a real main database: each account with its turnovers and its pairs under
// it, a posting of an account against itself on both sides, the filters, the work table, and
// the DOS file and sheet of the result.
#include "Hron7.h"
#include "Hron7Out.h"

#include "HronLedger.h"
#include "LocalDb.h"
#include "OfficeAuto.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::DosLines;
using mirt::test::P;

namespace {

QString Row(const Hron7Row &r)
{
    return QStringList{r.smet, r.dtSmet, r.ktSmet, QString::number(r.dtSuma, 'f', 2),
                       QString::number(r.ktSuma, 'f', 2)}
        .join('|');
}

} // namespace

class Hron7Test : public mirt::test::HronLedgerSuite<Hron7Test>
{
protected:
    static void SetUpTestSuite()
    {
        HronLedgerSuite::SetUpTestSuite();
        DocSpec a;
        a.postings = {P("302", "401", 100), P("501", "702", 50.25)};
        DocSpec b;
        b.numb = "0000000002";
        b.postings = {P("302", "401", 20), P("501", "501", 10)};
        DocSpec c;
        c.month = 4;
        c.date = {2024, 4, 2};
        c.numb = "0000000003";
        c.postings = {P("501", "702", 7)};
        PostDocs({a, b, c});
    }

    QList<Hron7Row> Run(const HronState &st)
    {
        TCondBuilder cond(fb->dir());
        SqlText q;
        QString err;
        EXPECT_TRUE(ComposeHron7(st, cond, &q, &err)) << err.toStdString();
        QList<Hron7Row> rows;
        EXPECT_TRUE(RunHron7(db(), q, 2, &rows, &err)) << err.toStdString();
        return rows;
    }
};

TEST_F(Hron7Test, AccountsWithTheirPairs)
{
    QStringList got;
    for (const Hron7Row &r : Run(March()))
        got << Row(r);
    const QStringList expected = {
        "302|||120.00|0.00",
        "302|302|401|120.00|0.00",
        "401|||0.00|120.00",
        "401|302|401|0.00|120.00",
        // The account against itself: both turnovers, and the pair carries both sides.
        "501|||60.25|10.00",
        "501|501|501|10.00|10.00",
        "501|501|702|50.25|0.00",
        "702|||0.00|50.25",
        "702|501|702|0.00|50.25",
    };
    EXPECT_EQ(got, expected);
    int count = 0;
    TCondBuilder cond(fb->dir());
    SqlText q;
    ASSERT_TRUE(ComposeHron7(March(), cond, &q, nullptr));
    ASSERT_TRUE(CountHron7(db(), q, &count, nullptr));
    EXPECT_EQ(count, 3) << "one per account pair";
}

TEST_F(Hron7Test, FilterByEitherAccountListsAllCorrespondents)
{
    HronState st = March();
    st.filters[FldDtSmet] = {O1Eq, O2None, "302", {}};
    st.filters[FldKtSmet] = {O1Eq, O2None, "702", {}};
    st.logGroup = 1;
    QStringList accounts;
    for (const Hron7Row &r : Run(st))
        if (r.IsAccount())
            accounts << r.smet;
    EXPECT_EQ(accounts, (QStringList{"302", "401", "501", "702"}));
    st.logGroup = 0;
    EXPECT_TRUE(Run(st).isEmpty());
}

TEST_F(Hron7Test, AccountingDatesPeriodAndWording)
{
    HronState st;
    st.period = {false, 2024, 1, 1, {2024, 4, 1}, {2024, 4, 30}};
    EXPECT_EQ(Run(st).size(), 4);
    EXPECT_EQ(Hron7PeriodText(st.period),
              "осчетоводена в периода от 01.04.2024 до 30.04.2024 год.");
    st.period.endDate = st.period.startDate;
    EXPECT_EQ(Hron7PeriodText(st.period), "осчетоводена на 01.04.2024 год.");
}

TEST_F(Hron7Test, WorkTableInKeyOrder)
{
    QTemporaryDir dir;
    QString err;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron7-work", false, &err);
    ASSERT_TRUE(work.isValid()) << err.toStdString();
    {
        ASSERT_TRUE(CreateTblHron7(work, &err)) << err.toStdString();
        const QList<Hron7Row> rows = Run(March());
        ASSERT_TRUE(StoreHron7(work, rows, &err)) << err.toStdString();
        ASSERT_TRUE(StoreHron7(work, rows, &err)) << "refilled, not appended";
        QSqlQuery q(work);
        ASSERT_TRUE(q.exec(Hron7TableSql()));
        int n = 0;
        QStringList first;
        while (q.next()) {
            if (n++ < 2)
                first << q.value(0).toString() + "/" + q.value(2).toString();
        }
        EXPECT_EQ(n, rows.size());
        EXPECT_EQ(first, (QStringList{"302/", "302/302"})) << "the account row before its pairs";
    }
    work = {};
    mirt::local::Close("hron7-work");
}

TEST_F(Hron7Test, DosFileAndSheet)
{
    const QList<Hron7Row> rows = Run(March());
    THron7Out out(rows, AccountNames(db()), "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
    EXPECT_DOUBLE_EQ(out.DtTotal(), 180.25);
    EXPECT_DOUBLE_EQ(out.KtTotal(), 180.25) << "both totals sum every pair amount";
    const QStringList lines = DosLines(out.Dos().Bytes());
    const QString rule(104, '-');
    ASSERT_GE(lines.size(), 12);
    for (const QString &l : lines.mid(3))
        EXPECT_EQ(l.size() - (l.startsWith('<') ? l.indexOf('>') + 1 : 0), 104) << l.toStdString();
    EXPECT_EQ(lines[0], "<Head>" + QString(43, ' ') + "КРЪСТОСАНА ВЕДОМОСТ" + QString(42, ' '));
    EXPECT_EQ(lines[4], "<Title>|" + QString("ДТ СМЕТКА").leftJustified(35) + " " +
                            QString("КТ СМЕТКА").leftJustified(35) + " " +
                            QString("ДТ ОБОРОТ").rightJustified(14) + " " +
                            QString("КТ ОБОРОТ").rightJustified(14) + " |");
    EXPECT_EQ(lines[8], "|" + QString("302 Материали").leftJustified(71) + " " +
                            QString("120.00").rightJustified(14) + " " +
                            QString("0.00").rightJustified(14) + " |");
    EXPECT_EQ(lines[9], "|" + QString("302").leftJustified(35) + " " +
                            QString("401").leftJustified(35) + " " +
                            QString("120.00").rightJustified(14) + " " +
                            QString("0.00").rightJustified(14) + " |");
    EXPECT_EQ(lines[10], rule) << "a rule before the next account";
    EXPECT_EQ(lines[lines.size() - 2], "|" + QString("О Б Щ О").leftJustified(35) + " " +
                                           QString(35, ' ') + " " +
                                           QString("180.25").rightJustified(14) + " " +
                                           QString("180.25").rightJustified(14) + " |");
    EXPECT_EQ(lines.last(), rule);

    mirt::StartExcel();
    mirt::office::Worksheet &sh = mirt::ExportSheet("Кръст.вед");
    out.WriteSheet(sh);
    EXPECT_EQ(sh.Value(1, 2).toString(), "КРЪСТОСАНА ВЕДОМОСТ");
    EXPECT_EQ(sh.Value(3, 3).toString(), "ДТ ОБОРОТ");
    EXPECT_EQ(sh.Value(4, 1).toString(), "302");
    EXPECT_EQ(sh.Value(4, 2).toString(), "Материали");
    EXPECT_EQ(sh.Value(5, 1).toString(), "302");
    EXPECT_EQ(sh.Value(5, 2).toString(), "401");
    EXPECT_EQ(sh.Value(5, 3).metaType().id(), QMetaType::Double) << "an amount is a number";
    EXPECT_EQ(sh.DisplayText(5, 3), "120.00");
    const int total = 4 + int(rows.size());
    EXPECT_EQ(sh.Value(total, 1).toString(), "О Б Щ О");
    EXPECT_EQ(sh.DisplayText(total, 4), "180.25");
    EXPECT_EQ(sh.ColumnWidth(2), QString("Приходи от продажби").size())
        << "widened to the longest name";
}
