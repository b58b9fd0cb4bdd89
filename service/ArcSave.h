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

// Connects `db` to its target again and starts IBTrans.
bool Reconnect(db::Database &db, const QString &password, QString *error);

// Writes `zipPath` with the connected database's file as "MIRTUZA.FDB". The open transaction is
// committed first (between commands it holds reads only). The connection is open and IBTrans
// active again when this returns, whatever happened; false with `error` on failure.
bool ArchiveDatabase(db::Database &db, const QString &password, const QString &zipPath,
                     const Progress &progress, QString *error);

// Writes `zipPath` (Config.zip) with a copy of the configuration database `configFile` from
// which the database password (Users.DBDir) has been removed; owner-only rights.
bool WriteConfigZip(const QString &configFile, const QString &zipPath, QString *error);

} // namespace mirt::service
