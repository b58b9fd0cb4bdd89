/*
 * Checks the place a file is to be written to, words the failure for the user and writes bytes
 * whole. SaveWhole asks WriteProblem before opening the file, and its failures pass through
 * FailureReason, which prefers a problem of the folder to the file's own error.
 */
#include "OutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace mirt::output {

// The order matters: each check relies on the earlier ones, so the user reads the most basic
// problem first.
QString WriteProblem(const QString &path)
{
    if (path.trimmed().isEmpty())
        return QStringLiteral("не е зададено име на файла");
    const QFileInfo file(path);
    const QString dir = QDir::toNativeSeparators(file.absolutePath());
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("папката %1 не съществува").arg(dir);
    if (!folder.isDir())
        return QStringLiteral("%1 не е папка").arg(dir);
    if (file.exists() && file.isDir())
        return QStringLiteral("%1 е папка").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    // A new file is made beside the old one and renamed over it: the folder must take files.
    if (!folder.isWritable())
        return QStringLiteral("няма право за запис в папката %1").arg(dir);
    return {};
}

QString FailureReason(const QString &path, const QString &fileError)
{
    // Looks again after the failure, since the folder may have changed since the first check.
    const QString problem = WriteProblem(path);
    if (!problem.isEmpty())
        return problem;
    return fileError.isEmpty() ? QStringLiteral("неуспешен запис") : fileError;
}

QString FailureText(const QString &path, const QString &reason)
{
    return QStringLiteral("Файлът %1 не може да бъде записан: %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

bool SaveWhole(const QString &path, const QByteArray &bytes, QString *reason)
{
    auto fail = [&](const QString &fileError) {
        if (reason)
            *reason = FailureReason(path, fileError);
        return false;
    };
    const QString problem = WriteProblem(path);
    if (!problem.isEmpty())
        return fail(problem);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    if (f.write(bytes) != bytes.size()) {
        // The error text is taken before cancelWriting, which discards the temporary file; the old
        // file at path stays as it was.
        const QString e = f.errorString();
        f.cancelWriting();
        return fail(e);
    }
    if (!f.commit())
        return fail(f.errorString());
    return true;
}

} // namespace mirt::output
