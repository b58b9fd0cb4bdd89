/*
 * Creates missing work tables by running the seeded script that defines them, and streams a
 * table's rows to a callback without holding more than one row here.
 */
#include "HronWork.h"

#include "LocalDb.h"
#include "WorkDb.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace mirt::chrono {

bool CreateWorkTable(const QSqlDatabase &work, const QString &table, QString *error)
{
    if (local::TableExists(work, table))
        return true;
    // The bracket must follow the name at once, so that HR1 would not match the script that
    // creates HR1DOC.
    const QRegularExpression def("CREATE TABLE IF NOT EXISTS " + table + "\\s*\\(");
    // The scripts only add what is missing, so the whole file of the table runs.
    for (const QString &script : seed::WorkTableScripts())
        if (script.contains(def))
            return local::ExecScript(work, script, error);
    if (error)
        *error = "no definition of " + table;
    return false;
}

bool ReadWorkLines(const QSqlDatabase &work, const QString &table, const QStringList &columns,
                   const QString &keyColumn, const QVariant &key,
                   const std::function<bool(const QVariantList &)> &take, QString *error)
{
    QSqlQuery q(work);
    q.setForwardOnly(true);
    // Only the key's value is bound; the table and column names go into the text as given, so
    // callers must pass names, not input.
    bool ok =
        q.prepare(QStringLiteral("SELECT ") + columns.join(',') + QStringLiteral(" FROM ") + table +
                  (key.isValid() ? QStringLiteral(" WHERE ") + keyColumn + " = ?" : QString()) +
                  QStringLiteral(" ORDER BY rowid"));
    if (ok && key.isValid())
        q.bindValue(0, key);
    ok = ok && q.exec();
    QVariantList line;
    while (ok && q.next()) {
        line.clear();
        for (int i = 0; i < columns.size(); ++i)
            line << q.value(i);
        if (!take(line))
            return true;
    }
    // next() gives false both at the end and on a failed read; lastError tells the two apart.
    if (ok && !q.lastError().isValid())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace mirt::chrono
