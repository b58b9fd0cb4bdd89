// Posting through the ledger procedures and the balances the database keeps by itself:
// turnovers and carry-forward, exact reversal on delete and replace, the archive of deleted
// documents, the VAT journal rows, and all-or-nothing transactions.
#include "SmallChartSuite.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

using mirt::db::StoredProc;
using mirt::db::WriteGuard;
using mirt::test::DocSpec;

namespace {

class LedgerTest : public mirt::test::SmallChartSuite<LedgerTest>
{
protected:
    // Each test works in a year of its own, so the shared database never mixes their balances.
    static DocSpec doc(int year, int month, const QString &numb)
    {
        DocSpec d = mirt::test::sampleDocument();
        d.year = year;
        d.month = month;
        d.date = QDate(year, month, 10);
        d.numb = numb;
        return d;
    }

    static int post(const DocSpec &d)
    {
        WriteGuard g(db().IBTrans());
        QString err;
        const int key = mirt::test::postDocument(db(), d, &err);
        EXPECT_GT(key, 0) << err.toStdString();
        EXPECT_TRUE(key > 0 && g.commit());
        return key;
    }

    static QVariantList row(const QString &sql, const QVariantList &args)
    {
        const bool own = !db().IBTrans().InTransaction();
        if (own)
            db().IBTrans().StartTransaction();
        QVariantList out;
        QSqlQuery q = db().query();
        if (db().exec(q, sql, args) && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(i);
        else
            ADD_FAILURE() << "no row: " << sql.toStdString() << " "
                          << db().lastError().toStdString();
        q.finish();
        if (own)
            db().IBTrans().Commit();
        return out;
    }

    static int count(const QString &sql, const QVariantList &args)
    {
        const QVariantList r = row(sql, args);
        return r.isEmpty() ? -1 : r.first().toInt();
    }

    static int linkKey(const QString &smet, const QString &anal1)
    {
        return count("SELECT ANAL_KEY FROM LINK WHERE SMETKA = ? AND ANAL1 = ? AND ANAL2 = ''",
                     {smet, anal1});
    }

    // Every balance row of the year, as text, to compare whole states.
    static QStringList balances(int year)
    {
        const bool own = !db().IBTrans().InTransaction();
        if (own)
            db().IBTrans().StartTransaction();
        QStringList out;
        const QStringList sql = {
            "SELECT 'OBOR', OBOR_SMETKA, OBOR_MESEC, OBOR_SALDO, OBOR_DTOBOROT, OBOR_KTOBOROT "
            "FROM OBOR WHERE OBOR_YEAR = ?",
            "SELECT 'ANAL', ANAL_KEY, ANAL_MESEC, ANAL_SALDO, ANAL_DTOBOROT, ANAL_KTOBOROT "
            "FROM ANAL WHERE ANAL_YEAR = ?",
            "SELECT 'VNAL', VNAL_ANALKEY, VNAL_VAL, VNAL_MESEC, VNAL_SALQ, VNAL_SALS, VNAL_PRIHQ, "
            "VNAL_PRIHS, VNAL_RAZHQ, VNAL_RAZHS FROM VNAL WHERE VNAL_YEAR = ?",
            "SELECT 'MNAL', MNAL_ANALKEY, MNAL_MAT, MNAL_MESEC, MNAL_SALQ, MNAL_SALS, MNAL_PRIHQ, "
            "MNAL_PRIHS, MNAL_RAZHQ, MNAL_RAZHS FROM MNAL WHERE MNAL_YEAR = ?"};
        for (const QString &s : sql) {
            QSqlQuery q = db().query();
            EXPECT_TRUE(db().exec(q, s, {year})) << db().lastError().toStdString();
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out << cells.join('|');
            }
        }
        if (own)
            db().IBTrans().Commit();
        out.sort();
        return out;
    }
};

TEST_F(LedgerTest, PostingGivesTheMonthsTurnoversAndCarriesThemThroughTheYear)
{
    const int year = 2024;
    post(doc(year, 3, "1"));
    const int k302 = linkKey("302", "1"), k401 = linkKey("401", "1"), k503 = linkKey("503", "");
    ASSERT_GT(k302, 0);
    ASSERT_GT(k401, 0);
    ASSERT_GT(k503, 0);

    // Months before the movement have no rows; months 3..12 all do.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBOR WHERE OBOR_SMETKA = '302' AND OBOR_YEAR = ?",
                    {year}),
              10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBOR WHERE OBOR_SMETKA = '302' AND OBOR_YEAR = ? "
                    "AND OBOR_MESEC < 3",
                    {year}),
              0);
    struct Case
    {
        const char *sql;
        QVariantList args;
        double sal, dt, kt;
    };
    for (int m = 3; m <= 12; ++m) {
        const double open = m > 3 ? 1 : 0; // the opening is the March closing from April on
        const double turn = m == 3 ? 1 : 0;
        const Case cases[] = {
            {"SELECT OBOR_SALDO, OBOR_DTOBOROT, OBOR_KTOBOROT FROM OBOR WHERE OBOR_SMETKA = "
             "'302' AND OBOR_YEAR = ? AND OBOR_MESEC = ?",
             {year, m}, 100 * open, 100 * turn, 0},
            {"SELECT OBOR_SALDO, OBOR_DTOBOROT, OBOR_KTOBOROT FROM OBOR WHERE OBOR_SMETKA = "
             "'401' AND OBOR_YEAR = ? AND OBOR_MESEC = ?",
             {year, m}, -100 * open, 0, 100 * turn},
            {"SELECT ANAL_SALDO, ANAL_DTOBOROT, ANAL_KTOBOROT FROM ANAL WHERE ANAL_KEY = ? "
             "AND ANAL_YEAR = ? AND ANAL_MESEC = ?",
             {k302, year, m}, 100 * open, 100 * turn, 0},
            {"SELECT ANAL_SALDO, ANAL_DTOBOROT, ANAL_KTOBOROT FROM ANAL WHERE ANAL_KEY = ? "
             "AND ANAL_YEAR = ? AND ANAL_MESEC = ?",
             {k401, year, m}, -100 * open, 0, 100 * turn},
            {"SELECT MNAL_SALQ, MNAL_PRIHQ, MNAL_RAZHQ FROM MNAL WHERE MNAL_ANALKEY = ? AND "
             "MNAL_MAT = '1125' AND MNAL_YEAR = ? AND MNAL_MESEC = ?",
             {k302, year, m}, 10 * open, 10 * turn, 0},
            {"SELECT MNAL_SALS, MNAL_PRIHS, MNAL_RAZHS FROM MNAL WHERE MNAL_ANALKEY = ? AND "
             "MNAL_MAT = '1125' AND MNAL_YEAR = ? AND MNAL_MESEC = ?",
             {k302, year, m}, 100 * open, 100 * turn, 0},
            {"SELECT VNAL_SALQ, VNAL_PRIHQ, VNAL_RAZHQ FROM VNAL WHERE VNAL_ANALKEY = ? AND "
             "VNAL_VAL = 'EURO' AND VNAL_YEAR = ? AND VNAL_MESEC = ?",
             {k503, year, m}, 100 * open, 100 * turn, 0},
            {"SELECT VNAL_SALS, VNAL_PRIHS, VNAL_RAZHS FROM VNAL WHERE VNAL_ANALKEY = ? AND "
             "VNAL_VAL = 'EURO' AND VNAL_YEAR = ? AND VNAL_MESEC = ?",
             {k503, year, m}, 195.58 * open, 195.58 * turn, 0},
        };
        for (const Case &c : cases) {
            const QVariantList r = row(c.sql, c.args);
            ASSERT_EQ(r.size(), 3) << c.sql << " month " << m;
            EXPECT_DOUBLE_EQ(r[0].toDouble(), c.sal) << c.sql << " month " << m;
            EXPECT_DOUBLE_EQ(r[1].toDouble(), c.dt) << c.sql << " month " << m;
            EXPECT_DOUBLE_EQ(r[2].toDouble(), c.kt) << c.sql << " month " << m;
        }
    }

    // An issue in May: credit side of 302 (TIPKONT 2) lowers the stock from June on.
    DocSpec issue = doc(year, 5, "2");
    issue.postings.clear();
    mirt::test::Posting p;
    p.dt = {"702", {}, {}};
    p.kt = {"302", {"1"}, {}};
    p.kt.lines << mirt::test::QtyLine{false, "1125", 4, 40.0, 0};
    p.suma = 40.0;
    issue.postings << p;
    post(issue);
    const QVariantList may = row("SELECT MNAL_SALQ, MNAL_RAZHQ, MNAL_RAZHS FROM MNAL WHERE "
                                 "MNAL_ANALKEY = ? AND MNAL_YEAR = ? AND MNAL_MESEC = 5",
                                 {k302, year});
    ASSERT_EQ(may.size(), 3);
    EXPECT_DOUBLE_EQ(may[0].toDouble(), 10);
    EXPECT_DOUBLE_EQ(may[1].toDouble(), 4);
    EXPECT_DOUBLE_EQ(may[2].toDouble(), 40);
    const QVariantList dec = row("SELECT MNAL_SALQ, MNAL_SALS FROM MNAL WHERE MNAL_ANALKEY = ? "
                                 "AND MNAL_YEAR = ? AND MNAL_MESEC = 12",
                                 {k302, year});
    ASSERT_EQ(dec.size(), 2);
    EXPECT_DOUBLE_EQ(dec[0].toDouble(), 6);
    EXPECT_DOUBLE_EQ(dec[1].toDouble(), 60);
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
}

TEST_F(LedgerTest, ReplaceAndDeleteLeaveTheBalancesExactlyAsBefore)
{
    const int year = 2025;
    post(doc(year, 1, "1"));
    const QStringList before = balances(year);
    ASSERT_FALSE(before.isEmpty());

    const DocSpec b = doc(year, 2, "2");
    const int key = post(b);
    const QStringList withB = balances(year);
    ASSERT_NE(withB, before);
    const int docs = count("SELECT COUNT(*) FROM DOC WHERE DOC_YEAR = ?", {year});

    // Replace: reverse keeping the header, write again with DOCKEY 0 (the entry form's way).
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), key, false, true, &err)) << err.toStdString();
        EXPECT_EQ(mirt::test::postDocument(db(), b, &err), key)
            << "the kept header must be rewritten, not doubled " << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(balances(year), withB);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DOC WHERE DOC_YEAR = ?", {year}), docs);

    // Delete alone.
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), key, true, true, &err)) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(balances(year), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY = ?", {key}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONT WHERE CONT_DOCKEY = ?", {key}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MDOC WHERE MDOC_DOCKEY = ?", {key}), 0);
    MIRT_EXPECT_CONSISTENT(fb->problems(year));

    // Deleting the only document of a year leaves no balance row at all.
    const int first = count("SELECT MIN(DOC_KEY) FROM DOC WHERE DOC_YEAR = ?", {year});
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), first, true, true, &err));
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(balances(year), QStringList());
}

TEST_F(LedgerTest, ArchiveOfDeletedDocumentsKeepsTheKey)
{
    const int year = 2026;
    const int key = post(doc(year, 4, "1"));
    auto archived = [&](int k) {
        return QList<int>{count("SELECT COUNT(*) FROM DOCD WHERE DOC_KEY = ?", {k}),
                          count("SELECT COUNT(*) FROM CONTD WHERE CONT_DOCKEY = ?", {k}),
                          count("SELECT COUNT(*) FROM VDOCD WHERE VDOC_DOCKEY = ?", {k}),
                          count("SELECT COUNT(*) FROM MDOCD WHERE MDOC_DOCKEY = ?", {k})};
    };
    auto save = [&](int k, int mode) {
        WriteGuard g(db().IBTrans());
        StoredProc sp(db(), "SAVE_DOCD");
        sp.setParam("DOCKEY", k);
        sp.setParam("SAVEDOC", mode);
        ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        ASSERT_TRUE(g.commit());
    };
    save(key, 1);
    save(key, 1); // saving twice keeps one copy
    EXPECT_EQ(archived(key), (QList<int>{1, 2, 1, 1}));
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), key, true, true, &err));
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(archived(key), (QList<int>{1, 2, 1, 1}));
    const QVariantList d = row("SELECT DOC_NUMB, DOC_SUMA FROM DOCD WHERE DOC_KEY = ?", {key});
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(d[1].toDouble(), 295.58);

    save(key, 0);
    EXPECT_EQ(archived(key), (QList<int>{0, 0, 0, 0}));

    const int other = post(doc(year, 4, "2"));
    save(other, 1);
    {
        WriteGuard g(db().IBTrans());
        StoredProc sp(db(), "DEL_DOCD");
        ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(count("SELECT (SELECT COUNT(*) FROM DOCD) + (SELECT COUNT(*) FROM CONTD) + "
                    "(SELECT COUNT(*) FROM VDOCD) + (SELECT COUNT(*) FROM MDOCD) "
                    "FROM RDB$DATABASE",
                    {}),
              0);
    // Keys are never reused: a new document gets a key above every archived one.
    EXPECT_GT(post(doc(year, 4, "3")), other);
}

// The postings' copy of the accounting date, which the statement views read, is the
// document's whatever a writer passes, and follows the document's date without touching the
// balances.
TEST_F(LedgerTest, PostingsCarryTheirDocumentsAccountingDate)
{
    const int year = 2032;
    const int key = post(doc(year, 5, "1"));
    auto dates = [&] {
        return count("SELECT COUNT(DISTINCT CONT_DOCACC) FROM CONT WHERE CONT_DOCKEY = ?",
                     {key}) == 1
                   ? row("SELECT MIN(CONT_DOCACC) FROM CONT WHERE CONT_DOCKEY = ?", {key})
                         .value(0)
                         .toDate()
                   : QDate();
    };
    EXPECT_EQ(dates(), QDate(year, 5, 10));
    const QStringList before = balances(year);
    {
        WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, "UPDATE DOC SET DOC_ACCDATE = ? WHERE DOC_KEY = ?",
                              {QDate(year, 6, 2), key}))
            << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(q, "UPDATE CONT SET CONT_DOCACC = ? WHERE CONT_DOCKEY = ?",
                              {QDate(year, 1, 1), key}));
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(dates(), QDate(year, 6, 2));
    EXPECT_EQ(balances(year), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONT C JOIN DOC D ON D.DOC_KEY = C.CONT_DOCKEY WHERE "
                    "C.CONT_DOCACC IS DISTINCT FROM D.DOC_ACCDATE",
                    {}),
              0);
}

TEST_F(LedgerTest, AFailureInTheMiddleUndoesTheWholeDocument)
{
    const int year = 2027;
    {
        WriteGuard g(db().IBTrans());
        QString err;
        DocSpec d = doc(year, 6, "1");
        d.postings[0].kt.anal = QStringList{"2"}; // a new analytic account of 401
        ASSERT_GT(mirt::test::postDocument(db(), d, &err), 0) << err.toStdString();
        // The next posting's credit key belongs to another account: UPDATE_CONT refuses.
        StoredProc uc(db(), "UPDATE_CONT");
        uc.setParam("WYEAR", year);
        uc.setParam("WMESEC", 6);
        uc.setParam("DOCKEY", count("SELECT MAX(DOC_KEY) FROM DOC", {}));
        uc.setParam("DTKEY", linkKey("302", "1"));
        uc.setParam("DTSMET", "302");
        uc.setParam("KTKEY", linkKey("302", "1"));
        uc.setParam("KTSMET", "401");
        uc.setParam("SUMA", 5.0);
        EXPECT_FALSE(uc.ExecProc());
    } // the guard rolls back
    EXPECT_EQ(count("SELECT COUNT(*) FROM DOC WHERE DOC_YEAR = ?", {year}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONT WHERE CONT_YEAR = ?", {year}), 0);
    EXPECT_EQ(balances(year), QStringList());
    EXPECT_EQ(count("SELECT COUNT(*) FROM LINK WHERE SMETKA = '401' AND ANAL1 = '2'", {}), 0);
}

TEST_F(LedgerTest, VatJournalRowsFollowTheDocument)
{
    const int year = 2028;
    auto dnev = [&](int key, int deal) {
        StoredProc sp(db(), "UPDATE_DNEV");
        sp.setParam("FLOWGOD", year);
        sp.setParam("FLOWMES", 7);
        sp.setParam("DOCKEY", key);
        sp.setParam("DNEVSDELKA", deal);
        sp.setParam("DNEVDAN", "BG123456789");
        sp.setParam("DNEV_NAME", "Доставчик ЕООД");
        sp.setParam("DNEV_SUMA", 100.0);
        sp.setParam("DNEV_DDS", 0.29); // not exact in binary: must still arrive as 0.29
        sp.setParam("DOCTYPE", "ДДС-ДФ");
        EXPECT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
    };
    auto lines = [&](int key, int deal, double suma) {
        StoredProc sp(db(), "UPDATE_DNEVDDS");
        sp.setParam("FLOWGOD", year);
        sp.setParam("FLOWMES", 7);
        sp.setParam("DOCKEY", key);
        sp.setParam("DNEV_SDELKA", deal);
        sp.setParam("DNEV_SUMA", suma);
        sp.setParam("DNEV_DDS", suma / 5);
        EXPECT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
    };
    DocSpec d = doc(year, 7, "1");
    d.type = "ДДС-ДФ";
    int key = 0;
    {
        WriteGuard g(db().IBTrans());
        QString err;
        key = mirt::test::postDocument(db(), d, &err);
        ASSERT_GT(key, 0) << err.toStdString();
        dnev(key, 99);
        lines(key, 102, 60);
        lines(key, 103, 40);
        lines(key, 103, 40); // a repeated deal replaces its line
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY = ?", {key}), 2);
    EXPECT_DOUBLE_EQ(row("SELECT DNEV_DDS FROM DNEV WHERE DNEV_DOCKEY = ?", {key})[0].toDouble(),
                     0.29);

    // A VAT-closed month: the header changed, the old document goes with ERASEDDS 0, and the
    // new header takes its journal rows over (OLDDOCKEY).
    int newKey = 0;
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), key, true, false, &err));
        EXPECT_EQ(count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY = ?", {key}), 1);
        StoredProc up(db(), "UPDATE_DOC");
        up.setParam("FLOWGOD", year);
        up.setParam("FLOWMES", 7);
        up.setParam("DOCSTATUS", 1);
        up.setParam("DOCTYPE", "ДДС-ДФ");
        up.setParam("DOCNUMB", "1A");
        up.setParam("DOCDATE", QDate(year, 7, 11));
        up.setParam("DOCARC", "1");
        up.setParam("DOCARCN", "1");
        up.setParam("DOCKEY", 0);
        up.setParam("OLDDOCKEY", key);
        ASSERT_TRUE(up.ExecProc()) << up.lastError().toStdString();
        newKey = up.param("RDOCKEY").toInt();
        ASSERT_TRUE(g.commit());
    }
    EXPECT_NE(newKey, key);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY = ?", {key}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY = ?", {newKey}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY = ?", {newKey}), 2);

    // The same header kept with ERASEDOC 0 and written again with status 1 is reused, and its
    // journal rows stay with it.
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), newKey, false, false, &err));
        DocSpec again = d;
        again.numb = "1A";
        again.date = QDate(year, 7, 11);
        again.docStatus = 1;
        again.arc = "1";
        again.arcn = "1";
        EXPECT_EQ(mirt::test::postDocument(db(), again, &err), newKey) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM DOC WHERE DOC_YEAR = ?", {year}), 1);
    EXPECT_EQ(count("SELECT DOC_STATUS FROM DOC WHERE DOC_KEY = ?", {newKey}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY = ?", {newKey}), 1);

    // A new journal row for the document replaces the old one and its several-deal lines.
    {
        WriteGuard g(db().IBTrans());
        dnev(newKey, 102);
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY = ?", {newKey}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY = ?", {newKey}), 0);

    // ERASEDDS 1 removes the journal rows with the document.
    {
        WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), newKey, true, true, &err));
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM DNEV WHERE DNEV_YEAR = ?", {year}), 0);
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
}

TEST_F(LedgerTest, AmountsKeepCentsAndRoundHalvesAwayFromZero)
{
    const int year = 2029;
    DocSpec d = doc(year, 8, "1");
    const double amounts[] = {2.675, 1.005, 0.125, 0.1, 0.2, 0.7};
    d.postings.clear();
    for (double a : amounts) {
        mirt::test::Posting p;
        p.dt = {"501", {}, {}};
        p.kt = {"702", {}, {}};
        p.suma = a;
        d.postings << p;
    }
    post(d);
    const QVariantList r =
        row("SELECT SUM(CONT_SUMA), SUM(ROUND(CONT_SUMA, 2)) FROM CONT WHERE CONT_YEAR = ?",
            {year});
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(r[0].toDouble(), 4.805);
    EXPECT_DOUBLE_EQ(r[1].toDouble(), 2.68 + 1.01 + 0.13 + 0.1 + 0.2 + 0.7);
    EXPECT_DOUBLE_EQ(row("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '501' AND "
                         "OBOR_YEAR = ? AND OBOR_MESEC = 12",
                         {year})[0]
                         .toDouble(),
                     4.805);
}

} // namespace

namespace {

// The consistency check must see each kind of damage, or the crash test proves nothing.
TEST_F(LedgerTest, ConsistencyCheckSeesDamagedBalances)
{
    const int year = 2031;
    post(doc(year, 2, "1"));
    ASSERT_EQ(fb->problems(year), QStringList());
    const QStringList damage[] = {
        {"UPDATE OBOR SET OBOR_DTOBOROT = OBOR_DTOBOROT + 1 WHERE OBOR_SMETKA = '302' AND "
         "OBOR_YEAR = ? AND OBOR_MESEC = 2"},
        {"UPDATE ANAL SET ANAL_SALDO = ANAL_SALDO - 1 WHERE ANAL_YEAR = ? AND ANAL_MESEC = 7"},
        {"DELETE FROM MNAL WHERE MNAL_YEAR = ? AND MNAL_MESEC = 12"},
        {"UPDATE VNAL SET VNAL_PRIHQ = 1 WHERE VNAL_YEAR = ? AND VNAL_MESEC = 2"},
        {"UPDATE DOC SET DOC_SUMA = 1 WHERE DOC_YEAR = ?"},
        {"INSERT INTO OBOR (OBOR_SMETKA, OBOR_YEAR, OBOR_MESEC, OBOR_SALDO) VALUES "
         "('702', ?, 12, 5)"},
    };
    for (const QStringList &d : damage) {
        ASSERT_TRUE(db().IBTrans().StartTransaction());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, d.first(), {year})) << db().lastError().toStdString();
        const QStringList found = fb->problems(year);
        EXPECT_FALSE(found.isEmpty()) << d.first().toStdString();
        db().IBTrans().Rollback();
    }
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
}

} // namespace
