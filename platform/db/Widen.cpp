/*
 * Looks up the declared length of each listed column in Firebird's system tables and alters the
 * ones that are too short. Every ALTER runs under a WriteGuard of its own, so columns committed
 * before a failure stay widened, and a later run passes over them because their length is then
 * enough.
 */
#include "Widen.h"

#include "Database.h"

#include <QSqlQuery>

namespace mirt::db {

int textColumnLength(Database &db, const QString &table, const QString &column)
{
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"),
                 {table.toUpper(), column.toUpper()}) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

bool widenTextColumns(Database &db, QString *error, std::span<const WidenedColumn> columns)
{
    for (const WidenedColumn &c : columns) {
        const int now = textColumnLength(db, QLatin1String(c.table), QLatin1String(c.column));
        // 0 covers a missing column and a failed lookup alike; both are passed over without an
        // error. With 34 wanted, 22 is altered and 40 is left alone.
        if (now == 0 || now >= c.length)
            continue;
        WriteGuard g(db.IBTrans());
        QSqlQuery q = db.query();
        const QString ddl = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
                                .arg(QLatin1String(c.table), QLatin1String(c.column))
                                .arg(c.length);
        if (!g.ok() || !db.exec(q, ddl)) {
            if (error)
                *error = g.ok() ? db.lastError() : g.lastError();
            return false;
        }
        q.finish();
        if (!g.commit()) {
            if (error)
                *error = g.lastError();
            return false;
        }
    }
    return true;
}

} // namespace mirt::db
