#include "ZipArc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace mirt::service {

namespace {

QString ZipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

void ProgressCb(zip_t *, double done, void *state)
{
    const auto *p = static_cast<const Progress *>(state);
    if (p && *p)
        (*p)(int(done * 100.0 + 0.5));
}

zip_t *OpenRead(const QString &zipPath, QString *error)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        SetError(error, ZipErrorText(code));
    return za;
}

} // namespace

bool ZipOneFile(const QString &sourceFile, const QString &entryName, const QString &zipPath,
                const Progress &progress, QString *error)
{
    if (!QFileInfo(sourceFile).isFile()) {
        SetError(error, QStringLiteral("Файлът ") + sourceFile + QStringLiteral(" не е намерен."));
        return false;
    }
    // An empty owner-only file that libzip fills: libzip's own temporary file takes the rights
    // of the file it replaces, and the finished archive is renamed over the destination.
    QTemporaryFile part(QFileInfo(zipPath).absolutePath() + "/." + QFileInfo(zipPath).fileName() +
                        ".XXXXXX");
    if (!part.open()) {
        SetError(error, part.errorString());
        return false;
    }
    part.close();
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(part.fileName()).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                         &code);
    if (!za) {
        SetError(error, ZipErrorText(code));
        return false;
    }
    zip_source_t *src = zip_source_file(za, QFile::encodeName(sourceFile).constData(), 0, -1);
    zip_int64_t index = src ? zip_file_add(za, entryName.toUtf8().constData(), src,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                            : -1;
    if (index < 0) {
        SetError(error, QString::fromLocal8Bit(zip_strerror(za)));
        if (src)
            zip_source_free(src);
        zip_discard(za);
        return false;
    }
    // Fastest deflate; libzip switches to Zip64 by itself for a file of 4 GiB or more.
    zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    Progress cb = progress;
    zip_register_progress_callback_with_state(za, 0.01, &ProgressCb, nullptr, &cb);
    if (zip_close(za) != 0) {
        SetError(error, QString::fromLocal8Bit(zip_strerror(za)));
        zip_discard(za);
        return false;
    }
    if (std::rename(QFile::encodeName(part.fileName()).constData(),
                    QFile::encodeName(zipPath).constData()) != 0) {
        SetError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    part.setAutoRemove(false);
    return true;
}

void RemoveZipLeftovers(const QString &dir)
{
    // ".<name>.zip.XXXXXX" of ZipOneFile, and libzip's own ".XXXXXX" beside it while it writes.
    static const QRegularExpression part(
        QStringLiteral("^\\..+\\.zip\\.[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir d(dir);
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (part.match(name).hasMatch())
            QFile::remove(d.filePath(name));
}

bool ZipEntries(const QString &zipPath, QStringList *names, QString *error)
{
    zip_t *za = OpenRead(zipPath, error);
    if (!za)
        return false;
    names->clear();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *name = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        names->append(name ? QString::fromUtf8(name) : QString());
    }
    zip_close(za);
    return true;
}

QString EntrySizeRefusal(const QString &entryName, quint64 size, qint64 available,
                         quint64 maxSize, const QString &dir)
{
    auto mb = [](quint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    if (size > maxSize)
        return QStringLiteral("Файлът ") + entryName + QStringLiteral(" в архива е ") + mb(size) +
               QStringLiteral(" MB - повече от допустимите ") + mb(maxSize) +
               QStringLiteral(" MB. Архивът вероятно е повреден. Дезархивирането е прекратено.");
    if (available >= 0 && size > quint64(available))
        return QStringLiteral("Файлът ") + entryName + QStringLiteral(" в архива е ") + mb(size) +
               QStringLiteral(" MB, а на диска в ") + dir + QStringLiteral(" има свободни само ") +
               mb(quint64(available)) + QStringLiteral(" MB. Дезархивирането е прекратено.");
    return {};
}

bool UnzipEntry(const QString &zipPath, const QString &entryName, const QString &destFile,
                const Progress &progress, QString *error, quint64 maxSize)
{
    zip_t *za = OpenRead(zipPath, error);
    if (!za)
        return false;
    struct Closer
    {
        zip_t *za;
        ~Closer() { zip_discard(za); }
    } closer{za};
    const zip_int64_t index = zip_name_locate(za, entryName.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    zip_stat_t st;
    if (index < 0 || zip_stat_index(za, zip_uint64_t(index), 0, &st) != 0) {
        SetError(error, QString::fromLocal8Bit(zip_strerror(za)));
        return false;
    }
    // Checked before a byte is written: a small archive can claim a huge entry.
    {
        const QString dir = QFileInfo(destFile).absolutePath();
        const QStorageInfo disk(dir);
        const qint64 available = disk.isValid() ? disk.bytesAvailable() : -1;
        const QString refusal =
            !(st.valid & ZIP_STAT_SIZE)
                ? QStringLiteral("Архивът не съдържа размера на файла ") + entryName +
                      QStringLiteral(". Дезархивирането е прекратено.")
                : EntrySizeRefusal(entryName, st.size, available, maxSize, dir);
        if (!refusal.isEmpty()) {
            SetError(error, refusal);
            return false;
        }
    }
    zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (!zf) {
        SetError(error, QString::fromLocal8Bit(zip_strerror(za)));
        return false;
    }
    QFile out(destFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SetError(error, out.errorString());
        zip_fclose(zf);
        return false;
    }
    QByteArray buf(1 << 20, Qt::Uninitialized);
    zip_uint64_t total = 0;
    int shown = -1;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf.data(), zip_uint64_t(buf.size()));
        if (n < 0) {
            // Also a wrong CRC, reported at the end of the entry.
            SetError(error, QString::fromLocal8Bit(zip_file_strerror(zf)));
            zip_fclose(zf);
            return false;
        }
        if (n == 0)
            break;
        // The data may not outgrow the size that was checked.
        if (total + zip_uint64_t(n) > st.size) {
            SetError(error, QStringLiteral("Файлът ") + entryName +
                                QStringLiteral(" в архива е по-голям от размера, записан в "
                                               "архива. Дезархивирането е прекратено."));
            zip_fclose(zf);
            return false;
        }
        if (out.write(buf.constData(), n) != n) {
            SetError(error, out.errorString());
            zip_fclose(zf);
            return false;
        }
        total += zip_uint64_t(n);
        if (progress && st.size > 0) {
            const int pct = int(total * 100 / st.size);
            if (pct != shown)
                progress(shown = pct);
        }
    }
    zip_fclose(zf);
    if (total != st.size) {
        SetError(error, QStringLiteral("Непълен файл в архива."));
        return false;
    }
    // On disk before anyone renames it into place.
    if (!out.flush() || ::fsync(out.handle()) != 0 || out.error() != QFileDevice::NoError) {
        SetError(error, out.errorString());
        return false;
    }
    out.close();
    return true;
}

} // namespace mirt::service
