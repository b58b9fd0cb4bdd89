#include "ArcSave.h"

#include "Database.h"
#include "LocalDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace mirt::service {

namespace {

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// One statement in a transaction of its own, committed; IBTrans is left active.
bool ExecCommitted(db::Database &db, const QString &sql, QString *error)
{
    db::Transaction &t = db.IBTrans();
    if (t.InTransaction() && !t.Commit()) {
        SetError(error, t.lastError());
        return false;
    }
    if (!t.StartTransaction()) {
        SetError(error, t.lastError());
        return false;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, sql)) {
        SetError(error, db.lastError());
        t.Rollback();
        t.StartTransaction();
        return false;
    }
    q.finish();
    const bool ok = t.Commit();
    if (!ok)
        SetError(error, t.lastError());
    t.StartTransaction();
    return ok;
}

// One number from the monitoring tables, -1 with `error` on failure. They are a snapshot per
// transaction: read in a fresh one; IBTrans is left active.
int MonitoredNumber(db::Database &db, const QString &sql, QString *error)
{
    db::Transaction &t = db.IBTrans();
    if ((t.InTransaction() && !t.Commit()) || !t.StartTransaction()) {
        SetError(error, t.lastError());
        return -1;
    }
    QSqlQuery q = db.query();
    int n = -1;
    if (db.exec(q, sql) && q.next())
        n = q.value(0).toInt();
    else
        SetError(error, db.lastError());
    q.finish();
    t.Commit();
    t.StartTransaction();
    return n;
}

// A Firebird tool by its name, or by the name Debian gives it.
QString Tool(const char *name, const char *debianName)
{
    QString tool = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (tool.isEmpty())
        tool = QStandardPaths::findExecutable(QString::fromLatin1(debianName));
    return tool;
}

// Runs a Firebird tool to its end; false with its output in `error`.
bool RunTool(const QString &tool, const QStringList &args, QString *error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        SetError(error, QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

// A file copied under the backup lock still says it is locked; nbackup -F clears that.
bool FixUpCopy(const QString &file, QString *error)
{
    const QString tool = Tool("nbackup", "nbackup-fb");
    if (tool.isEmpty()) {
        SetError(error, QStringLiteral("Липсва програмата nbackup на Firebird."));
        return false;
    }
    return RunTool(tool, {QStringLiteral("-F"), file}, error);
}

// The engine may refuse BEGIN BACKUP as "already in the physical backup mode" while its
// MON$BACKUP_STATE reads 0 (seen after archives and restores killed on a server that kept
// running): an END BACKUP clears what the engine kept of the old mode, then the lock is taken
// again. `stuck` tells that the engine still refuses it.
bool BeginBackup(db::Database &db, QString *error, bool *stuck)
{
    *stuck = false;
    QString first;
    if (ExecCommitted(db, QStringLiteral("ALTER DATABASE BEGIN BACKUP"), &first))
        return true;
    if (!first.contains(QLatin1String("already in the physical backup mode"),
                        Qt::CaseInsensitive)) {
        SetError(error, first);
        return false;
    }
    QString ignored;
    ExecCommitted(db, QStringLiteral("ALTER DATABASE END BACKUP"), &ignored);
    if (ExecCommitted(db, QStringLiteral("ALTER DATABASE BEGIN BACKUP"), &ignored))
        return true;
    *stuck = true;
    SetError(error, StuckBackupText());
    return false;
}

bool CopyUnderBackupLock(db::Database &db, const QString &file, const QString &copy,
                         QString *error, bool *stuck)
{
    if (!BeginBackup(db, error, stuck))
        return false;
    QFile::remove(copy);
    const bool copied = QFile::copy(file, copy);
    QString endError;
    const bool ended = ExecCommitted(db, QStringLiteral("ALTER DATABASE END BACKUP"), &endError);
    if (!copied) {
        SetError(error, QStringLiteral("Файлът ") + file + QStringLiteral(" не може да бъде копиран."));
        return false;
    }
    if (!ended) {
        SetError(error, endError);
        return false;
    }
    return FixUpCopy(copy, error);
}

} // namespace

QString ArchiveDateName(const QDate &day) { return day.toString(QStringLiteral("yyMMdd")); }

int BackupState(db::Database &db, QString *error)
{
    return MonitoredNumber(db, QStringLiteral("SELECT MON$BACKUP_STATE FROM MON$DATABASE"), error);
}

QString StalledBackupText()
{
    return QStringLiteral("Базата данни е останала в режим на архивиране от прекъснато "
                          "архивиране.\rРежимът ще бъде прекратен при следващото архивиране "
                          "на базата данни.");
}

bool CopyThroughBackupService(db::Database &db, const QString &password, const QString &copy,
                              QString *error)
{
    const QString gbak = Tool("gbak", "gbak-fb");
    if (gbak.isEmpty()) {
        SetError(error, QStringLiteral("Липсва програмата gbak на Firebird."));
        return false;
    }
    const QString dir = QFileInfo(copy).absolutePath();
    const QString backup = copy + QStringLiteral(".fbk");
    // The password goes through a file only the user can read, never on a command line.
    QFile secret(dir + QStringLiteral("/.pw"));
    if (!secret.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !secret.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        secret.write(password.toUtf8()) < 0) {
        SetError(error, QStringLiteral("Файлът ") + secret.fileName() +
                            QStringLiteral(" не може да бъде записан."));
        return false;
    }
    secret.close();
    QFile::remove(copy);
    QFile::remove(backup);
    db::prepareEmbeddedEnvironment(); // the local engine writes the copy
    const QStringList login = {QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                               QStringLiteral("-fetch_password"), secret.fileName()};
    const bool ok =
        RunTool(gbak, QStringList{QStringLiteral("-b"), QStringLiteral("-g")} + login +
                          QStringList{db.target(), backup},
                error) &&
        RunTool(gbak, QStringList{QStringLiteral("-c")} + login + QStringList{backup, copy},
                error);
    secret.remove();
    QFile::remove(backup);
    return ok;
}

QString StuckBackupText()
{
    return QStringLiteral("Сървърът на базата данни отказва архивирането: смята, че базата "
                          "данни вече е в режим на архивиране, макар че не е.\rМоля затворете "
                          "програмата на всички работни места, рестартирайте сървъра на "
                          "Firebird и архивирайте отново.");
}

bool EndStalledBackup(db::Database &db, QString *error)
{
    const int state = BackupState(db, error);
    if (state < 0)
        return false;
    if (state == 0)
        return true;
    const int others = OtherAttachments(db, error);
    if (others != 0) {
        if (others > 0)
            SetError(error, OtherUsersText(others));
        return false;
    }
    return ExecCommitted(db, QStringLiteral("ALTER DATABASE END BACKUP"), error);
}

void RemoveArchiveLeftovers(const QString &dir)
{
    const QDir d(dir);
    for (const QString &name :
         d.entryList({QStringLiteral(".mirtarc-??????")}, QDir::Dirs | QDir::Hidden))
        QDir(d.filePath(name)).removeRecursively();
    RemoveZipLeftovers(dir);
}

int OtherAttachments(db::Database &db, QString *error)
{
    return MonitoredNumber(db,
                           QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                          "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                          "AND MON$SYSTEM_FLAG = 0"),
                           error);
}

QString OtherUsersText(int count)
{
    return QStringLiteral("С базата данни работят и други потребители (%1).\r"
                          "Моля всички потребители да напуснат програмата и опитайте отново.")
        .arg(count);
}

QString DatabaseFile(const db::Database &db)
{
    const QString target = db.target();
    if (!db::isServerTarget(target))
        return target;
    return target.mid(target.indexOf(QLatin1Char(':')) + 1);
}

bool Reconnect(db::Database &db, const QString &password, QString *error)
{
    const QString target = db.target();
    if (!db.open(target, password)) {
        SetError(error, db.lastError());
        return false;
    }
    if (!db.IBTrans().StartTransaction()) {
        SetError(error, db.IBTrans().lastError());
        return false;
    }
    return true;
}

bool ArchiveDatabase(db::Database &db, const QString &password, const QString &zipPath,
                     const Progress &progress, QString *error)
{
    db::Transaction &t = db.IBTrans();
    if (t.InTransaction() && !t.Commit()) {
        SetError(error, t.lastError());
        t.StartTransaction();
        return false;
    }
    if (!t.InTransaction())
        t.StartTransaction();
    const int others = OtherAttachments(db, error);
    if (others != 0) {
        if (others > 0)
            SetError(error, OtherUsersText(others));
        return false;
    }
    // Nobody else is attached, so no running archive owns a backup mode found now: a killed
    // one left it, and the changes since are still in its delta file.
    if (!EndStalledBackup(db, error))
        return false;
    RemoveArchiveLeftovers(QFileInfo(zipPath).absolutePath());
    const QString file = DatabaseFile(db);
    if (!db::isServerTarget(db.target())) {
        // Embedded: nobody else can open the file, so a copy made while disconnected is whole.
        db.close();
        QString zipError;
        const bool ok = ZipOneFile(file, QString::fromLatin1(kDbEntry), zipPath, progress, &zipError);
        QString connError;
        const bool back = Reconnect(db, password, &connError);
        if (!ok) {
            SetError(error, zipError);
            return false;
        }
        if (!back) {
            SetError(error, connError);
            return false;
        }
        return true;
    }
    QTemporaryDir tmp(QFileInfo(zipPath).absolutePath() + QStringLiteral("/.mirtarc-XXXXXX"));
    if (!tmp.isValid()) {
        SetError(error, tmp.errorString());
        return false;
    }
    const QString copy = tmp.filePath(QString::fromLatin1(kDbEntry));
    bool stuck = false;
    if (!CopyUnderBackupLock(db, file, copy, error, &stuck)) {
        // The engine keeps refusing the lock: its own backup needs none.
        QString serviceError;
        if (!stuck || !CopyThroughBackupService(db, password, copy, &serviceError))
            return false;
    }
    return ZipOneFile(copy, QString::fromLatin1(kDbEntry), zipPath, progress, error);
}

bool WriteConfigZip(const QString &configFile, const QString &zipPath, QString *error)
{
    if (!QFileInfo(configFile).isFile()) {
        SetError(error, QStringLiteral("Файлът ") + configFile + QStringLiteral(" не е намерен."));
        return false;
    }
    RemoveZipLeftovers(QFileInfo(zipPath).absolutePath());
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        SetError(error, tmp.errorString());
        return false;
    }
    const QString copy = tmp.filePath(QFileInfo(configFile).fileName());
    static QAtomicInt counter;
    const int n = counter.fetchAndAddRelaxed(1);
    const QString srcName = QStringLiteral("mirt_cfgzip_src_%1").arg(n);
    const QString dstName = QStringLiteral("mirt_cfgzip_dst_%1").arg(n);
    bool ok = false;
    {
        QSqlDatabase src = local::Open(configFile, srcName, true, error);
        if (src.isValid()) {
            QSqlQuery q(src);
            // A consistent copy even while the program has the configuration open.
            q.prepare(QStringLiteral("VACUUM INTO ?"));
            q.addBindValue(copy);
            ok = q.exec();
            if (!ok)
                SetError(error, q.lastError().text());
        }
    }
    local::Close(srcName);
    if (!ok)
        return false;
    {
        QSqlDatabase dst = local::Open(copy, dstName, true, error);
        ok = dst.isValid();
        if (ok) {
            QSqlQuery q(dst);
            // The database password must not leave the machine in clear; secure_delete and the
            // VACUUM keep its old text out of the file's free pages.
            ok = q.exec(QStringLiteral("PRAGMA secure_delete = ON")) &&
                 q.exec(QStringLiteral("UPDATE Users SET DBDir = ''")) &&
                 q.exec(QStringLiteral("VACUUM"));
            if (!ok)
                SetError(error, q.lastError().text());
        }
    }
    local::Close(dstName);
    if (!ok)
        return false;
    return ZipOneFile(copy, QFileInfo(configFile).fileName(), zipPath, {}, error);
}

} // namespace mirt::service
