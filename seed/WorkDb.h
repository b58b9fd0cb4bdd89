// The seeded work database and the default configuration tables of a program directory.
#pragma once

#include "Password.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace mirt::seed {

// The work tables of a fresh work database, in the order they are created.
QStringList WorkTableScripts();

// Creates (or completes) the work database in `dir`: every seeded table that is missing is
// added, nothing existing is touched.
bool SeedWorkDatabase(const QString &dir, QString *error);

// True when `dir` holds a seeded work database (its EDOC table).
bool WorkDatabaseSeeded(const QString &dir);

struct ConfigInstall
{
    bool created = false;       // false: the configuration tables were already there
    QString adminPassword;      // generated for the administrator; shown once, stored hashed
};

// Writes the default configuration tables into `baseDir` when they are missing: user 1 on the
// embedded engine, the administrator's workplace and person with a generated password, the
// session's workplace 1 and person 1 with all 24 rights and no password, no closed years.
bool InstallConfig(const QString &baseDir, ConfigInstall *result, QString *error);

// The configuration tables' definitions (also used to check an existing file).
QString ConfigSchema();

// The 24 rights columns of CFGITEMS in their order.
const QStringList &RightsColumns();

} // namespace mirt::seed
