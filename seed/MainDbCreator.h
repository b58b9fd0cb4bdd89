// Creates an empty main database: the file (Firebird 3 ODS, dialect 3, default character set
// WIN1251, page size 8192, forced writes on) through the Firebird client API, then the schema
// from the SQL files kept in seed/sql/, which are compiled into the library as Qt resources
// (":/mirt/seed-sql/<name>.sql") so that no loose file has to travel with the executables.
//
// The scripts are applied in file-name order; each statement is committed on its own. They use
// isql's conventions (SET TERM, -- and /* */ comments), so the same files also run under
// `isql-fb -i`.
#pragma once

#include <QString>
#include <QStringList>

namespace mirt::seed {

enum class CreateStatus { Created, AlreadyExists, Failed };

struct CreateResult
{
    CreateStatus status = CreateStatus::Failed;
    QString message; // what happened, in the user's language
};

// Creates `path` (embedded engine; a missing parent directory is a failure). An existing file is
// never touched. On a failure after the file was made, the half-made file is removed.
CreateResult createMainDatabase(const QString &path);

// Names of the schema scripts in the order they are applied, and their texts.
QStringList schemaScripts();
QString schemaScript(const QString &name);

// Splits a script into statements (SET TERM honoured; comments and quoted texts respected).
QStringList splitStatements(const QString &script);

} // namespace mirt::seed
