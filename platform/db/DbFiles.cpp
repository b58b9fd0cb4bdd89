/*
 * Locks a database directory with flock and deletes the restore files left in it; the clearing at
 * a start takes the lock first and removes nothing when it is held elsewhere.
 */
#include "DbFiles.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mirt::db {

RestoreLock::RestoreLock(const QString &dir)
{
    // The directory itself carries the lock: nothing is added to it.
    const QByteArray path = QFile::encodeName(dir);
    // Without O_CLOEXEC a child program would inherit the descriptor and keep the lock after the
    // destructor closes it here.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    mFd = fd;
}

RestoreLock::~RestoreLock()
{
    if (mFd >= 0)
        ::close(mFd); // releases the lock
}

namespace {

QStringList Leftovers(const QDir &d)
{
    // The template becomes a wildcard, one ? for each X. Its name starts with a dot, so
    // QDir::Hidden is needed to list it.
    QString pattern = QString::fromLatin1(kRestoreTempTemplate);
    pattern.replace(QStringLiteral("XXXXXX"), QStringLiteral("??????"));
    return d.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

int RemoveRestoreLeftovers(const QString &dir)
{
    int removed = 0;
    const QDir d(dir);
    for (const QString &name : Leftovers(d))
        removed += QFile::remove(d.filePath(name)) ? 1 : 0;
    return removed;
}

int ClearRestoreLeftovers(const QString &dir)
{
    if (!QDir(dir).exists() || Leftovers(QDir(dir)).isEmpty())
        return 0;
    RestoreLock lock(dir);
    return lock.held() ? RemoveRestoreLeftovers(dir) : 0;
}

} // namespace mirt::db
