// The statements' work tables in the user's work database: created from the seeded
// definitions when they are missing; an existing table is used as it is.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mirt::chrono {

// `table` as the seeded work database defines it (HR1DOC, HR7SMET, ...).
bool CreateWorkTable(const QSqlDatabase &work, const QString &table, QString *error);

} // namespace mirt::chrono
