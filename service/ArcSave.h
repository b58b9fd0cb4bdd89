// Archiving of the main database (the engine of TArcSaveForm): the database file is copied into
// a ZIP archive holding the single entry "MIRTUZA.FDB", and the configuration database into
// Config.zip beside the program.
//
// The copy is always consistent: with the embedded engine the program disconnects, copies and
// connects again; through a server it copies under the database's backup lock
// (ALTER DATABASE BEGIN BACKUP ... END BACKUP) and fixes the copy up with nbackup. The commands
// refuse while other users are attached.
#pragma once

#include "ZipArc.h"

#include <QDate>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::service {

inline constexpr const char *kDbEntry = "MIRTUZA.FDB";
inline constexpr const char *kConfigZip = "Config.zip";

// The proposed archive name of a day, "yyMMdd" from the date itself (not the locale's form).
QString ArchiveDateName(const QDate &day);

// Attachments to the database other than this connection (system attachments not counted);
// -1 with `error` when they cannot be read.
int OtherAttachments(db::Database &db, QString *error);
// The refusal shown when others are attached.
QString OtherUsersText(int count);

// The file of the connected database (the server's path for "host:/path" targets).
QString DatabaseFile(const db::Database &db);

// The database's physical backup mode (MON$BACKUP_STATE): 0 normal, 1 locked (between BEGIN
// and END BACKUP), 2 merging; -1 with `error` when it cannot be read.
int BackupState(db::Database &db, QString *error);
// What the integrity check says of a backup mode a killed archive left.
QString StalledBackupText();
// Ends a backup mode that no running archive owns (only while nobody else is attached: an
// archive always runs alone). True when the database is in the normal mode afterwards.
bool EndStalledBackup(db::Database &db, QString *error);
// The engine refuses the backup lock as taken while it is not, and an END BACKUP did not
// clear that (the archive then copies through the engine's backup service): what the user
// does when that fails too.
QString StuckBackupText();
// A copy of the server's database made by the engine's own backup (gbak, which needs no
// backup lock) and restored into the file `copy` by the local engine.
bool CopyThroughBackupService(db::Database &db, const QString &password, const QString &copy,
                              QString *error);
// Removes what archives killed part-way left in `dir`: unfinished archive files and the
// copies of the database made for them.
void RemoveArchiveLeftovers(const QString &dir);

// Connects `db` to its target again and starts IBTrans.
bool Reconnect(db::Database &db, const QString &password, QString *error);

// Writes `zipPath` with the connected database's file as "MIRTUZA.FDB". The open transaction is
// committed first (between commands it holds reads only); a stalled backup mode is ended and
// the leftovers of killed archives in the archive's directory go first. The connection is open
// and IBTrans active again when this returns, whatever happened; false with `error` on failure.
bool ArchiveDatabase(db::Database &db, const QString &password, const QString &zipPath,
                     const Progress &progress, QString *error);

// Writes `zipPath` (Config.zip) with a copy of the configuration database `configFile` from
// which the database password (Users.DBDir) has been removed; owner-only rights.
bool WriteConfigZip(const QString &configFile, const QString &zipPath, QString *error);

} // namespace mirt::service
