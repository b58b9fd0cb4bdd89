// The ledger the account statements' tests share: the small chart with six documents of
// February and March 2024 on 401 (contractors), 302 (stock) and 501, and a work database.
//
//   01 10.02  Dt 302/1 (10 units of material 125) / Kt 401/1   100.00
//   03 05.03  Dt 302/1 / Kt 401/1                                  50.10
//   12 12.03  Dt 302/2 / Kt 401/2                                  20.20
//   07 15.03  Dt 401/1 / Kt 501                                    30.30
//   09 18.03  Dt 302/1 / Kt 401/1  0.10 and again 0.20
//   15 21.03  Dt 302/1 / Kt 401/2                                 999.00
#pragma once

#include "SmetJur.h"
#include "SprAnDate.h"

#include "Database.h"
#include "DosText.h"
#include "LocalDb.h"
#include "SmallChartSuite.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace mirt::test {

using namespace mirt::accounts;

// Pass "" and not null for a side without analytics, because the first character of both analytic
// texts is read. Each side gets one level at most, so P("401", "1", "501", "", 40) gives Dt 401
// with the level "1" and Kt 501 with none.
inline Posting P(const char *dt, const char *dtAnal, const char *kt, const char *ktAnal,
                 double suma)
{
    Posting p;
    p.dt.smet = dt;
    p.kt.smet = kt;
    // An empty text leaves the list empty instead of adding one empty level, which would be a
    // different posting.
    if (*dtAnal)
        p.dt.anal = {QString::fromUtf8(dtAnal)};
    if (*ktAnal)
        p.kt.anal = {QString::fromUtf8(ktAnal)};
    p.suma = suma;
    return p;
}

inline DocSpec Doc(const char *numb, QDate date, QList<Posting> ps)
{
    DocSpec d;
    // The month is taken from the date, so the two cannot disagree: {2024, 4, 8} gives month 4.
    d.month = date.month();
    d.numb = numb;
    d.date = date;
    d.text = QStringLiteral("Документ ") + numb;
    d.postings = ps;
    return d;
}

// A third month for the statements over a month range (committed):
//   30 08.04  Dt 401/1 / Kt 501     40.00
//   31 20.04  Dt 302/2 / Kt 401/2   25.50
inline void PostApril(mirt::db::Database &d)
{
    mirt::db::WriteGuard g(d.IBTrans());
    QString err;
    // Each document must post with a result above 0. A failing ASSERT returns from the function at
    // once, before the commit below.
    for (const DocSpec &doc : {Doc("30", {2024, 4, 8}, {P("401", "1", "501", "", 40)}),
                               Doc("31", {2024, 4, 20}, {P("302", "2", "401", "2", 25.50)})})
        ASSERT_GT(mirt::test::postDocument(d, doc, &err), 0) << err.toStdString();
    ASSERT_TRUE(g.commit());
}

// 19.03: 401/1 credited 10.00 against 302 and debited 4.00 against 501 (committed).
inline void PostTwoSided(mirt::db::Database &d)
{
    mirt::db::WriteGuard g(d.IBTrans());
    QString err;
    // One document puts 401/1 on both sides. Over 10.03 to 20.03 it raises the account's debit
    // turnover from 30.30 to 34.30 and its credit turnover from 0.30 to 10.30, so the closing
    // credit is 150.10 + 10.30 - 34.30 = 126.10.
    ASSERT_GT(mirt::test::postDocument(
                  d,
                  Doc("40", {2024, 3, 19},
                      {P("302", "1", "401", "1", 10), P("401", "1", "501", "", 4)}),
                  &err),
              0)
        << err.toStdString();
    ASSERT_TRUE(g.commit());
}

// The system parameters of a company working in the given month of 2024 (committed).
inline void SetWorkingMonth(mirt::db::Database &d, int month)
{
    mirt::db::WriteGuard g(d.IBTrans());
    QSqlQuery q = d.query();
    // This is a plain INSERT that does not look for an existing row, so it suits a database whose
    // SYSPAR has not been filled yet.
    ASSERT_TRUE(d.exec(q,
                       QStringLiteral("INSERT INTO SYSPAR (SYS_DANNOMER, SYS_NAME, SYS_TEKGOD, "
                                      "SYS_TEKMES) VALUES ('1', 'Фирма ООД', 2024, ?)"),
                       {month}))
        << d.lastError().toStdString();
    ASSERT_TRUE(g.commit());
}

// Opening balance, turnover and closing balance, debit before credit in each pair. Sheet() fills
// the fields by position from columns 7 to 12 of its query, so their order must not change.
struct Amounts
{
    double dtNac, ktNac, dtOb, ktOb, dtKr, ktKr;
};

// Suite is the deriving test class itself. The documents are posted once for the suite and shared
// by its tests, while each test opens its own work database in its own temporary directory.
template <class Suite> class AccountsLedger : public mirt::test::SmallChartSuite<Suite>
{
protected:
    using Base = mirt::test::SmallChartSuite<Suite>;
    using Base::db;
    static void SetUpTestSuite()
    {
        // The base goes first, because the next line already needs its database.
        mirt::test::SmallChartSuite<Suite>::SetUpTestSuite();
        mirt::db::Database &d = Base::db();
        ASSERT_TRUE(mirt::db::setWorkYear(d, 2024));
        mirt::db::WriteGuard g(d.IBTrans());
        QString err;
        Posting stock = P("302", "1", "401", "1", 100);
        // Only this posting is given a stock line, on its debit side: 10 units at 10 make up its
        // 100.00.
        stock.dt.lines = {{false, "1125", 10, 100, 10}};
        // The dates are chosen around the period 10.03 to 20.03. Documents 1 and 3 fall before it
        // and open 401/1 with 100 + 50.10 = 150.10, documents 12, 7 and 9 are its turnover, and 15
        // comes one day late. Over the whole of March 15 counts too, so 401/2 is credited 20.20 +
        // 999 = 1019.20. The two postings of 9 add up to 0.30, a sum that binary doubles miss.
        // Changing an amount or a date here changes the figures expected by the tests built on
        // this ledger.
        const DocSpec docs[] = {
            Doc("1", {2024, 2, 10}, {stock}),
            Doc("3", {2024, 3, 5}, {P("302", "1", "401", "1", 50.10)}),
            Doc("12", {2024, 3, 12}, {P("302", "2", "401", "2", 20.20)}),
            Doc("7", {2024, 3, 15}, {P("401", "1", "501", "", 30.30)}),
            Doc("9", {2024, 3, 18},
                {P("302", "1", "401", "1", 0.10), P("302", "1", "401", "1", 0.20)}),
            Doc("15", {2024, 3, 21}, {P("302", "1", "401", "2", 999)}),
        };
        for (const DocSpec &doc : docs)
            ASSERT_GT(mirt::test::postDocument(d, doc, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }

    void SetUp() override
    {
        Base::SetUp();
        // The work database is a file in this directory, so nothing below can work without it.
        ASSERT_TRUE(mDir.isValid());
        QString err;
        mWork = mirt::local::Open(mDir.filePath("MirtMain.db"), "accwork", false, &err);
        ASSERT_TRUE(mWork.isValid()) << err.toStdString();
    }
    void TearDown() override
    {
        // The member's handle is dropped before its connection is closed by name. Engines that a
        // test holds as locals are already gone by now.
        mWork = {};
        mirt::local::Close("accwork");
    }

    // Returns an engine that is set up but has not run: the test calls Process() itself and may
    // change the params before that. The default period leaves documents on both sides of it.
    TSprAnDateDat Engine(const char *smetka, const char *from = "10.03.2024",
                         const char *to = "20.03.2024")
    {
        TSprAnDateDat e(db(), mWork, mDir.path());
        e.params.startText = from;
        e.params.endText = to;
        e.params.smetka = smetka;
        e.params.workYear = 2024;
        SmetStru s;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(GetSmetStru(db(), smetka, &s));
        e.params.grid = DefaultGrid(s);
        return e;
    }

    // The account journal of the period with the account's default grid.
    TSmetJurDat Journal(const char *smetka, const char *from, const char *to,
                        bool smetFldsIn = false)
    {
        TSmetJurDat e(db(), mWork, mDir.path());
        e.params.startText = from;
        e.params.endText = to;
        e.params.smetka = smetka;
        e.params.smetFldsIn = smetFldsIn;
        e.params.workYear = 2024;
        SmetStru s;
        // Unlike Engine(), an unknown account does not fail the test here; the grid just stays as
        // the engine was constructed with it.
        if (GetSmetStru(db(), smetka, &s))
            e.params.grid = DefaultGrid(s);
        return e;
    }

    // The rows of SPRANAL as the grid shows them: the display texts joined by "|" and amounts.
    QList<std::pair<QString, Amounts>> Sheet(bool saldaOnly = false,
                                             const QString &table = "SPRANAL")
    {
        // The query gives seven level texts in columns 0 to 6 and the six amounts after them.
        QList<std::pair<QString, Amounts>> out;
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.exec(SheetSql(table, saldaOnly)));
        while (q.next()) {
            QStringList a;
            // Empty levels are skipped, so the joined text does not tell which level a value came
            // from: "A", "" and "B" give "A|B".
            for (int i = 0; i < 7; ++i)
                if (!q.value(i).toString().isEmpty())
                    a << q.value(i).toString();
            out.append({a.join('|'),
                        {q.value(7).toDouble(), q.value(8).toDouble(), q.value(9).toDouble(),
                         q.value(10).toDouble(), q.value(11).toDouble(), q.value(12).toDouble()}});
        }
        return out;
    }

    // Lists the documents under one sheet row, whose level codes are the keys. Each comes out as
    // two texts and two amounts with two decimals, parted by spaces.
    QStringList Docs(const QStringList &keys, const QList<int> &order = {})
    {
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.prepare(DocsSql(order)));
        // All seven placeholders are bound; levels beyond the given keys get an empty string.
        for (int i = 0; i < 7; ++i)
            q.bindValue(i, keys.value(i, QStringLiteral("")));
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << q.value(7).toString() + ' ' + q.value(10).toString() + ' ' +
                       QString::number(q.value(16).toDouble(), 'f', 2) + ' ' +
                       QString::number(q.value(17).toDouble(), 'f', 2);
        return out;
    }

    // Declared before mWork, so it is destroyed after it: the directory is deleted with the
    // fixture, when no handle to the file in it is left.
    QTemporaryDir mDir;
    QSqlDatabase mWork;
};

// The checks do not stop at the first difference, so one run shows every amount that is off, each
// labelled with the given text. Last-bit rounding differences of doubles are tolerated.
inline void ExpectAmounts(const Amounts &a, const Amounts &b, const QString &what)
{
    EXPECT_DOUBLE_EQ(a.dtNac, b.dtNac) << what.toStdString();
    EXPECT_DOUBLE_EQ(a.ktNac, b.ktNac) << what.toStdString();
    EXPECT_DOUBLE_EQ(a.dtOb, b.dtOb) << what.toStdString();
    EXPECT_DOUBLE_EQ(a.ktOb, b.ktOb) << what.toStdString();
    EXPECT_DOUBLE_EQ(a.dtKr, b.dtKr) << what.toStdString();
    EXPECT_DOUBLE_EQ(a.ktKr, b.ktKr) << what.toStdString();
}

} // namespace mirt::test
