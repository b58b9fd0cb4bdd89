#include "LedgerCheck.h"

#include <QHash>
#include <QMap>

#include <array>
#include <cmath>

namespace mirt::db {

namespace {

// Amounts of one key and month: opening, debit (receipt), credit (issue); value and quantity.
struct Cell
{
    double sal = 0, dt = 0, kt = 0;
    double salq = 0, dtq = 0, ktq = 0;
    bool stored = false;
};
using Months = std::array<Cell, 13>; // index 1..12

bool same(double a, double b)
{
    return std::fabs(a - b) < 0.00005;
}

QString num(double v)
{
    return QString::number(v, 'f', 4);
}

class Checker
{
public:
    Checker(Database &db, int year, bool fromPostings, QStringList &out)
        : mDb(db), mYear(year), mFrom(fromPostings), mOut(out)
    {
    }

    // Reads rows "key, month, a, b, c[, d, e, f]" into the map's stored or expected side.
    bool load(QMap<QString, Months> &map, const QString &sql, bool stored, bool qty)
    {
        QSqlQuery q = mDb.query();
        q.setForwardOnly(true);
        if (!mDb.exec(q, sql, years(sql))) {
            mOut << QStringLiteral("Грешка при проверката: ") + mDb.lastError();
            return false;
        }
        while (q.next()) {
            const QString key = q.value(0).toString();
            const int m = q.value(1).toInt();
            if (m < 1 || m > 12) {
                mOut << QStringLiteral("Невалиден месец %1 за %2").arg(m).arg(key);
                continue;
            }
            Cell &c = map[key][m];
            if (stored) {
                c.stored = true;
                c.sal = q.value(2).toDouble();
                c.dt = q.value(3).toDouble();
                c.kt = q.value(4).toDouble();
                if (qty) {
                    c.salq = q.value(5).toDouble();
                    c.dtq = q.value(6).toDouble();
                    c.ktq = q.value(7).toDouble();
                }
            } else {
                c.dt += q.value(2).toDouble();
                c.kt += q.value(3).toDouble();
                if (qty) {
                    c.dtq += q.value(4).toDouble();
                    c.ktq += q.value(5).toDouble();
                }
            }
        }
        return true;
    }

    void compare(const QString &table, const QMap<QString, Months> &stored,
                 const QMap<QString, Months> &expected, bool qty)
    {
        QStringList keys = stored.keys();
        for (const QString &k : expected.keys())
            if (!stored.contains(k))
                keys << k;
        const Months empty{};
        for (const QString &key : keys) {
            const Months &s = stored.contains(key) ? stored[key] : empty;
            const Months &e = expected.contains(key) ? expected[key] : empty;
            int first = 0;
            for (int m = 1; m <= 12; ++m) {
                const bool moved = !same(e[m].dt, 0) || !same(e[m].kt, 0) ||
                                   (qty && (!same(e[m].dtq, 0) || !same(e[m].ktq, 0)));
                if (s[m].stored && first == 0)
                    first = m;
                if (!s[m].stored) {
                    if (moved || first != 0)
                        mOut << QStringLiteral("%1 %2 месец %3: липсва ред").arg(table, key).arg(m);
                    continue;
                }
                if (!same(s[m].dt, e[m].dt) || !same(s[m].kt, e[m].kt))
                    mOut << QStringLiteral("%1 %2 месец %3: обороти %4/%5, от статиите %6/%7")
                                .arg(table, key)
                                .arg(m)
                                .arg(num(s[m].dt), num(s[m].kt), num(e[m].dt), num(e[m].kt));
                if (qty && (!same(s[m].dtq, e[m].dtq) || !same(s[m].ktq, e[m].ktq)))
                    mOut << QStringLiteral("%1 %2 месец %3: количества %4/%5, от редовете %6/%7")
                                .arg(table, key)
                                .arg(m)
                                .arg(num(s[m].dtq), num(s[m].ktq), num(e[m].dtq), num(e[m].ktq));
                if (m == first) {
                    if (mFrom && (!same(s[m].sal, 0) || (qty && !same(s[m].salq, 0))))
                        mOut << QStringLiteral("%1 %2 месец %3: начално салдо %4 без статии")
                                    .arg(table, key)
                                    .arg(m)
                                    .arg(num(s[m].sal));
                } else {
                    const Cell &p = s[m - 1];
                    if (!same(s[m].sal, p.sal + p.dt - p.kt) ||
                        (qty && !same(s[m].salq, p.salq + p.dtq - p.ktq)))
                        mOut << QStringLiteral("%1 %2 месец %3: начално салдо %4, а крайното "
                                               "на месец %5 е %6")
                                    .arg(table, key)
                                    .arg(m)
                                    .arg(num(s[m].sal))
                                    .arg(m - 1)
                                    .arg(num(p.sal + p.dt - p.kt));
                }
            }
        }
    }

    void plain(const QString &sql, const QString &what)
    {
        QSqlQuery q = mDb.query();
        q.setForwardOnly(true);
        if (!mDb.exec(q, sql, years(sql))) {
            mOut << QStringLiteral("Грешка при проверката: ") + mDb.lastError();
            return;
        }
        while (q.next())
            mOut << what.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    }

    // The year bound to every placeholder of the statement.
    QVariantList years(const QString &sql) const
    {
        QVariantList v;
        for (int i = 0; i < sql.count(QLatin1Char('?')); ++i)
            v << mYear;
        return v;
    }

    Database &mDb;
    int mYear;
    bool mFrom;
    QStringList &mOut;
};

} // namespace

QStringList ledgerProblems(Database &db, int year, bool openingsFromPostings)
{
    QStringList out;
    const bool started = !db.IBTrans().InTransaction();
    // Changes a workplace killed right after its commit left unapplied are applied first.
    if (!db.applyPendingBalances())
        return {QStringLiteral("Грешка при проверката: ") + db.lastError()};
    if (started && !db.IBTrans().StartSnapshot())
        return {QStringLiteral("Грешка при проверката: ") + db.IBTrans().lastError()};
    Checker c(db, year, openingsFromPostings, out);

    c.plain(QStringLiteral(
                "SELECT D.DOC_KEY, D.DOC_SUMA, (SELECT COALESCE(SUM(C.CONT_SUMA), 0) FROM CONT C "
                "WHERE C.CONT_DOCKEY = D.DOC_KEY) FROM DOC D WHERE D.DOC_YEAR = ? "
                "AND EXISTS (SELECT 1 FROM CONT C WHERE C.CONT_DOCKEY = D.DOC_KEY) "
                "AND D.DOC_SUMA <> (SELECT COALESCE(SUM(C.CONT_SUMA), 0) FROM CONT C "
                "WHERE C.CONT_DOCKEY = D.DOC_KEY)"),
            QStringLiteral("Документ %1: сума %2, а статиите дават %3"));
    c.plain(QStringLiteral(
                "SELECT C.CONT_KEY, C.CONT_DTSMET, C.CONT_KTSMET FROM CONT C "
                "LEFT JOIN LINK D ON D.ANAL_KEY = C.CONT_DTKEY "
                "LEFT JOIN LINK K ON K.ANAL_KEY = C.CONT_KTKEY WHERE C.CONT_YEAR = ? "
                "AND (D.SMETKA IS DISTINCT FROM C.CONT_DTSMET "
                "OR K.SMETKA IS DISTINCT FROM C.CONT_KTSMET)"),
            QStringLiteral("Статия %1 (%2/%3): аналитичната сметка е от друга сметка"));

    QMap<QString, Months> stored, expected;
    if (c.load(stored,
               QStringLiteral("SELECT OBOR_SMETKA, OBOR_MESEC, OBOR_SALDO, OBOR_DTOBOROT, "
                              "OBOR_KTOBOROT FROM OBOR WHERE OBOR_YEAR = ?"),
               true, false) &&
        c.load(expected,
               QStringLiteral("SELECT CONT_DTSMET, CONT_MESEC, SUM(CONT_SUMA), 0 FROM CONT "
                              "WHERE CONT_YEAR = ? GROUP BY 1, 2 UNION ALL "
                              "SELECT CONT_KTSMET, CONT_MESEC, 0, SUM(CONT_SUMA) FROM CONT "
                              "WHERE CONT_YEAR = ? GROUP BY 1, 2")
                   ,
               false, false))
        c.compare(QStringLiteral("OBOR"), stored, expected, false);
    const QMap<QString, Months> obor = stored;

    stored.clear();
    expected.clear();
    if (c.load(stored,
               QStringLiteral("SELECT ANAL_KEY, ANAL_MESEC, ANAL_SALDO, ANAL_DTOBOROT, "
                              "ANAL_KTOBOROT FROM ANAL WHERE ANAL_YEAR = ?"),
               true, false) &&
        c.load(expected,
               QStringLiteral("SELECT K, M, SUM(D), SUM(C) FROM (SELECT CONT_DTKEY K, "
                              "CONT_MESEC M, CONT_SUMA D, 0 C FROM CONT WHERE CONT_YEAR = ? "
                              "UNION ALL SELECT CONT_KTKEY, CONT_MESEC, 0, CONT_SUMA FROM CONT "
                              "WHERE CONT_YEAR = ?) GROUP BY 1, 2"),
               false, false))
        c.compare(QStringLiteral("ANAL"), stored, expected, false);

    stored.clear();
    expected.clear();
    if (c.load(stored,
               QStringLiteral("SELECT VNAL_ANALKEY || '/' || VNAL_VAL, VNAL_MESEC, VNAL_SALS, "
                              "VNAL_PRIHS, VNAL_RAZHS, VNAL_SALQ, VNAL_PRIHQ, VNAL_RAZHQ "
                              "FROM VNAL WHERE VNAL_YEAR = ?"),
               true, true) &&
        c.load(expected,
               QStringLiteral("SELECT VDOC_ANALKEY || '/' || VDOC_VAL, VDOC_MESEC, "
                              "SUM(IIF(VDOC_TIPKONT = 1, VDOC_DOCST, 0)), "
                              "SUM(IIF(VDOC_TIPKONT = 1, 0, VDOC_DOCST)), "
                              "SUM(IIF(VDOC_TIPKONT = 1, VDOC_QUANT, 0)), "
                              "SUM(IIF(VDOC_TIPKONT = 1, 0, VDOC_QUANT)) "
                              "FROM VDOC WHERE VDOC_YEAR = ? GROUP BY 1, 2"),
               false, true))
        c.compare(QStringLiteral("VNAL"), stored, expected, true);

    stored.clear();
    expected.clear();
    if (c.load(stored,
               QStringLiteral("SELECT MNAL_ANALKEY || '/' || MNAL_MAT, MNAL_MESEC, MNAL_SALS, "
                              "MNAL_PRIHS, MNAL_RAZHS, MNAL_SALQ, MNAL_PRIHQ, MNAL_RAZHQ "
                              "FROM MNAL WHERE MNAL_YEAR = ?"),
               true, true) &&
        c.load(expected,
               QStringLiteral("SELECT MDOC_ANALKEY || '/' || MDOC_MAT, MDOC_MESEC, "
                              "SUM(IIF(MDOC_TIPKONT = 1, MDOC_DOCST, 0)), "
                              "SUM(IIF(MDOC_TIPKONT = 1, 0, MDOC_DOCST)), "
                              "SUM(IIF(MDOC_TIPKONT = 1, MDOC_QUANT, 0)), "
                              "SUM(IIF(MDOC_TIPKONT = 1, 0, MDOC_QUANT)) "
                              "FROM MDOC WHERE MDOC_YEAR = ? GROUP BY 1, 2"),
               false, true))
        c.compare(QStringLiteral("MNAL"), stored, expected, true);

    // OBOR against the sum of the account's ANAL rows.
    QMap<QString, Months> sums;
    if (c.load(sums,
               QStringLiteral("SELECT L.SMETKA, A.ANAL_MESEC, SUM(A.ANAL_SALDO), "
                              "SUM(A.ANAL_DTOBOROT), SUM(A.ANAL_KTOBOROT) FROM ANAL A "
                              "JOIN LINK L ON L.ANAL_KEY = A.ANAL_KEY WHERE A.ANAL_YEAR = ? "
                              "GROUP BY 1, 2"),
               true, false)) {
        QStringList keys = obor.keys();
        for (const QString &k : sums.keys())
            if (!obor.contains(k))
                keys << k;
        const Months empty{};
        for (const QString &k : keys) {
            const Months &o = obor.contains(k) ? obor[k] : empty;
            const Months &a = sums.contains(k) ? sums[k] : empty;
            for (int m = 1; m <= 12; ++m)
                if (!same(o[m].sal, a[m].sal) || !same(o[m].dt, a[m].dt) ||
                    !same(o[m].kt, a[m].kt))
                    out << QStringLiteral("OBOR %1 месец %2 не е равен на сбора от ANAL "
                                          "(%3/%4/%5 срещу %6/%7/%8)")
                               .arg(k)
                               .arg(m)
                               .arg(num(o[m].sal), num(o[m].dt), num(o[m].kt), num(a[m].sal),
                                    num(a[m].dt), num(a[m].kt));
        }
    }
    if (started)
        db.IBTrans().Rollback();
    return out;
}

} // namespace mirt::db
