// Statement 6 on a real main database: one group per accounts, date and document, the two
// sides' analytic, stock and currency rows, a group's value as the smaller side, a posting
// with two stock lines counted once, the selector's stock condition on both sides, the
// document of each group and the four work tables.
#include "Hron6.h"

#include "Database.h"
#include "LocalDb.h"
#include "SmallChartSuite.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::Posting;
using mirt::test::QtyLine;

namespace {

Posting Stock(const char *obj, const char *kontr, QList<QtyLine> lines, double suma)
{
    Posting p;
    p.dt = {"302", {obj}, lines};
    p.kt = {"401", {kontr}, {}};
    p.suma = suma;
    return p;
}

QtyLine Mat(const char *key, double q, double v)
{
    return QtyLine{false, key, q, v, 0};
}

DocSpec Doc(const char *numb, QDate date, QList<Posting> ps, const char *type = "ФАКТУРА")
{
    DocSpec d;
    d.numb = numb;
    d.date = date;
    d.type = type;
    d.postings = ps;
    return d;
}

} // namespace

class Hron6Test : public mirt::test::SmallChartSuite<Hron6Test>
{
protected:
    static void SetUpTestSuite()
    {
        SmallChartSuite::SetUpTestSuite();
        mirt::db::Database &d = db();
        mirt::db::WriteGuard g(d.IBTrans());
        QString err;
        Posting cash;
        cash.dt = {"503", {}, {QtyLine{true, "EURO", 100, 195.58, 1.95583}}};
        cash.kt = {"501", {}, {}};
        cash.suma = 195.58;
        const DocSpec docs[] = {
            // Two items on each side of one pair: one group.
            Doc("1", {2024, 3, 15},
                {Stock("1", "1", {Mat("1125", 10, 100)}, 100),
                 Stock("2", "2", {Mat("1126", 5, 50)}, 50)}),
            // Same pair and date, another document: its own group; two stock lines on one
            // posting.
            Doc("2", {2024, 3, 15},
                {Stock("1", "1", {Mat("1125", 2, 60), Mat("1126", 1, 40)}, 100)}),
            // A type without its name: no document row.
            Doc("3", {2024, 3, 20}, {cash}, "ПКО"),
        };
        for (const DocSpec &doc : docs)
            ASSERT_GT(mirt::test::postDocument(d, doc, &err), 0) << err.toStdString();
        QSqlQuery q = d.query();
        ASSERT_TRUE(
            d.exec(q, "INSERT INTO NOM VALUES (8, '1', 'Доставчик ЕООД', 1, 'ДОСТАВЧИК ЕООД')"));
        ASSERT_TRUE(d.exec(q, "INSERT INTO NOM VALUES (8, '2', 'Клиент АД', 2, 'КЛИЕНТ АД')"));
        ASSERT_TRUE(
            d.exec(q, "INSERT INTO NOM VALUES (2, ?, ?, 0, ?)", {"ФАКТУРА", "Фактура", "ФАКТУРА"}));
        ASSERT_TRUE(g.commit());
    }
    Hron6Result Run(const HronState &st)
    {
        TCondBuilder cond(fb->dir());
        SqlText q;
        QString err;
        EXPECT_TRUE(ComposeHron6(st, cond, &q, &err)) << err.toStdString();
        QList<Hron4Posting> rows;
        EXPECT_TRUE(LoadHron4Postings(db(), q, &rows, &err)) << err.toStdString();
        THron2Dat dat(db());
        dat.euroRate = 1.95583;
        Hron6Result r;
        int last = 0;
        EXPECT_TRUE(FillHron6(db(), dat, fb->dir(), st, rows, &r, &err, [&](int pos, int) {
            last = pos;
        })) << err.toStdString();
        EXPECT_EQ(last, r.headers.size());
        return r;
    }
    static HronState March()
    {
        HronState st;
        st.period = {true, 2024, 3, 3, {}, {}};
        return st;
    }
    static QList<Hron4Detail> Of(const QList<Hron4Detail> &rows, int key)
    {
        QList<Hron4Detail> out;
        for (const Hron4Detail &d : rows)
            if (d.smetKey == key)
                out << d;
        return out;
    }
};

TEST_F(Hron6Test, GroupsByAccountsDateAndDocument)
{
    const Hron6Result r = Run(March());
    ASSERT_EQ(r.headers.size(), 3);
    const Hron4Header &h1 = r.headers[0];
    EXPECT_EQ(h1.dt, "302");
    EXPECT_EQ(h1.dtName, "Материали");
    EXPECT_EQ(h1.kt, "401");
    EXPECT_EQ(h1.refDate, QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(h1.suma, 150) << "the smaller side, never a multiple";
    EXPECT_EQ(r.headers[1].refDate, QDate(2024, 3, 15)) << "another document, its own group";
    EXPECT_DOUBLE_EQ(r.headers[1].suma, 100) << "two stock lines count the posting once";
    EXPECT_EQ(r.headers[2].dt, "503");

    const QList<Hron4Detail> dt1 = Of(r.dt, h1.key), kt1 = Of(r.kt, h1.key);
    ASSERT_EQ(dt1.size(), 2);
    ASSERT_EQ(kt1.size(), 2);
    EXPECT_EQ(dt1[0].anal[0], "Склад 1") << "the stock rows carry their analytic items";
    EXPECT_EQ(dt1[0].matName, "125 Брашно");
    EXPECT_EQ(dt1[0].me, "кг");
    EXPECT_DOUBLE_EQ(dt1[0].quant, 10);
    EXPECT_DOUBLE_EQ(dt1[0].docS, 100);
    EXPECT_EQ(dt1[1].anal[0], "Склад 2");
    EXPECT_EQ(kt1[0].anal[0], "Доставчик ЕООД");
    EXPECT_DOUBLE_EQ(kt1[0].docS + kt1[1].docS, 150);

    const QList<Hron4Detail> dt2 = Of(r.dt, r.headers[1].key);
    ASSERT_EQ(dt2.size(), 2) << "one row per material";
    EXPECT_DOUBLE_EQ(dt2[0].docS + dt2[1].docS, 100);

    const QList<Hron4Detail> cur = Of(r.dt, r.headers[2].key);
    ASSERT_EQ(cur.size(), 1);
    EXPECT_EQ(cur[0].matName, "EURO Евро");
    EXPECT_DOUBLE_EQ(cur[0].quant, 100);
    EXPECT_DOUBLE_EQ(cur[0].docS, 195.58);
    EXPECT_DOUBLE_EQ(cur[0].dds, 195.58) << "the value in euro";
}

TEST_F(Hron6Test, OneDocumentPerGroup)
{
    const Hron6Result r = Run(March());
    ASSERT_EQ(r.docs.size(), 2) << "the type without a name gives no row";
    EXPECT_EQ(r.docs[0].smet, r.headers[0].key);
    EXPECT_EQ(r.docs[0].tip, "ФАКТУРА");
    EXPECT_EQ(r.docs[0].name, "Фактура");
    EXPECT_EQ(r.docs[0].nomer, "1");
    EXPECT_EQ(r.docs[0].data, QDate(2024, 3, 15));
    EXPECT_EQ(r.docs[0].opis, "Доставка");
    EXPECT_DOUBLE_EQ(r.docs[0].docS, 150);
    EXPECT_EQ(r.docs[1].nomer, "2");
}

TEST_F(Hron6Test, StockConditionOnBothSides)
{
    HronState st = March();
    st.dt = {"302", 2, 2, {}};
    st.dt.cells[2] = "126";
    const Hron6Result r = Run(st);
    ASSERT_EQ(r.headers.size(), 2);
    for (const Hron4Detail &d : r.dt)
        EXPECT_EQ(d.matName, "126 Захар");
    EXPECT_DOUBLE_EQ(r.headers[0].suma, 50);
    EXPECT_DOUBLE_EQ(r.headers[1].suma, 40) << "the credit side counts the matching line only";
    for (const Hron4Header &h : r.headers) {
        double kt = 0;
        for (const Hron4Detail &d : Of(r.kt, h.key))
            kt += d.docS;
        EXPECT_DOUBLE_EQ(kt, h.suma);
    }
}

TEST_F(Hron6Test, AnalyticMaskAndEmptyPeriod)
{
    HronState st = March();
    st.kt = {"401", 1, 0, {}};
    st.kt.cells[1] = "%2";
    Hron6Result r = Run(st);
    ASSERT_EQ(r.headers.size(), 1);
    ASSERT_EQ(r.kt.size(), 1);
    EXPECT_EQ(r.kt[0].anal[0], "Клиент АД");
    EXPECT_DOUBLE_EQ(r.headers[0].suma, 50);

    st = March();
    st.period = {true, 2024, 5, 5, {}, {}};
    r = Run(st);
    EXPECT_TRUE(r.headers.isEmpty());
    EXPECT_TRUE(r.docs.isEmpty());
}

TEST_F(Hron6Test, WorkTables)
{
    QTemporaryDir dir;
    QString err, failed;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron6-work", false, &err);
    ASSERT_TRUE(work.isValid());
    {
        ASSERT_TRUE(CreateHron6Tables(work, &failed, &err)) << err.toStdString();
        ASSERT_TRUE(CreateHron6Tables(work, &failed, &err)) << "existing tables are used";
        const Hron6Result r = Run(March());
        ASSERT_TRUE(StoreHron6(work, r, &err)) << err.toStdString();
        ASSERT_TRUE(StoreHron6(work, r, &err)) << "emptied and refilled";
        QSqlQuery q(work);
        const std::pair<const char *, qsizetype> counts[] = {{"HR4SMET", r.headers.size()},
                                                             {"HR4DTAN", r.dt.size()},
                                                             {"HR4KTAN", r.kt.size()},
                                                             {"HR6DTDOC", r.docs.size()}};
        for (const auto &[table, n] : counts) {
            ASSERT_TRUE(q.exec(QString("SELECT COUNT(*) FROM ") + table));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), n) << table;
        }
        ASSERT_TRUE(q.exec("SELECT RefDate, Suma FROM HR4SMET ORDER BY Hr4Key"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "2024-03-15");
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 150);
        ASSERT_TRUE(q.exec("SELECT Smet, Anal, Tip FROM HR6DTDOC ORDER BY DocKey"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), r.headers[0].key);
        EXPECT_EQ(q.value(1).toInt(), 0);
    }
    work = {};
    mirt::local::Close("hron6-work");
}

TEST(Hron6Caption, Period)
{
    HronPeriod p{true, 2024, 3, 3, {}, {}};
    EXPECT_TRUE(Hron6Caption(p).startsWith("Ведомост по аналитични сметки и документи за месец "));
    p = {false, 2024, 3, 3, {2024, 3, 5}, {2024, 3, 5}};
    EXPECT_TRUE(
        Hron6Caption(p).startsWith("Ведомост по аналитични сметки и документи осчетоводени на "));
}
