// Restore of the main database from its archive (the engine of TArcLoadForm and TArcListForm).
//
// The archive must hold an entry named MIRTUZA.FDB (any case) with no path; nothing else in it
// is ever extracted, and the file is written only as the program's own database file. The
// entry is extracted beside the database into a temporary file and opened as a test; only then
// is the program disconnected, the current file kept as a dated safety copy (a second name for
// it), and the new one renamed over MIRTUZA.FDB in one step, so that a restore killed at any
// point leaves a whole database under that name; then the program is connected again. When
// that connection fails the old file is put back and connected, so a failed restore leaves the
// current database in place. The temporary files of restores killed part-way are removed by
// the next restore (and at the program's start, DbFiles.h).
#pragma once

#include "ZipArc.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::service {

// One archive of a directory, as the chooser lists it.
struct ArchiveItem
{
    QDate modified;
    QString fileName; // the whole file name, e.g. "A.B.zip"
    QString path;
    // "yyyy.MM.dd - " + the file name without its ".zip".
    QString text() const;
};

// The files of `dir` whose names end in ".zip" in any case, in the order of their texts.
QList<ArchiveItem> ListArchives(const QString &dir);

// The name of the archive's database entry; false with the refusal in `error` when the archive
// cannot be read, holds no entry MIRTUZA.FDB, or holds one inside a directory or more than one.
bool FindDbEntry(const QString &zipPath, QString *entry, QString *error);

struct RestoreResult
{
    bool ok = false;
    bool connected = false; // the program is connected (to the new or the old file)
    QString safetyCopy;     // where the replaced file was kept
    QString error;
};

// Replaces the connected database's file with the archive's entry (rules above). `now` names
// the safety copy "MIRTUZA-yyMMdd-HHmmss.FDB".
RestoreResult RestoreDatabase(db::Database &db, const QString &password, const QString &zipPath,
                              const QDateTime &now, const Progress &progress);

} // namespace mirt::service
