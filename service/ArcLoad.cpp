#include "ArcLoad.h"

#include "ArcSave.h"
#include "Database.h"
#include "DbFiles.h"
#include "IndexStats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace mirt::service {

namespace {

bool Rename(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The directory's entries on disk (a rename is durable only then).
void SyncDir(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The current file kept under the safety copy's name while it stays the database: a second
// name for the same file, or a whole copy where the file system has no second names.
bool KeepSafetyCopy(const QString &dbFile, const QString &safety, QString *error)
{
    if (::link(QFile::encodeName(dbFile).constData(), QFile::encodeName(safety).constData()) == 0)
        return true;
    const QString part = safety + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(dbFile, part)) {
        *error = QStringLiteral("Файлът ") + dbFile + QStringLiteral(" не може да бъде копиран.");
        QFile::remove(part);
        return false;
    }
    QFile f(part);
    if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0 || !Rename(part, safety)) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        return false;
    }
    return true;
}

// The extracted file is a database of this system: it opens and has the ledger's tables.
bool TestOpen(const QString &target, const QString &password, QString *error)
{
    db::Database probe;
    if (!probe.open(target, password)) {
        *error = probe.lastError();
        return false;
    }
    if (!probe.IBTrans().StartTransaction()) {
        *error = probe.IBTrans().lastError();
        return false;
    }
    int found = 0;
    {
        QSqlQuery q = probe.query();
        if (probe.exec(q, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                         "RDB$RELATION_NAME IN ('DOC', 'CONT', 'SMETDEF', 'SYSPAR')")) &&
            q.next())
            found = q.value(0).toInt();
        else
            *error = probe.lastError();
    }
    probe.close();
    if (found != 4) {
        if (error->isEmpty())
            *error = QStringLiteral("Файлът в архива не е база данни на МИРТ-УЗА.");
        return false;
    }
    return true;
}

} // namespace

QString ArchiveItem::text() const
{
    QString name = fileName;
    name.chop(4);
    return modified.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ") + name;
}

QList<ArchiveItem> ListArchives(const QString &dir)
{
    QList<ArchiveItem> items;
    const QFileInfoList files =
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &fi : files) {
        if (!fi.fileName().endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ||
            fi.fileName().size() <= 4)
            continue;
        items.append({fi.lastModified().date(), fi.fileName(), fi.absoluteFilePath()});
    }
    std::sort(items.begin(), items.end(),
              [](const ArchiveItem &a, const ArchiveItem &b) { return a.text() < b.text(); });
    return items;
}

bool FindDbEntry(const QString &zipPath, QString *entry, QString *error)
{
    QStringList names;
    QString zipError;
    if (!ZipEntries(zipPath, &names, &zipError)) {
        *error = QStringLiteral("Файлът ") + QFileInfo(zipPath).fileName() +
                 QStringLiteral(" не е четим ZIP архив: ") + zipError;
        return false;
    }
    const QString wanted = QString::fromLatin1(kDbEntry);
    QStringList found;
    for (const QString &name : names) {
        const QString base = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
        if (base.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (base.size() != name.size()) {
            *error = QStringLiteral("Архивът съдържа ") + name +
                     QStringLiteral(" с път; приема се само файл MIRTUZA.FDB без път.");
            return false;
        }
        found.append(name);
    }
    if (found.isEmpty()) {
        *error = QStringLiteral("В архива ") + QFileInfo(zipPath).fileName() +
                 QStringLiteral(" няма база данни MIRTUZA.FDB.");
        return false;
    }
    if (found.size() > 1) {
        *error = QStringLiteral("Архивът съдържа повече от една база данни MIRTUZA.FDB.");
        return false;
    }
    *entry = found.first();
    return true;
}

RestoreResult RestoreDatabase(db::Database &db, const QString &password, const QString &zipPath,
                              const QDateTime &now, const Progress &progress)
{
    RestoreResult r;
    r.connected = db.isOpen();
    QString entry;
    if (!FindDbEntry(zipPath, &entry, &r.error))
        return r;
    const QString dbFile = DatabaseFile(db);
    const QFileInfo dbInfo(dbFile);
    const QString dir = dbInfo.absolutePath();
    // One restore at a time in a directory; what a killed one left there goes first.
    db::RestoreLock lock(dir);
    if (!lock.held()) {
        r.error = QStringLiteral("Базата данни в ") + dir +
                  QStringLiteral(" се дезархивира в момента от друго работно място.");
        return r;
    }
    db::RemoveRestoreLeftovers(dir);

    // Extracted and proven beside the database, so that the final rename is atomic.
    QTemporaryFile temp(dir + QLatin1Char('/') + QString::fromLatin1(db::kRestoreTempTemplate));
    if (!temp.open()) {
        r.error = temp.errorString();
        return r;
    }
    temp.close();
    if (!UnzipEntry(zipPath, entry, temp.fileName(), progress, &r.error))
        return r;
    if (dbInfo.exists())
        QFile::setPermissions(temp.fileName(), dbInfo.permissions());
    const QString target = db.target();
    const QString probeTarget =
        db::isServerTarget(target) ? target.left(target.indexOf(QLatin1Char(':')) + 1) + temp.fileName()
                                   : temp.fileName();
    if (!TestOpen(probeTarget, password, &r.error))
        return r;

    // Nobody else may be working in the file that is about to go.
    const int others = OtherAttachments(db, &r.error);
    if (others != 0) {
        if (others > 0)
            r.error = OtherUsersText(others);
        return r;
    }
    db::Transaction &t = db.IBTrans();
    if (t.InTransaction() && !t.Commit()) {
        r.error = t.lastError();
        t.StartTransaction();
        return r;
    }

    // While disconnected: the current file also gets its dated name, then the new file
    // replaces it in one rename, so that at every moment MIRTUZA.FDB is a whole database.
    QString safety = dir + QStringLiteral("/MIRTUZA-") +
                     now.toString(QStringLiteral("yyMMdd-HHmmss")) + QStringLiteral(".FDB");
    for (int n = 2; QFileInfo::exists(safety); ++n)
        safety = dir + QStringLiteral("/MIRTUZA-") + now.toString(QStringLiteral("yyMMdd-HHmmss")) +
                 QStringLiteral("-%1.FDB").arg(n);
    db.close();
    r.connected = false;
    QString connError;
    if (!KeepSafetyCopy(dbFile, safety, &r.error)) {
        r.connected = Reconnect(db, password, &connError);
        return r;
    }
    if (!Rename(temp.fileName(), dbFile)) {
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(safety); // the current file stays the database under its own name
        r.connected = Reconnect(db, password, &connError);
        return r;
    }
    temp.setAutoRemove(false);
    SyncDir(dir);
    if (!Reconnect(db, password, &connError)) {
        // The old file goes back over the new one.
        r.error = connError;
        Rename(safety, dbFile);
        SyncDir(dir);
        r.connected = Reconnect(db, password, &connError);
        return r;
    }
    r.connected = true;
    r.ok = true;
    // The restored file keeps the measures of the day it was archived.
    db::refreshIndexStatistics(db, nullptr);
    r.safetyCopy = safety;
    return r;
}

} // namespace mirt::service
