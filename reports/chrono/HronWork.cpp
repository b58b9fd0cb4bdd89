#include "HronWork.h"

#include "LocalDb.h"
#include "WorkDb.h"

#include <QRegularExpression>

namespace mirt::chrono {

bool CreateWorkTable(const QSqlDatabase &work, const QString &table, QString *error)
{
    if (local::TableExists(work, table))
        return true;
    const QRegularExpression def("CREATE TABLE IF NOT EXISTS " + table + "\\s*\\(");
    // The scripts only add what is missing, so the whole file of the table runs.
    for (const QString &script : seed::WorkTableScripts())
        if (script.contains(def))
            return local::ExecScript(work, script, error);
    if (error)
        *error = "no definition of " + table;
    return false;
}

} // namespace mirt::chrono
