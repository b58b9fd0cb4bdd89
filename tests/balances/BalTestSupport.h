// Shared pieces of the balance tests: the small chart with the settlement accounts added, the
// session parameters they run with, and reads of the balance tables.
#pragma once

#include "Database.h"
#include "FbFixture.h"
#include "MainDat.h"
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

} // namespace baltest
