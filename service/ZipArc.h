// The ZIP work of the database service over libzip: one file written into a new archive (deflate
// at the fastest level, Zip64 when the file needs it), and one entry read back out of an archive.
// An archive is built in a temporary file beside its destination and renamed into place only
// when complete, so a failed write never leaves half an archive under the real name.
#pragma once

#include <QString>

#include <functional>

namespace mirt::service {

// Percentage 0..100 of the running ZIP operation.
using Progress = std::function<void(int percent)>;

// Writes `zipPath` holding the single entry `entryName` with the contents of `sourceFile`.
// The archive has owner-only rights from its first byte: it holds the company's data. False
// with `error` on failure (then the destination is as it was).
bool ZipOneFile(const QString &sourceFile, const QString &entryName, const QString &zipPath,
                const Progress &progress, QString *error);

// Removes the unfinished archive files in `dir` that writes killed part-way left (the hidden
// temporary files ZipOneFile builds an archive in).
void RemoveZipLeftovers(const QString &dir);

// The archive's entry names; false with `error` when it is not a readable ZIP archive.
bool ZipEntries(const QString &zipPath, QStringList *names, QString *error);

// The largest entry extracted: far above any company's database, far below a disk filled by
// a forged size.
inline constexpr quint64 kMaxEntrySize = quint64(64) << 30;

// Why an entry of `size` bytes may not be extracted into `dir` with `available` bytes free
// (-1: unknown) and the limit `maxSize`; empty when it fits.
QString EntrySizeRefusal(const QString &entryName, quint64 size, qint64 available,
                         quint64 maxSize, const QString &dir);

// Extracts entry `entryName` (exact name) into `destFile` (created or truncated); the entry's
// CRC is checked. The size the archive gives is checked against the free space beside
// `destFile` and `maxSize` before a byte is written, and the extraction stops should the entry
// run past that size. False with `error` on failure.
bool UnzipEntry(const QString &zipPath, const QString &entryName, const QString &destFile,
                const Progress &progress, QString *error, quint64 maxSize = kMaxEntrySize);

} // namespace mirt::service
