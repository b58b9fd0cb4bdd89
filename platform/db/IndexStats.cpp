#include "IndexStats.h"

#include "Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace mirt::db {

namespace {

bool fail(Database &db, const QSqlQuery &q, QString *error)
{
    if (error)
        *error = q.lastError().isValid() ? errorText(q.lastError()) : db.lastError();
    return false;
}

bool measure(Database &db, QString *error, int *count, const QStringList &tables)
{
    WriteGuard g(db.IBTrans());
    if (!g.ok()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM "
                                   "RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
                                   "COALESCE(RDB$INDEX_INACTIVE, 0) = 0 ORDER BY 1")))
        return fail(db, q, error);
    QStringList names;
    while (q.next())
        if (tables.isEmpty() || tables.contains(q.value(1).toString()))
            names << q.value(0).toString();
    q.finish();
    for (const QString &n : names) {
        // A name from the system table, quoted as an identifier.
        QString id = n;
        id.replace('"', QStringLiteral("\"\""));
        if (!q.exec(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(id)))
            return fail(db, q, error);
    }
    // Only a measure of every index counts as the ledger's.
    if (tables.isEmpty() &&
        !db.exec(q, QStringLiteral("UPDATE IDXSTAT SET STAT_CONTKEY = GEN_ID(GEN_CONT_KEY, 0), "
                                   "STAT_TIME = CURRENT_TIMESTAMP WHERE STAT_ID = 1")))
        return fail(db, q, error);
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    if (count)
        *count = int(names.size());
    return true;
}

} // namespace

bool refreshIndexStatistics(Database &db, QString *error, int *count, const QStringList &tables)
{
    // The program's read transaction, which the write sequence adopts and ends, is open again
    // afterwards.
    const bool wasOpen = db.IBTrans().InTransaction();
    const bool ok = measure(db, error, count, tables);
    if (wasOpen && !db.IBTrans().InTransaction())
        db.IBTrans().StartTransaction();
    return ok;
}

bool refreshIndexStatisticsIfStale(Database &db, QString *error, bool *refreshed)
{
    if (refreshed)
        *refreshed = false;
    qint64 stamped = 0, now = 0;
    {
        // A transaction started for this read is ended here (a saved document leaves none).
        const bool own = !db.IBTrans().InTransaction();
        if (own && !db.IBTrans().StartTransaction()) {
            if (error)
                *error = db.IBTrans().lastError();
            return false;
        }
        struct End
        {
            Database &db;
            bool own;
            ~End()
            {
                if (own)
                    db.IBTrans().Commit();
            }
        } end{db, own};
        QSqlQuery q = db.query();
        q.setForwardOnly(true);
        if (!db.exec(q, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                       "RDB$RELATION_NAME = 'IDXSTAT'")) ||
            !q.next())
            return fail(db, q, error);
        if (q.value(0).toInt() == 0)
            return true;
        if (!db.exec(q, QStringLiteral("SELECT STAT_CONTKEY, GEN_ID(GEN_CONT_KEY, 0) FROM "
                                       "IDXSTAT WHERE STAT_ID = 1")))
            return fail(db, q, error);
        if (q.next()) {
            stamped = q.value(0).toLongLong();
            now = q.value(1).toLongLong();
        }
        q.finish();
    }
    if (!statisticsStale(stamped, now))
        return true;
    if (!refreshIndexStatistics(db, error))
        return false;
    if (refreshed)
        *refreshed = true;
    return true;
}

} // namespace mirt::db
