// Balances written directly: opening balances and turnovers entered by hand with their
// carry-forward, tidying of analytic accounts, and the repairs from the postings.
#include "SmallChartSuite.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QThread>

#include <thread>

using mirt::db::StoredProc;
using mirt::db::WriteGuard;

namespace {

class ServiceTest : public mirt::test::SmallChartSuite<ServiceTest>
{
protected:
    // Runs one procedure in its own committed write sequence.
    static void call(const QString &name, const QVariantMap &params)
    {
        WriteGuard g(db().IBTrans());
        StoredProc sp(db(), name);
        for (auto it = params.begin(); it != params.end(); ++it)
            sp.setParam(it.key(), it.value());
        ASSERT_TRUE(sp.ExecProc()) << name.toStdString() << ": " << sp.lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    static void sql(const QString &text, const QVariantList &args = {})
    {
        WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, text, args)) << db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    static double value(const QString &text, const QVariantList &args = {})
    {
        db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        double v = -999999;
        if (db().exec(q, text, args) && q.next())
            v = q.value(0).toDouble();
        q.finish();
        db().IBTrans().Commit();
        return v;
    }
    static int link(const QString &smet, const QString &a1)
    {
        WriteGuard g(db().IBTrans());
        StoredProc sp(db(), "NEWLINK");
        sp.setParam("WSMETKA", smet);
        sp.setParam("WANAL1", a1);
        EXPECT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        EXPECT_TRUE(g.commit());
        return sp.param("LINK_KEY").toInt();
    }
    static int post(const mirt::test::DocSpec &d)
    {
        WriteGuard g(db().IBTrans());
        QString err;
        const int key = mirt::test::postDocument(db(), d, &err);
        EXPECT_GT(key, 0) << err.toStdString();
        EXPECT_TRUE(g.commit());
        return key;
    }
    static mirt::test::DocSpec doc(int year, int month, const QString &numb)
    {
        mirt::test::DocSpec d = mirt::test::sampleDocument();
        d.year = year;
        d.month = month;
        d.date = QDate(year, month, 5);
        d.numb = numb;
        return d;
    }
};

TEST_F(ServiceTest, OpeningBalancesCarryThroughTheYearAndClearExactly)
{
    const int year = 2040;
    const int k302 = link("302", "1"), k401 = link("401", "1");
    call("SET_ANAL_SALDO", {{"WYEAR", year}, {"WMES", 1}, {"WANAL", k302}, {"WSALDO", 500.0},
                            {"UPDNEXTMONTH", 1}});
    call("SET_MNAL_SALDO", {{"WYEAR", year}, {"WMES", 1}, {"WANAL", k302}, {"WMAT", "1125 "},
                            {"WSALQ", 50.0}, {"WSALS", 500.0}, {"UPDNEXTMONTH", 1}});
    call("SET_OBOR_SALDO", {{"WYEAR", year}, {"WMES", 1}, {"WSMETKA", "302"}, {"WSALDO", 500.0},
                            {"UPDNEXTMONTH", 1}});
    call("SET_ANAL_SALDO", {{"WYEAR", year}, {"WMES", 1}, {"WANAL", k401}, {"WSALDO", -500.0},
                            {"UPDNEXTMONTH", 1}});
    call("SET_OBOR_SALDO", {{"WYEAR", year}, {"WMES", 1}, {"WSMETKA", "401"}, {"WSALDO", -500.0},
                            {"UPDNEXTMONTH", 1}});
    // Setting the same balance again changes nothing; a posting adds on top.
    call("SET_ANAL_SALDO", {{"WYEAR", year}, {"WMES", 1}, {"WANAL", k302}, {"WSALDO", 500.0},
                            {"UPDNEXTMONTH", 1}});
    post(doc(year, 3, "1"));
    EXPECT_DOUBLE_EQ(value("SELECT ANAL_SALDO FROM ANAL WHERE ANAL_KEY = ? AND ANAL_YEAR = ? "
                           "AND ANAL_MESEC = 12",
                           {k302, year}),
                     600);
    EXPECT_DOUBLE_EQ(value("SELECT MNAL_SALQ FROM MNAL WHERE MNAL_ANALKEY = ? AND MNAL_YEAR = ? "
                           "AND MNAL_MESEC = 12",
                           {k302, year}),
                     60);
    EXPECT_DOUBLE_EQ(value("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '302' AND "
                           "OBOR_YEAR = ? AND OBOR_MESEC = 2",
                           {year}),
                     500);
    MIRT_EXPECT_CONSISTENT(fb->problems(year, false));

    call("CLR_SALDA", {{"WYEAR", year}, {"WSMETKA", "302"}, {"UPDNEXTMONTH", 1}});
    call("CLR_SALDA", {{"WYEAR", year}, {"WSMETKA", "401"}, {"UPDNEXTMONTH", 1}});
    // Only the posting is left: the check that allows no opening without postings passes.
    MIRT_EXPECT_CONSISTENT(fb->problems(year, true));
    EXPECT_DOUBLE_EQ(value("SELECT MNAL_SALQ FROM MNAL WHERE MNAL_ANALKEY = ? AND MNAL_YEAR = ? "
                           "AND MNAL_MESEC = 12",
                           {k302, year}),
                     10);
}

TEST_F(ServiceTest, TurnoversByHandAndTheirClearing)
{
    const int year = 2041;
    const int k = link("401", "2");
    call("SET_ANAL_OBOROT", {{"WYEAR", year}, {"WMES", 2}, {"WANAL", k}, {"WDT_OBOROT", 30.0},
                             {"WKT_OBOROT", 100.0}, {"UPDNEXTMONTH", 1}});
    call("SET_OBOR_OBOROT", {{"WYEAR", year}, {"WMES", 2}, {"WSMETKA", "401"},
                             {"WDT_OBOROT", 30.0}, {"WKT_OBOROT", 100.0}, {"UPDNEXTMONTH", 1}});
    EXPECT_DOUBLE_EQ(value("SELECT ANAL_SALDO FROM ANAL WHERE ANAL_KEY = ? AND ANAL_YEAR = ? "
                           "AND ANAL_MESEC = 12",
                           {k, year}),
                     -70);
    EXPECT_DOUBLE_EQ(value("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '401' AND "
                           "OBOR_YEAR = ? AND OBOR_MESEC = 3",
                           {year}),
                     -70);
    call("CLR_OBOROTI", {{"WYEAR", year}, {"WMESEC", 2}, {"WSMETKA", "401"}, {"UPDNEXTMONTH", 1}});
    EXPECT_DOUBLE_EQ(value("SELECT SUM(ABS(ANAL_SALDO) + ABS(ANAL_DTOBOROT) + "
                           "ABS(ANAL_KTOBOROT)) FROM ANAL WHERE ANAL_KEY = ? AND ANAL_YEAR = ?",
                           {k, year}),
                     0);
    MIRT_EXPECT_CONSISTENT(fb->problems(year));

    // Twelve months, each with its document count.
    post(doc(year, 5, "1"));
    post(doc(year, 5, "2"));
    WriteGuard g(db().IBTrans());
    StoredProc cnt(db(), "CHK_DOCCOUNT");
    cnt.setParam("WYEAR", year);
    QSqlQuery q = cnt.open();
    QList<int> counts;
    while (q.next()) {
        EXPECT_EQ(q.value("WMESEC").toInt(), counts.size() + 1);
        counts << q.value("WCOUNT").toInt();
    }
    EXPECT_EQ(counts, (QList<int>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ServiceTest, EmptyAnalyticAccountsGoButKeysStillPostedToStay)
{
    const int year = 2042;
    const int empty = link("401", "55");
    const int posted = link("401", "56");
    mirt::test::DocSpec d = doc(year, 1, "1");
    d.postings.resize(1);
    d.postings[0].dt.lines.clear();
    d.postings[0].kt.anal = QStringList{"56"};
    d.postings[0].suma = 0; // nets to nothing: no balance row, but the posting uses the key
    post(d);
    call("CLEAR_EMPTY_ANAL", {{"QUANTSET", 9}});
    EXPECT_EQ(value("SELECT COUNT(*) FROM LINK WHERE ANAL_KEY = ?", {empty}), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LINK WHERE ANAL_KEY = ?", {posted}), 1);
    EXPECT_GT(value("SELECT COUNT(*) FROM LINK WHERE SMETKA = '302'"), 0)
        << "accounts with balances keep their analytic accounts";
    call("OPTIMIZE_LINK", {});
    EXPECT_EQ(value("SELECT COUNT(*) FROM LINK WHERE ANAL_KEY = ?", {posted}), 1);
}

TEST_F(ServiceTest, RepairsBringDamagedBalancesBackToThePostings)
{
    const int year = 2043;
    const int key = post(doc(year, 4, "1"));
    post(doc(year, 6, "2"));
    ASSERT_EQ(fb->problems(year), QStringList());
    sql("UPDATE OBOR SET OBOR_DTOBOROT = 1 WHERE OBOR_YEAR = ? AND OBOR_MESEC = 4", {year});
    sql("UPDATE ANAL SET ANAL_KTOBOROT = ANAL_KTOBOROT + 3 WHERE ANAL_YEAR = ? AND "
        "ANAL_MESEC = 6",
        {year});
    sql("UPDATE MNAL SET MNAL_PRIHQ = 99 WHERE MNAL_YEAR = ? AND MNAL_MESEC = 4", {year});
    sql("DELETE FROM VNAL WHERE VNAL_YEAR = ? AND VNAL_MESEC = 6", {year});
    sql("UPDATE DOC SET DOC_SUMA = 0 WHERE DOC_KEY = ?", {key});
    ASSERT_FALSE(fb->problems(year).isEmpty());
    for (int m : {4, 6}) {
        call("RECOVEROBOROTI", {{"WYEAR", year}, {"WMES", m}});
        call("RECOVERNAL", {{"WYEAR", year}, {"WMES", m}});
        call("FILLDOCSUMA", {{"WYEAR", year}, {"WMES", m}});
    }
    MIRT_EXPECT_CONSISTENT(fb->problems(year));

    // A broken chain of openings is carried again from the month before.
    sql("UPDATE OBOR SET OBOR_SALDO = 7 WHERE OBOR_YEAR = ? AND OBOR_MESEC = 9", {year});
    sql("UPDATE MNAL SET MNAL_SALQ = 7 WHERE MNAL_YEAR = ? AND MNAL_MESEC = 10", {year});
    call("NEXTMONTH_SAL", {{"WYEAR", year}, {"WMES", 8}});
    MIRT_EXPECT_CONSISTENT(fb->problems(year));

    // UPDATE_OBOR adds or sets one month's opening without carrying; NEXTMONTH_OBOR carries.
    call("UPDATE_OBOR", {{"UPDMODE", "A"}, {"FLOWGOD", year}, {"FLOWMES", 4},
                         {"SMETKA", "702"}, {"SUMA", 5.0}});
    call("UPDATE_OBOR", {{"UPDMODE", "A"}, {"FLOWGOD", year}, {"FLOWMES", 4},
                         {"SMETKA", "702"}, {"SUMA", 5.0}});
    EXPECT_DOUBLE_EQ(value("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '702' AND "
                           "OBOR_YEAR = ? AND OBOR_MESEC = 4",
                           {year}),
                     10);
    call("NEXTMONTH_OBOR", {{"WYEAR", year}, {"WSMETKA", "702"}});
    EXPECT_DOUBLE_EQ(value("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '702' AND "
                           "OBOR_YEAR = ? AND OBOR_MESEC = 12",
                           {year}),
                     10);
    call("UPDATE_OBOR", {{"UPDMODE", "S"}, {"FLOWGOD", year}, {"FLOWMES", 4},
                         {"SMETKA", "702"}, {"SUMA", 0.0}});
    call("NEXTMONTH_OBOR", {{"WYEAR", year}, {"WSMETKA", "702"}});
    EXPECT_DOUBLE_EQ(value("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '702' AND "
                           "OBOR_YEAR = ? AND OBOR_MESEC = 12",
                           {year}),
                     0);
}

TEST_F(ServiceTest, ARepairDuringWhichAnotherWorkplaceSavedIsRefused)
{
    const int year = 2047;
    post(doc(year, 4, "1"));
    // A repair has settled the balances' upkeep and holds it (as one that found notes to apply
    // does) when another workplace saves a document of the month; the repair's next step then
    // reads that document's postings, and the document's balances would follow after it.
    auto repair = std::make_unique<WriteGuard>(db().IBTrans());
    {
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, "EXECUTE PROCEDURE BAL_SETTLE"));
        ASSERT_TRUE(db().exec(q, "UPDATE BAL_APPLIER SET APPLIER_RUNS = APPLIER_RUNS + 1"));
    }
    std::thread other([] {
        mirt::db::Database d;
        ASSERT_TRUE(d.open(fb->path(), QString())) << d.lastError().toStdString();
        WriteGuard g(d.IBTrans());
        QString err;
        ASSERT_GT(mirt::test::postDocument(d, doc(year, 4, "2"), &err), 0) << err.toStdString();
        EXPECT_TRUE(g.commit()) << g.lastError().toStdString(); // its upkeep waits for the repair
    });
    int seen = 0;
    for (int i = 0; i < 400 && seen == 0; ++i) {
        QThread::msleep(20);
        QSqlQuery q = db().query();
        if (db().exec(q, "SELECT COUNT(*) FROM BAL_PEND WHERE PEND_TRANS <> CURRENT_TRANSACTION") &&
            q.next())
            seen = q.value(0).toInt();
    }
    EXPECT_GT(seen, 0) << "the other workplace's save never committed";
    {
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q,
                              "UPDATE OBOR SET OBOR_DTOBOROT = (SELECT SUM(CONT_SUMA) FROM CONT "
                              "WHERE CONT_DTSMET = '302' AND CONT_YEAR = ? AND CONT_MESEC = 4) "
                              "WHERE OBOR_SMETKA = '302' AND OBOR_YEAR = ? AND OBOR_MESEC = 4",
                              {year, year}))
            << db().lastError().toStdString();
    }
    EXPECT_FALSE(repair->commit());
    EXPECT_TRUE(repair->lastError().contains("Корекцията е отменена"))
        << repair->lastError().toStdString();
    repair.reset();
    other.join();
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
    // Run again, it goes through.
    call("RECOVEROBOROTI", {{"WYEAR", year}, {"WMES", 4}});
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
}

TEST_F(ServiceTest, StockLinesFollowTheirPostingsAnalyticAccount)
{
    const int year = 2044;
    post(doc(year, 2, "1"));
    const int wrong = link("302", "2");
    // A line moved to another analytic account (its balances move with it).
    sql("UPDATE MDOC SET MDOC_ANALKEY = ? WHERE MDOC_YEAR = ?", {wrong, year});
    EXPECT_GT(value("SELECT COUNT(*) FROM MNAL WHERE MNAL_ANALKEY = ? AND MNAL_YEAR = ?",
                    {wrong, year}),
              0);
    call("RECOVERNATURI", {{"WYEAR", year}, {"WMES", 2}});
    EXPECT_EQ(value("SELECT COUNT(*) FROM MNAL WHERE MNAL_ANALKEY = ? AND MNAL_YEAR = ?",
                    {wrong, year}),
              0);
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
    call("RECOVERCONT", {{"WYEAR", year}, {"WMES", 2}});
    call("REBUILDQUANTOBOROT", {{"WYEAR", year}, {"WMES", 2}, {"WSMET", "302"}, {"WMODE", "D"},
                                {"QUANTSET", 2}});
    call("REBUILDNORMOBOROT", {{"WYEAR", year}, {"WMES", 2}, {"WSMET", "401"}, {"WMODE", "R"}});
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
}

} // namespace
