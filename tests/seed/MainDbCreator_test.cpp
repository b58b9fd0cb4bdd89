// Creating the main database: the file's properties, refusal to touch an existing file, the
// seeding tool's exit codes, and the script splitter.
#include "FbFixture.h"
#include "MainDbCreator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(MainDbCreator, SplitterHonoursTerminatorsCommentsAndQuotes)
{
    const QString script = QStringLiteral(
        "-- header; with a semicolon\n"
        "CREATE TABLE T (A VARCHAR(10) DEFAULT 'x;y');\n"
        "/* block ; comment */\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "INSERT INTO T VALUES ('it''s');");
    const QStringList s = mirt::seed::splitStatements(script);
    ASSERT_EQ(s.size(), 3) << s.join(" | ").toStdString();
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE T (A VARCHAR(10) DEFAULT 'x;y')"));
    EXPECT_EQ(s[1], QStringLiteral("CREATE PROCEDURE P AS BEGIN EXIT; END"));
    EXPECT_EQ(s[2], QStringLiteral("INSERT INTO T VALUES ('it''s')"));
}

TEST(MainDbCreator, NewDatabaseIsDialect3Win1251WithForcedWrites)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    auto &d = fb.db();
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    QSqlQuery q = d.query();
    ASSERT_TRUE(q.exec("SELECT MON$SQL_DIALECT, MON$FORCED_WRITES, "
                       "(SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) "
                       "FROM MON$DATABASE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("WIN1251"));
    // Field sizes count characters: a 60-letter Cyrillic name fits SDEF_NAME.
    const QString name(60, QChar(0x0416));
    QSqlQuery ins = d.query();
    ASSERT_TRUE(d.exec(ins, "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME) VALUES (?, ?)",
                       {"999", name}))
        << d.lastError().toStdString();
    ASSERT_TRUE(d.exec(ins, "SELECT SDEF_NAME FROM SMETDEF WHERE SDEF_SMETKA = '999'"));
    ASSERT_TRUE(ins.next());
    EXPECT_EQ(ins.value(0).toString(), name);
    // The built-in nomenclatures are there.
    ASSERT_TRUE(d.exec(ins, "SELECT COUNT(*) FROM NOMDEF WHERE NDEF_CODE BETWEEN 1 AND 16"));
    ASSERT_TRUE(ins.next());
    EXPECT_EQ(ins.value(0).toInt(), 16);
    d.IBTrans().Rollback();
}

TEST(MainDbCreator, ExistingFileIsNeverTouched)
{
    mirt::test::prepareFirebird();
    QTemporaryDir dir;
    const QString path = dir.filePath("MIRTUZA.FDB");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    const auto r = mirt::seed::createMainDatabase(path);
    EXPECT_EQ(r.status, mirt::seed::CreateStatus::AlreadyExists);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database"));

    const auto missing = mirt::seed::createMainDatabase(dir.filePath("no/such/dir/X.FDB"));
    EXPECT_EQ(missing.status, mirt::seed::CreateStatus::Failed);
    EXPECT_FALSE(missing.message.isEmpty());
}

TEST(MainDbCreator, ToolCreatesInItsCurrentDirectoryAndReportsByExitCode)
{
    mirt::test::prepareFirebird();
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(MIRT_BIN_DIR "/MIRTDB"), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("MIRTUZA.FDB")));
    EXPECT_FALSE(p.readAllStandardOutput().isEmpty());

    p.start(QStringLiteral(MIRT_BIN_DIR "/MIRTDB"), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_FALSE(p.readAllStandardError().isEmpty());
}

} // namespace
