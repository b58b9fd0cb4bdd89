/*
 * Helpers for work tables, amount texts and register lookups. The lookups first make sure a read
 * is possible and fall back to an empty result or to the marker they were given, so a failed read
 * looks to the caller like a missing row. The work-table functions instead return false and fill
 * the error text if one was passed.
 */
#include "BalCommon.h"

#include <cmath>

#include "Database.h"
#include "ItemNames.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "WorkDb.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace mirt::bal {

bool CreateWorkTable(const QSqlDatabase &work, const QString &table, QString *error)
{
    // An existing table is left as it is, rows included; a caller that needs it empty must also
    // call EmptyWorkTable.
    if (local::TableExists(work, table))
        return true;
    const QString script = seed::WorkTableScript(table);
    if (script.isEmpty()) {
        if (error)
            *error = QStringLiteral("no definition of %1").arg(table);
        return false;
    }
    return local::ExecScript(work, script, error);
}

bool EmptyWorkTable(const QSqlDatabase &work, const QString &table, QString *error)
{
    QSqlQuery q(work);
    // Table names come from the callers' fixed lists, never from input.
    if (q.exec(QStringLiteral("DELETE FROM ") + table))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

QString AmountText(double value, int decimals, int width, bool showDecimals)
{
    return RealToStr(width, decimals, showDecimals, RealRound(decimals, value)).trimmed();
}

QString LevaText(double value)
{
    // The sign is left out while grouping, or -123456 would become "- 123 456.00".
    const QString digits = RealToStr(20, 2, true, RealRound(2, std::fabs(value))).trimmed();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(point);
    // Goes from right to left so that an inserted blank does not shift the positions still to
    // come: "1234567" becomes "1234 567", then "1 234 567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    // Tests the rounded value, so -0.004 shows as zero without a minus.
    const bool negative = RealRound(2, value) < 0;
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(point) +
           QStringLiteral(" лв.");
}

// "1 234,50 лв." is read as 1234.5. Empty text is no number rather than zero, and "1,234.50" is
// refused because it ends up with two points.
std::optional<double> ReadLevaText(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(QStringLiteral("лв.")))
        t.chop(3);
    else if (t.endsWith(QStringLiteral("лв")))
        t.chop(2);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double AddRound(double a, double b, int decimals)
{
    return RealRound(decimals, a + b);
}

QString ItemName(db::Database &db, int nom, const QString &code)
{
    if (code.isEmpty())
        return {};
    // Free-text levels have no register; the code is itself the name, and the database is not
    // touched.
    if (FreeText(nom))
        return code;
    return db::ensureRead(db) ? db::AnalItemName(db, nom, code) : QString();
}

QString ItemCode(db::Database &db, int nom, const QString &name)
{
    return ItemCodes(db, nom, name).value(0);
}

QStringList ItemCodes(db::Database &db, int nom, const QString &name)
{
    if (name.isEmpty())
        return {};
    if (FreeText(nom))
        return {name};
    if (!db::ensureRead(db))
        return {};
    QSqlQuery q = db.query();
    bool ok = false;
    // Stock kinds 10 to 15 share the MAT register under MAT_VID 1 to 6, hence nom - 9.
    if (nom == 8)
        ok = db.exec(q, QStringLiteral("SELECT KONT_CODE FROM KONTR WHERE KONT_NAME = ? "
                                       "ORDER BY KONT_CODE"),
                     {name});
    else if (nom == 9)
        ok = db.exec(q, QStringLiteral("SELECT VAL_CODE FROM VAL WHERE VAL_NAME = ? ORDER BY VAL_CODE"),
                     {name});
    else if (nom >= 10 && nom <= 15)
        ok = db.exec(q, QStringLiteral("SELECT MAT_CODE FROM MAT WHERE MAT_VID = ? AND MAT_NAME = ? "
                                       "ORDER BY MAT_CODE"),
                     {nom - 9, name});
    else
        ok = db.exec(q, QStringLiteral("SELECT NOM_CODE FROM NOM WHERE NDEF_CODE = ? AND NOM_NAME = ? "
                                       "ORDER BY NOM_CODE"),
                     {nom, name});
    QStringList codes;
    while (ok && q.next())
        codes << q.value(0).toString();
    return codes;
}

// The marker comes back when the read or the query fails, when no row matches and when the account
// is blank.
QString SpecialAccount(db::Database &db, const QString &marker)
{
    if (!db::ensureRead(db))
        return marker;
    QSqlQuery q = db.query();
    if (db.exec(q, QStringLiteral("SELECT SMETKA FROM SPECSMET WHERE DANNOMER = ?"), {marker}) &&
        q.next() && !q.value(0).toString().trimmed().isEmpty())
        return q.value(0).toString().trimmed();
    return marker;
}

QString LastDayText(int year, int month)
{
    const QDate d(year, month, 1);
    // For February 2024 this adds 28 days to the 1st and gives "29.02.2024". A month outside 1 to
    // 12 makes the date invalid and the text empty.
    return d.addDays(d.daysInMonth() - 1).toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace mirt::bal
