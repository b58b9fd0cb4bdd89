/*
 * Checks the loading of the system parameters, the closing of a month and the purging of old
 * invoices and deleted documents against a Firebird database. One database serves the whole suite,
 * so SetUp empties the parameter tables and sets the company globals again before each test. Tests
 * write through Exec, which commits, then run the code under test and compare the global
 * parameters, the rows read back by Value and the questions and messages kept in s.ui. Answers
 * have to be put in s.ui before the call that asks.
 */
#include "Database.h"
#include "FbFixture.h"
#include "Features.h"
#include "MainDat.h"
#include "ServiceOps.h"
#include "ShellFixture.h"
#include "SysPar.h"

#include <gtest/gtest.h>

using namespace mirt;
using mirt::test::UiScope;

namespace {

class SysParTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { fb = new mirt::test::FbDatabase; }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
        // The tests insert into these two tables by position, without naming columns, so the
        // column order here is part of their data: in VALUES (?, 1, 111, 112, 223, 224) the 111
        // lands in NODDSIN and the 224 in DDSOUT.
        EnsureTable("SYSPAREX", "CREATE TABLE SYSPAREX (CHECKMES INTEGER, USEVAL INTEGER, "
                                "NODDSIN INTEGER, DDSIN INTEGER, NODDSOUT INTEGER, DDSOUT INTEGER)");
        EnsureTable("DDSPAR", "CREATE TABLE DDSPAR (VIDREG SMALLINT, EGN VARCHAR(20), DANKT "
                              "SMALLINT, DLUZNOST VARCHAR(40), DDSNOMER VARCHAR(20))");
        for (const char *t : {"SYSPAR", "SYSPAREX", "DDSPAR"})
            Exec(QString("DELETE FROM %1").arg(t));
        Exec("DELETE FROM VAL WHERE VAL_CODE = 'EURO'");
        // The first test expects these values back after the default row is made, and SysParRow
        // copies SysBulstat into its row, so they are set before any load.
        SysDanNomer = "1234";
        SysBulstat = "123456789";
        SysName = "Фирма ООД";
        WorkYear = 2024;
    }
    void TearDown() override
    {
        // The first test's callbacks capture its local counters by reference, so they must not
        // outlive that test.
        shell::SetSysParDialog({});
        shell::SetCheckDDSOper({});
        // A transaction left open would otherwise reach the next test through the shared database.
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    static db::Database &db() { return fb->db(); }
    // ASSERT returns only from this helper: after a failed statement the calling test body goes
    // on, with the failure recorded.
    static void Exec(const QString &sql, const QVariantList &values = {})
    {
        db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, sql, values)) << sql.toStdString() << db().lastError().toStdString();
        ASSERT_TRUE(g.commit()) << g.lastError().toStdString();
    }
    static void EnsureTable(const QString &name, const QString &ddl)
    {
        // Firebird keeps unquoted names in upper case, so the name has to be passed that way. A
        // failed count reads as 0 as well, and the CREATE is then tried.
        if (!Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name}).toInt())
            Exec(ddl);
    }
    // A value read in a fresh transaction: only committed work shows.
    static QVariant Value(const QString &sql, const QVariantList &values = {})
    {
        if (db().IBTrans().InTransaction())
            db().IBTrans().Commit();
        db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        QVariant v;
        // No row and a failed query both leave v invalid, which callers see as 0 from toInt and as
        // true from isNull.
        if (db().exec(q, sql, values) && q.next())
            v = q.value(0);
        q.finish();
        db().IBTrans().Commit();
        return v;
    }
    void SysParRow(int tekMes, int mesLock)
    {
        Exec("INSERT INTO SYSPAR (SYS_DANNOMER, SYS_BULSTAT, SYS_NAME, SYS_TEKGOD, SYS_TEKMES, "
             "SYS_MESLOCK) VALUES ('1', ?, 'Ф', 2024, ?, ?)",
             {SysBulstat, tekMes, mesLock});
    }
    bool Load()
    {
        QString error;
        bool ok = LoadSysParams(db(), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    static mirt::test::FbDatabase *fb;
    UiScope s;
};
mirt::test::FbDatabase *SysParTest::fb = nullptr;

TEST_F(SysParTest, EmptySysParGetsTheDefaultRowThenTheDialog)
{
    int dialogs = 0, checks = 0;
    shell::SetSysParDialog([&] {
        ++dialogs;
        // The dialog finds the defaults row committed.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SYSPAR").toInt(), 1);
        return 0;
    });
    shell::SetCheckDDSOper([&] { ++checks; });
    ASSERT_TRUE(Load());
    EXPECT_EQ(s.ui.Texts(), QStringList({"Не е направена настройка на системните параметри"}));
    EXPECT_EQ(s.ui.messages[0].icon, shell::Icon::Information);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(SysDanNomer, "1234");
    EXPECT_EQ(SysBulstat, "123456789");
    EXPECT_EQ(SysName, "Фирма ООД");
    EXPECT_EQ(SysTekGod, 2024);
    EXPECT_EQ(SysTekMes, 1);
    EXPECT_TRUE(SysDDSReg);
    EXPECT_EQ(SysDDSPerc, 20);
    EXPECT_EQ(SysValMetod, 2);
    EXPECT_EQ(SysMatMetod, 1);
    EXPECT_EQ(SysUgoMetod, 1);
    EXPECT_EQ(SysValDec, 2);
    EXPECT_EQ(SysMatDec, 3);
    EXPECT_EQ(SysAmbalDec, 3);
    EXPECT_EQ(SysMladiDec, 0);
    EXPECT_EQ(SysUgoDec, 0);
    EXPECT_EQ(SysCenaDec, 2);
    EXPECT_EQ(SysTotalDec, 2);
    EXPECT_EQ(SysNom, 0);
    EXPECT_EQ(SysPrint, 0);
    EXPECT_FALSE(SysMesLock);
    EXPECT_FALSE(SysDocLock);
    EXPECT_TRUE(SysDelRecs);
    EXPECT_EQ(SysDDSIn, "");
    EXPECT_EQ(SysDDSKlon, "");
    EXPECT_FALSE(SysParEmpty);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SYSPAR").toInt(), 1);
    // A second load finds the row: no message, no dialog.
    ASSERT_TRUE(Load());
    EXPECT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(SysParTest, MonthLockHoldsOnlyForAMonthBeforeTheWorkingOne)
{
    // The lock needs mesLock set and 0 < checkMes < tekMes. In working month 5 a checkMes of 4
    // locks, while 5 and 7 do not; wherever lock is false, the loaded SysExCheckMes is 0 too.
    struct Case
    {
        int mesLock, checkMes, tekMes;
        bool lock;
        int expectCheckMes;
    } cases[] = {
        {1, 0, 5, false, 0}, // CHECKMES 0 clears the lock
        {1, 5, 5, false, 0}, // not below the working month
        {1, 7, 5, false, 0},
        {1, 4, 5, true, 4},
        {1, 1, 2, true, 1},
        {0, 3, 5, false, 0}, // no lock asked for: CHECKMES is not taken
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mesLock << "/" << c.checkMes << "/" << c.tekMes);
        Exec("DELETE FROM SYSPAR");
        Exec("DELETE FROM SYSPAREX");
        SysParRow(c.tekMes, c.mesLock);
        Exec("INSERT INTO SYSPAREX VALUES (?, 1, 111, 112, 223, 224)", {c.checkMes});
        ASSERT_TRUE(Load());
        EXPECT_EQ(SysMesLock, c.lock);
        EXPECT_EQ(SysExCheckMes, c.expectCheckMes);
        EXPECT_TRUE(SysExUseVal);
        EXPECT_EQ(SysExNoDDSIn, 111);
        EXPECT_EQ(SysExDDSOut, 224);
    }
}

TEST_F(SysParTest, MissingSysParExRowGivesTheDefaultCodes)
{
    // The row asks for the lock, but without a SYSPAREX row the check month is 0, and 0 locks
    // nothing.
    SysParRow(5, 1);
    // An earlier load may have left a value in this global; with 0 in it, the 101 below has to
    // come from this load.
    SysExNoDDSIn = 0;
    ASSERT_TRUE(Load());
    EXPECT_FALSE(SysMesLock);
    EXPECT_EQ(SysExCheckMes, 0);
    EXPECT_FALSE(SysExUseVal);
    EXPECT_EQ(SysExNoDDSIn, 101);
    EXPECT_EQ(SysExDDSIn, 102);
    EXPECT_EQ(SysExNoDDSOut, 213);
    EXPECT_EQ(SysExDDSOut, 201);
}

TEST_F(SysParTest, EmptyVatNumberIsBGAndTheBulstat)
{
    SysParRow(1, 0);
    Exec("INSERT INTO DDSPAR VALUES (2, '7001011234', 1, 'Управител', '')");
    ASSERT_TRUE(Load());
    EXPECT_EQ(DDSNomer, "BG123456789");
    EXPECT_EQ(DDSVidReg, 2);
    EXPECT_EQ(DDSEGN, "7001011234");
    EXPECT_EQ(DDSDluznost, "Управител");
    // A stored number is taken as it stands; the one above was put together from BG and the
    // 123456789 that SysParRow stored.
    Exec("UPDATE DDSPAR SET DDSNOMER = 'BG999'");
    ASSERT_TRUE(Load());
    EXPECT_EQ(DDSNomer, "BG999");
}

TEST_F(SysParTest, EuroWithZeroUnitsCountsAsOne)
{
    SysParRow(1, 0);
    Exec("INSERT INTO VAL (VAL_CODE, VAL_NAME, VAL_ME, VAL_BNB) VALUES ('EURO', 'Евро', 0, 1.95583)");
    ASSERT_TRUE(Load());
    EXPECT_EQ(EuroUnits, 1);
    EXPECT_DOUBLE_EQ(EuroRate, 1.95583);
    Exec("UPDATE VAL SET VAL_ME = 100 WHERE VAL_CODE = 'EURO'");
    ASSERT_TRUE(Load());
    EXPECT_EQ(EuroUnits, 100);
}

TEST_F(SysParTest, MonthClosingAdvancesTheWorkingMonthOnYes)
{
    // No Load comes before the closing, so the month named in the question has to come from this
    // row, not from a global.
    SysParRow(3, 0);
    s.ui.answers = {false};
    shell::OpMesEnd(db());
    EXPECT_EQ(s.ui.asked, QStringList({"Приключване на месец март ?"}));
    EXPECT_EQ(SysTekMes, 3);
    EXPECT_EQ(Value("SELECT SYS_TEKMES FROM SYSPAR").toInt(), 3);
    // Null here covers both an empty IDXSTAT and a row with no time yet; Value does not tell them
    // apart.
    EXPECT_TRUE(Value("SELECT STAT_TIME FROM IDXSTAT").isNull());

    s.ui.answers = {true};
    // Messages add up over both calls, so the single one checked below also shows that the refused
    // closing said nothing.
    shell::OpMesEnd(db());
    EXPECT_EQ(SysTekMes, 4);
    EXPECT_EQ(Value("SELECT SYS_TEKMES FROM SYSPAR").toInt(), 4);
    // The closing said nothing when it was done: now it names the closed and the new month.
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.messages[0].icon, shell::Icon::Information);
    EXPECT_EQ(s.ui.messages[0].text, QStringLiteral("Месец март е приключен. Текущ месец: април."));
    EXPECT_FALSE(Value("SELECT STAT_TIME FROM IDXSTAT").isNull()) << "the indexes are measured";

    // The year end is not closed here: nothing is asked, nothing changes.
    Exec("UPDATE SYSPAR SET SYS_TEKMES = 12");
    // The table says 12 while SysTekMes still holds 4, so the refusal has to follow the stored
    // month. The list of questions also keeps those of earlier calls, so it is cleared to show
    // that none is added.
    s.ui.asked.clear();
    s.ui.answers = {true};
    shell::OpMesEnd(db());
    EXPECT_TRUE(s.ui.asked.isEmpty());
    EXPECT_EQ(Value("SELECT SYS_TEKMES FROM SYSPAR").toInt(), 12);
}

TEST_F(SysParTest, MonthClosingWithoutSysParChangesNothing)
{
    SysTekMes = 4;
    QString error;
    EXPECT_EQ(CloseMonth(db(), &error), CloseMonthResult::NoSysPar);
    EXPECT_EQ(SysTekMes, 4);
    // Unlike LoadSysParams, closing a month does not insert a default row when the table is empty.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SYSPAR").toInt(), 0);
}

TEST_F(SysParTest, OldInvoicesGoAfterBothQuestions)
{
    // SetUp does not clear FAKTURI, and the counts below need exactly the two rows inserted here.
    Exec("DELETE FROM FAKTURI");
    Exec("INSERT INTO FAKTURI (FACNUMB, FACDATE) VALUES ('1', '2023-12-31')");
    // Dated on the limit itself: deletion takes dates before 01.01.2024, so invoice 2 stays and
    // invoice 1, one day earlier, goes.
    Exec("INSERT INTO FAKTURI (FACNUMB, FACDATE) VALUES ('2', '2024-01-01')");
    s.ui.answers = {true, false};
    shell::ServDelOldFakt(db(), 2024);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FAKTURI").toInt(), 2);
    ASSERT_EQ(s.ui.asked.size(), 2);
    EXPECT_EQ(s.ui.asked[1], "Моля потвърдете, че желаете да изтриете фактурите, \nиздадени преди "
                             "01.01.2024");

    s.ui.answers = {true, true};
    shell::ServDelOldFakt(db(), 2024);
    EXPECT_EQ(Value("SELECT FACNUMB FROM FAKTURI").toString(), "2");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FAKTURI").toInt(), 1);
    EXPECT_EQ(s.ui.Texts(),
              QStringList({"Фактурите издадени преди 01.01.2024 са изтрити успешно от базата данни!"}));
}

TEST_F(SysParTest, DeletedDocumentsArePurgedOnYes)
{
    s.ui.answers = {false};
    shell::SrvDelDocD(db());
    ASSERT_EQ(s.ui.asked.size(), 1);
    s.ui.answers = {true};
    shell::SrvDelDocD(db());
    EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.Texts().join("\n").toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCD").toInt(), 0);
    EXPECT_FALSE(db().IBTrans().InTransaction());
}

} // namespace
