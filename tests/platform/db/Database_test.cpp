// The Firebird access layer against a real embedded database: the one transaction, the write
// guard's ownership rule, stored procedures by parameter name, error texts, exact amounts.
#include "Database.h"
#include "FbFixture.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QSqlRecord>

using mirt::db::Database;
using mirt::db::StoredProc;
using mirt::db::WriteGuard;

namespace {

class DatabaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new mirt::test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(fb && fb->ok()); }
    void TearDown() override
    {
        Database &d = fb->db();
        if (d.IBTrans().InTransaction())
            d.IBTrans().Rollback();
        d.IBTrans().StartTransaction();
        QSqlQuery q = d.query();
        q.exec("DELETE FROM OPER");
        d.IBTrans().Commit();
    }
    static int operCount()
    {
        Database &d = fb->db();
        const bool own = !d.IBTrans().InTransaction();
        if (own)
            d.IBTrans().StartTransaction();
        QSqlQuery q = d.query();
        q.exec("SELECT COUNT(*) FROM OPER");
        const int n = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        if (own)
            d.IBTrans().Commit();
        return n;
    }
    static bool addOper(const QString &code)
    {
        QSqlQuery q = fb->db().query();
        return fb->db().exec(q, "INSERT INTO OPER (TOPER_VID, TOPER_NAME) VALUES (?, ?)",
                             {code, QStringLiteral("Операция ") + code});
    }
    static mirt::test::FbDatabase *fb;
};

mirt::test::FbDatabase *DatabaseTest::fb = nullptr;

TEST_F(DatabaseTest, TransactionStartsOnceAndCommits)
{
    auto &t = fb->db().IBTrans();
    ASSERT_FALSE(t.InTransaction());
    ASSERT_TRUE(t.StartTransaction());
    EXPECT_TRUE(t.InTransaction());
    EXPECT_FALSE(t.StartTransaction()) << "a second start must be refused";
    ASSERT_TRUE(addOper("A"));
    ASSERT_TRUE(t.Commit());
    EXPECT_FALSE(t.InTransaction());
    EXPECT_EQ(operCount(), 1);
}

TEST_F(DatabaseTest, GuardLeftWithoutCommitRollsBack)
{
    {
        WriteGuard g(fb->db().IBTrans());
        ASSERT_TRUE(g.ok());
        EXPECT_TRUE(g.owner());
        ASSERT_TRUE(addOper("B"));
    }
    EXPECT_FALSE(fb->db().IBTrans().InTransaction());
    EXPECT_EQ(operCount(), 0);
}

TEST_F(DatabaseTest, GuardAdoptsAReadTransactionAndCommitsIt)
{
    auto &t = fb->db().IBTrans();
    ASSERT_TRUE(t.StartTransaction());
    EXPECT_EQ(operCount(), 0); // a lookup left the transaction open
    {
        WriteGuard g(t);
        ASSERT_TRUE(g.ok());
        EXPECT_TRUE(g.owner());
        ASSERT_TRUE(addOper("C"));
        ASSERT_TRUE(g.commit());
    }
    EXPECT_FALSE(t.InTransaction());
    EXPECT_EQ(operCount(), 1);
}

TEST_F(DatabaseTest, NestedGuardNeverCommitsTheOuterWork)
{
    auto &t = fb->db().IBTrans();
    WriteGuard outer(t);
    ASSERT_TRUE(addOper("D1"));
    {
        WriteGuard inner(t);
        ASSERT_TRUE(inner.ok());
        EXPECT_FALSE(inner.owner());
        ASSERT_TRUE(addOper("D2"));
        ASSERT_TRUE(inner.commit());
    }
    EXPECT_TRUE(t.InTransaction()) << "the inner commit must leave the outer sequence open";
    {
        WriteGuard failed(t);
        ASSERT_TRUE(addOper("D3"));
    } // left without commit: only D3 is undone
    ASSERT_TRUE(outer.commit());
    EXPECT_EQ(operCount(), 2);
}

TEST_F(DatabaseTest, OuterRollbackUndoesACommittedInnerStep)
{
    auto &t = fb->db().IBTrans();
    {
        WriteGuard outer(t);
        WriteGuard inner(t);
        ASSERT_TRUE(addOper("E"));
        ASSERT_TRUE(inner.commit());
    }
    EXPECT_EQ(operCount(), 0);
}

TEST_F(DatabaseTest, StoredProcBindsByNameAndReadsOutputs)
{
    WriteGuard g(fb->db().IBTrans());
    StoredProc sp(fb->db(), "update_doc");
    // Set in an order other than the declared one; dates as the program's texts.
    sp.setParam("OLDDOCKEY", 0);
    sp.setParam("ACCDATE", "15.03.2024");
    sp.setParam("DocKey", 0);
    sp.setParam("FLOWGOD", 2024);
    sp.setParam("FLOWMES", 3);
    sp.setParam("DOCDATE", "14.03.2024");
    sp.setParam("DOCTYPE", "ФАКТУРА");
    sp.setParam("DOCNUMB", "0000000042");
    sp.setParam("DOCSUMA", 2.675);
    sp.setParam("DOCTEXT", "Продажба");
    ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
    const int key = sp.param("RDOCKEY").toInt();
    EXPECT_GT(key, 0);
    QSqlQuery q = fb->db().query();
    ASSERT_TRUE(fb->db().exec(q, "SELECT DOC_DATE, DOC_ACCDATE, DOC_TYPE, DOC_SUMA, DOC_TEXT "
                                 "FROM DOC WHERE DOC_KEY = ?",
                              {key}));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2024, 3, 14));
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("ФАКТУРА"));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 2.675) << "the amount must arrive exactly";
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Продажба"));
}

TEST_F(DatabaseTest, StoredProcSelectableAndErrors)
{
    WriteGuard g(fb->db().IBTrans());
    StoredProc chk(fb->db(), "CHK_USEDNDEF");
    chk.setParam("NDEF", 8);
    QSqlQuery q = chk.open();
    ASSERT_TRUE(q.isActive()) << chk.lastError().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    q.finish();

    StoredProc unknown(fb->db(), "NO_SUCH_PROC");
    EXPECT_FALSE(unknown.ExecProc());
    EXPECT_FALSE(unknown.lastError().isEmpty());

    StoredProc wrong(fb->db(), "DELLINK");
    wrong.setParam("NOKEY", 1);
    EXPECT_FALSE(wrong.ExecProc()) << "an unknown parameter name must not pass silently";

    // A database error carries the database's message behind "Грешка: ".
    StoredProc bad(fb->db(), "UPDATE_CONT");
    bad.setParam("DTKEY", 999999);
    bad.setParam("DTSMET", "302");
    EXPECT_FALSE(bad.ExecProc());
    EXPECT_TRUE(bad.errorMessage().startsWith(QStringLiteral("Грешка: ")));
    EXPECT_TRUE(bad.lastError().contains(QStringLiteral("не е от дебитната сметка")))
        << bad.lastError().toStdString();
}

TEST_F(DatabaseTest, StoredProcNeedsATransaction)
{
    StoredProc sp(fb->db(), "DEL_DOCD");
    EXPECT_FALSE(sp.ExecProc());
    EXPECT_FALSE(fb->db().IBTrans().InTransaction());
}

// A query run again with other values gives that run's rows; a failing one gives its message
// and leaves the others usable.
TEST_F(DatabaseTest, PreparedQueriesRunAgainWithNewValues)
{
    Database &d = fb->db();
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    for (const char *code : {"A", "B", "C"})
        ASSERT_TRUE(addOper(code));
    mirt::db::PreparedQueries queries(d);
    const QString sql = QStringLiteral("SELECT TOPER_NAME FROM OPER WHERE TOPER_VID = ?");
    for (const char *code : {"B", "A", "C", "B"}) {
        int columns = 0;
        QSqlQuery *q = queries.exec(sql, {QString::fromLatin1(code)}, &columns);
        ASSERT_NE(q, nullptr) << queries.lastError().toStdString();
        EXPECT_EQ(columns, 1);
        ASSERT_TRUE(q->next());
        EXPECT_EQ(q->value(0).toString(), QStringLiteral("Операция ") + code);
        EXPECT_FALSE(q->next());
    }
    EXPECT_EQ(queries.exec(QStringLiteral("SELECT NO_SUCH FROM OPER")), nullptr);
    EXPECT_TRUE(queries.lastError().contains("NO_SUCH")) << queries.lastError().toStdString();
    QSqlQuery *none = queries.exec(sql, {QStringLiteral("Z")});
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->next());
    d.IBTrans().Rollback();
}

TEST(DatabaseTargets, ServerTargetsAreTold)
{
    EXPECT_FALSE(mirt::db::isServerTarget("/data/DAT/MIRTUZA.FDB"));
    EXPECT_FALSE(mirt::db::isServerTarget("C:/DAT/MIRTUZA.FDB"));
    EXPECT_TRUE(mirt::db::isServerTarget("server:/data/MIRTUZA.FDB"));
    EXPECT_TRUE(mirt::db::isServerTarget("localhost/3051:/data/MIRTUZA.FDB"));
}

TEST(DatabaseOpen, MissingFileFailsWithTheDatabaseMessage)
{
    mirt::test::prepareFirebird();
    Database d;
    EXPECT_FALSE(d.open("/nonexistent-dir/MIRTUZA.FDB", QString()));
    EXPECT_TRUE(d.lastError().startsWith(
        QStringLiteral("Файлът на базата данни не може да бъде отворен или е повреден. (")))
        << d.lastError().toStdString();
    EXPECT_FALSE(d.isOpen());
}

// ---- Values and transactions of the driver --------------------------------------------------

struct ValueCase
{
    const char *what;
    const char *sql;      // one column from RDB$DATABASE, one bound value
    QVariant bound;
    QMetaType::Type type; // of the value read back
    QVariant expected;
};

TEST_F(DatabaseTest, ValuesComeBackAsTheProgramReadsThem)
{
    const QList<ValueCase> cases = {
        {"numeric as double, exact to the scale", "CAST(? AS NUMERIC(18,4))", 2.675,
         QMetaType::Double, 2.675},
        {"a negative half of the last digit", "CAST(? AS NUMERIC(18,2))", -0.125,
         QMetaType::Double, -0.13},
        {"numeric given as text", "CAST(? AS NUMERIC(18,2))", QStringLiteral("12.5"),
         QMetaType::Double, 12.5},
        {"small integer", "CAST(? AS SMALLINT)", 7, QMetaType::Int, 7},
        {"big integer", "CAST(? AS BIGINT)", Q_INT64_C(9007199254740993), QMetaType::LongLong,
         Q_INT64_C(9007199254740993)},
        {"double", "CAST(? AS DOUBLE PRECISION)", 0.1, QMetaType::Double, 0.1},
        {"date", "CAST(? AS DATE)", QDate(2024, 3, 15), QMetaType::QDate, QDate(2024, 3, 15)},
        {"timestamp", "CAST(? AS TIMESTAMP)", QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)),
         QMetaType::QDateTime, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5))},
        {"Cyrillic text", "CAST(? AS VARCHAR(20))", QStringLiteral("Доставка №5"),
         QMetaType::QString, QStringLiteral("Доставка №5")},
        {"fixed text padded as the connection's four bytes a character",
         "CAST(? AS CHAR(3))", QStringLiteral("Dt"), QMetaType::QString,
         QStringLiteral("Dt") + QString(10, QLatin1Char(' '))},
        {"text blob as its UTF-8 bytes", "CAST(? AS BLOB SUB_TYPE TEXT)",
         QStringLiteral("Бележка"), QMetaType::QByteArray, QStringLiteral("Бележка").toUtf8()},
        {"null of its type", "CAST(? AS INTEGER)", QVariant(), QMetaType::Int, QVariant()},
    };
    Database &d = fb->db();
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.what);
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(c.sql), {c.bound}))
            << d.lastError().toStdString();
        ASSERT_TRUE(q.next());
        const QVariant v = q.value(0);
        EXPECT_EQ(v.typeId(), int(c.type)) << v.typeName();
        EXPECT_EQ(v.isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            EXPECT_EQ(v, c.expected) << v.toString().toStdString();
        }
    }
    d.IBTrans().Rollback();
}

TEST_F(DatabaseTest, AForwardReadGivesEachRowItsOwnTexts)
{
    // A forward-only read keeps a repeated text's string from the row before instead of
    // decoding it again: a row must still show its own text after a change, a null or an
    // empty text, and a value the caller took from an earlier row must stay as it was.
    for (const QString &code : {"A", "B", "C", "D", "E", "F"})
        ASSERT_TRUE(fb->db().IBTrans().StartTransaction() && addOper(code) &&
                    fb->db().IBTrans().Commit());
    const QString sql = QStringLiteral(
        "SELECT TOPER_VID, CAST(IIF(TOPER_VID IN ('A', 'B', 'E'), 'Склад', "
        "IIF(TOPER_VID = 'C', NULL, IIF(TOPER_VID = 'D', '', 'Каса'))) AS VARCHAR(10)), "
        "CAST(IIF(TOPER_VID < 'D', 'Дт', 'Кт') AS CHAR(2)) FROM OPER ORDER BY TOPER_VID");
    const QList<QVariantList> expected = {
        {"A", "Склад", "Дт"}, {"B", "Склад", "Дт"}, {"C", QVariant(), "Дт"},
        {"D", "", "Кт"},      {"E", "Склад", "Кт"}, {"F", "Каса", "Кт"},
    };
    Database &d = fb->db();
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward only" : "scrollable");
        QSqlQuery q = d.query();
        q.setForwardOnly(forward);
        ASSERT_TRUE(d.exec(q, sql, {})) << d.lastError().toStdString();
        QList<QVariantList> got;
        while (q.next())
            got << QVariantList{q.value(0),
                                q.value(1).isNull() ? QVariant() : q.value(1).toString().trimmed(),
                                q.value(2).toString().trimmed()};
        ASSERT_EQ(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i][0].toString(), expected[i][0].toString());
            EXPECT_EQ(got[i][1].isNull(), expected[i][1].isNull());
            EXPECT_EQ(got[i][1].toString(), expected[i][1].toString());
            EXPECT_EQ(got[i][2].toString(), expected[i][2].toString());
        }
    }
    d.IBTrans().Rollback();
}

TEST_F(DatabaseTest, ANullForAColumnThatTakesNoneIsItsEmptyValue)
{
    // As Qt's own driver sends it: the callers rely on an unset text becoming ''.
    WriteGuard g(fb->db().IBTrans());
    QSqlQuery q = fb->db().query();
    ASSERT_TRUE(fb->db().exec(q, "INSERT INTO OPER (TOPER_VID, TOPER_NAME) VALUES (?, ?)",
                              {QStringLiteral("N"), QVariant()}))
        << fb->db().lastError().toStdString();
    ASSERT_TRUE(g.commit());
    EXPECT_EQ(operCount(), 1);
}

// Another workplace adds an operation and commits it.
void AddOperElsewhere(const QString &path, const QString &code)
{
    Database other;
    ASSERT_TRUE(other.open(path, QString()));
    WriteGuard g(other.IBTrans());
    QSqlQuery q = other.query();
    ASSERT_TRUE(other.exec(q, "INSERT INTO OPER (TOPER_VID, TOPER_NAME) VALUES (?, ?)",
                           {code, code}));
    ASSERT_TRUE(g.commit());
}

TEST_F(DatabaseTest, LookupsSeeOtherWorkplacesAndTheWriteBeginsAtTheFirstWrite)
{
    auto &t = fb->db().IBTrans();
    ASSERT_TRUE(t.StartTransaction());
    EXPECT_EQ(operCount(), 0);
    EXPECT_EQ(mirt::test::openWriteTransactions(fb->db()), 0)
        << "lookups open no write transaction";
    AddOperElsewhere(fb->path(), "W");
    EXPECT_EQ(operCount(), 1) << "a lookup sees what another workplace has committed";
    ASSERT_TRUE(addOper("X"));
    EXPECT_EQ(mirt::test::openWriteTransactions(fb->db()), 1);
    ASSERT_TRUE(t.Commit());
    EXPECT_EQ(operCount(), 2);
}

TEST_F(DatabaseTest, SnapshotSeesOneMomentWhateverOthersCommit)
{
    auto &t = fb->db().IBTrans();
    ASSERT_TRUE(t.StartSnapshot());
    EXPECT_EQ(operCount(), 0);
    AddOperElsewhere(fb->path(), "S");
    EXPECT_EQ(operCount(), 0);
    ASSERT_TRUE(t.Rollback());
    EXPECT_EQ(operCount(), 1);
}

TEST(DatabaseBalances, AStatementOnTheBalancesSeesTheTransactionsOwnPostings)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString err;
    ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
    Database &d = fb.db();
    auto turnover = [&d] {
        QSqlQuery q = d.query();
        return d.exec(q, "SELECT OBOR_DTOBOROT FROM OBOR WHERE OBOR_SMETKA = '302' AND "
                         "OBOR_YEAR = 2024 AND OBOR_MESEC = 3") &&
                       q.next()
                   ? q.value(0).toDouble()
                   : -1.0;
    };
    {
        WriteGuard g(d.IBTrans());
        ASSERT_GT(mirt::test::postDocument(d, mirt::test::sampleDocument(), &err), 0)
            << err.toStdString();
        // Applied at the commit, yet read before it inside the same transaction.
        EXPECT_DOUBLE_EQ(turnover(), 100.0);
        // A direct change of a balance row after the postings keeps them too.
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, "UPDATE OBOR SET OBOR_KTOBOROT = 1 WHERE OBOR_SMETKA = '302' AND "
                              "OBOR_YEAR = 2024 AND OBOR_MESEC = 3"));
        q.finish();
        ASSERT_TRUE(g.commit());
    }
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    EXPECT_DOUBLE_EQ(turnover(), 100.0);
    d.IBTrans().Rollback();
}

// A client that commits without the upkeep that follows a commit (as a workplace killed right
// after its commit leaves things): isql changes a posting's amount and the document's total.
void ChangeAPostingWithoutTheUpkeep(const QString &path)
{
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    isql.write("UPDATE CONT SET CONT_SUMA = CONT_SUMA + 11 WHERE CONT_DTSMET = '302';\n"
               "UPDATE DOC SET DOC_SUMA = DOC_SUMA + 11;\n"
               "COMMIT;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();
}

TEST(DatabaseBalances, ChangesACommitLeftUnappliedAreAppliedByTheNextCommitAndByTheCheck)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString err;
    ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
    {
        WriteGuard g(fb.db().IBTrans());
        ASSERT_GT(mirt::test::postDocument(fb.db(), mirt::test::sampleDocument(), &err), 0)
            << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    auto count = [&fb](const char *sql) {
        const QStringList rows = mirt::test::queryRows(fb.db(), sql);
        fb.db().IBTrans().Rollback();
        return rows.value(0).toInt();
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM BAL_PEND"), 0) << "a commit applies its own changes";

    for (const bool byCheck : {true, false}) {
        SCOPED_TRACE(byCheck ? "the check" : "another commit");
        fb.close();
        ChangeAPostingWithoutTheUpkeep(fb.path());
        ASSERT_TRUE(fb.reopen()) << fb.error().toStdString();
        ASSERT_GT(count("SELECT COUNT(*) FROM BAL_PEND"), 0);
        if (!byCheck) {
            // Any workplace's next save: here one that posts nothing on those accounts.
            WriteGuard g(fb.db().IBTrans());
            QSqlQuery q = fb.db().query();
            ASSERT_TRUE(
                fb.db().exec(q, "INSERT INTO OPER (TOPER_VID, TOPER_NAME) VALUES ('Z', 'Z')"));
            q.finish();
            ASSERT_TRUE(g.commit());
            EXPECT_EQ(count("SELECT COUNT(*) FROM BAL_PEND"), 0);
        }
        MIRT_EXPECT_CONSISTENT(fb.problems(2024));
        EXPECT_EQ(count("SELECT COUNT(*) FROM BAL_PEND"), 0);
    }
}

// A workplace killed between its commit and the balance upkeep leaves its document's balance
// changes as notes; every other workplace's statements then showed the old balances beside
// the new postings until somebody saved again. A statement must show the balances of every
// committed document, and all its figures must come from one state, whatever is committed
// while it runs.
TEST(DatabaseBalances, AStatementSeesEveryCommittedDocumentInOneState)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString err;
    ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
    Database dying;
    ASSERT_TRUE(dying.open(fb.path(), QString())) << dying.lastError().toStdString();
    dying.setUpkeepAfterCommit(false);
    int number = 0;
    auto postDying = [&] {
        mirt::test::DocSpec doc = mirt::test::sampleDocument();
        doc.numb = QString::number(++number);
        WriteGuard g(dying.IBTrans());
        ASSERT_GT(mirt::test::postDocument(dying, doc, &err), 0)
            << err.toStdString();
        ASSERT_TRUE(g.commit());
    };
    postDying();

    Database &d = fb.db();
    auto one = [&d](const char *sql) {
        QSqlQuery q = d.query();
        const double v = d.exec(q, sql) && q.next() ? q.value(0).toDouble() : -1.0;
        q.finish();
        return v;
    };
    const char *balance = "SELECT COALESCE(SUM(OBOR_DTOBOROT), 0) FROM OBOR WHERE "
                          "OBOR_SMETKA = '302' AND OBOR_YEAR = 2024";
    const char *postings = "SELECT COALESCE(SUM(CONT_SUMA), 0) FROM CONT WHERE "
                           "CONT_DTSMET = '302' AND CONT_YEAR = 2024";
    ASSERT_TRUE(d.IBTrans().StartTransaction()); // as the statements open it, for reads only
    ASSERT_GT(one("SELECT COUNT(*) FROM BAL_PEND"), 0);
    {
        mirt::db::StatementRead read(d);
        ASSERT_TRUE(read.ok()) << read.lastError().toStdString();
        EXPECT_DOUBLE_EQ(one(balance), 100.0);
        EXPECT_DOUBLE_EQ(one(postings), 100.0);
        // A document committed while the statement runs is in none of its figures.
        postDying();
        mirt::db::StatementRead inner(d);
        ASSERT_TRUE(inner.ok());
        EXPECT_DOUBLE_EQ(one(postings), 100.0);
        EXPECT_DOUBLE_EQ(one(balance), 100.0);
    }
    {
        mirt::db::StatementRead read(d);
        ASSERT_TRUE(read.ok()) << read.lastError().toStdString();
        EXPECT_DOUBLE_EQ(one(postings), 200.0);
        EXPECT_DOUBLE_EQ(one(balance), 200.0);
    }
    // The ledger check reads one state that holds every committed document as well.
    postDying();
    d.IBTrans().Rollback();
    ASSERT_TRUE(d.IBTrans().StartSnapshot()) << d.IBTrans().lastError().toStdString();
    EXPECT_DOUBLE_EQ(one(postings), 300.0);
    EXPECT_DOUBLE_EQ(one(balance), 300.0);
    d.IBTrans().Rollback();
    MIRT_EXPECT_CONSISTENT(fb.problems(2024));
}

// A lookup that could not run its query found nothing, and the save told the user of a
// missing account while the connection was gone.
TEST(DatabaseErrors, AFailedReadIsToldAsTheFailureAndNotAsNotFound)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    Database &d = fb.db();
    mirt::db::ReadWatch watch(d);
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    QSqlQuery q = d.query();
    ASSERT_TRUE(d.exec(q, "SELECT 1 FROM OPER WHERE TOPER_VID = 'NONE'"));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(watch.told("Непозната сметка 302"), "Непозната сметка 302") << "it ran: not found";
    EXPECT_FALSE(d.exec(q, "SELECT NO_SUCH_COLUMN FROM OPER"));
    EXPECT_TRUE(watch.failed());
    EXPECT_TRUE(watch.told("Непозната сметка 302").startsWith("Грешка: "));
    EXPECT_FALSE(watch.told("Непозната сметка 302").contains("Непозната"));
    watch.restart();
    EXPECT_FALSE(watch.failed());
    d.IBTrans().Rollback();
}

TEST(DatabaseErrors, TheEnginesTextComesAfterABulgarianSentence)
{
    const struct
    {
        const char *engine, *shown;
    } cases[] = {
        {"invalid database handle (no active connection)",
         "Връзката с базата данни е прекъсната. (invalid database handle (no active connection))"},
        {"arithmetic exception, numeric overflow, or string truncation string right truncation",
         "Текстът е по-дълъг от полето в базата данни. (arithmetic exception, numeric overflow, "
         "or string truncation string right truncation)"},
        {"arithmetic exception, numeric overflow, or string truncation numeric value is out of "
         "range",
         "Стойността не е допустима за полето в базата данни. (arithmetic exception, numeric "
         "overflow, or string truncation numeric value is out of range)"},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_OPER\" on table \"OPER\"",
         "Такъв запис вече има в базата данни. (violation of PRIMARY or UNIQUE KEY constraint "
         "\"PK_OPER\" on table \"OPER\")"},
        {"lock conflict on no wait transaction",
         "Данните се променят в момента от друг потребител. (lock conflict on no wait transaction)"},
        {"Dynamic SQL Error", "Базата данни не изпълни операцията. (Dynamic SQL Error)"},
        // A full disk or a size limit is no damaged database: which file, and what to do.
        {"I/O error during \"write\" operation for file \"/d/DAT/MIRTUZA.FDB\" - Error while "
         "trying to write to file - No space left on device",
         "Няма свободно място на диска (файл /d/DAT/MIRTUZA.FDB): записът не е извършен. "
         "Освободете място и запишете отново. (I/O error during \"write\" operation for file "
         "\"/d/DAT/MIRTUZA.FDB\" - Error while trying to write to file - No space left on "
         "device)"},
        {"I/O error during \"write\" operation for file \"/tmp/fb_sort_x\" - File too large",
         "Няма свободно място на диска (файл /tmp/fb_sort_x): записът не е извършен. Освободете "
         "място и запишете отново. (I/O error during \"write\" operation for file "
         "\"/tmp/fb_sort_x\" - File too large)"},
        {"I/O error during \"read\" operation for file \"/d/x.fdb\" - Input/output error",
         "Грешка при четене или запис на диска (файл /d/x.fdb). (I/O error during \"read\" "
         "operation for file \"/d/x.fdb\" - Input/output error)"},
        // The procedures' own refusals are already Bulgarian.
        {"Сметката не е от дебитната сметка", "Сметката не е от дебитната сметка"},
    };
    for (const auto &c : cases) {
        const QSqlError e(QString(), QString::fromUtf8(c.engine), QSqlError::StatementError);
        EXPECT_EQ(mirt::db::errorText(e).toStdString(), c.shown);
        EXPECT_EQ(mirt::db::errorMessage(e).toStdString(), std::string("Грешка: ") + c.shown);
    }
}

TEST_F(DatabaseTest, ARefusedWriteIsToldInBulgarianFirst)
{
    WriteGuard g(fb->db().IBTrans());
    ASSERT_TRUE(addOper("77"));
    EXPECT_FALSE(addOper("77"));
    EXPECT_TRUE(fb->db().lastError().startsWith(QStringLiteral("Такъв запис вече има")))
        << fb->db().lastError().toStdString();
}

} // namespace
