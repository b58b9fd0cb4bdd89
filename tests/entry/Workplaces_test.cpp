// Several workplaces on one company through a Firebird server: separate processes save
// documents at once through the entry form's save into the same accounts, each document's
// postings in either order, with the form's lookups made before each save.
#include "Database.h"
#include "FbFixture.h"
#include "FbServer.h"
#include "LedgerCheck.h"
#include "Workplaces.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <chrono>
#include <thread>

namespace {

TEST(WorkplacesTest, FourWorkplacesSaveIntoTheSameAccountsAndNothingIsRefused)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
    fb.close();
    mirt::test::FbServer srv;
    MIRT_START_SERVER_OR_SKIP(srv, "pw-4");
    const QString target = srv.Host() + ":" + fb.path();

    const mirt::test::WorkplacesResult r =
        mirt::test::RunWorkplaces(MIRT_SAVE_LOOP, target, "pw-4", 4, 20, 5);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.saved, 80);
    EXPECT_EQ(r.refused, 0) << r.refusals.join('\n').toStdString();

    mirt::db::Database d;
    ASSERT_TRUE(d.open(target, "pw-4")) << d.lastError().toStdString();
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    QSqlQuery q = d.query();
    ASSERT_TRUE(d.exec(q, "SELECT COUNT(DISTINCT DOC_NUMB) FROM DOC D WHERE EXISTS "
                          "(SELECT 1 FROM CONT C WHERE C.CONT_DOCKEY = D.DOC_KEY)") &&
                q.next());
    EXPECT_EQ(q.value(0).toInt(), 80);
    q.finish();
    d.IBTrans().Rollback();
    MIRT_EXPECT_CONSISTENT(mirt::db::ledgerProblems(d, 2024, true));
}

// Under saves from other workplaces a statement read the balances in one moment and the
// postings in another, or the balances before the upkeep of a document already committed:
// a reader saw totals that no commit produced. Each poll here reads both in one statement.
TEST(WorkplacesTest, AStatementUnderConcurrentSavesSeesBalancesThatMatchThePostings)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
    fb.close();
    mirt::test::FbServer srv;
    MIRT_START_SERVER_OR_SKIP(srv, "pw-r");
    const QString target = srv.Host() + ":" + fb.path();

    std::atomic<bool> stop{false}, readerDone{false};
    std::atomic<int> polls{0};
    int mismatches = 0;
    QString readerError;
    std::thread reader([&] {
        mirt::db::Database d;
        if (!d.open(target, "pw-r")) {
            readerError = d.lastError();
            readerDone = true;
            return;
        }
        auto one = [&d](const char *sql) {
            QSqlQuery q = d.query();
            const double v = d.exec(q, sql) && q.next() ? q.value(0).toDouble() : -1.0;
            q.finish();
            return v;
        };
        d.IBTrans().StartTransaction();
        while (!stop) {
            mirt::db::StatementRead read(d);
            if (!read.ok()) {
                readerError = read.lastError();
                readerDone = true;
                return;
            }
            const double balances = one("SELECT COALESCE(SUM(OBOR_DTOBOROT), 0) FROM OBOR "
                                        "WHERE OBOR_YEAR = 2024");
            const double postings = one("SELECT COALESCE(SUM(CONT_SUMA), 0) FROM CONT "
                                        "WHERE CONT_YEAR = 2024");
            ++polls;
            if (qRound64(balances * 100) != qRound64(postings * 100))
                ++mismatches;
        }
        readerDone = true;
    });
    // The saves begin once the reader polls, so that a slow connect on a loaded machine
    // still leaves it polling among them.
    while (polls == 0 && !readerDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const mirt::test::WorkplacesResult r =
        mirt::test::RunWorkplaces(MIRT_SAVE_LOOP, target, "pw-r", 4, 15, 0);
    stop = true;
    reader.join();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_TRUE(readerError.isEmpty()) << readerError.toStdString();
    EXPECT_EQ(r.saved, 60);
    EXPECT_GT(polls, 0);
    EXPECT_EQ(mismatches, 0) << "of " << polls.load() << " polls";
}

// With the server down the first save told of a lost connection and every later one of a
// missing account (the lookups read nothing and the save took that for "not found"). Every
// save now says the connection is lost, the document stays as typed, and once the server is
// back the same document is saved.
TEST(WorkplacesTest, ASaveWhileTheServerIsDownSaysSoAndGoesThroughOnceItIsBack)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
    fb.close();
    mirt::test::FbServer srv;
    MIRT_START_SERVER_OR_SKIP(srv, "pw-d");
    const QString target = srv.Host() + ":" + fb.path();

    QProcess loop;
    loop.start(MIRT_SAVE_LOOP, {target, "pw-d", "1", "2", "-1"});
    auto answer = [&loop] {
        while (!loop.canReadLine())
            if (!loop.waitForReadyRead(60000))
                return QString("(no answer) ") + QString::fromLocal8Bit(loop.readAllStandardError());
        return QString::fromUtf8(loop.readLine()).trimmed();
    };
    auto save = [&] {
        loop.write("save\n");
        loop.waitForBytesWritten(10000);
        return answer();
    };
    ASSERT_EQ(answer(), "ready");
    loop.write("go\n");
    EXPECT_TRUE(save().startsWith("saved 10001")) ;
    srv.Stop();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString said = save();
        SCOPED_TRACE(said.toStdString());
        EXPECT_TRUE(said.startsWith("refused 10002"));
        EXPECT_TRUE(said.contains("Връзката с базата данни е прекъсната")) << said.toStdString();
        EXPECT_FALSE(said.contains("Непозната")) << said.toStdString();
        EXPECT_FALSE(said.contains("липсва")) << said.toStdString();
    }
    ASSERT_TRUE(srv.Restart());
    EXPECT_TRUE(save().startsWith("saved 10002"));
    EXPECT_EQ(answer(), "done");
    loop.closeWriteChannel();
    loop.waitForFinished(30000);

    mirt::db::Database d;
    ASSERT_TRUE(d.open(target, "pw-d")) << d.lastError().toStdString();
    const QStringList docs = mirt::test::queryRows(
        d, "SELECT DOC_NUMB FROM DOC D WHERE EXISTS (SELECT 1 FROM CONT C WHERE "
           "C.CONT_DOCKEY = D.DOC_KEY) ORDER BY DOC_NUMB");
    d.IBTrans().Rollback();
    EXPECT_EQ(docs, QStringList({"10001", "10002"}));
    MIRT_EXPECT_CONSISTENT(mirt::db::ledgerProblems(d, 2024, true));
}

// A write that met a full disk was told as "the database file cannot be opened or is
// damaged". A workplace whose files may not grow (a size limit, as a full disk) saves until
// the database file must grow: the save says there is no space, names the file, and the
// document stays as typed; the database is whole afterwards.
TEST(WorkplacesTest, ASaveOnAFullDiskSaysSoAndKeepsTheDocument)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
    fb.close();
    const qint64 limit = QFileInfo(fb.path()).size() + 8 * 1024;
    QProcess loop;
    loop.setChildProcessModifier([limit] {
        const rlimit r{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &r);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    loop.start(MIRT_SAVE_LOOP, {fb.path(), QString(), "1", "500", "-1"});
    auto answer = [&loop] {
        while (!loop.canReadLine())
            if (!loop.waitForReadyRead(60000))
                return QString("(no answer) ") + QString::fromLocal8Bit(loop.readAllStandardError());
        return QString::fromUtf8(loop.readLine()).trimmed();
    };
    ASSERT_EQ(answer(), "ready");
    loop.write("go\n");
    QString said;
    int saved = 0;
    for (int i = 0; i < 500 && said.isEmpty(); ++i) {
        loop.write("save\n");
        loop.waitForBytesWritten(10000);
        const QString line = answer();
        if (line.startsWith("saved"))
            ++saved;
        else
            said = line;
    }
    ASSERT_FALSE(said.isEmpty()) << "the file never had to grow";
    EXPECT_TRUE(said.contains("Няма свободно място на диска")) << said.toStdString();
    EXPECT_TRUE(said.contains(fb.path())) << said.toStdString();
    EXPECT_FALSE(said.contains("повреден")) << said.toStdString();
    // Typed once, refused again as it stands.
    loop.write("save\n");
    loop.waitForBytesWritten(10000);
    const QString again = answer();
    EXPECT_TRUE(again.startsWith(said.section(':', 0, 0))) << again.toStdString();
    loop.kill();
    loop.waitForFinished(10000);

    ASSERT_TRUE(fb.reopen()) << fb.error().toStdString();
    const QStringList docs = mirt::test::queryRows(
        fb.db(), "SELECT COUNT(*) FROM DOC D WHERE EXISTS (SELECT 1 FROM CONT C WHERE "
                 "C.CONT_DOCKEY = D.DOC_KEY)");
    fb.db().IBTrans().Rollback();
    EXPECT_EQ(docs.value(0).toInt(), saved);
    MIRT_EXPECT_CONSISTENT(fb.problems(2024));
}

} // namespace
