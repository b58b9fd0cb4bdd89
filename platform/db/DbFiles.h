// Files the service commands keep beside the main database while they work: the new database
// a restore extracts before it replaces the current one. A restore killed part-way leaves it
// behind (a full copy of a database); the next restore or the next start removes it.
#pragma once

#include <QString>

namespace mirt::db {

// The temporary file of a restore in the database's directory (QTemporaryFile template).
inline constexpr const char *kRestoreTempTemplate = ".MIRTUZA-restore-XXXXXX.FDB";

// Held while a restore works in a directory (an advisory lock on the directory), so that
// another process never removes the file it is extracting.
class RestoreLock
{
public:
    explicit RestoreLock(const QString &dir);
    ~RestoreLock();
    RestoreLock(const RestoreLock &) = delete;
    RestoreLock &operator=(const RestoreLock &) = delete;
    // False when another process holds it (or the directory cannot be opened).
    bool held() const { return mFd >= 0; }

private:
    int mFd = -1;
};

// Removes the temporary files of restores in `dir`; the caller holds the RestoreLock.
int RemoveRestoreLeftovers(const QString &dir);
// The same at a start: nothing when a restore is running there. Returns the files removed.
int ClearRestoreLeftovers(const QString &dir);

} // namespace mirt::db
