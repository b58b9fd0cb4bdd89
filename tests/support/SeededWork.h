// The work database of a screen or engine test: seeded in a directory of the test's own as the
// program seeds one, and opened as connection `name`.
#pragma once

#include "LocalDb.h"
#include "WorkDb.h"

#include <QDir>
#include <QSqlDatabase>

namespace mirt::test {

// An invalid connection, with the reason in *error, when the seeding or the opening fails.
inline QSqlDatabase OpenSeededWork(const QString &dir, const QString &name, QString *error)
{
    if (!mirt::seed::SeedWorkDatabase(dir, error))
        return {};
    return mirt::local::Open(QDir(dir).filePath(mirt::local::kWorkFile), name, false, error);
}

} // namespace mirt::test
