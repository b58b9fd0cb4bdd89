/*
 * Exercises TDBProc on a real Firebird test database: writing and removing a document with its
 * journal row, the file that hands over several VAT deals, the archive of deleted documents and
 * two service commands. The fixture fills the public fields of a TDBProc; ProcessDoc then turns
 * them into a header and returns its key, which ProcessDnev needs for the journal row. Results
 * come back through an ok flag and through messages caught by a recorder. The writers run inside a
 * transaction held by the caller, so the tests also check what remains after a commit or a
 * rollback.
 */
#include "DBUnit.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "StoredProc.h"
#include "SysPar.h"
#include "registers/RegTestSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

// The database pointer is static but is replaced before each test. The proc of a test dies with
// its fixture object, before the next SetUp deletes the database it was built on.
class DBProcTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        // Several cases commit the same document; a rewrite with key 0 would find another's.
        TearDownTestSuite();
        // Has to come before proc is made, so that proc gets the connection of the new database.
        // On the first test it replaces the one gtest has just built.
        SetUpTestSuite();
        ASSERT_TRUE(work.isValid());
        WorkDir = work.path();
        WorkYear = 2024;
        CurPerson = "Оператор";
        SysDDSReg = true;
        SysDelRecs = true;
        proc = std::make_unique<TDBProc>(fb->db(), false);
        proc->DocType = "ДДС-ДФ";
        proc->DocNumb = "0000000007";
        proc->DocDate = "15.03.2024";
        proc->AccDate = "15.03.2024";
        proc->DocArc = "1";
        proc->DocArcN = "7";
        proc->DocText = "Продажба";
        // The document sum equals the journal base plus its VAT: 100 + 20 = 120.
        proc->DocSuma = 120;
        proc->DocLabel = "ДОКУМЕНТ: 0000000007/15.03.2024";
        proc->DnevBul = "123456789";
        proc->DnevName = "Клиент";
        proc->DnevSuma = 100;
        proc->DnevDDS = 20;
    }
    void TearDown() override
    {
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // Within a write guard it also sees rows not yet committed. Outside one it starts a
    // transaction and leaves it open, so a caller that next needs a transaction of its own must
    // end this one first. The result −1 means a failed query and cannot be taken for a count.
    int Count(const QString &sql, const QVariantList &values = {})
    {
        if (!fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().StartTransaction();
        QSqlQuery q = fb->db().query();
        if (!fb->db().exec(q, sql, values) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // Each statement gets its own committed transaction, because Firebird makes a schema change
    // usable only after the commit; the trigger below needs its exception to exist already.
    bool Ddl(const QString &sql)
    {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        return fb->db().exec(q, sql) && g.commit();
    }

    static test::FbDatabase *fb;
    QTemporaryDir work;
    regtest::Recorder rec;
    std::unique_ptr<TDBProc> proc;
};
test::FbDatabase *DBProcTest::fb = nullptr;
} // namespace

TEST_F(DBProcTest, DocumentWrittenAndRemoved)
{
    db::WriteGuard g(fb->db().IBTrans());
    bool ok = false;
    int key = 0;
    // Key 0 asks for a new document, and the key found or created comes back in the same variable.
    proc->ProcessDoc(2024, 3, key, 0, ok);
    ASSERT_TRUE(ok) << S(rec.messages.join("|"));
    ASSERT_GT(key, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM DOC WHERE DOC_KEY=? AND DOC_OPERATOR=? AND DOC_SUMA=120",
                    {key, "Оператор"}),
              1);
    proc->DnevSdelka = 202;
    proc->ProcessDnev(2024, 3, key, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Count("SELECT count(*) FROM DNEV WHERE DNEV_DOCKEY=? AND DNEV_SDELKA=202", {key}), 1);

    // The kept header is found again by a rewrite with key 0.
    int again = 0;
    // With both flags false the header row stays, which lets the following ProcessDoc return the
    // same key. With both true, further down, the header and the journal row are gone.
    proc->DeleteDoc(2024, 3, key, false, false, ok);
    ASSERT_TRUE(ok);
    proc->ProcessDoc(2024, 3, again, 0, ok);
    EXPECT_EQ(again, key);

    proc->DeleteDoc(2024, 3, key, true, true, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Count("SELECT count(*) FROM DOC WHERE DOC_KEY=?", {key}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM DNEV WHERE DNEV_DOCKEY=?", {key}), 0);
    ASSERT_TRUE(g.commit());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(DBProcTest, SeveralDealsWithOnlyZeroLinesWriteTheJournalRowOnly)
{
    // The two lines carry deal codes but zero amounts. Both are loaded into cdsDDSOper, yet none
    // reaches DNEVDDS.
    ASSERT_TRUE(SaveDdsEntry(proc->DdsEntryFile(),
                             {{101, "Покупки", 20, 1, 0, 0, 0, 0, 0, 0},
                              {202, "Продажби", 20, 0, 0, 0, 0, 0, 0, 0}},
                             nullptr));
    db::WriteGuard g(fb->db().IBTrans());
    bool ok = false;
    int key = 0;
    proc->ProcessDoc(2024, 3, key, 0, ok);
    ASSERT_TRUE(ok);
    // Deal 99 makes ProcessDnev take the deals from the hand-over file, while a deal such as 202
    // above needs no file.
    proc->DnevSdelka = 99;
    proc->ProcessDnev(2024, 3, key, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Count("SELECT count(*) FROM DNEV WHERE DNEV_DOCKEY=?", {key}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY=?", {key}), 0);
    EXPECT_EQ(proc->cdsDDSOper.size(), 2);
}

// The temporary directory is new, so no hand-over file exists. The journal row is already inserted
// when ProcessDnev reports the failure, which is why a caller must not commit once ok is false.
TEST_F(DBProcTest, MissingHandOverFileRefusesAndTheRollbackRemovesTheJournalRow)
{
    int key = 0;
    {
        db::WriteGuard g(fb->db().IBTrans());
        bool ok = false;
        proc->ProcessDoc(2024, 3, key, 0, ok);
        ASSERT_TRUE(ok);
        proc->DnevSdelka = 99;
        proc->ProcessDnev(2024, 3, key, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(Count("SELECT count(*) FROM DNEV WHERE DNEV_DOCKEY=?", {key}), 1);
    }  // no commit: rolled back
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]),
              S("ВНИМАНИЕ!\rВ директория: " + work.path() +
                " не е намерен файла са въведените данни за ДДС - DDSENTRY.CDS\r"
                "Записът на документа в базата данни се отхвърля."));
    EXPECT_EQ(Count("SELECT count(*) FROM DNEV WHERE DNEV_DOCKEY=?", {key}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM DOC WHERE DOC_KEY=?", {key}), 0);
}

TEST_F(DBProcTest, RolledBackSaveKeepsTheHandOverFile)
{
    const QString file = proc->DdsEntryFile();
    // The last two numbers of a line are base and VAT: 60 at 20 % gives 12, and 40 at 9 % gives
    // 3.6.
    ASSERT_TRUE(SaveDdsEntry(file,
                             {{202, "Продажби 20%", 20, 0, 0, 0, 0, 0, 60, 12},
                              {205, "Продажби 9%", 9, 0, 0, 0, 0, 0, 40, 3.6}},
                             nullptr));
    int key = 0;
    {
        db::WriteGuard g(fb->db().IBTrans());
        bool ok = false;
        proc->ProcessDoc(2024, 3, key, 0, ok);
        proc->DnevSdelka = 99;
        proc->ProcessDnev(2024, 3, key, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Count("SELECT count(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY=?", {key}), 2);
        // Stands for a save that fails after the deals were written.
        g.rollback();
    }
    EXPECT_TRUE(QFile::exists(file));  // the user's deal lines survive a failed save
    {
        db::WriteGuard g(fb->db().IBTrans());
        bool ok = false;
        // The rollback removed the first header, so its key is dropped and a new one requested.
        key = 0;
        proc->ProcessDoc(2024, 3, key, 0, ok);
        proc->ProcessDnev(2024, 3, key, ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(g.commit());
    }
    // Deleting the file is a separate step that the caller takes only after the commit;
    // ProcessDnev itself leaves it in place.
    proc->RemoveDdsEntry();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(Count("SELECT count(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY=? AND DNEVDDS_SDELKA=205",
                    {key}),
              1);
}

TEST_F(DBProcTest, DeletedDocumentsArchive)
{
    int key = 0;
    bool ok = false;
    {
        db::WriteGuard g(fb->db().IBTrans());
        proc->ProcessDoc(2024, 3, key, 0, ok);
        ASSERT_TRUE(g.commit());
    }
    db::WriteGuard g(fb->db().IBTrans());
    // With the setting off SaveDocD writes nothing. With it on, a second argument of 1 puts the
    // document into the archive and 0 takes it out again.
    SysDelRecs = false;
    proc->SaveDocD(key, 1);
    EXPECT_EQ(Count("SELECT count(*) FROM DOCD WHERE DOC_KEY=?", {key}), 0);
    SysDelRecs = true;
    proc->SaveDocD(key, 1);
    EXPECT_EQ(Count("SELECT count(*) FROM DOCD WHERE DOC_KEY=?", {key}), 1);
    proc->SaveDocD(key, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM DOCD WHERE DOC_KEY=?", {key}), 0);
    ASSERT_TRUE(g.commit());
    EXPECT_TRUE(rec.messages.isEmpty());

    // A failing archive: reported until the user says No, silent afterwards.
    ASSERT_TRUE(Ddl("CREATE EXCEPTION E_NO_ARCHIVE 'archive refused'"));
    ASSERT_TRUE(Ddl("CREATE TRIGGER DOCD_REFUSE FOR DOCD BEFORE INSERT AS BEGIN "
                    "EXCEPTION E_NO_ARCHIVE; END"));
    db::WriteGuard g2(fb->db().IBTrans());
    // The first failure is answered with Yes and the second with No, which clears ShowDocDErrors.
    // The third call fails silently, hence two messages and two questions for three calls.
    rec.answers = {true, false};
    proc->SaveDocD(key, 1);
    proc->SaveDocD(key, 1);
    proc->SaveDocD(key, 1);
    EXPECT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.questions.size(), 2);
    EXPECT_FALSE(proc->ShowDocDErrors);
    EXPECT_TRUE(rec.messages[0].endsWith(" при запис на документа в архива с изтритите документи."));
    // Ends the open transaction first, because Ddl begins its own on the same connection.
    g2.rollback();
    ASSERT_TRUE(Ddl("DROP TRIGGER DOCD_REFUSE"));
}

TEST_F(DBProcTest, WriterFailureNamesTheDocument)
{
    db::WriteGuard g(fb->db().IBTrans());
    // Starts as true, so the later check proves that ProcessDoc itself reported the failure.
    bool ok = true;
    int key = 0;
    proc->DocType = QString(30, QChar(0x0416));  // longer than DOC_TYPE
    proc->ProcessDoc(2024, 3, key, 0, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(rec.messages.size(), 1);
    // Only the start and end of the message are compared; the part between them comes from the
    // error and is left open.
    EXPECT_TRUE(rec.messages[0].startsWith("ДОКУМЕНТ: 0000000007/15.03.2024\rГрешка "));
    EXPECT_TRUE(rec.messages[0].endsWith(" при запис на документа в архива.\rОбработката се прекратява."));
    EXPECT_EQ(rec.beeps, 1);
}

TEST_F(DBProcTest, ServiceCommandsOwnTheirTransaction)
{
    int key = 0;
    bool ok = false;
    {
        db::WriteGuard g(fb->db().IBTrans());
        proc->ProcessDoc(2024, 3, key, 0, ok);
        proc->SaveDocD(key, 1);
        ASSERT_TRUE(g.commit());
    }
    EXPECT_GE(Count("SELECT count(*) FROM DOCD"), 1);
    // Count has left a read transaction open. It is ended here because DelDocD handles its own,
    // and the rollback after the next Count does the same for DelOldFakt.
    fb->db().IBTrans().Rollback();
    proc->DelDocD();
    EXPECT_EQ(Count("SELECT count(*) FROM DOCD"), 0);
    fb->db().IBTrans().Rollback();

    // Refusing the question gives no message at all, while agreeing gives exactly one, the report
    // of success.
    rec.answers = {false};
    proc->DelOldFakt();
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_EQ(S(rec.questions[0]),
              "Моля потвърдете, че желаете да изтриете фактурите, \rиздадени преди 01.01.2024");
    EXPECT_TRUE(rec.messages.isEmpty());
    rec.answers = {true};
    proc->DelOldFakt();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]),
              "Фактурите издадени преди 01.01.2024 са изтрити успешно от базата данни!");
}
