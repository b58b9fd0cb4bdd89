// Register procedures: analytic accounts (NEWLINK, GET_LINKKEY, the restructuring insert,
// RESTRUCTURE, DELLINK), usage checks, holdings, exchange-rate import, chart rows.
#include "SmallChartSuite.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QThread>

#include <atomic>
#include <thread>

using mirt::db::StoredProc;
using mirt::db::WriteGuard;

namespace {

int NewLinkOn(mirt::db::Database &d, const QString &smet, const QStringList &codes, int quant = 0,
              int obektAnal = 0, int obektNom = 0)
{
    StoredProc sp(d, "NEWLINK");
    sp.setParam("WSMETKA", smet);
    for (int i = 1; i <= 6; ++i)
        sp.setParam(QStringLiteral("WANAL%1").arg(i), codes.value(i - 1));
    sp.setParam("WQUANTSET", quant);
    sp.setParam("WOBEKTANAL", obektAnal);
    sp.setParam("WOBEKTNOM", obektNom);
    sp.setParam("OLDLINKKEY", 0);
    EXPECT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
    return sp.param("LINK_KEY").toInt();
}

class RegistersTest : public mirt::test::SmallChartSuite<RegistersTest>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb && fb->ok());
        ASSERT_TRUE(db().IBTrans().StartTransaction());
    }
    void TearDown() override
    {
        if (db().IBTrans().InTransaction())
            db().IBTrans().Commit();
    }

    static QVariantList row(const QString &sql, const QVariantList &args = {})
    {
        QVariantList out;
        QSqlQuery q = db().query();
        if (db().exec(q, sql, args) && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(i);
        return out;
    }
    static int num(const QString &sql, const QVariantList &args = {})
    {
        const QVariantList r = row(sql, args);
        return r.isEmpty() ? -1 : r.first().toInt();
    }
    static int newLink(const QString &smet, const QStringList &codes, int quant = 0,
                       int obektAnal = 0, int obektNom = 0)
    {
        return NewLinkOn(db(), smet, codes, quant, obektAnal, obektNom);
    }
    static int linkKeyOf(const QString &smet, const QStringList &codes)
    {
        StoredProc sp(db(), "GET_LINKKEY");
        sp.setParam("WSMETKA", smet);
        for (int i = 1; i <= 6; ++i)
            sp.setParam(QStringLiteral("WANAL%1").arg(i), codes.value(i - 1));
        QSqlQuery q = sp.open();
        EXPECT_TRUE(q.next()) << sp.lastError().toStdString();
        return q.record().value("ANALKEY").toInt();
    }
    static void smetdef(const QString &code, int anals, int anal1, int anal2, int quant)
    {
        StoredProc sp(db(), "UPDATE_SMETDEF");
        sp.setParam("SMETKA", code);
        sp.setParam("NAME", QStringLiteral("Сметка ") + code);
        sp.setParam("STATUS", 1);
        sp.setParam("ANALS", anals);
        sp.setParam("ANAL1", anal1);
        sp.setParam("ANAL2", anal2);
        sp.setParam("QUANT", quant);
        sp.setParam("ANALNAME1", "Обекти");
        ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
    }
    static bool exec(const QString &name, const QVariantMap &params, QString *error = nullptr)
    {
        StoredProc sp(db(), name);
        for (auto it = params.begin(); it != params.end(); ++it)
            sp.setParam(it.key(), it.value());
        const bool ok = sp.ExecProc();
        if (error)
            *error = sp.lastError();
        return ok;
    }
};

TEST_F(RegistersTest, NewLinkReturnsTheExistingKeyAndDerivesTheObject)
{
    const int k = newLink("302", {"1"}, 2, 1, 3);
    ASSERT_GT(k, 0);
    EXPECT_EQ(newLink("302", {"1"}, 2, 1, 3), k);
    EXPECT_EQ(newLink(" 302 ", {" 1 ", ""}, 2, 1, 3), k) << "codes compare without blanks";
    EXPECT_EQ(linkKeyOf("302", {"1"}), k);
    EXPECT_EQ(linkKeyOf("302", {"2"}), 0) << "GET_LINKKEY creates nothing";
    EXPECT_EQ(num("SELECT COUNT(*) FROM LINK WHERE SMETKA = '302' AND ANAL1 = '2'"), 0);
    const QVariantList r = row("SELECT QUANTSET, OBEKTANAL, OBEKTNOM, OBEKTCODE, LINK_FLAGS "
                               "FROM LINK WHERE ANAL_KEY = ?",
                               {k});
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].toInt(), 2);
    EXPECT_EQ(r[1].toInt(), 1);
    EXPECT_EQ(r[2].toInt(), 3);
    EXPECT_EQ(r[3].toString(), QStringLiteral("1"));
    EXPECT_EQ(r[4].toInt(), 0);
    // A synthetic account without levels has one analytic account with empty codes.
    const int s = newLink("501", {});
    EXPECT_EQ(newLink("501", {"", "", "", "", "", ""}), s);
    EXPECT_NE(s, k);
}

// Whether an attachment has a statement running (here: waiting for a row lock).
bool StatementRunning(const QString &path, int attachment)
{
    mirt::db::Database mon;
    if (!mon.open(path, QString()) || !mon.IBTrans().StartTransaction())
        return false;
    QSqlQuery q = mon.query();
    return mon.exec(q, "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND "
                       "MON$STATE = 1",
                    {attachment}) &&
           q.next() && q.value(0).toInt() > 0;
}

TEST_F(RegistersTest, TwoWorkplacesCreatingTheSameAnalyticAccountGetOneKey)
{
    // This workplace creates it and has not committed yet; the other one asks for the same
    // account meanwhile, waits for the row, and gets the key this one commits.
    const int mine = newLink("401", {"4242"});
    ASSERT_GT(mine, 0);
    std::atomic<int> attachment{0}, theirs{0};
    std::thread other([&] {
        mirt::db::Database d;
        ASSERT_TRUE(d.open(fb->path(), QString())) << d.lastError().toStdString();
        WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE") && q.next());
        attachment = q.value(0).toInt();
        q.finish();
        theirs = NewLinkOn(d, "401", {"4242"});
        EXPECT_TRUE(g.commit()) << g.lastError().toStdString();
    });
    bool waiting = false;
    for (int i = 0; i < 400 && !waiting; ++i) {
        QThread::msleep(20);
        waiting = attachment != 0 && StatementRunning(fb->path(), attachment);
    }
    EXPECT_TRUE(waiting) << "the other workplace never waited for the row";
    ASSERT_TRUE(db().IBTrans().Commit());
    other.join();
    EXPECT_EQ(theirs, mine);
    ASSERT_TRUE(db().IBTrans().StartTransaction());
    EXPECT_EQ(num("SELECT COUNT(*) FROM LINK WHERE SMETKA = '401' AND ANAL1 = '4242'"), 1);
}

TEST_F(RegistersTest, RestructuringInsertInTableOrderGetsAKey)
{
    // SMETKA, ANAL1..6, 0, QUANTSET, OBEKTANAL, OBEKTNOM, OBEKTCODE, 0
    QSqlQuery q = db().query();
    ASSERT_TRUE(db().exec(q, "INSERT INTO LINK VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {"401", "77", "", "", "", "", "", 0, 0, 1, 8, "77", 0}))
        << db().lastError().toStdString();
    const int k = linkKeyOf("401", {"77"});
    EXPECT_GT(k, 0);
    EXPECT_EQ(newLink("401", {"77"}), k);
}

TEST_F(RegistersTest, RestructureMergesTwoKeysSummingTheirBalancesInEveryYear)
{
    smetdef("611", 1, 3, 0, 2);
    const int a = newLink("611", {"1"}, 2, 1, 3);
    const int b = newLink("611", {"2"}, 2, 1, 3);
    const int n = newLink("611", {"1", "0"}, 2, 1, 3);
    const int other = newLink("501", {});
    ASSERT_TRUE(db().IBTrans().Commit());

    // a: March 2024 and June 2023; b: May 2024, both with stock lines.
    auto postOne = [&](int year, int month, const QString &code, double suma, double q) {
        mirt::test::DocSpec d;
        d.year = year;
        d.month = month;
        d.date = QDate(year, month, 1);
        d.numb = QStringLiteral("R%1-%2-%3").arg(year).arg(month).arg(code);
        mirt::test::Posting p;
        p.dt = {"611", {code}, {}};
        p.dt.lines << mirt::test::QtyLine{false, "1125", q, suma, 0};
        p.kt = {"501", {}, {}};
        p.suma = suma;
        d.postings << p;
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_GT(mirt::test::postDocument(db(), d, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    };
    postOne(2024, 3, "1", 10, 1);
    postOne(2024, 5, "2", 20, 2);
    postOne(2023, 6, "1", 7, 3);
    ASSERT_TRUE(db().IBTrans().StartTransaction());
    const QVariantList oborBefore = row(
        "SELECT OBOR_SALDO, OBOR_DTOBOROT FROM OBOR WHERE OBOR_SMETKA = '611' AND OBOR_YEAR = "
        "2024 AND OBOR_MESEC = 12");

    for (int old : {a, b}) {
        QString err;
        ASSERT_TRUE(exec("RESTRUCTURE", {{"WYEAR", 2024}, {"OLDKEY", old}, {"NEWKEY", n},
                                         {"WANAL1", "1"}, {"WANAL2", "0"}},
                         &err))
            << err.toStdString();
    }
    EXPECT_EQ(num("SELECT COUNT(*) FROM ANAL WHERE ANAL_KEY IN (?, ?)", {a, b}), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM MNAL WHERE MNAL_ANALKEY IN (?, ?)", {a, b}), 0);
    // March..12 of 2024: a's 10 from April on, b's 20 from June on.
    const QVariantList dec = row("SELECT ANAL_SALDO, ANAL_DTOBOROT FROM ANAL WHERE ANAL_KEY = ? "
                                 "AND ANAL_YEAR = 2024 AND ANAL_MESEC = 12",
                                 {n});
    ASSERT_EQ(dec.size(), 2);
    EXPECT_DOUBLE_EQ(dec[0].toDouble(), 30);
    EXPECT_EQ(num("SELECT COUNT(*) FROM ANAL WHERE ANAL_KEY = ? AND ANAL_YEAR = 2024", {n}), 10);
    const QVariantList mnal = row("SELECT MNAL_SALQ, MNAL_SALS FROM MNAL WHERE MNAL_ANALKEY = ? "
                                  "AND MNAL_YEAR = 2024 AND MNAL_MESEC = 12",
                                  {n});
    ASSERT_EQ(mnal.size(), 2);
    EXPECT_DOUBLE_EQ(mnal[0].toDouble(), 3);
    EXPECT_DOUBLE_EQ(mnal[1].toDouble(), 30);
    // The other year moved too.
    EXPECT_EQ(num("SELECT COUNT(*) FROM ANAL WHERE ANAL_KEY = ? AND ANAL_YEAR = 2023", {n}), 7);
    // Postings and lines point at the new key with the new codes; OBOR is untouched.
    EXPECT_EQ(num("SELECT COUNT(*) FROM CONT WHERE CONT_DTKEY = ? AND CONT_DTANAL1 = '1' "
                  "AND CONT_DTANAL2 = '0'",
                  {n}),
              3);
    EXPECT_EQ(num("SELECT COUNT(*) FROM MDOC WHERE MDOC_ANALKEY = ?", {n}), 3);
    EXPECT_EQ(row("SELECT OBOR_SALDO, OBOR_DTOBOROT FROM OBOR WHERE OBOR_SMETKA = '611' AND "
                  "OBOR_YEAR = 2024 AND OBOR_MESEC = 12"),
              oborBefore);
    ASSERT_TRUE(db().IBTrans().Commit());
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
    MIRT_EXPECT_CONSISTENT(fb->problems(2023));
    ASSERT_TRUE(db().IBTrans().StartTransaction());

    // Keys of another account are refused.
    QString err;
    EXPECT_FALSE(exec("RESTRUCTURE", {{"WYEAR", 2024}, {"OLDKEY", n}, {"NEWKEY", other}}, &err));

    // DELLINK: the moved-from keys go, a key still posted to stays.
    EXPECT_TRUE(exec("DELLINK", {{"OLDKEY", a}}, &err)) << err.toStdString();
    EXPECT_TRUE(exec("DELLINK", {{"OLDKEY", b}}, &err)) << err.toStdString();
    EXPECT_EQ(num("SELECT COUNT(*) FROM LINK WHERE ANAL_KEY IN (?, ?)", {a, b}), 0);
    EXPECT_FALSE(exec("DELLINK", {{"OLDKEY", n}}, &err));
    EXPECT_EQ(num("SELECT COUNT(*) FROM LINK WHERE ANAL_KEY = ?", {n}), 1);
}

TEST_F(RegistersTest, UsageChecks)
{
    smetdef("411", 2, 8, 3, 0);
    newLink("411", {"2", "1"});
    auto used = [&](int ndef, const QString &code) {
        StoredProc sp(db(), "CHK_USEDNOM");
        sp.setParam("NDEF", ndef);
        sp.setParam("WNOM", code);
        QSqlQuery q = sp.open();
        EXPECT_TRUE(q.next()) << sp.lastError().toStdString();
        return q.value(0).toInt();
    };
    auto usedDef = [&](int ndef) {
        StoredProc sp(db(), "CHK_USEDNDEF");
        sp.setParam("NDEF", ndef);
        QSqlQuery q = sp.open();
        EXPECT_TRUE(q.next()) << sp.lastError().toStdString();
        return q.value(0).toInt();
    };
    EXPECT_GT(used(8, "2"), 0);
    EXPECT_GT(used(3, "1"), 0);
    EXPECT_EQ(used(8, "1234"), 0);
    EXPECT_EQ(used(3, "2"), 0) << "code 2 of level 1 is a contractor, not an object";
    EXPECT_GT(usedDef(8), 0);
    EXPECT_EQ(usedDef(4), 0);
    QSqlQuery ins = db().query();
    ASSERT_TRUE(db().exec(ins, "INSERT INTO NOMDEF (NDEF_CODE, NDEF_NAME) VALUES (17, 'Свободна')"));
    StoredProc nu(db(), "NOTUSE_NOM");
    QSqlQuery q = nu.open();
    QList<int> unused;
    while (q.next())
        unused << q.value("NDEF").toInt();
    EXPECT_EQ(unused, QList<int>{17});
}

TEST_F(RegistersTest, ImportOfRatesAddsOnlyMissingPairsOfKnownCurrencies)
{
    auto imp = [&](const QVariant &date, const QString &val, const QVariant &rate) {
        QString err;
        EXPECT_TRUE(exec("IMP_VALKURS", {{"WDATE", date}, {"WVAL", val}, {"WKURS", rate}}, &err))
            << err.toStdString();
    };
    imp(QDate(2024, 1, 2), "USD", 1.7654);
    imp("03.01.2024", "USD", "1.7700"); // texts as the bank file gives them
    imp(QDate(2024, 1, 2), "USD", 9.99);  // existing pair: kept
    imp(QDate(2024, 1, 2), "XXX", 1.5);   // unknown currency
    imp(QDate(2024, 1, 4), "USD", 0.0);   // zero rate
    imp(QDate(2024, 1, 4), "TOOLONGCODE", 1.0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM VKURS"), 2);
    EXPECT_DOUBLE_EQ(row("SELECT VALK_BNBKURS FROM VKURS WHERE VALK_DATA = '2024-01-02' AND "
                         "VALK_VAL = 'USD'")[0]
                         .toDouble(),
                     1.7654);
    EXPECT_DOUBLE_EQ(row("SELECT VALK_BNBKURS FROM VKURS WHERE VALK_DATA = '2024-01-03'")[0]
                         .toDouble(),
                     1.77);
}

TEST_F(RegistersTest, HoldingsOfAMaterialAndACurrency)
{
    ASSERT_TRUE(db().IBTrans().Commit());
    mirt::test::DocSpec d = mirt::test::sampleDocument();
    d.year = 2030;
    d.month = 2;
    d.date = QDate(2030, 2, 1);
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_GT(mirt::test::postDocument(db(), d, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    ASSERT_TRUE(db().IBTrans().StartTransaction());
    StoredProc mi(db(), "GET_MATINFO");
    mi.setParam("WYEAR", 2030);
    mi.setParam("WMES", 12);
    mi.setParam("WMAT", "1125");
    QSqlQuery q = mi.open();
    ASSERT_TRUE(q.next()) << mi.lastError().toStdString();
    EXPECT_EQ(q.value("SMETKA").toString(), QStringLiteral("302"));
    EXPECT_EQ(q.value("ANAL1").toString(), QStringLiteral("1 Склад 1"));
    EXPECT_EQ(q.value("ANAL2").toString(), QString());
    EXPECT_DOUBLE_EQ(q.value("QUANT").toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value("SRCENA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value("SUMA").toDouble(), 100);
    EXPECT_EQ(q.value("MAXANALS").toInt(), 1);
    EXPECT_FALSE(q.next());
    q.finish();
    mi.setParam("WMES", 1);
    q = mi.open();
    EXPECT_FALSE(q.next()) << "nothing held before the receipt";
    q.finish();

    StoredProc vi(db(), "GET_VALINFO");
    vi.setParam("WYEAR", 2030);
    vi.setParam("WMES", 2);
    vi.setParam("WVAL", "EURO");
    q = vi.open();
    ASSERT_TRUE(q.next()) << vi.lastError().toStdString();
    EXPECT_EQ(q.value("SMETKA").toString(), QStringLiteral("503"));
    EXPECT_DOUBLE_EQ(q.value("VNALQ").toDouble(), 100);
    EXPECT_DOUBLE_EQ(q.value("SRKURS").toDouble(), 1.9558);
    EXPECT_DOUBLE_EQ(q.value("VNALS").toDouble(), 195.58);
    EXPECT_EQ(q.value("MAXANALS").toInt(), 0);
}

TEST_F(RegistersTest, ChartRowsAreInsertedOrRewritten)
{
    smetdef("609", 1, 3, 0, 0);
    smetdef("609", 2, 3, 8, 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM SMETDEF WHERE SDEF_SMETKA = '609'"), 1);
    EXPECT_EQ(num("SELECT SDEF_ANAL2 FROM SMETDEF WHERE SDEF_SMETKA = '609'"), 8);
    QString err;
    EXPECT_TRUE(exec("FILL_OPERSMET", {{"TIPOPER", "НЕМА"}}, &err)) << err.toStdString();
}

} // namespace
