// Index statistics on a real embedded database: the growth rule, a measure of every index with
// its stamp, a measure of some tables only, and the program's transaction left as it was.
#include "FbFixture.h"
#include "IndexStats.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using mirt::db::Database;

namespace {

TEST(IndexStatsRule, RefreshesWhenThePostingsHaveDoubled)
{
    const struct
    {
        qint64 stamped, now;
        bool stale;
    } cases[] = {
        {0, 0, false},           {0, 999, false},         {0, 1000, true},
        {1000, 1999, false},     {1000, 2000, true},      {50000, 99999, false},
        {50000, 100000, true},   {1000000, 1999999, false}, {1000000, 2500000, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mirt::db::statisticsStale(c.stamped, c.now), c.stale)
            << c.stamped << " -> " << c.now;
}

class IndexStatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        ASSERT_TRUE(fb.loadSmallChart());
        mirt::db::WriteGuard g(db().IBTrans());
        QString err;
        for (int i = 0; i < 3; ++i) {
            mirt::test::DocSpec d = mirt::test::sampleDocument();
            d.numb = QString::number(i + 1);
            ASSERT_GT(mirt::test::postDocument(db(), d, &err), 0) << err.toStdString();
        }
        ASSERT_TRUE(g.commit());
    }
    Database &db() { return fb.db(); }
    QVariant value(const QString &sql)
    {
        const bool own = !db().IBTrans().InTransaction();
        if (own)
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        QVariant v;
        if (q.exec(sql) && q.next())
            v = q.value(0);
        q.finish();
        if (own)
            db().IBTrans().Commit();
        return v;
    }
    double selectivity(const char *index)
    {
        return value(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE "
                                    "RDB$INDEX_NAME = '%1'")
                         .arg(QLatin1String(index)))
            .toDouble();
    }
    void advancePostingKeys(int by)
    {
        value(QStringLiteral("SELECT GEN_ID(GEN_CONT_KEY, %1) FROM RDB$DATABASE").arg(by));
    }
    mirt::test::FbDatabase fb;
};

TEST_F(IndexStatsTest, AMeasureOfEveryIndexStampsThePostingKey)
{
    EXPECT_EQ(selectivity("PK_CONT"), 0.0) << "created on the empty table";
    const qint64 key = value("SELECT GEN_ID(GEN_CONT_KEY, 0) FROM RDB$DATABASE").toLongLong();
    ASSERT_GT(key, 0);
    // The program's read transaction is open before and after.
    ASSERT_TRUE(db().IBTrans().StartTransaction());
    QString err;
    int count = 0;
    ASSERT_TRUE(mirt::db::refreshIndexStatistics(db(), &err, &count)) << err.toStdString();
    EXPECT_TRUE(db().IBTrans().InTransaction());
    db().IBTrans().Commit();
    EXPECT_GT(count, 40);
    EXPECT_NEAR(selectivity("PK_CONT"), 1.0 / 6, 1e-6) << "three documents of two postings";
    EXPECT_GT(selectivity("CONT_PERIOD_IDX"), 0.0);
    EXPECT_EQ(value("SELECT STAT_CONTKEY FROM IDXSTAT").toLongLong(), key);
    EXPECT_FALSE(value("SELECT STAT_TIME FROM IDXSTAT").isNull());
}

TEST_F(IndexStatsTest, SomeTablesOnlyLeaveTheLedgerAndTheStamp)
{
    QString err;
    int count = 0;
    ASSERT_TRUE(mirt::db::refreshIndexStatistics(db(), &err, &count, {"OBOR", "ANAL"}))
        << err.toStdString();
    EXPECT_EQ(count, value("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN "
                           "('OBOR', 'ANAL')")
                         .toInt());
    EXPECT_GT(selectivity("PK_OBOR"), 0.0);
    EXPECT_EQ(selectivity("PK_CONT"), 0.0);
    EXPECT_EQ(value("SELECT STAT_CONTKEY FROM IDXSTAT").toLongLong(), 0);
    EXPECT_FALSE(db().IBTrans().InTransaction()) << "none was open, none is left";
}

TEST_F(IndexStatsTest, TheRuleMeasuresOnlyAfterGrowth)
{
    QString err;
    bool refreshed = true;
    // Six postings since the empty database: too few to matter.
    ASSERT_TRUE(mirt::db::refreshIndexStatisticsIfStale(db(), &err, &refreshed))
        << err.toStdString();
    EXPECT_FALSE(refreshed);
    EXPECT_EQ(selectivity("PK_CONT"), 0.0);
    EXPECT_FALSE(db().IBTrans().InTransaction());

    advancePostingKeys(int(mirt::db::kStatsMinGrowth));
    ASSERT_TRUE(mirt::db::refreshIndexStatisticsIfStale(db(), &err, &refreshed));
    EXPECT_TRUE(refreshed);
    EXPECT_GT(selectivity("PK_CONT"), 0.0);
    const qint64 stamp = value("SELECT STAT_CONTKEY FROM IDXSTAT").toLongLong();
    EXPECT_GE(stamp, mirt::db::kStatsMinGrowth);

    // Growth below the size at the last measure waits; doubling measures again.
    advancePostingKeys(int(stamp) - 1);
    ASSERT_TRUE(mirt::db::refreshIndexStatisticsIfStale(db(), &err, &refreshed));
    EXPECT_FALSE(refreshed);
    advancePostingKeys(1);
    ASSERT_TRUE(mirt::db::refreshIndexStatisticsIfStale(db(), &err, &refreshed));
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(value("SELECT STAT_CONTKEY FROM IDXSTAT").toLongLong(), 2 * stamp);
}

} // namespace
