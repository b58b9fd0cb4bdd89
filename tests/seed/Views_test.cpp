// Statement views (positions of the first fifteen columns, working-year confinement, same rows
// in document and non-document views) and the invoice procedures.
#include "FbFixture.h"
#include "Database.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

using mirt::db::StoredProc;
using mirt::db::WriteGuard;

namespace {

class ViewsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new mirt::test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
        QString err;
        ASSERT_TRUE(fb->loadSmallChart(&err)) << err.toStdString();
        for (int year : {2049, 2050}) {
            mirt::test::DocSpec d = mirt::test::sampleDocument();
            d.year = year;
            d.date = QDate(year, 3, 15);
            WriteGuard g(fb->db().IBTrans());
            ASSERT_GT(mirt::test::postDocument(fb->db(), d, &err), 0) << err.toStdString();
            ASSERT_TRUE(g.commit());
        }
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(fb && fb->ok());
        ASSERT_TRUE(mirt::db::setWorkYear(db(), 2050));
        ASSERT_TRUE(db().IBTrans().StartTransaction());
    }
    void TearDown() override { db().IBTrans().Rollback(); }
    static mirt::db::Database &db() { return fb->db(); }

    static QList<QVariantList> rows(const QString &sql, const QVariantList &args = {})
    {
        QList<QVariantList> out;
        QSqlQuery q = db().query();
        EXPECT_TRUE(db().exec(q, sql, args)) << db().lastError().toStdString();
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i);
            out << r;
        }
        return out;
    }
    static mirt::test::FbDatabase *fb;
};

mirt::test::FbDatabase *ViewsTest::fb = nullptr;

TEST_F(ViewsTest, BalanceViewsGiveTheMonthsRowsByPosition)
{
    const auto r = rows("SELECT * FROM SPRANAL_VIEW WHERE ANAL_MESEC = 3 AND SMETKA = '401'");
    ASSERT_EQ(r.size(), 1) << "only the working year";
    EXPECT_EQ(r[0][0].toInt(), 3);
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("401"));
    EXPECT_EQ(r[0][2].toString(), QStringLiteral("1")); // ANAL1 at position 2
    EXPECT_EQ(r[0][8].toInt(), 1);                       // SDEF_ANALS
    EXPECT_EQ(r[0][9].toInt(), 8);                       // SDEF_ANAL1
    EXPECT_DOUBLE_EQ(r[0][15].toDouble(), 0);            // ANAL_SALDO
    EXPECT_DOUBLE_EQ(r[0][17].toDouble(), 100);          // ANAL_KTOBOROT

    const auto m = rows("SELECT MAT_CODE, MAT_NAME, MAT_ME, ANAL_SALDO, ANAL_DTOBOROT FROM "
                        "SPRANALM_VIEW WHERE ANAL_MESEC BETWEEN 3 AND 4 AND SMETKA = '302' "
                        "ORDER BY ANAL_MESEC");
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0][0].toString(), QStringLiteral("125"));
    EXPECT_EQ(m[0][1].toString(), QStringLiteral("Брашно"));
    EXPECT_DOUBLE_EQ(m[0][4].toDouble(), 100);
    EXPECT_DOUBLE_EQ(m[1][3].toDouble(), 100);
    EXPECT_TRUE(rows("SELECT * FROM SPRANAL_VIEW WHERE SMETKA = '302'").isEmpty())
        << "a stock account belongs to the stock view only";

    const auto v = rows("SELECT VAL_CODE, VAL_ME, ANAL_DTOBOROT FROM SPRANALV_VIEW WHERE "
                        "ANAL_MESEC = 3 AND SMETKA = '503'");
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0][0].toString(), QStringLiteral("EURO"));
    EXPECT_DOUBLE_EQ(v[0][2].toDouble(), 195.58);
}

TEST_F(ViewsTest, PostingViewsWithAndWithoutTheDocumentHoldTheSameRows)
{
    const QString period = " WHERE ACC_DATE >= '2050-01-01' AND ACC_DATE <= '2050-12-31'";
    for (const char *v : {"DTCONT", "KTCONT", "MDOC", "VDOC"}) {
        const QString d = QStringLiteral("SELECT COUNT(*) FROM SPRANAL_%1D_VIEW").arg(v);
        const QString n = QStringLiteral("SELECT COUNT(*) FROM SPRANAL_%1_VIEW").arg(v);
        EXPECT_EQ(rows(d)[0][0].toInt(), rows(n)[0][0].toInt()) << v;
        EXPECT_GT(rows(d)[0][0].toInt(), 0) << v;
    }
    const auto dt = rows("SELECT * FROM SPRANAL_DTCONTD_VIEW" + period + " AND SMETKA = '302'");
    ASSERT_EQ(dt.size(), 1);
    EXPECT_EQ(dt[0][0].toDate(), QDate(2050, 3, 15));
    EXPECT_EQ(dt[0][2].toString(), QStringLiteral("1"));
    EXPECT_EQ(dt[0][15].toString(), QStringLiteral("ФАКТУРА")); // DOC_TYPE after the fifteen
    const auto kt = rows("SELECT CONT_DTSMET, OBOROT, DOC_KEY FROM SPRANAL_KTCONTD_VIEW" + period +
                         " AND SMETKA = '401'");
    ASSERT_EQ(kt.size(), 1);
    EXPECT_EQ(kt[0][0].toString(), QStringLiteral("302"));
    EXPECT_DOUBLE_EQ(kt[0][1].toDouble(), 100);
    EXPECT_GT(kt[0][2].toInt(), 0);
    const auto md = rows("SELECT SMETKA, TIPKONT, MAT_CODE, OBOROT FROM SPRANAL_MDOCD_VIEW" +
                         period);
    ASSERT_EQ(md.size(), 1);
    EXPECT_EQ(md[0][0].toString(), QStringLiteral("302"));
    EXPECT_EQ(md[0][1].toInt(), 1);
    EXPECT_EQ(md[0][2].toString(), QStringLiteral("125"));
    EXPECT_DOUBLE_EQ(md[0][3].toDouble(), 100);
}

TEST_F(ViewsTest, InvoiceWithItsLinesAndTheirRemoval)
{
    StoredProc fak(db(), "UPDATE_FAK");
    fak.setParam("FACNUMB", "0000000007");
    fak.setParam("FACDATE", QDate(2050, 3, 1));
    fak.setParam("KLIENT", "Клиент АД");
    fak.setParam("SUMA", 10.0);
    fak.setParam("DDSSUMA", 2.0);
    ASSERT_TRUE(fak.ExecProc()) << fak.lastError().toStdString();
    fak.setParam("SUMA", 20.0);
    ASSERT_TRUE(fak.ExecProc()) << "a second write replaces the invoice";
    StoredProc line(db(), "UPDATE_FAKSTOKI");
    for (int nred : {1, 2, 32000}) {
        line.setParam("FACNUMB", "0000000007");
        line.setParam("MATCODE", nred == 32000 ? "REMARKS" : "125");
        line.setParam("NRED", nred);
        line.setParam("MATNAME", "Брашно");
        line.setParam("QUANT", 1.5);
        ASSERT_TRUE(line.ExecProc()) << line.lastError().toStdString();
    }
    EXPECT_EQ(rows("SELECT COUNT(*), MAX(SUMA) FROM FAKTURI")[0][0].toInt(), 1);
    EXPECT_DOUBLE_EQ(rows("SELECT SUMA FROM FAKTURI")[0][0].toDouble(), 20);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM FAKSTOKI")[0][0].toInt(), 3);
    QSqlQuery q = db().query();
    ASSERT_TRUE(db().exec(q, "DELETE FROM FAKTURI WHERE FACDATE < ?", {QDate(2051, 1, 1)}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM FAKSTOKI")[0][0].toInt(), 0)
        << "lines go with their invoice";
}

} // namespace
