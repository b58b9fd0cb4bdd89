// The integrity check on a real embedded database: a deliberately damaged database whose lists
// show each kind of lost row and whose repairs remove them, the other years' balances and the
// re-linking, the dated backup's name, the optimisation and the upper-case name columns.
#include "CheckDb.h"

#include "ArcSave.h"
#include "SmallChartSuite.h"
#include "StoredProc.h"
#include "ZipArc.h"
#include "app/ShellFixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mirt::db::StoredProc;
using mirt::db::WriteGuard;
using mirt::service::CheckList;
using mirt::service::CheckPage;
using mirt::service::TCheckDBDat;

namespace {

// Runs one statement in a write transaction of its own. A failing statement returns before the
// commit, so its guard ends without one; the test itself goes on, since ASSERT leaves just this
// function.
void Sql(mirt::db::Database &db, const QString &text, const QVariantList &args = {})
{
    WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    ASSERT_TRUE(db.exec(q, text, args))
        << text.toStdString() << ": " << db.lastError().toStdString();
    ASSERT_TRUE(g.commit());
}

// Reads the first column of the first row as a number. A failed statement or an empty result gives
// -999999, so a comparison with 0 does not pass by accident. An SQL NULL, such as MIN over no
// rows, reads as 0.
double Value(mirt::db::Database &db, const QString &text, const QVariantList &args = {})
{
    // The transaction started here is left open, and the next read finds it running and uses it.
    if (!db.IBTrans().InTransaction())
        db.IBTrans().StartTransaction();
    QSqlQuery q = db.query();
    return db.exec(q, text, args) && q.next() ? q.value(0).toDouble() : -999999;
}

// Posts the sample document under another number, dated the 5th of the given month, and returns
// its key. It uses EXPECT because ASSERT cannot leave a function that returns a value, so after a
// failure the caller continues with the key it got.
int Post(mirt::db::Database &db, int year, int month, const QString &numb)
{
    mirt::test::DocSpec d = mirt::test::sampleDocument();
    d.year = year;
    d.month = month;
    d.date = QDate(year, month, 5);
    d.numb = numb;
    WriteGuard g(db.IBTrans());
    QString err;
    const int key = mirt::test::postDocument(db, d, &err);
    EXPECT_GT(key, 0) << err.toStdString();
    EXPECT_TRUE(g.commit());
    return key;
}

// Adds a journal row for March 2060 with fixed amounts. The callers vary what the check looks at:
// the document key, the deal code and the archive mark. The year has to agree with the working
// year of the damaged database.
void Dnev(mirt::db::Database &db, int docKey, int sdelka, const QString &arc)
{
    Sql(db,
        "INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_SDELKA, DNEV_DOCARC, "
        "DNEV_SUMA, DNEV_DDS) VALUES (2060, 3, ?, ?, ?, 10, 2)",
        {docKey, sdelka, arc});
}

// Puts a recording interface in place of the program's own for the length of a scope. The
// destructor puts the old one back even when an ASSERT leaves the test early. Declared first in a
// test, it outlives the objects declared after it.
struct Recorded
{
    Recorded() { old = mirt::shell::SetUi(&ui); }
    ~Recorded() { mirt::shell::SetUi(old); }
    mirt::test::RecordingUi ui;
    mirt::shell::ShellUi *old = nullptr;
};

// The class passes itself to the template, so the static members of the suite exist separately for
// it. The constraints dropped here therefore do not reach the databases of the other fixtures.
class CheckDbDamaged : public mirt::test::SmallChartSuite<CheckDbDamaged>
{
};

TEST_F(CheckDbDamaged, EachListShowsItsLostRowsAndTheRepairRemovesThem)
{
    Recorded rec;
    auto &d = db();
    const int year = 2060;
    // Of the two documents one loses its DOC row, which leaves its postings behind. The other
    // stays whole and carries the stray lines and the wrong deal codes.
    const int lost = Post(d, year, 3, "1");
    const int kept = Post(d, year, 3, "2");
    // A database damaged before the keys were enforced.
    for (const char *c : {"ALTER TABLE MDOC DROP CONSTRAINT FK_MDOC_DOC",
                          "ALTER TABLE VDOC DROP CONSTRAINT FK_VDOC_DOC",
                          "ALTER TABLE MDOC DROP CONSTRAINT FK_MDOC_CONT",
                          "ALTER TABLE VDOC DROP CONSTRAINT FK_VDOC_CONT",
                          "ALTER TABLE CONT DROP CONSTRAINT FK_CONT_DOC"})
        Sql(d, c);
    // This works as damage because the constraints went first: with them in force the postings and
    // lines could not stay behind without their document.
    Sql(d, "DELETE FROM DOC WHERE DOC_KEY = ?", {lost});
    const int keptCont =
        int(Value(d, "SELECT MIN(CONT_KEY) FROM CONT WHERE CONT_DOCKEY = ?", {kept}));
    // Copies the stock line of a real posting under the posting key 999001, which has no CONT row.
    // The document still exists, so the line is lost through its posting and not through its
    // document.
    Sql(d,
        "INSERT INTO MDOC (MDOC_YEAR, MDOC_MESEC, MDOC_DOCKEY, MDOC_CONTKEY, MDOC_TIPKONT, "
        "MDOC_MAT, MDOC_QUANT, MDOC_DOCST, MDOC_ANALKEY) SELECT MDOC_YEAR, MDOC_MESEC, "
        "MDOC_DOCKEY, 999001, MDOC_TIPKONT, MDOC_MAT, 1, 7, MDOC_ANALKEY FROM MDOC WHERE "
        "MDOC_CONTKEY = ?",
        {keptCont});
    Sql(d,
        "INSERT INTO VDOC (VDOC_YEAR, VDOC_MESEC, VDOC_DOCKEY, VDOC_CONTKEY, VDOC_TIPKONT, "
        "VDOC_VAL, VDOC_QUANT, VDOC_DOCST, VDOC_ANALKEY) SELECT VDOC_YEAR, VDOC_MESEC, "
        "VDOC_DOCKEY, 999002, VDOC_TIPKONT, VDOC_VAL, 1, 2, VDOC_ANALKEY FROM VDOC WHERE "
        "VDOC_DOCKEY = ?",
        {kept});
    // Two months of balances share the key 999003, which has no analytic account. The list
    // therefore shows two rows while the repair counts one key.
    Sql(d,
        "INSERT INTO ANAL (ANAL_KEY, ANAL_YEAR, ANAL_MESEC, ANAL_SALDO) VALUES (999003, ?, 1, 5)",
        {year});
    Sql(d,
        "INSERT INTO ANAL (ANAL_KEY, ANAL_YEAR, ANAL_MESEC, ANAL_SALDO) VALUES (999003, ?, 2, 5)",
        {year});
    // Journal rows without a document; the journal's own marker rows are not listed.
    Dnev(d, 999004, 101, "1");
    Dnev(d, 999005, 101, "ДДСПОК");
    Dnev(d, 999006, 201, "ДДСПРО");
    // Deal codes of a stored document: 0, 99, 100 and 299 are correct; 98, 300 and 1 are not.
    for (int code : {0, 99, 100, 299, 98, 300, 1})
        Dnev(d, kept, code, "1");

    TCheckDBDat dat(d);
    dat.WorkYear = year;
    QString err;
    // For each page, rows is the expected length of the list and keys the expected return of
    // RepairPage, which counts distinct keys. The three wrong deal codes belong to one document,
    // hence 3 rows and 1 key. The order matters: a page is loaded after the pages before it have
    // been repaired.
    const struct
    {
        CheckPage page;
        int rows, keys;
    } cases[] = {{CheckPage::Cont, 2, 2}, {CheckPage::Nat, 1, 1},  {CheckPage::Val, 1, 1},
                 {CheckPage::Anal, 2, 1}, {CheckPage::Dnev, 1, 1}, {CheckPage::Sdelka, 3, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(TCheckDBDat::PageCaption(c.page).toStdString());
        CheckList list;
        ASSERT_TRUE(dat.LoadPage(c.page, &list, &err)) << err.toStdString();
        EXPECT_EQ(list.rows.size(), c.rows);
        ASSERT_FALSE(list.columns.isEmpty());
        EXPECT_EQ(list.columns.first(), "ГОДИНА");
        if (c.page == CheckPage::Sdelka) {
            // Column 11 of this list holds the deal code. The codes are sorted before the
            // comparison, so the test does not depend on the order of the rows.
            QList<int> codes;
            for (const QVariantList &r : list.rows)
                codes << r.value(11).toInt();
            std::sort(codes.begin(), codes.end());
            EXPECT_EQ(codes, (QList<int>{1, 98, 300}));
        }
        EXPECT_EQ(dat.RepairPage(c.page, &err), c.keys) << err.toStdString();
        // The second load checks the database itself and not the return value of the repair: the
        // same query must now find nothing.
        ASSERT_TRUE(dat.LoadPage(c.page, &list, &err));
        EXPECT_TRUE(list.rows.isEmpty());
    }
    // The lost posting went with its lines; the journal's marker rows stay.
    EXPECT_EQ(Value(d, "SELECT COUNT(*) FROM MDOC WHERE MDOC_DOCKEY = ?", {lost}), 0);
    EXPECT_EQ(Value(d, "SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCARC IN ('ДДСПОК', 'ДДСПРО')"), 2);
    // The repairs took the lost rows out of the balances too.
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
}

class CheckDbTest : public mirt::test::SmallChartSuite<CheckDbTest>
{
};

// Counting and removing the other years' rows sees every year posted in its database, so this
// case and the optimisation, which posts a year of its own, each have a database of their own.
class CheckDbYearsTest : public mirt::test::SmallChartSuite<CheckDbYearsTest>
{
};
class CheckDbOptimizeTest : public mirt::test::SmallChartSuite<CheckDbOptimizeTest>
{
};

// Runs the check twice on the same data, first keeping and then deleting the other years, so the
// difference between the two results comes from the flag alone.
TEST_F(CheckDbYearsTest, OtherYearsGoOnlyWhenAskedAndLinksFollowTheirAccounts)
{
    Recorded rec;
    auto &d = db();
    Post(d, 2061, 4, "1");
    Post(d, 2062, 4, "1");
    TCheckDBDat dat(d);
    dat.WorkYear = 2062;
    mirt::service::YearRows rows;
    QString err;
    ASSERT_TRUE(dat.CountYears(&rows, &err)) << err.toStdString();
    EXPECT_GT(rows.other, 0);
    // The same document was posted once in 2061 and once in 2062, so both years have the same
    // number of rows.
    EXPECT_EQ(rows.other, rows.working);

    // A stock account's analytic account takes its kind; one of an account without quantities
    // keeps what it has.
    Sql(d, "UPDATE LINK SET QUANTSET = 0 WHERE SMETKA = '302'");
    Sql(d, "UPDATE LINK SET QUANTSET = 5 WHERE SMETKA = '401'");
    // With false the links are corrected but no balances are deleted: account 302 goes from 0 to
    // 2, 401 keeps its 5, and the rows of 2061 are still counted afterwards.
    ASSERT_TRUE(dat.CheckStructure(false, &err)) << err.toStdString();
    EXPECT_EQ(Value(d, "SELECT MIN(QUANTSET) FROM LINK WHERE SMETKA = '302'"), 2);
    EXPECT_EQ(Value(d, "SELECT MIN(QUANTSET) FROM LINK WHERE SMETKA = '401'"), 5);
    EXPECT_GT(Value(d, "SELECT COUNT(*) FROM OBOR WHERE OBOR_YEAR = 2061"), 0);

    ASSERT_TRUE(dat.CheckStructure(true, &err)) << err.toStdString();
    // All four balance tables are tested for rows outside 2062. The count after the loop then
    // shows that the working year was not swept away with them.
    for (const char *t : {"SELECT COUNT(*) FROM OBOR WHERE OBOR_YEAR <> 2062",
                          "SELECT COUNT(*) FROM ANAL WHERE ANAL_YEAR <> 2062",
                          "SELECT COUNT(*) FROM MNAL WHERE MNAL_YEAR <> 2062",
                          "SELECT COUNT(*) FROM VNAL WHERE VNAL_YEAR <> 2062"})
        EXPECT_EQ(Value(d, t), 0) << t;
    EXPECT_GT(Value(d, "SELECT COUNT(*) FROM OBOR WHERE OBOR_YEAR = 2062"), 0);
    Sql(d, "UPDATE LINK SET QUANTSET = 0 WHERE SMETKA = '401'");
}

// The name is the date as yyMMdd followed by a two-digit number. The file created here is empty,
// so it is the existence of 26122401.zip, not its content, that moves the answer on to
// 26122402.zip.
TEST_F(CheckDbTest, DatedBackupNamesCountUp)
{
    QTemporaryDir dir;
    const QDate day(2026, 12, 24);
    EXPECT_EQ(mirt::service::BackupName(dir.path(), day), "26122401.zip");
    QFile f(dir.filePath("26122401.zip"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(mirt::service::BackupName(dir.path(), day), "26122402.zip");
}

// Follows the order in which the two steps are used: the archive first, then the optimisation on
// the same connection, with an unused analytic account as the thing to be removed.
TEST_F(CheckDbOptimizeTest, OptimisationAfterTheBackupKeepsWhatIsPosted)
{
    Recorded rec;
    auto &d = db();
    Post(d, 2063, 2, "1");
    int empty;
    {
        WriteGuard g(d.IBTrans());
        // Creates an analytic account to which nothing is posted. It must be committed before the
        // count below, which then includes it.
        StoredProc sp(d, "NEWLINK");
        sp.setParam("WSMETKA", "401");
        sp.setParam("WANAL1", "77");
        ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        empty = sp.param("LINK_KEY").toInt();
        ASSERT_TRUE(g.commit());
    }
    const double links = Value(d, "SELECT COUNT(*) FROM LINK");
    TCheckDBDat dat(d);
    dat.WorkYear = 2063;
    QTemporaryDir dir;
    QString name, err;
    ASSERT_TRUE(dat.Archive(dir.path(), QString(), QDate(2026, 12, 24), &name, {}, &err))
        << err.toStdString();
    EXPECT_EQ(name, "26122401.zip");
    QStringList entries;
    ASSERT_TRUE(mirt::service::ZipEntries(dir.filePath(name), &entries, &err));
    EXPECT_EQ(entries, QStringList{"MIRTUZA.FDB"});
    // The archive must leave the connection open, because the optimisation runs on it next.
    ASSERT_TRUE(d.isOpen());

    ASSERT_TRUE(dat.Optimize(&err)) << err.toStdString();
    EXPECT_NE(Value(d, "SELECT COUNT(*) FROM IDXSTAT WHERE STAT_TIME IS NOT NULL"), 0)
        << "the indexes are measured after the optimisation";
    EXPECT_EQ(Value(d, "SELECT COUNT(*) FROM LINK WHERE ANAL_KEY = ?", {empty}), 0);
    // One account fewer means that just the empty one went; the accounts of the posted document
    // are still there. The consistency check after it covers their balances.
    EXPECT_EQ(Value(d, "SELECT COUNT(*) FROM LINK"), links - 1);
    MIRT_EXPECT_CONSISTENT(fb->problems(2063));
}

TEST_F(CheckDbTest, UpperCaseNamesAreRefilled)
{
    Recorded rec;
    auto &d = db();
    // The three tables are spoiled in different ways: this column is emptied, the contractors get
    // a wrong text in all rows, and for the material the source name changes while its upper-case
    // column MATNAME keeps the old value.
    Sql(d, "UPDATE NOM SET NOMNAME = '' WHERE NDEF_CODE = 3");
    Sql(d, "UPDATE KONTR SET KONTNAME = 'x'");
    Sql(d, "UPDATE MAT SET MAT_NAME = 'Брашно бяло' WHERE MAT_KEY = '1125'");
    TCheckDBDat dat(d);
    QString err;
    // One call has to refill all three registers. The expected values are Cyrillic, so the
    // conversion to capitals must work beyond ASCII.
    ASSERT_TRUE(dat.IndexNomenclatures(&err)) << err.toStdString();
    QSqlQuery q = d.query();
    ASSERT_TRUE(d.exec(q, "SELECT NOMNAME FROM NOM WHERE NDEF_CODE = 3 AND NOM_CODE = '1'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "СКЛАД 1");
    ASSERT_TRUE(d.exec(q, "SELECT KONTNAME FROM KONTR WHERE KONT_CODE = '2'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "КЛИЕНТ АД");
    ASSERT_TRUE(d.exec(q, "SELECT MATNAME FROM MAT WHERE MAT_KEY = '1125'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "БРАШНО БЯЛО");
}

} // namespace
