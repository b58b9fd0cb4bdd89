// Statement 4 on a real main database: groups by accounts and document date (or the whole
// period), the grouped analytic and stock rows of each side, a group's value as the smaller
// side, the selector's stock condition on both sides, and the three work tables.
#include "Hron4.h"
#include "Hron4Out.h"
#include "OfficeAuto.h"

#include "Hron4Tables.h"
#include "HronLedger.h"
#include "LocalDb.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::DosLines;
using mirt::test::Posting;
using mirt::test::QtyLine;

namespace {

// Builds a posting with stock on the debit side alone: account 302 gets the object and one
// material line, account 401 just the partner. The same amount goes into the stock line and the
// posting, so both sides of a group add up to one value.
Posting Stock(const char *obj, const char *kontr, const char *mat, double q, double suma)
{
    Posting p;
    p.dt = {"302", {obj}, {QtyLine{false, mat, q, suma, 0}}};
    p.kt = {"401", {kontr}, {}};
    p.suma = suma;
    return p;
}

DocSpec Doc(const char *numb, QDate date, QList<Posting> ps)
{
    DocSpec d;
    d.numb = numb;
    d.date = date;
    d.postings = ps;
    return d;
}

} // namespace

// The ledger is posted once and the tests read it through Run, which makes a new work database for
// every call. Tests that need the tables themselves open their own or use Hron4Tables.
class Hron4Test : public mirt::test::HronLedgerSuite<Hron4Test>
{
protected:
    static void SetUpTestSuite()
    {
        HronLedgerSuite::SetUpTestSuite();
        // Documents 1 and 2 share date, accounts, object, partner and material, so they must merge
        // into one group of 150. Document 3 makes a group of 30, and document 4 one of 10 + 20 =
        // 30 with two different rows on each side. The whole period is therefore 210, the figure
        // the later tests expect.
        PostDocs({Doc("1", {2024, 3, 15}, {Stock("1", "1", "1125", 10, 100)}),
                  Doc("2", {2024, 3, 15}, {Stock("1", "1", "1125", 5, 50)}),
                  Doc("3", {2024, 3, 20}, {Stock("2", "2", "1126", 3, 30)}),
                  Doc("4", {2024, 3, 25},
                      {Stock("1", "1", "1125", 1, 10), Stock("2", "2", "1126", 2, 20)})},
                 {{8, "1", "Доставчик ЕООД", 1, "ДОСТАВЧИК ЕООД"}});
    }
    // The fill into a work database of its own, read back.
    Hron4Result Run(const HronState &st, bool byDates)
    {
        // Declared first so that the folder outlives the connection to the database file in it.
        QTemporaryDir dir;
        QString err;
        Hron4Result r;
        {
            // The inner block ends the life of this handle before Close is called on its
            // connection name. The name is free again on return, which lets a test call Run more
            // than once.
            QSqlDatabase work =
                mirt::local::Open(dir.path() + "/MirtMain.db", "hron4-run", false, &err);
            // EXPECT is used because the ASSERT macros return without a value and cannot stand in
            // a function that returns a result.
            EXPECT_TRUE(work.isValid()) << err.toStdString();
            EXPECT_TRUE(CreateHron4Tables(work, nullptr, &err)) << err.toStdString();
            THron2Dat dat(db());
            EXPECT_TRUE(RunHron4(db(), dat, fb->dir(), st, byDates, work, &err))
                << err.toStdString();
            EXPECT_TRUE(ReadHron4(work, &r, &err)) << err.toStdString();
        }
        mirt::local::Close("hron4-run");
        return r;
    }
    // The filter key and the date switch keep their defaults here; a test that needs others sets
    // them on its own copy.
    static Hron4OutParams Params()
    {
        Hron4OutParams prm;
        prm.period = March().period;
        prm.company = "Мирт ООД";
        prm.user = "Иванов";
        return prm;
    }
};

TEST_F(Hron4Test, GroupsByDateWithGroupedSides)
{
    const Hron4Result r = Run(March(), true);
    ASSERT_EQ(r.headers.size(), 3);
    EXPECT_EQ(r.headers[0].refDate, QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(r.headers[0].suma, 150) << "two postings of one date, one group";
    EXPECT_EQ(r.headers[0].dtName, "Материали");
    // The last group has 10 + 20 on both sides. Joining its two debit rows with its two credit
    // rows would count every amount twice and give 60.
    EXPECT_DOUBLE_EQ(r.headers[2].suma, 30) << "the smaller side, never a multiple";
    QList<Hron4Detail> first;
    // The details of all groups come in one list and are tied to their header by smetKey. The
    // first group must have a single debit row, with quantity 10 + 5 and value 100 + 50.
    for (const Hron4Detail &d : r.dt)
        if (d.smetKey == r.headers[0].key)
            first << d;
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].anal[0], "Склад 1");
    EXPECT_EQ(first[0].matName, "125 Брашно");
    EXPECT_DOUBLE_EQ(first[0].quant, 15);
    EXPECT_DOUBLE_EQ(first[0].docS, 150);
    int ktOfLast = 0;
    for (const Hron4Detail &d : r.kt)
        ktOfLast += d.smetKey == r.headers[2].key;
    EXPECT_EQ(ktOfLast, 2);
}

TEST_F(Hron4Test, WithoutDatesOneGroupPerPair)
{
    const Hron4Result r = Run(March(), false);
    ASSERT_EQ(r.headers.size(), 1);
    // A group over the whole period still carries a date value, the one Hron4NoDate() returns, so
    // code that prints or compares dates has to know it.
    EXPECT_EQ(r.headers[0].refDate, Hron4NoDate());
    EXPECT_DOUBLE_EQ(r.headers[0].suma, 210);
    // Object 1 with the first material occurs in three postings and object 2 with the second in
    // two, which leaves two rows.
    EXPECT_EQ(r.dt.size(), 2) << "one row per item and material";
}

TEST_F(Hron4Test, StockConditionOnBothSides)
{
    HronState st = March();
    st.dt = {"302", 2, 2, {}};
    // The condition sits on the debit account, where the stock is. The group of 15.03 has no such
    // material and drops out, leaving 20.03 and 25.03.
    st.dt.cells[2] = "126";
    const Hron4Result r = Run(st, true);
    ASSERT_EQ(r.headers.size(), 2);
    for (const Hron4Detail &d : r.dt)
        EXPECT_EQ(d.matName, "126 Захар");
    double kt = 0;
    for (const Hron4Detail &d : r.kt)
        kt += d.docS;
    // That is 30 from document 3 and 20 from document 4. The other posting of document 4, worth
    // 10, has the same accounts and date but another material, so it must not reach the credit
    // rows.
    EXPECT_DOUBLE_EQ(kt, 50) << "the credit side counts the matching stock lines only";
}

TEST_F(Hron4Test, WorkTables)
{
    // This connection stays open while Run opens and closes its own, so the two need different
    // names.
    QTemporaryDir dir;
    QString err, failed;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron4-work", false, &err);
    ASSERT_TRUE(work.isValid());
    {
        ASSERT_TRUE(CreateHron4Tables(work, &failed, &err)) << err.toStdString();
        const Hron4Result r = Run(March(), true);
        ASSERT_TRUE(StoreHron4(work, r, &err)) << err.toStdString();
        // Storing the same result again must leave 3 headers in HR6SMET, not 6.
        ASSERT_TRUE(StoreHron4(work, r, &err)) << "emptied and refilled";
        QSqlQuery q(work);
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM HR6SMET"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM HR4KTAN"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), r.kt.size());
    }
    // The query has already gone with the inner block; the handle declared outside it must be
    // emptied too before the connection is closed.
    work = {};
    mirt::local::Close("hron4-work");
}

namespace {

} // namespace

TEST_F(Hron4Test, DosFileAndSheet)
{
    const Hron4Result r = Run(March(), true);
    THron2Dat dat(db());
    Hron4OutParams prm = Params();
    const mirt::test::Hron4Tables tables(r);
    THron4Out out(tables.work, dat, prm);
    for (bool a3 : {false, true}) {
        const QStringList lines = DosLines(out.Dos(a3).Bytes());
        // The first four lines have no fixed width. In the others a leading tag in angle brackets
        // is not printed width, so its length up to and including '>' is taken off before
        // comparing.
        for (const QString &l : lines.mid(4))
            EXPECT_EQ(l.size() - (l.startsWith('<') ? l.indexOf('>') + 1 : 0), a3 ? 192 : 152)
                << l.toStdString();
    }
    const QStringList lines = DosLines(out.Dos(false).Bytes());
    const QStringList body = lines.mid(9);
    ASSERT_GE(body.size(), 8);
    // The parts add up to the narrow width: 1 + 60 + 1 + 60 + 1 + 12 + 1 + 14 + 2 = 152.
    EXPECT_EQ(body[0], "|" + QString("302 Материали").leftJustified(60) + " " +
                           QString("401 Доставчици").leftJustified(60) + " " +
                           QString("15.03.2024").leftJustified(12) + " " +
                           QString("150.00").rightJustified(14) + " |");
    EXPECT_TRUE(body[1].startsWith("|СМЕТКА     Обекти"));
    EXPECT_TRUE(body[2].startsWith("|Наименование"));
    EXPECT_TRUE(body[3].startsWith("|302        Склад 1"));
    EXPECT_TRUE(body[4].startsWith("|125 Брашно"));
    EXPECT_EQ(body[5], QString(152, '-')) << "one stock row: no total";
    // The third group has two rows on each side: the debit side's total.
    EXPECT_GE(lines.filter(QRegularExpression("^\\|О Б Щ О ")).size(), 1);

    // From the analytics page only the current group.
    prm.filterKey = r.headers[1].key;
    THron4Out one(tables.work, dat, prm);
    const QStringList only = DosLines(one.Dos(false).Bytes()).mid(9);
    EXPECT_TRUE(only[0].contains("20.03.2024"));
    EXPECT_EQ(only.filter(QString(152, '=')).size(), 1);

    mirt::StartExcel();
    mirt::office::Worksheet &sh = mirt::ExportSheet("Анал.дати");
    out.WriteSheet(sh);
    EXPECT_EQ(sh.Value(2, 3).toString(), "ПО ДАТИ И АНАЛИТИЧНИ СМЕТКИ");
    EXPECT_EQ(sh.Value(4, 1).toString(), "ДТ СМЕТКА");
    // The first group is expected although prm now filters for the second: an output made earlier
    // must not follow later changes of the parameters.
    EXPECT_EQ(sh.Value(5, 5).toString(), "15.03.2024");
    EXPECT_DOUBLE_EQ(sh.Value(5, 10).toDouble(), 150) << "amounts are numbers";
    EXPECT_EQ(sh.DisplayText(5, 10), "150.00");
    EXPECT_EQ(sh.Value(6, 1).toString(), "СМЕТКА");
    EXPECT_EQ(sh.Value(6, 2).toString(), "Обекти");
    EXPECT_EQ(sh.Value(7, 2).toString(), "Мярка ");
}

// The layouts' bands: a header row with the captions its sides need, the rows of each side
// with their analytic items and quantity line, the side's total under two or more rows, and
// the summary; without dates the date is left out.
TEST_F(Hron4Test, LayoutsPrintHeadersSidesAndTotals)
{
    const Hron4Result r = Run(March(), true);
    THron2Dat dat(db());
    Hron4OutParams prm = Params();
    const mirt::test::Hron4Tables tables(r);
    THron4Out out(tables.work, dat, prm);
    const auto landscape = out.Layout(true);
    const QString land = landscape->PageTexts().join('\n');
    for (const char *t :
         {"ХРОНОЛОГИЧНА ВЕДОМОСТ ПО ДАТИ И АНАЛИТИЧНИ СМЕТКИ\nза месец март 2024 год.\n"
          "ДЕБИТ СМЕТКА | КРЕДИТ СМЕТКА | ДАТА | СТОЙНОСТ\n"
          "302 Материали | 401 Доставчици | 15.03.2024 | 150.00\n"
          "Вид материален  запас  |  Мярка  | Количество |  Валутна ст.  | Отчет. ст.  |  Отстъпка  | "
          " ДДС  |  Акциз  | Стойност\n302 | Склад 1\n"
          "125 Брашно | кг | 15 | 0.00 | 150.00 | 0.00 | 0.00 | 0.00 | 150.00\n"
          "401 | Доставчик ЕООД | 150.00\n",
          // Two rows on each side of the last group: a total under each side.
          "126 Захар | кг | 2 | 0.00 | 20.00 | 0.00 | 0.00 | 0.00 | 20.00\nО Б Щ О | 30.00\n"
          "401 | Доставчик ЕООД | 10.00\n401 | Клиент АД | 20.00\nО Б Щ О | 30.00\n"
          "О  Б  Щ   О | 210.00\n"})
        EXPECT_TRUE(land.contains(QString::fromUtf8(t))) << t << "\n" << land.toStdString();
    // Both totals belong to the last group, one under each side. The summary line is spelled with
    // wider gaps between its letters, so this count does not include it.
    EXPECT_EQ(land.count("О Б Щ О"), 2) << "a side with one row has no total";
    for (const mirt::report::PrintedText &t : landscape->Texts()) {
        // Testing the first letter and the Щ catches the side totals and the summary alike,
        // whatever their spacing.
        if (t.text.startsWith("О") && t.text.contains("Щ")) {
            EXPECT_TRUE(t.bold) << t.text.toStdString();
        }
    }

    const QString port = out.Layout(false)->PageTexts().join('\n');
    EXPECT_TRUE(port.contains("ХРОНОЛОГИЧНА ВЕДОМОСТ\nПО ДАТИ И АНАЛИТИЧНИ СМЕТКИ\n"));
    EXPECT_TRUE(port.contains(" Мярка  | Колич-во | ")) << port.toStdString();

    // The switch and the tables must agree: the output is told to leave out the date, and its
    // tables are filled by a run without dates, which gives the single group of 210.
    prm.byDates = false;
    const mirt::test::Hron4Tables wholeTables(Run(March(), false));
    const QString whole =
        THron4Out(wholeTables.work, dat, prm).Layout(true)->PageTexts().join('\n');
    EXPECT_TRUE(whole.contains("302 Материали | 401 Доставчици | 210.00\n")) << whole.toStdString();
}

// An output whose work tables cannot be read back would print an empty statement as if there
// were nothing to print: the failure is kept for the form to tell.
TEST_F(Hron4Test, OutputOfUnreadableTablesSaysSo)
{
    THron2Dat dat(db());
    const mirt::test::Hron4Tables tables(Run(March(), true));
    THron4Out out(tables.work, dat, Params());
    EXPECT_EQ(out.Count(), 3);
    // A first output from whole tables must leave no error, so that the one found later can come
    // only from the dropped table.
    out.Dos(false);
    EXPECT_TRUE(out.lastError().isEmpty()) << out.lastError().toStdString();
    QSqlQuery q(tables.work);
    // The headers in HR6SMET stay readable, so the output could still print a group's heading; it
    // must hold back the group when the credit rows cannot be read.
    ASSERT_TRUE(q.exec("DROP TABLE HR4KTAN"));
    const QStringList body = DosLines(out.Dos(false).Bytes()).mid(9);
    EXPECT_FALSE(out.lastError().isEmpty());
    EXPECT_TRUE(body.filter("302 Материали").isEmpty()) << "no group printed without its rows";
}

// The work tables are written by a thread of their own while the postings are read: a line
// that cannot be written must still fail the fill with its reason, and the tables keep the
// lines of the fill before.
TEST_F(Hron4Test, ALineThatCannotBeWrittenFailsTheFillAndKeepsTheTables)
{
    QTemporaryDir dir;
    QString err;
    {
        QSqlDatabase work =
            mirt::local::Open(dir.path() + "/MirtMain.db", "hron4-refused", false, &err);
        ASSERT_TRUE(work.isValid()) << err.toStdString();
        ASSERT_TRUE(CreateHron4Tables(work, nullptr, &err)) << err.toStdString();
        THron2Dat dat(db());
        ASSERT_TRUE(RunHron4(db(), dat, fb->dir(), March(), true, work, &err))
            << err.toStdString();
        // Counts headers and credit rows together. A failed query gives -1, so a lost table cannot
        // pass for an unchanged one.
        auto lines = [&work] {
            QSqlQuery q(work);
            return q.exec("SELECT (SELECT COUNT(*) FROM HR6SMET) + "
                          "(SELECT COUNT(*) FROM HR4KTAN)") &&
                           q.next()
                       ? q.value(0).toInt()
                       : -1;
        };
        const int before = lines();
        // There are 3 headers, so a larger sum shows that credit rows were written as well.
        ASSERT_GT(before, 3);
        QSqlQuery q(work);
        // The trigger is added after the first fill, whose lines are therefore in place. ABORT
        // undoes just the refused insert, so the old lines survive only if the fill takes back
        // everything it did before that, including its emptying of the tables.
        ASSERT_TRUE(q.exec("CREATE TRIGGER HR4REFUSE BEFORE INSERT ON HR4KTAN WHEN NEW.AnalKey = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'ред отказан'); END"));
        // Cleared so that the text checked below can come only from the second fill.
        err.clear();
        EXPECT_FALSE(RunHron4(db(), dat, fb->dir(), March(), true, work, &err));
        EXPECT_TRUE(err.contains("ред отказан")) << err.toStdString();
        EXPECT_EQ(lines(), before);
    }
    mirt::local::Close("hron4-refused");
}
