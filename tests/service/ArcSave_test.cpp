// The archive's name, the chooser's list and Config.zip without the database password.
#include "ArcLoad.h"
#include "ArcSave.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "WorkDb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mirt::service;

namespace {

// Gives the permission bits of a file. The mask drops the file type bits, so a regular file of
// mode 0100600 comes back as 0600. A failed stat gives -1, which no masked mode can equal, so a
// file that was not written fails the comparison.
int FileMode(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// Writes a one-byte file with a chosen modification time. The function is void because the ASSERT
// macros return from it; such a failure is recorded but does not stop the calling test.
void Touch(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The file is closed first so that the buffered byte is on disk: a later write would move the
    // time again. ReadWrite opens it without truncating, so the "x" stays.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(ArcSaveTest, ArchiveNameIsTheDateAsYyMMdd)
{
    EXPECT_EQ(ArchiveDateName(QDate(2026, 12, 24)), "261224");
    // Month and day keep their leading zero: 5 January 2031 gives 31, 01, 05.
    EXPECT_EQ(ArchiveDateName(QDate(2031, 1, 5)), "310105");
}

TEST(ArcSaveTest, ChooserListsZipFilesOfAnyCaseUnderTheirWholeName)
{
    QTemporaryDir dir;
    const QDateTime xmas(QDate(2026, 12, 24), QTime(10, 0));
    Touch(dir.filePath("261224.zip"), xmas);
    Touch(dir.filePath("A.B.zip"), xmas);
    Touch(dir.filePath("OLD.ZIP"), QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    Touch(dir.filePath("notes.txt"), xmas);
    const QList<ArchiveItem> items = ListArchives(dir.path());
    ASSERT_EQ(items.size(), 3);
    // The oldest file comes first although it was created third. Since the text begins with year,
    // month and day, its order is also the order of the dates.
    EXPECT_EQ(items[0].text(), "2025.03.01 - OLD");
    EXPECT_EQ(items[1].text(), "2026.12.24 - 261224");
    EXPECT_EQ(items[2].text(), "2026.12.24 - A.B");
    // The restore opens the very file listed, not "A.zip".
    EXPECT_EQ(items[2].fileName, "A.B.zip");
    EXPECT_EQ(items[2].path, dir.filePath("A.B.zip"));
}

TEST(ArcSaveTest, ConfigZipHoldsNoDatabasePasswordAndIsOwnerOnly)
{
    mirt::test::prepareFirebird(); // the application object for Qt Sql
    // The secret is the text looked for in the archived copy. In server mode it leaves out the
    // "@", so a password that had merely lost its prefix would still be found.
    struct Case
    {
        const char *name, *driver, *host, *dbDir, *secret;
    } cases[] = {
        {"embedded", "Embeded", "", "s3cr3t-DB-pass", "s3cr3t-DB-pass"},
        // In server mode DBDir holds "@" + the SYSDBA password of the server.
        {"server mode", "Firebird", "srv/3051", "@s3rv3r-pass", "s3rv3r-pass"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        mirt::seed::ConfigInstall inst;
        QString err;
        ASSERT_TRUE(mirt::seed::InstallConfig(base.path(), &inst, &err)) << err.toStdString();
        const QString cfgFile = base.filePath(mirt::local::kConfigFile);
        {
            // The inner block ends the database handle and the query before Close is called. Qt
            // expects both to be gone when a named connection is removed.
            QSqlDatabase cfg = mirt::local::Open(cfgFile, "cfgzip_test", false, &err);
            QSqlQuery q(cfg);
            // There is no WHERE, so each user row gets the same three values, and the MAX reads
            // further down can speak for the whole table.
            q.prepare("UPDATE Users SET DBDriver = ?, Host = ?, DBDir = ?");
            q.addBindValue(QString(c.driver));
            q.addBindValue(QString(c.host));
            q.addBindValue(QString(c.dbDir));
            ASSERT_TRUE(q.exec());
        }
        mirt::local::Close("cfgzip_test");

        const QString zip = base.filePath(kConfigZip);
        ASSERT_TRUE(WriteConfigZip(cfgFile, zip, &err)) << err.toStdString();
        EXPECT_EQ(FileMode(zip), 0600);
        QStringList names;
        ASSERT_TRUE(ZipEntries(zip, &names, &err));
        EXPECT_EQ(names, QStringList{mirt::local::kConfigFile});

        QTemporaryDir out;
        const QString copy = out.filePath("copy.db");
        ASSERT_TRUE(UnzipEntry(zip, mirt::local::kConfigFile, copy, {}, &err)) << err.toStdString();
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The copy is searched as raw bytes, not through the column alone: a database file can
        // keep old text in released space after an UPDATE, where a SELECT no longer shows it.
        EXPECT_FALSE(f.readAll().contains(QByteArray(c.secret)));
        {
            QSqlDatabase cp = mirt::local::Open(copy, "cfgzip_copy", false, &err);
            QSqlQuery q(cp);
            // An empty string sorts below other text, so an empty MAX(DBDir) means that no row
            // holds a password. The count guards the reading: with no rows MAX is NULL, which also
            // reads as an empty string.
            ASSERT_TRUE(q.exec("SELECT COUNT(*), MAX(DBDir), MAX(DBDriver) FROM Users") && q.next());
            EXPECT_GT(q.value(0).toInt(), 0);
            EXPECT_EQ(q.value(1).toString(), "");
            EXPECT_EQ(q.value(2).toString(), c.driver); // the rest of the configuration stays
        }
        mirt::local::Close("cfgzip_copy");
        // The program's own configuration keeps its password.
        {
            QSqlDatabase cfg = mirt::local::Open(cfgFile, "cfgzip_test", false, &err);
            QSqlQuery q(cfg);
            ASSERT_TRUE(q.exec("SELECT MAX(DBDir) FROM Users") && q.next());
            EXPECT_EQ(q.value(0).toString(), c.dbDir);
        }
        mirt::local::Close("cfgzip_test");
    }
}

// The source database does not exist, while an archive with the content "x" already stands at the
// target. Reading back exactly "x" shows that the failed call neither truncated nor replaced it.
TEST(ArcSaveTest, FailedConfigZipReportsAndKeepsTheOldArchive)
{
    mirt::test::prepareFirebird();
    QTemporaryDir base;
    const QString zip = base.filePath(kConfigZip);
    Touch(zip, QDateTime::currentDateTime());
    QString err;
    EXPECT_FALSE(WriteConfigZip(base.filePath("missing.db"), zip, &err));
    EXPECT_FALSE(err.isEmpty());
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x"));
}
