// The local table engine: SQLite files through Qt's QSQLITE driver, one file for the
// configuration tables of a program directory and one for the work tables of a workplace.
// Every connection gets the Windows-1251 collations and a Cyrillic-aware upper(), so that
// names sort and fold as the users of the Windows-1251 code page expect, and a round() that is
// the program's RealRound, so that SQL and code round amounts alike.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace mirt::local {

// Collation names usable in CREATE TABLE / CREATE INDEX / ORDER BY:
//   WIN1251   - Windows-1251 byte order (А..Я after Latin, ё/Ё by their code points);
//   WIN1251CI - the same after folding a..z and а..я to upper case (the "ci" indexes).
inline constexpr const char *kCollation = "WIN1251";
inline constexpr const char *kCollationCI = "WIN1251CI";

// File names inside their directories.
inline constexpr const char *kConfigFile = "MIRTCFG.db";  // in the program directory
inline constexpr const char *kWorkFile = "MirtMain.db";   // in the work directory

// Opens (creating when missing) a SQLite file as the named Qt connection. A new file is
// created with owner-only rights when `privateFile` is set. Returns an invalid database and
// sets `error` on failure.
QSqlDatabase Open(const QString &path, const QString &connectionName, bool privateFile,
                  QString *error = nullptr);
void Close(const QString &connectionName);

// What the user reads when a write met a full disk (or a file size limit) or the disk failed:
// the file it was, never "damaged". `path` may be empty.
QString DiskFullText(const QString &path);
QString DiskErrorText(const QString &path);
// The error of a statement on a SQLite file for the user: a full disk or a disk error as
// above with the file's path, any other as the driver gives it.
QString ErrorText(const QSqlDatabase &db, const QSqlError &err);

// Creates a directory of the company's data (DAT, WORK) owner-only, as the configuration file
// is; missing parents are made as usual and a directory that exists is left as it is. False
// when it cannot be made.
bool MakeOwnerDir(const QString &path);

// Registers the collations and upper() on an open QSQLITE connection.
bool RegisterCollations(const QSqlDatabase &db);

bool TableExists(const QSqlDatabase &db, const QString &table);
QStringList Tables(const QSqlDatabase &db);

// Runs statements separated by ";" at line ends (as in the seeding SQL files); stops at the
// first failure, reporting it in `error`.
bool ExecScript(const QSqlDatabase &db, const QString &script, QString *error = nullptr);

enum class Health { Ok, Damaged };
// Checks one table and its indexes (PRAGMA integrity_check). Sets `error` and returns false
// when the check itself cannot run.
bool VerifyTable(const QSqlDatabase &db, const QString &table, Health *health,
                 QString *error = nullptr);
// Rebuilds a table from the rows that can still be read: a fresh table with the same
// definition and indexes. Returns false (and `error`) when the rows cannot be read.
bool RepairTable(const QSqlDatabase &db, const QString &table, QString *error = nullptr);

} // namespace mirt::local
