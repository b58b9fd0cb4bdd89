// A small stock and currency ledger for the report tests, on the shared database fixture:
//
//   05.02.2024 ФАКТУРА 1    Dt 302/1 Kt 401/1  10 кг 1125 (Брашно)    100.00
//   10.03.2024 РАЗХОДНА 7   Dt 601  Kt 302/1    3 кг 1125              30.00
//   15.03.2024 ФАКТУРА 2    Dt 302/2 Kt 401/1   5 кг 1126 (Захар)       20.50
//   20.03.2024 ФАКТУРА 12   Dt 401/2 Kt 703     2 кг 1125 sold         40.00
//                           Dt 703  Kt 302/1    2 кг 1125 book value   20.00
//   25.03.2024 МЕМОРИАЛ 9   Dt 304/1 Kt 302/1   1 кг 1125 transfer     10.00
//   10.03.2024 ПКО 3        Dt 503  Kt 501    100 EURO at 1.95583     195.58
//                           Dt 503  Kt 501    100 USD at 1.8          180.00
//   20.03.2024 РКО 4        Dt 501  Kt 503     50 EURO                 97.79
//
// VKURS: USD 1.75 on 31.03.2024. Minimum stock: 1125 six, 1126 five.
#pragma once

#include "MatData.h"
#include "StockPrep.h"
#include "StockSel.h"

#include "Database.h"
#include "LocalDb.h"
#include "SmallChartSuite.h"
#include "StoredProc.h"

#include <QDir>
#include <QSqlQuery>

#include <memory>

namespace stocktest {

using mirt::test::DocSpec;
using mirt::test::Posting;
using mirt::test::QtyLine;

inline Posting Mat(const char *dt, const char *dtAnal, const char *kt, const char *ktAnal,
                   const char *mat, double q, double v, bool dtLine, bool ktLine)
{
    Posting p;
    p.dt.smet = dt;
    p.kt.smet = kt;
    if (*dtAnal)
        p.dt.anal = {dtAnal};
    if (*ktAnal)
        p.kt.anal = {ktAnal};
    if (dtLine)
        p.dt.lines << QtyLine{false, mat, q, v, 0};
    if (ktLine)
        p.kt.lines << QtyLine{false, mat, q, v, 0};
    p.suma = v;
    return p;
}

inline Posting Cur(const char *dt, const char *kt, const char *val, double q, double v,
                   double rate, bool debitLine)
{
    Posting p;
    p.dt.smet = dt;
    p.kt.smet = kt;
    (debitLine ? p.dt : p.kt).lines << QtyLine{true, val, q, v, rate};
    p.suma = v;
    return p;
}

inline DocSpec Doc(const char *type, const char *numb, QDate date, QList<Posting> ps)
{
    DocSpec d;
    d.year = date.year();
    d.month = date.month();
    d.type = QString::fromUtf8(type);
    d.numb = numb;
    d.date = date;
    d.arc = "1";
    d.arcn = numb;
    d.postings = ps;
    return d;
}

template <class Suite>
class StockSuite : public mirt::test::SmallChartSuite<Suite>
{
    using Base = mirt::test::SmallChartSuite<Suite>;

protected:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        mirt::db::Database &d = Base::db();
        {
            mirt::db::WriteGuard g(d.IBTrans());
            mirt::db::StoredProc sp(d, QStringLiteral("UPDATE_SMETDEF"));
            struct Acc
            {
                const char *code, *name;
                int status, anals, anal1, quant;
            } accs[] = {{"304", "Стоки", 1, 1, 3, 2}, {"601", "Разходи за материали", 1, 0, 0, 0},
                        {"703", "Приходи от продажби на материали", 2, 0, 0, 2}};
            for (const Acc &a : accs) {
                sp.clear();
                sp.setParam("SMETKA", QString::fromUtf8(a.code));
                sp.setParam("NAME", QString::fromUtf8(a.name));
                sp.setParam("STATUS", a.status);
                sp.setParam("GODEND", 0);
                sp.setParam("SUBSMETS", 0);
                sp.setParam("ANALS", a.anals);
                sp.setParam("ANAL1", a.anal1);
                for (int i = 2; i <= 6; ++i)
                    sp.setParam(QStringLiteral("ANAL%1").arg(i), 0);
                sp.setParam("QUANT", a.quant);
                ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
            }
            QSqlQuery q = d.query();
            ASSERT_TRUE(d.exec(q, "UPDATE MAT SET MAT_MINZAPAS = ? WHERE MAT_KEY = ?", {6.0, "1125"}));
            ASSERT_TRUE(d.exec(q, "UPDATE MAT SET MAT_MINZAPAS = ? WHERE MAT_KEY = ?", {5.0, "1126"}));
            ASSERT_TRUE(d.exec(q, "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_KURS, VALK_BNBKURS) VALUES (?, ?, ?, ?)",
                               {QDate(2024, 3, 31), "USD", 1.75, 1.75}));
            const DocSpec docs[] = {
                Doc("ФАКТУРА", "1", {2024, 2, 5}, {Mat("302", "1", "401", "1", "1125", 10, 100, true, false)}),
                Doc("РАЗХОДНА", "7", {2024, 3, 10}, {Mat("601", "", "302", "1", "1125", 3, 30, false, true)}),
                Doc("ФАКТУРА", "2", {2024, 3, 15}, {Mat("302", "2", "401", "1", "1126", 5, 20.5, true, false)}),
                Doc("ФАКТУРА", "12", {2024, 3, 20},
                    {Mat("401", "2", "703", "", "1125", 2, 40, false, true),
                     Mat("703", "", "302", "1", "1125", 2, 20, false, true)}),
                Doc("МЕМОРИАЛ", "9", {2024, 3, 25}, {Mat("304", "1", "302", "1", "1125", 1, 10, true, true)}),
                Doc("ПКО", "3", {2024, 3, 10},
                    {Cur("503", "501", "EURO", 100, 195.58, 1.95583, true),
                     Cur("503", "501", "USD", 100, 180, 1.8, true)}),
                Doc("РКО", "4", {2024, 3, 20}, {Cur("501", "503", "EURO", 50, 97.79, 1.95583, false)}),
            };
            QString err;
            for (const DocSpec &doc : docs)
                ASSERT_NE(mirt::test::postDocument(d, doc, &err), 0) << err.toStdString();
            ASSERT_TRUE(g.commit());
        }
        workDir = Base::fb->dir() + QStringLiteral("/WORK");
        QDir().mkpath(workDir);
        QString err;
        work = mirt::local::Open(workDir + "/MirtMain.db", QStringLiteral("stocktest"), true, &err);
        ASSERT_TRUE(work.isValid()) << err.toStdString();
    }
    static void TearDownTestSuite()
    {
        work = QSqlDatabase();
        mirt::local::Close(QStringLiteral("stocktest"));
        Base::TearDownTestSuite();
    }

    // A fresh report data module with its work tables.
    void OpenDat()
    {
        dat = std::make_unique<mirt::stock::TMatDat>(Base::db(), work);
        QString err;
        ASSERT_TRUE(dat->Create(&err)) << err.toStdString();
    }
    // A fresh report set of one family in the working month March 2024.
    void Open(mirt::stock::Family fam)
    {
        ASSERT_NO_FATAL_FAILURE(OpenDat());
        QString err;
        sel = std::make_unique<mirt::stock::TStockSel>(fam, *dat, workDir);
        ASSERT_TRUE(sel->FirstActivation(2024, 3, 2, 2, {0, 3, 3, 3, 3, 0, 0}, &err)) << err.toStdString();
        prep = std::make_unique<mirt::stock::TStockPrep>(*sel);
    }
    // Checks and runs the selector's report.
    mirt::stock::PrepResult RunReport(int report)
    {
        sel->st.report = report;
        QStringList warnings;
        QString err;
        if (!sel->CheckRun(&warnings, &err)) {
            mirt::stock::PrepResult r;
            r.message = err;
            return r;
        }
        mirt::stock::PrepResult r = prep->Run();
        r.warnings << warnings;
        return r;
    }
    void Group(bool accounts, bool objects)
    {
        sel->st.byAccounts = accounts;
        sel->st.byObjects = objects;
        sel->RebuildSortGrid();
    }
    void Period(QDate from, QDate to)
    {
        sel->st.fromDate = from;
        sel->st.toDate = to;
    }

    // The rows of WNAL as "FLD1|FLD2|...|ENDQ|ENDS" with the given amounts.
    static QStringList NalRows(const mirt::stock::TMatDat &dat, bool turnover, int qdec = 3)
    {
        QStringList out;
        for (const mirt::stock::NalRow &r : dat.ReadNal(false)) {
            QStringList cells;
            for (const QString &k : r.fld)
                if (!k.isEmpty())
                    cells << k;
            if (turnover)
                cells << r.salq.toString(qdec) << r.sals.toString(2) << r.prihq.toString(qdec)
                      << r.prihs.toString(2) << r.razhq.toString(qdec) << r.razhs.toString(2);
            cells << r.endq.toString(qdec) << r.ends.toString(2);
            if (r.rowKind)
                cells << QStringLiteral("G%1").arg(r.rowKind);
            out << cells.join('|');
        }
        return out;
    }

    static inline QString workDir;
    static inline QSqlDatabase work;
    std::unique_ptr<mirt::stock::TMatDat> dat;
    std::unique_ptr<mirt::stock::TStockSel> sel;
    std::unique_ptr<mirt::stock::TStockPrep> prep;
};

} // namespace stocktest

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
