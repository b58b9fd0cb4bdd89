// Statement 1 on a real main database with posted documents: the columns the field grid
// chooses, the grouping and order, the totals, the filters and the work table.
#include "Hron1.h"

#include "HronLedger.h"
#include "LocalDb.h"
#include "MirtLibQt.h"

#include <QSqlQuery>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::P;
using mirt::test::Posting;

namespace {

// The month is taken from the date, so a document dated 2 April is posted in month 4 and falls
// outside the March statements.
DocSpec Doc(const char *type, const char *numb, QDate date, const char *text, QList<Posting> ps)
{
    DocSpec d;
    d.month = date.month();
    d.type = QString::fromUtf8(type);
    d.numb = numb;
    d.date = date;
    d.text = QString::fromUtf8(text);
    d.postings = ps;
    return d;
}

// Gives a braced list its type. The parentheses of the call also keep the list's commas from
// splitting the arguments of EXPECT_EQ.
QList<QStringList> Rows(std::initializer_list<QStringList> rows) { return rows; }

// The documents are posted once and shared by the tests of the suite. A test that posts more has
// to roll it back, or the rows and totals expected elsewhere would change.
class Hron1Test : public mirt::test::HronLedgerSuite<Hron1Test>
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one of the base class, so the base's set-up has to be
        // called by name, and before anything is posted.
        HronLedgerSuite::SetUpTestSuite();
        // The invoice numbers 2, 10, 9 are posted out of order and sort differently as text and as
        // numbers. Invoice 2 has two postings, 100 + 195.58 = 295.58, which shows whether a
        // statement adds them up or splits them by account. The April invoice must stay out of the
        // March results.
        PostDocs(
            {
                Doc("ФАКТУРА", "2", {2024, 3, 15}, "Доставка", {P("302", "401", 100), P("503", "501", 195.58)}),
                Doc("ФАКТУРА", "10", {2024, 3, 20}, "Доставка 3", {P("302", "401", 20)}),
                Doc("ФАКТУРА", "9", {2024, 3, 5}, "Доставка 2", {P("302", "401", 10)}),
                Doc("ПКО", "1", {2024, 3, 25}, "Каса", {P("501", "702", 50.25)}),
                Doc("ФАКТУРА", "11", {2024, 4, 2}, "Април", {P("302", "401", 7)}),
            },
            {{2, "ФАКТУРА", "Фактура", 0, "ФАКТУРА"}, {2, "ПКО", "Приходен касов ордер", 0, "ПКО"}});
    }

    // March with no field marked, so that each test marks just the columns it needs. An index into
    // marked is a position in st.order, not a field number: with the order used here position 7 is
    // the amount, and after reordering it can be another field.
    static HronState Month3()
    {
        HronState st = March();
        st.marked = {false, false, false, false, false, false, false, false};
        return st;
    }

    // Composes and runs; the test fails when either does.
    Hron1Result Run(const HronState &st, Hron1Sql *sqlOut = nullptr)
    {
        TCondBuilder cond(fb->dir());
        Hron1Sql q;
        QString err;
        // EXPECT and not ASSERT, because the fatal GoogleTest macros return without a value and
        // cannot be used in a function that returns a result.
        EXPECT_TRUE(ComposeHron1(st, CheckNumSort(db()), cond, &q, &err)) << err.toStdString();
        Hron1Result r;
        EXPECT_TRUE(RunHron1(db(), q, 2, &r, &err)) << err.toStdString() << "\n"
                                                      << q.sql.text().toStdString();
        // The composed statement is handed out only on request, for tests that also check its SQL
        // lines.
        if (sqlOut)
            *sqlOut = q;
        return r;
    }
};

TEST_F(Hron1Test, DocumentsOfTheMonthWithTheirText)
{
    HronState st = Month3();
    st.marked[0] = st.marked[1] = st.marked[7] = true; // type, number, amount
    int maxSeen = 0;
    TCondBuilder cond(fb->dir());
    Hron1Sql q;
    QString err;
    ASSERT_TRUE(ComposeHron1(st, CheckNumSort(db()), cond, &q, &err)) << err.toStdString();
    EXPECT_EQ(q.sql.lines.first(), "SELECT NOM_NAME AS \"Документ\"");
    // The name alone follows GROUP BY on its line; the further keys come on lines of their own
    // that begin with a comma.
    EXPECT_TRUE(q.sql.lines.contains("GROUP BY NOM_NAME"));
    EXPECT_TRUE(q.sql.lines.contains(",DOC_TEXT")) << "grouped by the text";
    EXPECT_TRUE(q.sql.lines.contains(",CAST(DOC_NUMB AS BIGINT)")) << "numbers sort as numbers";
    EXPECT_EQ(q.sql.lines.last(), ",CAST(DOC_NUMB AS BIGINT)") << "the text is not a sort key";
    Hron1Result r;
    ASSERT_TRUE(RunHron1(db(), q, 2, &r, &err, [&](int, int max) { maxSeen = max; })) << err.toStdString();
    // The progress callback's second argument reaches 4, the number of rows the March statement
    // gives.
    EXPECT_EQ(maxSeen, 4);

    QStringList caps;
    for (const Hron1Column &c : r.cols)
        caps << c.caption;
    // Three fields are marked but four columns appear: the document's text comes along with the
    // number.
    EXPECT_EQ(caps, QStringList({"Документ", "Номер", "Стойност", "Описание на документа"}));
    // Sorted by name, then by number as a number: 2, 9, 10. As text, 10 would come first.
    EXPECT_EQ(r.rows, Rows({{"Приходен касов ордер", "1", "50.25", "Каса"},
                            {"Фактура", "2", "295.58", "Доставка"},
                            {"Фактура", "9", "10.00", "Доставка 2"},
                            {"Фактура", "10", "20.00", "Доставка 3"}}));
    // 50.25 + 295.58 + 10.00 + 20.00 = 375.83. The label takes the first column, and the columns
    // without a sum stay empty.
    EXPECT_EQ(r.totalRow, QStringList({"ОБЩО", "", "375.83", ""}));
    // "Приходен касов ордер" has 20 characters, so the column becomes 21 wide.
    EXPECT_EQ(r.cols[0].width, 21) << "widened to the longest name + 1";
    EXPECT_EQ(r.cols[1].width, 5);
    EXPECT_EQ(r.cols[3].width, 60);
}

TEST_F(Hron1Test, AccountingDatesComeFirstAndTheAmountCanLead)
{
    HronState st = Month3();
    // A period by dates, 1 to 16 March, takes in the invoices of the 5th and the 15th and leaves
    // out those of the 20th and the 25th.
    st.period = {false, 2024, 1, 1, QDate(2024, 3, 1), QDate(2024, 3, 16)};
    // The list holds field numbers counted from 1, in the order of the grid: 8 is the amount and 6
    // the debit account. marked[0] and marked[1] below therefore choose these two and not the type
    // and the number.
    st.order = {8, 6, 1, 2, 3, 4, 5, 7}; // the amount moved to the top, the debit account next
    st.marked[0] = st.marked[1] = true;
    Hron1Sql q;
    const Hron1Result r = Run(st, &q);
    EXPECT_EQ(q.sql.lines.value(0), "SELECT DOC_ACCDATE AS \"Осчетоводен\"");
    EXPECT_TRUE(q.sql.lines.contains("ORDER BY DOC_ACCDATE"));
    // The date column appears without being marked. The invoice of 15 March splits into one row
    // for each debit account, and 10.00 + 100.00 + 195.58 gives the total 305.58.
    EXPECT_EQ(r.rows, Rows({{"05.03.2024", "10.00", "302"},
                            {"15.03.2024", "100.00", "302"},
                            {"15.03.2024", "195.58", "503"}}));
    EXPECT_EQ(r.totalRow, QStringList({"ОБЩО", "305.58", ""}));

    // Without the date column the amount is first; the label goes into the second column.
    HronState m = Month3();
    m.order = st.order;
    m.marked[0] = m.marked[1] = true;
    const Hron1Result r2 = Run(m);
    // By months there is no date column and the whole of March counts: account 302 gathers 100 +
    // 20 + 10 = 130.
    EXPECT_EQ(r2.rows, Rows({{"130.00", "302"}, {"50.25", "501"}, {"195.58", "503"}}));
    // The amount occupies the first column, so its total stays there and the label moves one
    // column on.
    EXPECT_EQ(r2.totalRow, QStringList({"375.83", "ОБЩО"}));
}

TEST_F(Hron1Test, FiltersSelectPostingsAndDocuments)
{
    HronState st = Month3();
    st.marked[1] = st.marked[5] = st.marked[6] = st.marked[7] = true; // number, dt, kt, amount
    st.filters[FldDtSmet] = {O1Eq, O2None, "302", ""};
    // More than 15 and at most 300: the documents of 295.58 and 20 pass, and the one of 10 does
    // not.
    st.filters[FldSuma] = {O1Gt, O2Le, "15", "300"}; // compares the document total
    Hron1Result r = Run(st);
    // Invoice 2 passes by its total of 295.58 but shows 100.00, because the condition on the debit
    // account leaves out its posting from 503.
    EXPECT_EQ(r.rows, Rows({{"2", "302", "401", "100.00", "Доставка"},
                            {"10", "302", "401", "20.00", "Доставка 3"}}));

    // "ИЛИ" joins the two account conditions.
    st.filters[FldSuma] = {};
    st.filters[FldKtSmet] = {O1Eq, O2None, "702", ""};
    st.logGroup = 1;
    r = Run(st);
    // Debit 302 gives the invoices 2, 9 and 10, credit 702 gives the cash order: 100 + 10 + 20 +
    // 50.25 = 180.25.
    EXPECT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.totalRow.value(3), "180.25");
    st.logGroup = 0;
    // With logGroup back at 0 both conditions must hold for the same posting. No posting goes from
    // 302 to 702, so the result is empty, yet the total row is still there with its label.
    r = Run(st);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(r.totalRow, QStringList({"ОБЩО", "", "", "", ""})) << "a zero total shows empty";
}

TEST_F(Hron1Test, RefusesAStatementWithoutColumns)
{
    TCondBuilder cond(fb->dir());
    Hron1Sql q;
    QString err;
    // Nothing is marked and a period by months adds no date column, so there is nothing to select,
    // and the caller gets a message instead of a statement.
    EXPECT_FALSE(ComposeHron1(Month3(), {}, cond, &q, &err));
    EXPECT_EQ(err, NoColumnsMessage());
    HronState byDate = Month3();
    byDate.period.byMonths = false;
    byDate.period.startDate = byDate.period.endDate = QDate(2024, 3, 5);
    EXPECT_TRUE(ComposeHron1(byDate, {}, cond, &q, &err)) << "the date alone is a column";
}

// The check reads only the values that are not plain digits; its flags are those of the cast
// of every document's value.
TEST_F(Hron1Test, NumericSortFlagsAreThoseOfTheCastOfEveryValue)
{
    // The yardstick for CheckNumSort: the server casts the column in each row of DOC, and one
    // value that cannot be cast makes the whole query fail.
    auto castsAll = [&](const char *column) {
        QSqlQuery q = db().query();
        if (!q.exec(QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) FROM DOC").arg(column)))
            return false;
        // The error may come with exec or only while rows are fetched, so the result is read to
        // its end before the error is looked at.
        while (q.next()) {
        }
        return !q.lastError().isValid();
    };
    // Leading zeros, a space, signs, a decimal point, a letter, an empty text and long digit
    // strings. The value of 19 digits still fits a BIGINT, while the one of 20 digits is beyond
    // its range.
    const char *values[] = {"007", " 12", "-3", "+4", "1.5", "А7", "",
                            "123456789012345678", "1234567890123456789", "99999999999999999999"};
    // Each column takes every value, the three columns different ones at a time.
    const int n = int(std::size(values));
    int seen[2] = {0, 0}; // values that sort as text, as numbers
    for (int i = 0; i < n; ++i) {
        // The guard lives for one pass of the loop, so each document is gone before the next is
        // posted. Otherwise the first value that fails the cast would decide all later passes.
        mirt::db::WriteGuard g(db().IBTrans()); // rolled back at the end
        QString err;
        DocSpec d = Doc("ПКО", values[i], {2024, 3, 26}, "Текст", {P("501", "702", 1)});
        // The next two values in the ring go into the archive columns. With ten values the last
        // pass, i = 9, takes the values 0 and 1, so the three flags are checked independently of
        // each other.
        d.arc = QString::fromUtf8(values[(i + 1) % n]);
        d.arcn = QString::fromUtf8(values[(i + 2) % n]);
        ASSERT_GT(mirt::test::postDocument(db(), d, &err), 0) << err.toStdString();
        const NumSort ns = CheckNumSort(db());
        EXPECT_EQ(ns.numb, castsAll("DOC_NUMB")) << "'" << values[i] << "'";
        EXPECT_EQ(ns.arc, castsAll("DOC_ARC")) << "'" << values[(i + 1) % n] << "'";
        EXPECT_EQ(ns.arcn, castsAll("DOC_ARCN")) << "'" << values[(i + 2) % n] << "'";
        // Counts by the flag of the document number alone, although three flags are checked in
        // each pass.
        ++seen[ns.numb ? 1 : 0];
    }
    // Values outside plain digits both pass and fail the cast, so the check is not the pattern.
    EXPECT_GT(seen[0], 1);
    EXPECT_GT(seen[1], 3);
}

TEST_F(Hron1Test, OneTextNumberMakesNumbersSortAsText)
{
    // The starting point: with the documents of the suite alone the numbers sort as numbers, so
    // the change below comes from the one added document.
    EXPECT_TRUE(CheckNumSort(db()).numb);
    mirt::db::WriteGuard g(db().IBTrans()); // rolled back at the end
    QString err;
    ASSERT_GT(mirt::test::postDocument(db(), Doc("ПКО", "А7", {2024, 3, 26}, "Текст", {P("501", "702", 1)}), &err), 0);
    // Runs while the guard is open, so the check has to see the document that is not committed.
    const NumSort ns = CheckNumSort(db());
    EXPECT_FALSE(ns.numb);
    HronState st = Month3();
    st.marked[1] = true;
    // The filter leaves the document А7 out of the rows. Its number still decides the sort,
    // because the check looks at the documents as a whole and not at those selected.
    st.filters[FldType] = {O1Eq, O2None, "ФАКТУРА", ""};
    TCondBuilder cond(fb->dir());
    Hron1Sql q;
    ASSERT_TRUE(ComposeHron1(st, ns, cond, &q, &err));
    EXPECT_EQ(q.sql.lines.last(), "ORDER BY DOC_NUMB");
    Hron1Result r;
    ASSERT_TRUE(RunHron1(db(), q, 2, &r, &err)) << err.toStdString();
    // Text order: "10" stands before "2" because the first characters are compared.
    EXPECT_EQ(r.rows, Rows({{"10", "Доставка 3"}, {"2", "Доставка"}, {"9", "Доставка 2"}}));
}

TEST_F(Hron1Test, WorkTableHoldsRowsThenTheTotal)
{
    QTemporaryDir dir;
    QString err;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron1-work", false, &err);
    ASSERT_TRUE(work.isValid()) << err.toStdString();
    {
        ASSERT_TRUE(CreateTblHron1(work, &err)) << err.toStdString();
        ASSERT_TRUE(CreateTblHron1(work, &err)) << "an existing table is kept";
        HronState st = Month3();
        st.marked[0] = st.marked[7] = true;
        Hron1Result r = Run(st);
        ASSERT_TRUE(StoreHron1(work, r, &err)) << err.toStdString();
        ASSERT_TRUE(StoreHron1(work, r, &err)) << "refilled, not appended";
        QSqlQuery q(work);
        // The argument is the number of columns to read, here the name and the amount.
        ASSERT_TRUE(q.exec(Hron1TableSql(2)));
        QList<QStringList> rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString()};
        // The three invoices of March are one row, 295.58 + 10 + 20 = 325.58. The total is stored
        // as the last row, with its label in the first column.
        EXPECT_EQ(rows, Rows({{"Приходен касов ордер", "50.25"}, {"Фактура", "325.58"}, {"ОБЩО", "375.83"}}));
    }
    // The query ended with the inner block and the handle is dropped here, so neither still holds
    // the connection when it is closed by name.
    work = {};
    mirt::local::Close("hron1-work");
}

// Runs each choice of fields twice, once with the rows kept in memory and once written straight
// into the work table, and takes the first as the measure for the second.
TEST_F(Hron1Test, RowsStreamedIntoTheWorkTableAreTheRowsOfTheRun)
{
    QTemporaryDir dir;
    QString err;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron1-stream", false, &err);
    ASSERT_TRUE(work.isValid()) << err.toStdString();
    {
        ASSERT_TRUE(CreateTblHron1(work, &err)) << err.toStdString();
        // The choices differ in what follows from them: a text column that comes along, several
        // rows for one document, and a statement without an amount.
        const struct
        {
            const char *what;
            std::array<bool, FieldCount> marked;
        } cases[] = {
            {"type and amount", {true, false, false, false, false, false, false, true}},
            {"number (with the text)", {false, true, false, false, false, false, false, true}},
            {"accounts", {false, false, false, false, false, true, true, true}},
            {"type only", {true, false, false, false, false, false, false, false}},
        };
        for (const auto &c : cases) {
            HronState st = Month3();
            st.marked = c.marked;
            const Hron1Result held = Run(st);
            TCondBuilder cond(fb->dir());
            Hron1Sql q;
            ASSERT_TRUE(ComposeHron1(st, CheckNumSort(db()), cond, &q, &err));
            Hron1Result streamed;
            ASSERT_TRUE(RunHron1Into(db(), q, 2, work, &streamed, &err)) << err.toStdString();
            EXPECT_TRUE(streamed.rows.isEmpty()) << c.what << ": the rows are not held";
            // A streamed result keeps the count, the total and the column widths. The rows
            // themselves have to be read back from the work table.
            EXPECT_EQ(streamed.rowCount, held.rows.size()) << c.what;
            EXPECT_EQ(streamed.totalRow, held.totalRow) << c.what;
            const int n = int(held.cols.size());
            // The rows read back leave out the total, which is compared separately through
            // totalRow.
            EXPECT_EQ(LoadHron1Rows(work, n), held.rows) << c.what;
            // The widths depend on the longest cell, so the streaming run has to gather them while
            // the rows pass through.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(streamed.cols[i].width, held.cols[i].width) << c.what << " column " << i;
        }
        // A failed run leaves the table as it was.
        const QList<QStringList> before = LoadHron1Rows(work, 1);
        // A statement with an unknown column fails on the server before it gives a row.
        Hron1Sql broken;
        broken.sql.add(QStringLiteral("SELECT NO_SUCH_COLUMN FROM DOC"));
        broken.cols = {Hron1Column{}};
        Hron1Result r;
        EXPECT_FALSE(RunHron1Into(db(), broken, 2, work, &r, &err));
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(LoadHron1Rows(work, 1), before);
        // Without this, an empty table before and after would also count as unchanged.
        EXPECT_FALSE(before.isEmpty());
        // So does a row that cannot be written, and the run tells why.
        QSqlQuery t(work);
        // The trigger makes SQLite refuse each insert into HR1DOC. The query succeeds and the
        // writing fails, so clearing the old rows has to be undone as well.
        ASSERT_TRUE(t.exec("CREATE TEMP TRIGGER HR1FULL BEFORE INSERT ON HR1DOC BEGIN SELECT "
                           "RAISE(ABORT, 'no room for the row'); END"));
        HronState st = Month3();
        st.marked = {true, true, true, true, true, true, true, true};
        TCondBuilder cond(fb->dir());
        Hron1Sql q;
        ASSERT_TRUE(ComposeHron1(st, CheckNumSort(db()), cond, &q, &err));
        // The text of the earlier failure is removed, so that the message checked below can only
        // come from this run.
        err.clear();
        EXPECT_FALSE(RunHron1Into(db(), q, 2, work, &r, &err));
        EXPECT_TRUE(err.contains("no room for the row")) << err.toStdString();
        EXPECT_EQ(LoadHron1Rows(work, 1), before);
        // Dropped while the query object is alive; the end of the block then releases the query
        // before the connection is closed.
        EXPECT_TRUE(t.exec("DROP TRIGGER HR1FULL"));
    }
    work = {};
    mirt::local::Close("hron1-stream");
}

} // namespace

TEST_F(Hron1Test, OrderedReadSumsTheGroupsTheServerWouldGroup)
{
    // The statement reads its rows ordered and sums adjacent equal ones instead of grouping on
    // the server: for every choice of fields its rows and totals must be those of the grouped
    // statement itself, or the figures would change with the faster read.
    const QList<QList<int>> choices = {{0, 7},       {1, 7},    {0, 1, 7},    {5, 6, 7},
                                       {2, 5, 7},    {0, 1, 2}, {3, 4, 6, 7}, {7},
                                       {0, 1, 5, 6, 7}};
    for (const QList<int> &marked : choices) {
        // A fresh state for each choice, since marks left from the last one would add columns.
        HronState st = Month3();
        for (int r : marked)
            st.marked[r] = true;
        // A period by dates puts the date column in front and so adds one more key to the groups.
        for (bool byMonths : {true, false}) {
            st.period.byMonths = byMonths;
            TCondBuilder cond(fb->dir());
            Hron1Sql q;
            QString err;
            ASSERT_TRUE(ComposeHron1(st, CheckNumSort(db()), cond, &q, &err)) << err.toStdString();
            Hron1Result ordered, grouped;
            ASSERT_TRUE(RunHron1(db(), q, 2, &ordered, &err)) << err.toStdString();
            // The copy without its run text falls back on the grouped statement in sql; columns
            // and conditions stay the same, so only the way of summing differs.
            Hron1Sql plain = q;
            plain.run = {};
            ASSERT_TRUE(RunHron1(db(), plain, 2, &grouped, &err)) << err.toStdString();
            QList<QStringList> a = ordered.rows, b = grouped.rows;
            // Both lists are sorted because rows that are equal in the sort keys may arrive in a
            // different order. The comparison is about the figures, not the sequence.
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b) << q.run.text().toStdString();
            EXPECT_EQ(ordered.totalRow, grouped.totalRow);
            EXPECT_EQ(ordered.rowCount, grouped.rowCount);
        }
    }
}

TEST(Hron1Cells, AmountTextIsTheLibraryTextOfTheRoundedAmount)
{
    // The amount cells are made in integers instead of through the library's text: a cell that
    // differed (a sign, a zero, a half, a long amount, more decimals) would change the figures
    // the grid, the prints and the work table show.
    const double amounts[] = {0,       0.004,   0.005,         -0.005,        0.05,
                              -0.05,   0.1,     1,             -1,            2.675,
                              -2.675,  10.5,    99.995,        195.58,        -1234.5678,
                              1000000, 1e12,    123456789.125, 9999999999.99, -9999999999.99,
                              -1e12,   1.5e13,  4.2e17,        12345.6789,    99999999999.994};
    for (int dec = 0; dec <= 5; ++dec)
        for (double a : amounts) {
            // The amount is rounded before both calls, so the test compares the making of the text
            // and not the rounding. For example, 0.004 at 2 decimals reaches both as zero.
            const double x = mirt::RealRound(dec, a);
            // The library pads its text to 16 places, so it is trimmed before it is compared with
            // the cell's text.
            EXPECT_EQ(Hron1AmountText(x, dec), mirt::Trim(mirt::RealToStr(16, dec, true, x)))
                << a << " at " << dec << " decimals";
        }
}
