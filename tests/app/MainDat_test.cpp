/*
 * Runs the program's start through TMirtDat on throwaway folders and databases, and judges it by
 * the files, the stored settings and the messages left behind. The system tests break or preset a
 * company's configuration, start the session, call CheckSystem() and read what a recording screen
 * collected. The work database tests skip that path: they connect to a SQLite file directly,
 * damage it or limit its connection, and call CheckWorkDB(). The last test connects twice to one
 * Firebird database, with growth between the connections. Session1Startup() comes before
 * CheckSystem() throughout.
 */
#include "FbFixture.h"
#include "IndexStats.h"
#include "MainDat.h"
#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sys/stat.h>

using namespace mirt;
using mirt::test::Company;
using mirt::test::UiScope;

namespace {

const QString kFatal = QStringLiteral("ФАТАЛНА ГРЕШКА!\n");

// Each test gets a new company folder and a new message recorder, since both are members of the
// fixture. Firebird is prepared once for the whole suite. Check() leaves its results in the
// members below for the test to read.
class CheckSystemTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { mirt::test::prepareFirebird(); }
    void SetUp() override { ASSERT_TRUE(co.ok) << co.error.toStdString(); }
    // One whole start of the program. The TMirtDat lives only within this call, so the mode, the
    // password and the first-run flag are copied out before it goes. The session has to be started
    // before CheckSystem() runs.
    bool Check()
    {
        TMirtDat dat;
        QString error;
        EXPECT_TRUE(dat.Session1Startup(&error)) << error.toStdString();
        bool r = dat.CheckSystem();
        serverMode = dat.ServerMode;
        dbPassword = dat.DBPassword;
        firstRun = dat.FirstRun;
        return r;
    }
    Company co;
    UiScope s;
    bool serverMode = false, firstRun = false;
    QString dbPassword;
};

// One statement that spoils a good configuration, and the text the user must then see.
struct FaultCase
{
    const char *name;
    const char *sql;
    int fault;
    const char *text;
};

// User -1 is the administrator and user 1 the company. Several cases expect the same text: a
// missing administrator's row, a blank password and a missing company row all end in the third
// message, so the case's name in the trace is what tells them apart.
const FaultCase kFaults[] = {
    {"no users", "DELETE FROM Users", 1,
     "В таблицата на потребителите не е намерени данните на Администратора."},
    {"no user 1", "UPDATE Users SET UserID = 2", 2,
     "В таблицата на потребителите липсват данните за онслужваните фирми."},
    {"no administrator's workplace", "DELETE FROM CONFIG WHERE CFG_USERID = -1", 3,
     "В таблицата с конфигурацията на работните места липсват данни за работото място на "
     "Администратора или потребителите."},
    {"administrator's workplace without password",
     "UPDATE CONFIG SET CFG_PASSWORD = '' WHERE CFG_USERID = -1", 3,
     "В таблицата с конфигурацията на работните места липсват данни за работото място на "
     "Администратора или потребителите."},
    {"no company workplace", "DELETE FROM CONFIG WHERE CFG_USERID = 1", 3,
     "В таблицата с конфигурацията на работните места липсват данни за работото място на "
     "Администратора или потребителите."},
    {"administrator's person without password",
     "UPDATE CFGITEMS SET CFG_PERSPW = '' WHERE CFG_USERID = -1", 4,
     "В таблицата с правата за достъп липсват данни за работото място на Администратора."},
    {"no administrator's person", "DELETE FROM CFGITEMS WHERE CFG_USERID = -1", 4,
     "В таблицата с правата за достъп липсват данни за работото място на Администратора."},
};

TEST_F(CheckSystemTest, EachFatalFaultStopsTheProgramWithItsText)
{
    for (const FaultCase &c : kFaults) {
        SCOPED_TRACE(c.name);
        // A new company for each case, so that the damage of one does not reach the next. Check()
        // takes no path; making the company is what directs the start to its folder.
        Company fresh;
        ASSERT_TRUE(fresh.Exec(QString::fromUtf8(c.sql)));
        // The recorder is shared by the cases and keeps adding messages, so it is emptied before
        // the count of one is checked.
        s.ui.messages.clear();
        EXPECT_FALSE(Check());
        ASSERT_EQ(s.ui.messages.size(), 1);
        EXPECT_EQ(s.ui.messages[0].icon, shell::Icon::Error);
        EXPECT_EQ(s.ui.messages[0].text, kFatal + QString::fromUtf8(c.text));
        EXPECT_FALSE(s.ui.messOpen);
        // Nothing was seeded for a configuration that cannot run.
        EXPECT_FALSE(QFileInfo::exists(fresh.path() + "/DAT/MIRTUZA.FDB"));
    }
}

TEST_F(CheckSystemTest, MissingConfigurationIsFaultOneAndNoFileIsMade)
{
    // A missing file must give the same text as an empty table of users, and looking for it must
    // not leave a new file behind, or the next start would find a configuration with nothing in
    // it.
    QFile::remove(co.path() + "/" + local::kConfigFile);
    EXPECT_FALSE(Check());
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.messages[0].text,
              kFatal + "В таблицата на потребителите не е намерени данните на Администратора.");
    EXPECT_FALSE(QFileInfo::exists(co.path() + "/" + local::kConfigFile));
}

TEST_F(CheckSystemTest, FirstRunSetsDirectoriesAndSeedsBothDatabasesBeforeReturning)
{
    ASSERT_TRUE(Check());
    EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.Texts().join("\n").toStdString();
    EXPECT_TRUE(firstRun);
    EXPECT_FALSE(serverMode);
    // The data directory is stored in two places, with the user and with the workplace, and both
    // must name the same folder.
    EXPECT_EQ(co.Value("SELECT DBDir FROM Users WHERE UserID = 1").toString(), co.path() + "/DAT");
    EXPECT_EQ(co.Value("SELECT CFG_WORKDIR FROM CONFIG WHERE CFG_USERID = 1").toString(),
              co.path() + "/WORK");
    EXPECT_EQ(co.Value("SELECT CFG_DATADIR FROM CONFIG WHERE CFG_USERID = 1").toString(),
              co.path() + "/DAT");
    // The tools were waited for: both databases are there when the check returns.
    EXPECT_TRUE(seed::WorkDatabaseSeeded(co.path() + "/WORK"));
    EXPECT_TRUE(QFileInfo::exists(co.path() + "/DAT/MIRTUZA.FDB"));
    EXPECT_FALSE(s.ui.messOpen);
    EXPECT_TRUE(s.ui.labels.contains("Проверка на работната БД..."));
    EXPECT_TRUE(s.ui.labels.contains("Проверка на БД..."));

    // A later run does not look at the main database again.
    QFile::remove(co.path() + "/DAT/MIRTUZA.FDB");
    // The labels pile up over both runs, so they are cleared for the later check to speak of the
    // second run alone. The first run has filled in DBDir, which is why this one is no longer a
    // first run and the removed database stays missing.
    s.ui.labels.clear();
    ASSERT_TRUE(Check());
    EXPECT_FALSE(firstRun);
    EXPECT_FALSE(QFileInfo::exists(co.path() + "/DAT/MIRTUZA.FDB"));
    EXPECT_FALSE(s.ui.labels.contains("Проверка на БД..."));
}

// The screen keeps painting while the seeding tools run; a tool that ends during a repaint
// is seen as ended (and not waited for again).
TEST_F(CheckSystemTest, ToolsThatEndWhileTheScreenPaintsEndTheWait)
{
    // QCoreApplication keeps references to argc and argv, so they have to live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char name[] = "shell_maindat_test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: a static one outlives Qt Sql's globals at exit.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    // Pump() sleeps long enough for a tool to end and then handles the waiting events, so the news
    // of the end can arrive inside the repaint and not in the wait itself. A wait that looked for
    // the end only afterwards would miss it.
    struct PaintingUi : mirt::test::RecordingUi
    {
        void Pump() override
        {
            QThread::msleep(300);
            QCoreApplication::processEvents();
        }
    } ui;
    // This screen replaces the fixture's recorder, so the messages are read from ui and not from
    // s. It is a local object, so the old screen must be put back before the test returns; an
    // EXPECT is used in between because an ASSERT would leave early.
    shell::ShellUi *old = shell::SetUi(&ui);
    EXPECT_TRUE(Check());
    shell::SetUi(old);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.Texts().join("\n").toStdString();
    EXPECT_TRUE(QFileInfo::exists(co.path() + "/DAT/MIRTUZA.FDB"));
}

TEST_F(CheckSystemTest, AFreshCompanysDataFoldersAreOwnerOnly)
{
    ASSERT_TRUE(Check());
    // Only the permission bits are kept, since st_mode also carries the file's type. A failed stat
    // is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    auto mode = [](const QString &path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(co.path() + "/DAT"), 0700u);
    EXPECT_EQ(mode(co.path() + "/WORK"), 0700u);
    EXPECT_EQ(mode(co.path() + "/" + local::kConfigFile), 0600u);
}

TEST_F(CheckSystemTest, ConfiguredDirectoriesAreKept)
{
    // The work directory lies outside the usual place, so finding it seeded shows that the stored
    // path was used and not a default. The short values 'D' and 'x' need only be non-empty and
    // come back unchanged.
    const QString work = co.path() + "/elsewhere";
    ASSERT_TRUE(co.Exec("UPDATE CONFIG SET CFG_WORKDIR = ?, CFG_DATADIR = 'D' WHERE CFG_USERID = 1",
                        {work}));
    ASSERT_TRUE(co.Exec("UPDATE Users SET DBDir = 'x'"));
    ASSERT_TRUE(Check());
    EXPECT_EQ(co.Value("SELECT CFG_WORKDIR FROM CONFIG WHERE CFG_USERID = 1").toString(), work);
    EXPECT_EQ(co.Value("SELECT CFG_DATADIR FROM CONFIG WHERE CFG_USERID = 1").toString(), "D");
    EXPECT_TRUE(seed::WorkDatabaseSeeded(work));
}

TEST_F(CheckSystemTest, PasswordIsTheTextAfterALeadingAt)
{
    // The password is kept with its sign and SendPassword() takes it off: "@s3cret" is sent as
    // "s3cret". In "plain@text" the sign is not the first character, so the text stays whole.
    ASSERT_TRUE(co.Exec("UPDATE Users SET DBDir = '@s3cret'"));
    ASSERT_TRUE(Check());
    EXPECT_EQ(dbPassword, "@s3cret");
    EXPECT_EQ(SendPassword(dbPassword), "s3cret");
    EXPECT_EQ(SendPassword("plain@text"), "plain@text");
    EXPECT_EQ(SendPassword(""), "");
    // A DBDir that is set is not a first run.
    EXPECT_FALSE(firstRun);
}

TEST_F(CheckSystemTest, ServerModeSkipsTheWorkDatabaseAndLeavesDirectoriesEmpty)
{
    // A driver and a host together with a password in DBDir describe a server.
    ASSERT_TRUE(co.Exec("UPDATE Users SET DBDriver = 'Firebird', Host = 'srv', DBDir = '@pw'"));
    ASSERT_TRUE(Check());
    EXPECT_TRUE(serverMode);
    EXPECT_TRUE(s.ui.messages.isEmpty());
    // toString() gives an empty text for NULL as well, so a column that was never filled and one
    // that holds an empty text both pass.
    EXPECT_EQ(co.Value("SELECT CFG_WORKDIR FROM CONFIG WHERE CFG_USERID = 1").toString(), "");
    EXPECT_EQ(co.Value("SELECT CFG_DATADIR FROM CONFIG WHERE CFG_USERID = 1").toString(), "");
    EXPECT_FALSE(QFileInfo::exists(co.path() + "/WORK"));
    EXPECT_FALSE(s.ui.labels.contains("Проверка на работната БД..."));
}

TEST_F(CheckSystemTest, MissingSeedingToolsGiveTheirMessagesAndTheRunGoesOn)
{
    QTemporaryDir noTools;
    // Check() cannot serve here, because the tools' directory is changed between the start of the
    // session and the check of the system.
    TMirtDat dat;
    QString error;
    ASSERT_TRUE(dat.Session1Startup(&error));
    ToolDir = noTools.path();
    EXPECT_TRUE(dat.CheckSystem());
    // ToolDir is shared by the whole program, so it is put back before the ASSERT below can end
    // the test; the next tests need the real tools.
    ToolDir = QStringLiteral(MIRT_BIN_DIR);
    const QString work = co.path() + "/WORK", dat_ = co.path() + "/DAT";
    // The work database is tried before the main one, so its message comes first. Neither failure
    // stops the start: CheckSystem() still returned true.
    ASSERT_EQ(s.ui.messages.size(), 2) << s.ui.Texts().join("\n").toStdString();
    EXPECT_EQ(s.ui.messages[0].icon, shell::Icon::Information);
    EXPECT_EQ(s.ui.messages[0].text,
              "Дезархивирането на работна база данни в директория " + work +
                  " е невъзможно. Моля стартирайте файл SEEDBASE.EXE в директория " + work +
                  ", за да създадете работна директория.");
    EXPECT_EQ(s.ui.messages[1].icon, shell::Icon::Warning);
    EXPECT_EQ(s.ui.messages[1].text,
              "Дезархивирането на празна база данни в директория " + dat_ +
                  " е невъзможно. Моля копирайте файл MIRTDB.EXE от директория " + noTools.path() +
                  " в директория " + dat_ +
                  " и го стартирайте, за да създадете празна база данни.");
}

TEST_F(CheckSystemTest, UncreatableWorkDirectoryIsReported)
{
    // A file where the work directory should be.
    QFile blocker(co.path() + "/WORK");
    // An empty plain file under that name is enough, since a directory cannot be made where a file
    // stands.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With DBDir set this is not a first run, so the main database is not looked at and the single
    // message is the one about the work directory.
    ASSERT_TRUE(co.Exec("UPDATE Users SET DBDir = 'x'"));
    EXPECT_TRUE(Check());
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.messages[0].icon, shell::Icon::Warning);
    EXPECT_EQ(s.ui.messages[0].text,
              "Невъзможно създаване на работна директория: \n" + co.path() + "/WORK\n" +
                  "Моля създайте работната директория и копирайте в нея SEEDBASE.EXE и го "
                  "стартирайте, за да създадете празна работна база данни.");
}

// The user's number ends the name, so user 1000 gets a folder ending in /MIRTTMP-1000 and two
// users of one machine do not meet in the same one.
TEST(Session1Startup, PrivateDirectoryIsPerUserAndOwnerOnly)
{
    TMirtDat dat;
    QString error;
    ASSERT_TRUE(dat.Session1Startup(&error));
    EXPECT_TRUE(PrivDir.endsWith(QStringLiteral("/MIRTTMP-%1").arg(::getuid())));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(PrivDir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// ---------------------------------------------------------------- work database check

class CheckWorkDBTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(dat.ConnectWorkDb(dir.path(), &error)) << error.toStdString();
    }
    void TearDown() override { dat.CloseWorkDb(); }
    // A table of 500 rows with an index, on 1 KiB pages so the index has pages of its own.
    void MakeTable(const QString &name)
    {
        QSqlQuery q(dat.MirtDir);
        if (local::Tables(dat.MirtDir).isEmpty()) {
            ASSERT_TRUE(q.exec("PRAGMA page_size = 1024"));
            ASSERT_TRUE(q.exec("VACUUM"));
        }
        ASSERT_TRUE(q.exec("CREATE TABLE " + name + " (k INTEGER PRIMARY KEY, name VARCHAR(40))"));
        ASSERT_TRUE(q.exec("CREATE INDEX " + name + "_Name ON " + name + " (name)"));
        dat.MirtDir.transaction();
        q.prepare("INSERT INTO " + name + " (name) VALUES (?)");
        for (int i = 0; i < 500; ++i) {
            q.addBindValue(QString("ред %1").arg(i));
            ASSERT_TRUE(q.exec());
        }
        dat.MirtDir.commit();
    }
    int RootPage(const QString &object)
    {
        QSqlQuery q(dat.MirtDir);
        q.prepare("SELECT rootpage FROM sqlite_master WHERE name = ?");
        q.addBindValue(object);
        return q.exec() && q.next() ? q.value(0).toInt() : 0;
    }
    // Scribbles over a page, as a crash in mid-write might, and reconnects.
    void Scribble(int page)
    {
        dat.CloseWorkDb();
        QFile f(dir.path() + "/" + local::kWorkFile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(qint64(page - 1) * 1024);
        f.write(QByteArray(1024, '\xA5'));
        f.close();
        QString error;
        ASSERT_TRUE(dat.ConnectWorkDb(dir.path(), &error));
    }
    QTemporaryDir dir;
    TMirtDat dat;
    UiScope s;
};

TEST_F(CheckWorkDBTest, EmptyDirectoryGetsAutonumbAndNoMessage)
{
    dat.CheckWorkDB();
    EXPECT_TRUE(s.ui.messages.isEmpty());
    EXPECT_TRUE(local::TableExists(dat.MirtDir, "AUTONUMB"));
    EXPECT_EQ(local::Tables(dat.MirtDir), QStringList({"AUTONUMB"}));
    EXPECT_EQ(s.ui.gaugeMax, 49);
    EXPECT_EQ(s.ui.gaugePos, 49);
    EXPECT_FALSE(s.ui.gaugeVisible);
    EXPECT_FALSE(s.ui.messOpen);
    EXPECT_TRUE(s.ui.labels.contains("Таблица: WVAL"));
    // Run again: the index goes onto the existing table, the rows stay.
    QSqlQuery q(dat.MirtDir);
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB VALUES ('ФАКТУРА', 'Фактура', '0000000001')"));
    dat.CheckWorkDB();
    EXPECT_TRUE(s.ui.messages.isEmpty());
    ASSERT_TRUE(q.exec("SELECT count(*) FROM sqlite_master WHERE name = 'DocType_Index'") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_FALSE(q.exec("INSERT INTO AUTONUMB VALUES ('ФАКТУРА', 'x', '1')"));
}

TEST_F(CheckWorkDBTest, DamagedIndexIsRepairedSilently)
{
    MakeTable("ESMET");
    Scribble(RootPage("ESMET_Name"));
    dat.CheckWorkDB();
    EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.Texts().join("\n").toStdString();
    EXPECT_TRUE(s.ui.labels.contains("Възстановяване на ESMET"));
    local::Health h{};
    ASSERT_TRUE(local::VerifyTable(dat.MirtDir, "ESMET", &h));
    EXPECT_EQ(h, local::Health::Ok);
    QSqlQuery q(dat.MirtDir);
    ASSERT_TRUE(q.exec("SELECT count(*) FROM ESMET") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 500);
}

// Reopens the work database on a plain connection with the given options (the caller's
// stand-in for a table engine that cannot write, or that lacks a collation).
QSqlDatabase Reopen(TMirtDat &dat, const QString &dir, const QString &options, bool collations)
{
    dat.CloseWorkDb();
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "MirtMain");
    db.setDatabaseName(dir + "/" + local::kWorkFile);
    db.setConnectOptions(options);
    EXPECT_TRUE(db.open());
    if (collations) {
        EXPECT_TRUE(local::RegisterCollations(db));
    }
    return db;
}

TEST_F(CheckWorkDBTest, TableThatCannotBeRepairedIsReported)
{
    MakeTable("EMAT");
    ASSERT_TRUE(QSqlQuery(dat.MirtDir).exec("CREATE TABLE AUTONUMB (DocType VARCHAR(20))"));
    Scribble(RootPage("EMAT_Name"));
    dat.MirtDir = Reopen(dat, dir.path(), "QSQLITE_OPEN_READONLY", true);
    dat.CheckWorkDB();
    ASSERT_EQ(s.ui.messages.size(), 1) << s.ui.Texts().join("\n").toStdString();
    EXPECT_EQ(s.ui.messages[0].icon, shell::Icon::Error);
    EXPECT_EQ(s.ui.messages[0].text,
              "Повредена работна таблица: EMAT.\nМоля използвайте фунцкия \"Възстановяване на "
              "работна база\" от меню \"Сержиз\".");
}

TEST_F(CheckWorkDBTest, VerificationErrorIsReportedExceptForTheKeptDocument)
{
    QSqlQuery q(dat.MirtDir);
    for (const char *t : {"WMAIN", "WSMET", "EMAT"}) {
        ASSERT_TRUE(q.exec(QString("CREATE TABLE %1 (name VARCHAR(40) COLLATE WIN1251)").arg(t)));
        ASSERT_TRUE(q.exec(QString("CREATE INDEX %1_Name ON %1 (name)").arg(t)));
    }
    // Without the collations the check of those tables cannot run.
    dat.MirtDir = Reopen(dat, dir.path(), QString(), false);
    dat.CheckWorkDB();
    ASSERT_EQ(s.ui.messages.size(), 1) << s.ui.Texts().join("\n").toStdString();
    const QString text = s.ui.messages[0].text;
    EXPECT_TRUE(text.startsWith("Грепюка: ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\nпри проверка на таблкица: EMAT\nМоля използвайте меню "
                              "\"Сервиз/Корекция на работни файлове\""))
        << text.toStdString();
}

} // namespace

namespace {

// Connecting measures index statistics that the ledger has outgrown, and leaves the program's
// transaction open either way.
TEST(ConnectMain, MeasuresOutgrownStatisticsAndLeavesTheTransactionOpen)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    auto value = [](db::Database &d, const QString &sql) {
        QSqlQuery q = d.query();
        const QVariant v = d.exec(q, sql) && q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    };
    const QString path = fb.path();
    fb.close();
    for (const bool grown : {false, true}) {
        TMirtDat dat;
        QString error;
        ASSERT_TRUE(dat.ConnectMain(path, QString(), &error)) << error.toStdString();
        db::Database &d = dat.MirtDBDir();
        EXPECT_TRUE(d.IBTrans().InTransaction());
        EXPECT_EQ(value(d, "SELECT STAT_TIME FROM IDXSTAT").isNull(), !grown) << grown;
        // Postings written elsewhere: twice the keys of the last measure.
        value(d, QStringLiteral("SELECT GEN_ID(GEN_CONT_KEY, %1) FROM RDB$DATABASE")
                     .arg(mirt::db::kStatsMinGrowth));
        d.IBTrans().Commit();
        d.close();
    }
}

} // namespace
