// The Firebird access layer against a real embedded database: the one transaction, the write
// guard's ownership rule, stored procedures by parameter name, error texts, exact amounts.
#include "Database.h"
#include "FbFixture.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(d.lastError().isEmpty());
    EXPECT_FALSE(d.isOpen());
}

} // namespace
