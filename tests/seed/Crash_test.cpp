// A process killed (SIGKILL) at a random point of a posting loop leaves, after reopening, every
// stored document balanced and every balance row equal to the sums of the postings.
#include "FbFixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <random>

namespace {

TEST(CrashSafety, KilledPostingLoopLeavesTheLedgerConsistent)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString err;
    ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
    fb.close(); // the embedded engine lets one process at a time open the file

    std::random_device rd;
    const unsigned seed = rd();
    std::mt19937 rnd(seed);
    int committed = 0;
    for (int round = 0; round < 3; ++round) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(MIRT_TEST_BIN_DIR "/mirt_post_loop"),
                {fb.path(), QStringLiteral("100000"), QString::number(rnd())});
        ASSERT_TRUE(p.waitForStarted(10000));
        const int target = 3 + int(rnd() % 40);
        int seen = 0;
        while (seen < target && p.state() == QProcess::Running) {
            p.waitForReadyRead(5000);
            seen += p.readAllStandardOutput().count('\n');
        }
        ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
        QThread::usleep(rnd() % 20000); // land anywhere inside the next document
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000));
        seen += p.readAllStandardOutput().count('\n');
        committed += seen;

        ASSERT_TRUE(fb.reopen()) << fb.error().toStdString();
        const QStringList problems = fb.problems(2024);
        EXPECT_TRUE(problems.isEmpty()) << "seed " << seed << ", round " << round << ":\n"
                                        << problems.join('\n').toStdString();
        ASSERT_TRUE(fb.db().IBTrans().StartTransaction());
        QSqlQuery q = fb.db().query();
        ASSERT_TRUE(q.exec("SELECT COUNT(*), (SELECT COUNT(*) FROM DOC D WHERE NOT EXISTS "
                           "(SELECT 1 FROM CONT C WHERE C.CONT_DOCKEY = D.DOC_KEY)) FROM DOC"));
        ASSERT_TRUE(q.next());
        // Every third document replaces the one before: about two of three stay.
        EXPECT_GE(q.value(0).toInt(), committed / 2) << "committed documents were lost";
        EXPECT_EQ(q.value(1).toInt(), 0) << "a header without postings survived";
        q.finish();
        fb.db().IBTrans().Rollback();
        fb.close();
    }
}

} // namespace
