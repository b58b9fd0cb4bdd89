// The ledger of the analytic correspondences' tests: the small chart with 602 (levels objects
// and contractors, contractor 1 with an identification number) and 603 (one level of a
// nomenclature without items), posted in March 2024 against 401, 501 and 503, and a work
// database.
//
//   21 05.03  Dt 602/1/1 / Kt 401/1                   100.00
//   22 10.03  Dt 602/1/1 / Kt 401/1  10.10 and Dt 602/1/2 / Kt 401/2  20.20
//   23 12.03  Dt 602/2/1 / Kt 501                      30.30
//   24 15.03  Dt 602/1/1 / Kt 503 (two currency lines)  40.40
//   28 11.03  Dt 603/77 / Kt 401/1                       1.00
//   26 18.03  Dt 401/2 / Kt 602/2/2                      7.00
//   25 20.03  Dt 602/1/1 / Kt 401/1                      5.05
//   27 21.03  Dt 602/2/2 / Kt 401/2                   1000.00
//   29 22.03  Dt 602/9/2 / Kt 401/2 (object 9 is not in its nomenclature)  2.00
#pragma once

#include "SprRef.h"

#include "Database.h"
#include "LocalDb.h"
#include "SmallChartSuite.h"
#include "StoredProc.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace mirt::test {

// Gives a test suite a ledger posted once and a fresh work database for each test. SetUpTestSuite
// adds a nomenclature and two accounts to the small chart and then posts the documents, in that
// order because the postings use the accounts, and commits the lot together. SetUp and TearDown
// open and close the work database around a test, while the ledger behind db() is shared, so what
// a test commits there stays for the next ones.
template <class Suite> class RefLedger : public SmallChartSuite<Suite>
{
protected:
    using Base = SmallChartSuite<Suite>;
    using Base::db;

    // The codes in dtAnal and ktAnal follow the account's levels in order: {"1", "2"} on 602 is
    // object 1, contractor 2. An account without levels takes an empty list.
    static Posting Post(const char *dt, QStringList dtAnal, const char *kt, QStringList ktAnal,
                        double suma)
    {
        Posting p;
        p.dt.smet = dt;
        p.dt.anal = dtAnal;
        p.kt.smet = kt;
        p.kt.anal = ktAnal;
        p.suma = suma;
        return p;
    }
    // The month is fixed to March 2024, so only the day is given; it has to lie in the work year
    // set below.
    static DocSpec Doc(const char *numb, int day, QList<Posting> ps)
    {
        DocSpec d;
        d.numb = numb;
        d.date = QDate(2024, 3, day);
        d.text = QStringLiteral("Документ ") + numb;
        d.postings = ps;
        return d;
    }

    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        db::Database &d = db();
        ASSERT_TRUE(db::setWorkYear(d, 2024));
        db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        // 603 refers to this nomenclature by its number 9001. No items are added to it, so code 77
        // of document 28 has no name there.
        ASSERT_TRUE(d.exec(q, "INSERT INTO NOMDEF VALUES (9001, 'Договори', 'R', 10, 'ДОГОВОРИ')"));
        ASSERT_TRUE(d.exec(q, "UPDATE KONTR SET KONT_BULSTAT = '121212121' WHERE KONT_CODE = '1'"));
        struct Acc
        {
            // anals says how many levels the account has; an unused one stays 0, as anal2 of 603.
            const char *code, *name;
            int anals, anal1, anal2;
        } accounts[] = {{"602", "Разходи за външни услуги", 2, 3, 8}, {"603", "Договори", 1, 9001, 0}};
        db::StoredProc sp(d, QStringLiteral("UPDATE_SMETDEF"));
        for (const Acc &a : accounts) {
            // One procedure object serves both accounts, so the values of the previous one are
            // cleared first.
            sp.clear();
            sp.setParam("SMETKA", QString::fromUtf8(a.code));
            sp.setParam("NAME", QString::fromUtf8(a.name));
            sp.setParam("STATUS", 1);
            sp.setParam("GODEND", 0);
            sp.setParam("SUBSMETS", 0);
            sp.setParam("ANALS", a.anals);
            sp.setParam("ANAL1", a.anal1);
            sp.setParam("ANAL2", a.anal2);
            for (int i = 3; i <= 6; ++i)
                sp.setParam(QStringLiteral("ANAL%1").arg(i), 0);
            sp.setParam("QUANT", 0);
            ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        }
        Posting currency = Post("602", {"1", "1"}, "503", {}, 40.40);
        // The two lines have to add up to the posting: 10 x 2.02 = 20.20 each, 40.40 together.
        currency.kt.lines = {{true, "EURO", 10, 20.20, 2.02}, {true, "EURO", 10, 20.20, 2.02}};
        // Posting order is neither the order of numbers nor of dates: 28 of 11 March comes after
        // 24 of 15 March.
        const DocSpec docs[] = {
            Doc("21", 5, {Post("602", {"1", "1"}, "401", {"1"}, 100)}),
            Doc("22", 10,
                {Post("602", {"1", "1"}, "401", {"1"}, 10.10),
                 Post("602", {"1", "2"}, "401", {"2"}, 20.20)}),
            Doc("23", 12, {Post("602", {"2", "1"}, "501", {}, 30.30)}),
            Doc("24", 15, {currency}),
            Doc("28", 11, {Post("603", {"77"}, "401", {"1"}, 1)}),
            Doc("26", 18, {Post("401", {"2"}, "602", {"2", "2"}, 7)}),
            Doc("25", 20, {Post("602", {"1", "1"}, "401", {"1"}, 5.05)}),
            Doc("27", 21, {Post("602", {"2", "2"}, "401", {"2"}, 1000)}),
            Doc("29", 22, {Post("602", {"9", "2"}, "401", {"2"}, 2)}),
        };
        QString err;
        for (const DocSpec &doc : docs)
            ASSERT_GT(postDocument(d, doc, &err), 0) << err.toStdString();
        // Reached only when each step above succeeded, as a failed ASSERT returns from the
        // function.
        ASSERT_TRUE(g.commit());
    }

    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(mDir.isValid());
        QString err;
        mWork = local::Open(mDir.filePath("MirtMain.db"), "refwork", false, &err);
        ASSERT_TRUE(mWork.isValid()) << err.toStdString();
    }
    void TearDown() override
    {
        // The handle is let go before the connection is closed by its name, so that the fixture no
        // longer holds it.
        mWork = {};
        local::Close("refwork");
        // A transaction left open by a test would carry over into the next one through the shared
        // ledger.
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }

    // Removes itself with the fixture object, after TearDown has closed the database file inside
    // it.
    QTemporaryDir mDir;
    QSqlDatabase mWork;
};

} // namespace mirt::test
