#include "MainDat.h"

#include "Database.h"
#include "Features.h"
#include "IndexStats.h"
#include "Widen.h"
#include "LocalDb.h"
#include "SysPar.h"
#include "ShellUi.h"
#include "WorkDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sys/stat.h>
#include <unistd.h>

namespace mirt {

QString BaseDir, WorkDir, DataDir, PrivDir, ToolDir;
QString CurUserID, CurUserName, CurHost;
QString CurWorkID, CurWorkPlace;
QString CurPersID, CurPerson;
int WorkYear = 2007;

bool CfgSmetPlan, CfgNom, CfgAutoCont, CfgAutoNom, CfgConfig, CfgShemiOtc, CfgSalda, CfgDoc,
    CfgRazceti, CfgValPreoc, CfgAmort, CfgMesEnd, CfgGodEnd, CfgMatSpr, CfgValSpr, CfgAccSpr,
    CfgAmortSpr, CfgDDS, CfgOborVed, CfgOtceti, CfgObmen, CfgService, CfgOldPeriods, CfgAdmin;

TMirtDat *MirtDat = nullptr;

namespace {
bool *const kRights[24] = {
    &CfgSmetPlan, &CfgNom,      &CfgAutoCont, &CfgAutoNom,  &CfgConfig,   &CfgShemiOtc,
    &CfgSalda,    &CfgDoc,      &CfgRazceti,  &CfgValPreoc, &CfgAmort,    &CfgMesEnd,
    &CfgGodEnd,   &CfgMatSpr,   &CfgValSpr,   &CfgAccSpr,   &CfgAmortSpr, &CfgDDS,
    &CfgOborVed,  &CfgOtceti,   &CfgObmen,    &CfgService,  &CfgOldPeriods, &CfgAdmin};

const char *const kCfgConnection = "MirtCfg";
const char *const kWorkConnection = "MirtMain";

QString FatalText(int fault)
{
    static const char *const kTexts[] = {
        "В таблицата на потребителите не е намерени данните на Администратора.",
        "В таблицата на потребителите липсват данните за онслужваните фирми.",
        "В таблицата с конфигурацията на работните места липсват данни за работото място на "
        "Администратора или потребителите.",
        "В таблицата с правата за достъп липсват данни за работото място на Администратора."};
    return QStringLiteral("ФАТАЛНА ГРЕШКА!\n") + QString::fromUtf8(kTexts[fault - 1]);
}

bool ShowFatalConfigError(int fault)
{
    shell::Ui().MessClose();
    shell::Ui().Message(shell::Icon::Error, FatalText(fault));
    return false;
}

// A directory that belongs to this user alone: created 0700, or, when it exists, a real
// directory of ours (never a link planted by someone else), narrowed to 0700.
bool MakePrivateDir(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(p.constData(), 0700) == 0;
}
} // namespace

bool *RightFlag(int index)
{
    return index >= 0 && index < 24 ? kRights[index] : nullptr;
}

void SetAllRights(bool value)
{
    for (bool *f : kRights)
        *f = value;
}

const QStringList &WorkTableNames()
{
    static const QStringList names = {
        "ANALDB",   "ANALDDS",  "ANALDOC",  "ANALSMET", "DOCNUMBS", "ECONT",    "EDDS",
        "EDOC",     "EDOCCONT", "EMAT",     "ENAT",     "ESMET",    "EVAL",     "HR1DOC",
        "HR2DOC",   "HR2DOCS",  "HR2DTAN",  "HR2KTAN",  "HR2SMET",  "HR4DTAN",  "HR4KTAN",
        "HR4SMET",  "HR6DTDOC", "HR6KTDOC", "HR7SMET",  "POKUPKI",  "PRODAGBI", "RAZC",
        "SPRANAL",  "SPRANALD", "SPRANDOC", "SPRGLAV",  "SPRHRON3", "SPROBDOC", "SPROBOR",
        "SPRVIEW",  "WANAL",    "WMAIN",    "WMAT",     "WNAL",     "WNALDOC",  "WRAZC",
        "WRAZH",    "WRAZHDOC", "WSMET",    "WSMRPT",   "WSMSTRU",  "WVAL",     "AUTONUMB"};
    return names;
}

QString SendPassword(const QString &dbPassword)
{
    return dbPassword.startsWith('@') ? dbPassword.mid(1) : dbPassword;
}

TMirtDat::TMirtDat() : mDb(std::make_unique<db::Database>()) {}

TMirtDat::~TMirtDat() { CloseAll(); }

db::Transaction &TMirtDat::IBTrans() { return mDb->IBTrans(); }

bool TMirtDat::ConnectMain(const QString &target, const QString &password, QString *error)
{
    mDb->close();
    if (!mDb->open(target, password)) {
        if (error)
            *error = mDb->lastError();
        return false;
    }
    if (!mDb->IBTrans().StartTransaction()) {
        if (error)
            *error = mDb->IBTrans().lastError();
        mDb->close();
        return false;
    }
    // A company made before a column was widened gets its new width, nothing lost.
    // A failure (another workplace holds the table) leaves the old width until the next start.
    QString widen;
    if (!db::widenTextColumns(*mDb, &widen))
        qWarning("%s", qPrintable(widen));
    // Statistics older than the ledger's growth are measured again; a failure only costs speed.
    db::refreshIndexStatisticsIfStale(*mDb, nullptr);
    return db::ensureRead(*mDb);
}

void TMirtDat::CloseAll()
{
    mDb->close();
    CloseWorkDb();
    CloseConfig();
}

void TMirtDat::GetEuro() { mirt::GetEuro(*mDb); }

void TMirtDat::CheckDDSOper()
{
    if (auto check = shell::CheckDDSOper())
        check();
}

bool TMirtDat::Session1Startup(QString *error)
{
    PrivDir = QDir::tempPath() + QStringLiteral("/MIRTTMP-%1").arg(::getuid());
    if (!MakePrivateDir(PrivDir)) {
        if (error)
            *error = QStringLiteral("Невъзможно създаване на работната директория ") + PrivDir;
        return false;
    }
    if (BaseDir.isEmpty()) {
        const QString home = qEnvironmentVariable("MIRTUZA_HOME");
        BaseDir = home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
    }
    BaseDir = QDir::cleanPath(QDir(BaseDir).absolutePath());
    if (ToolDir.isEmpty())
        ToolDir = QCoreApplication::applicationDirPath();
    CloseConfig();
    return true;
}

QSqlDatabase TMirtDat::Config(QString *error)
{
    if (QSqlDatabase::contains(kCfgConnection)) {
        QSqlDatabase db = QSqlDatabase::database(kCfgConnection, false);
        if (db.isOpen())
            return db;
    }
    const QString path = QDir(BaseDir).filePath(local::kConfigFile);
    // Never create an empty configuration: a missing file reads as a missing administrator.
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = path;
        return {};
    }
    return local::Open(path, kCfgConnection, true, error);
}

void TMirtDat::CloseConfig() { local::Close(kCfgConnection); }

bool TMirtDat::ConnectWorkDb(const QString &dir, QString *error)
{
    CloseWorkDb();
    if (!local::MakeOwnerDir(dir)) {
        if (error)
            *error = QStringLiteral("Невъзможно създаване на директория ") + dir;
        return false;
    }
    MirtDir = local::Open(QDir(dir).filePath(local::kWorkFile), kWorkConnection, true, error);
    return MirtDir.isValid();
}

void TMirtDat::CloseWorkDb()
{
    MirtDir = QSqlDatabase();
    local::Close(kWorkConnection);
}

bool TMirtDat::RunSeedTool(const QString &tool, const QString &dir, const QString &label)
{
    const QString program = QDir(ToolDir).filePath(tool);
    if (!QFileInfo(program).isExecutable())
        return false;
    shell::Ui().MessLabel(label);
    shell::Ui().MessGauge(0, 0, true);
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, {});
    if (!p.waitForStarted(10000)) {
        shell::Ui().MessGauge(0, 0, false);
        return false;
    }
    // Waited for, so that the first activation finds the database; the screen keeps painting.
    // A tool that ends while the screen is painted is seen as no longer running.
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(100))
        shell::Ui().Pump();
    shell::Ui().MessGauge(0, 0, false);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool TMirtDat::CheckSystem()
{
    auto &ui = shell::Ui();
    const QString base = BaseDir;
    ui.MessShow(QStringLiteral("ПРОВЕРКА НА СИСТЕМАТА..."),
                QStringLiteral("Проверка на конфигурацията..."));
    QSqlDatabase cfg = Config();
    if (!cfg.isValid())
        return ShowFatalConfigError(1);

    // Users: the first row says how the database is reached, user 1 is the company.
    {
        QSqlQuery q(cfg);
        if (!q.exec("SELECT UserID, DBDriver, Host, DBDir FROM Users ORDER BY rowid") || !q.next())
            return ShowFatalConfigError(1);
        ServerMode = q.value(1).toString() != QLatin1String("Embeded");
        Host = q.value(2).toString();
        DBPassword = q.value(3).toString();
        QSqlQuery u(cfg);
        u.prepare("SELECT DBDir FROM Users WHERE UserID = 1 ORDER BY rowid LIMIT 1");
        if (!u.exec() || !u.next())
            return ShowFatalConfigError(2);
        FirstRun = u.value(0).toString().isEmpty();
        if (FirstRun) {
            QSqlQuery w(cfg);
            w.prepare("UPDATE Users SET DBDir = ? WHERE UserID = 1");
            w.addBindValue(base + "/DAT");
            w.exec();
        }
    }

    // CONFIG: the administrator's workplace with its password, and the company's workplace.
    QString workDirCfg;
    {
        QSqlQuery a(cfg);
        if (!a.exec("SELECT CFG_PASSWORD FROM CONFIG WHERE CFG_USERID = -1 ORDER BY rowid "
                    "LIMIT 1") ||
            !a.next() || a.value(0).toString().isEmpty())
            return ShowFatalConfigError(3);
        QSqlQuery c(cfg);
        if (!c.exec("SELECT CFG_WORKID, CFG_WORKDIR, CFG_DATADIR FROM CONFIG WHERE CFG_USERID = 1 "
                    "ORDER BY CFG_WORKID LIMIT 1") ||
            !c.next())
            return ShowFatalConfigError(3);
        if (!ServerMode) {
            QString wd = c.value(1).toString(), dd = c.value(2).toString();
            if (wd.isEmpty() || dd.isEmpty()) {
                if (wd.isEmpty())
                    wd = base + "/WORK";
                if (dd.isEmpty())
                    dd = base + "/DAT";
                QSqlQuery w(cfg);
                w.prepare("UPDATE CONFIG SET CFG_WORKDIR = ?, CFG_DATADIR = ? WHERE CFG_WORKID = ?");
                w.addBindValue(wd);
                w.addBindValue(dd);
                w.addBindValue(c.value(0));
                w.exec();
            }
            workDirCfg = wd;
        }
    }

    // CFGITEMS: the administrator's person with a password.
    {
        QSqlQuery p(cfg);
        if (!p.exec("SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_USERID = -1 ORDER BY rowid LIMIT 1") ||
            !p.next() || p.value(0).toString().isEmpty())
            return ShowFatalConfigError(4);
    }

    // The work database, seeded when its marker table is missing.
    if (!workDirCfg.isEmpty()) {
        ui.MessLabel(QStringLiteral("Проверка на работната БД..."));
        ui.Pump();
        if (!seed::WorkDatabaseSeeded(workDirCfg)) {
            if (local::MakeOwnerDir(workDirCfg)) {
                if (!RunSeedTool("SEEDBASE", workDirCfg,
                                 QStringLiteral("Създаване на работна база данни в ") + workDirCfg))
                    ui.Message(shell::Icon::Information,
                               QStringLiteral("Дезархивирането на работна база данни в директория ") +
                                   workDirCfg + QStringLiteral(" е невъзможно. Моля стартирайте файл "
                                                               "SEEDBASE.EXE в директория ") +
                                   workDirCfg + QStringLiteral(", за да създадете работна директория."));
            } else {
                ui.Message(shell::Icon::Warning,
                           QStringLiteral("Невъзможно създаване на работна директория: \n") +
                               workDirCfg + "\n" +
                               QStringLiteral("Моля създайте работната директория и "
                                              "копирайте в нея SEEDBASE.EXE и "
                                              "го стартирайте, за да създадете празна работна "
                                              "база данни."));
            }
        }
    }

    // The main database, created on the first run only.
    if (FirstRun) {
        ui.MessLabel(QStringLiteral("Проверка на БД..."));
        ui.Pump();
        const QString dat = base + "/DAT";
        if (!QFileInfo::exists(QDir(dat).filePath(kMainDbFile))) {
            // A server opens the file by the same path under its own user: owner-only is for
            // the embedded engine, which runs as the user.
            if (!(ServerMode ? QDir().mkpath(dat) : local::MakeOwnerDir(dat))) {
                if (!ServerMode)
                    ui.Message(shell::Icon::Warning,
                               QStringLiteral("Невъзможно създаване на директория за базата данни: \n") +
                                   dat + "\n" +
                                   QStringLiteral("Моля създайте директория на базата данни, "
                                                  "копирайте в нея MIRTDB.EXE и "
                                                  "го стартирайте, за да създадете празна база "
                                                  "данни."));
            } else if (!RunSeedTool("MIRTDB", dat,
                                    QStringLiteral("Създаване на празна база данни в ") + dat)) {
                ui.Message(shell::Icon::Warning,
                           QStringLiteral("Дезархивирането на празна база данни в директория ") + dat +
                               QStringLiteral(" е невъзможно. Моля копирайте файл MIRTDB.EXE от "
                                              "директория ") +
                               ToolDir + QStringLiteral(" в директория ") + dat +
                               QStringLiteral(" и го стартирайте, за да създадете празна база "
                                              "данни."));
            }
        }
    }
    ui.MessClose();
    return true;
}

void TMirtDat::CheckWorkDB()
{
    auto &ui = shell::Ui();
    const QStringList &names = WorkTableNames();
    ui.MessShow(QStringLiteral("Проверка на работната БД"), QString());
    ui.MessGauge(int(names.size()), 0, true);
    {
        QSqlQuery q(MirtDir);
        if (local::TableExists(MirtDir, "AUTONUMB"))
            q.exec("CREATE UNIQUE INDEX IF NOT EXISTS DocType_Index  ON AUTONUMB (DocType)");
        else
            q.exec("CREATE TABLE IF NOT EXISTS AUTONUMB(DocType VARCHAR(20),DocName VARCHAR(40),"
                   "NextNumb VARCHAR(10),PRIMARY KEY (DocType))");
    }
    int pos = 0;
    for (const QString &name : names) {
        ui.MessLabel(QStringLiteral("Таблица: ") + name);
        ui.Pump();
        if (local::TableExists(MirtDir, name)) {
            local::Health health{};
            QString error;
            bool ok = local::VerifyTable(MirtDir, name, &health, &error);
            if (ok && health == local::Health::Damaged) {
                ui.MessLabel(QStringLiteral("Възстановяване на ") + name);
                ui.Pump();
                if (!local::RepairTable(MirtDir, name, &error))
                    ui.Message(shell::Icon::Error,
                               QStringLiteral("Повредена работна таблица: ") + name + "." + "\n" +
                                   QStringLiteral("Моля използвайте фунцкия \"Възстановяване на "
                                                  "работна база\" от меню \"Сержиз\"."));
                ui.MessLabel(QString());
            } else if (!ok && name != QLatin1String("WMAIN") && name != QLatin1String("WSMET")) {
                ui.Message(shell::Icon::Error,
                           QStringLiteral("Грепюка: ") + error + "\n" +
                               QStringLiteral("при проверка на таблкица: ") + name + "\n" +
                               QStringLiteral("Моля използвайте меню \"Сервиз/Корекция на работни "
                                              "файлове\""));
            }
        }
        ui.MessGauge(int(names.size()), ++pos, true);
    }
    ui.MessClose();
    ui.MessGauge(int(names.size()), pos, false);
}

} // namespace mirt
