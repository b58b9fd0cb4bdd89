// Shared pieces of the balance tests: the small chart with the settlement accounts added, the
// session parameters they run with, and reads of the balance tables.
#pragma once

#include "Database.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "SmallChartSuite.h"
#include "StoredProc.h"
#include "SysPar.h"
#include "vat/VatTestSupport.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace baltest {

using vattest::Recorder;
using vattest::S;
using vattest::WorkDb;

// Accounts beside the small chart: 411 clients (contractors), 402 and 412 in currency with
// contractors, 504 bank in currency, 624 and 724 for exchange differences, 302 with a
// sub-account flag copy 303 for the refusal.
inline bool AddAccounts(mirt::db::Database &db, QString *error)
{
    mirt::db::WriteGuard g(db.IBTrans());
    struct Acc
    {
        const char *code, *name;
        int status, subs, anals, anal1, quant;
    };
    const Acc accounts[] = {
        {"411", "Клиенти", 1, 0, 1, 8, 0},          {"402", "Доставчици валута", 2, 0, 1, 8, 1},
        {"412", "Клиенти валута", 1, 0, 1, 8, 1},   {"504", "Валутна сметка", 1, 0, 0, 0, 1},
        {"624", "Разходи от курсови разлики", 1, 0, 0, 0, 0},
        {"724", "Приходи от курсови разлики", 2, 0, 0, 0, 0},
        {"303", "Материали (група)", 1, 1, 0, 0, 0}, {"502", "Валутна каса", 1, 0, 0, 0, 1},
    };
    mirt::db::StoredProc sp(db, QStringLiteral("UPDATE_SMETDEF"));
    for (const Acc &a : accounts) {
        sp.clear();
        sp.setParam("SMETKA", QString::fromUtf8(a.code));
        sp.setParam("NAME", QString::fromUtf8(a.name));
        sp.setParam("STATUS", a.status);
        sp.setParam("GODEND", 0);
        sp.setParam("SUBSMETS", a.subs);
        sp.setParam("ANALS", a.anals);
        sp.setParam("ANAL1", a.anal1);
        for (int i = 2; i <= 6; ++i)
            sp.setParam(QStringLiteral("ANAL%1").arg(i), 0);
        sp.setParam("QUANT", a.quant);
        if (!sp.ExecProc()) {
            *error = sp.lastError();
            return false;
        }
    }
    QSqlQuery q = db.query();
    for (const char *m : {"502", "504", "624", "724"})
        if (!db.exec(q, "INSERT INTO SPECSMET VALUES (?, ?)",
                     {QString::fromUtf8(m), QString::fromUtf8(m)})) {
            *error = db.lastError();
            return false;
        }
    return g.commit();
}

// One more account of the chart: its status, analytic levels (nomenclature codes) and
// quantity kind.
inline bool AddAccount(mirt::db::Database &db, const QString &code, const QString &name, int status,
                       const QList<int> &levels, int quant, QString *error)
{
    mirt::db::WriteGuard g(db.IBTrans());
    mirt::db::StoredProc sp(db, QStringLiteral("UPDATE_SMETDEF"));
    sp.setParam("SMETKA", code);
    sp.setParam("NAME", name);
    sp.setParam("STATUS", status);
    sp.setParam("GODEND", 0);
    sp.setParam("SUBSMETS", 0);
    sp.setParam("ANALS", int(levels.size()));
    for (int i = 1; i <= 6; ++i)
        sp.setParam(QStringLiteral("ANAL%1").arg(i), levels.value(i - 1));
    sp.setParam("QUANT", quant);
    if (!sp.ExecProc()) {
        *error = sp.lastError();
        return false;
    }
    return g.commit();
}

// The revaluation's ledger: the bank holds 100 USD bought at 1.80 (a gain at the fixing 1.90
// of 31.03.2024) and 100 EURO booked at 1.96 (a loss at 1.95583); a supplier is owed 50 USD
// booked at 1.80 (a loss at 1.90); a client owes 1000 JPY booked at 0.012, whose unit 0 counts
// as 1 (fixing 0.013).
inline bool AddRevaluationLedger(mirt::db::Database &d, QString *error)
{
    const QDate day(2024, 3, 31);
    {
        mirt::db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        bool ok = d.exec(q, "INSERT INTO VAL (VAL_CODE, VAL_NAME, VALNAME, VAL_ME, VAL_BNB) "
                            "VALUES ('JPY', 'Японска йена', 'ЯПОНСКА ЙЕНА', 0, 0.012)");
        for (const auto &[val, rate] : {std::pair{"USD", 1.9}, std::pair{"EURO", 1.95583},
                                        std::pair{"JPY", 0.013}})
            ok = ok && d.exec(q, "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_BNBKURS) VALUES (?, ?, ?)",
                              {day, QString::fromUtf8(val), rate});
        if (!ok || !g.commit()) {
            *error = d.lastError();
            return false;
        }
    }
    auto post = [&](const char *numb, mirt::test::Side dt, mirt::test::Side kt, double suma) {
        mirt::test::DocSpec doc;
        doc.numb = QString::fromUtf8(numb);
        doc.postings = {{dt, kt, suma}};
        mirt::db::WriteGuard w(d.IBTrans());
        return mirt::test::postDocument(d, doc, error) > 0 && w.commit();
    };
    return post("1", {"503", {}, {{true, "USD", 100, 180, 1.8}}}, {"501", {}, {}}, 180) &&
           post("2", {"503", {}, {{true, "EURO", 100, 196, 1.96}}}, {"501", {}, {}}, 196) &&
           post("3", {"702", {}, {}}, {"402", {"1"}, {{true, "USD", 50, 90, 1.8}}}, 90) &&
           post("4", {"412", {"2"}, {{true, "JPY", 1000, 12, 0.012}}}, {"702", {}, {}}, 12);
}

// The session parameters of the tests: 2024, March, two decimals of sums.
inline void SetSession(const QString &workDir)
{
    mirt::WorkYear = 2024;
    mirt::SysTekMes = 3;
    mirt::SysNom = 0;
    mirt::SysTotalDec = 2;
    mirt::SysValDec = 2;
    mirt::SysCenaDec = 4;
    mirt::SysMatDec = 3;
    mirt::WorkDir = workDir;
    mirt::CfgDoc = mirt::CfgAccSpr = true;
}

// One value of the main database (NULL as an invalid variant).
inline QVariant Value(mirt::db::Database &db, const QString &sql, const QVariantList &args = {})
{
    if (!db.IBTrans().InTransaction())
        db.IBTrans().StartTransaction();
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, args) || !q.next())
        return {};
    return q.value(0);
}

inline double ObOpening(mirt::db::Database &db, const QString &smetka, int month)
{
    return Value(db, "SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = ? AND OBOR_YEAR = 2024 AND "
                     "OBOR_MESEC = ?",
                 {smetka, month})
        .toDouble();
}

// The fixture of the balance tests: one database per suite with the small chart and the
// accounts above; the open transaction rolled back after each test.
template <class Suite>
class BalanceSuite : public mirt::test::SmallChartSuite<Suite>
{
protected:
    using Base = mirt::test::SmallChartSuite<Suite>;
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        QString error;
        ASSERT_TRUE(AddAccounts(Base::db(), &error)) << S(error);
    }
    void TearDown() override
    {
        if (Base::db().IBTrans().InTransaction())
            Base::db().IBTrans().Rollback();
    }
};

} // namespace baltest
