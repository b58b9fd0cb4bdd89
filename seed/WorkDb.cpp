#include "WorkDb.h"

#include "LocalDb.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace mirt::seed {

namespace {
// A private connection name per call: the tools and the program may seed while open elsewhere.
QString ConnectionName(const char *what)
{
    return QStringLiteral("seed-%1-%2").arg(what, QUuid::createUuid().toString(QUuid::Id128));
}

struct ScopedConnection
{
    explicit ScopedConnection(QString n) : name(std::move(n)) {}
    ~ScopedConnection() { local::Close(name); }
    QString name;
};
} // namespace

QStringList WorkTableScripts()
{
    QDir dir(":/seed/work");
    QStringList scripts;
    const QStringList files = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        QFile file(dir.filePath(f));
        if (file.open(QIODevice::ReadOnly))
            scripts << QString::fromUtf8(file.readAll());
    }
    return scripts;
}

bool SeedWorkDatabase(const QString &dir, QString *error)
{
    if (!local::MakeOwnerDir(dir)) {
        if (error)
            *error = QStringLiteral("Невъзможно създаване на директория %1").arg(dir);
        return false;
    }
    ScopedConnection c(ConnectionName("work"));
    QSqlDatabase db = local::Open(QDir(dir).filePath(local::kWorkFile), c.name, true, error);
    if (!db.isValid())
        return false;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    for (const QString &script : WorkTableScripts()) {
        if (!local::ExecScript(db, script, error)) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool WorkDatabaseSeeded(const QString &dir)
{
    QString path = QDir(dir).filePath(local::kWorkFile);
    if (!QFile::exists(path))
        return false;
    ScopedConnection c(ConnectionName("probe"));
    QSqlDatabase db = local::Open(path, c.name, false);
    return db.isValid() && local::TableExists(db, "EDOC");
}

const QStringList &RightsColumns()
{
    static const QStringList cols = {
        "CFG_SMETPLAN", "CFG_NOM",      "CFG_AUTOCONT", "CFG_AUTONOM",  "CFG_CONFIG",
        "CFG_SHEMIOTC", "CFG_SALDA",    "CFG_DOC",      "CFG_RAZCETI",  "CFG_VALPREOC",
        "CFG_AMORT",    "CFG_MESEND",   "CFG_GODEND",   "CFG_MATSPR",   "CFG_VALSPR",
        "CFG_ACCSPR",   "CFG_AMORTSPR", "CFG_DDS",      "CFG_OBORVED",  "CFG_OTCETI",
        "CFG_OBMEN",    "CFG_SERVICE",  "CFG_OLDPERIODS", "CFG_ADMIN"};
    return cols;
}

QString ConfigSchema()
{
    QString rights;
    for (const QString &c : RightsColumns())
        rights += QStringLiteral(",\n    %1 BOOLEAN NOT NULL DEFAULT 0").arg(c);
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS Users (\n"
               "    UserID SMALLINT PRIMARY KEY,\n"
               "    UserName VARCHAR(50),\n"
               "    OperSys VARCHAR(10),\n"
               "    DBDriver VARCHAR(10),\n"
               "    Host VARCHAR(20),\n"
               "    NetProtocol VARCHAR(10),\n"
               "    DanNomer VARCHAR(20),\n"
               "    Bulstat VARCHAR(20),\n"
               "    DBDir VARCHAR(250)\n"
               ");\n"
               "CREATE TABLE IF NOT EXISTS CONFIG (\n"
               "    CFG_USERID SMALLINT NOT NULL,\n"
               "    CFG_WORKID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
               "    CFG_WORKPLACE VARCHAR(30),\n"
               "    CFG_WORKDIR VARCHAR(250),\n"
               "    CFG_DATADIR VARCHAR(250),\n"
               "    CFG_PASSWORD VARCHAR(10),\n"
               "    CFG_PERSON VARCHAR(30)\n"
               ");\n"
               "CREATE INDEX IF NOT EXISTS CONFIG_User_Index ON CONFIG (CFG_USERID, CFG_WORKID);\n"
               "CREATE TABLE IF NOT EXISTS CFGITEMS (\n"
               "    CFG_USERID SMALLINT NOT NULL,\n"
               "    CFG_WORKID SMALLINT NOT NULL,\n"
               "    CFG_PERSID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
               "    CFG_PERSON VARCHAR(30),\n"
               "    CFG_PERSPW VARCHAR(10)%1\n"
               ");\n"
               "CREATE TABLE IF NOT EXISTS ENDING (\n"
               "    UserID SMALLINT,\n"
               "    AccYear SMALLINT,\n"
               "    Host VARCHAR(20),\n"
               "    DBDir VARCHAR(250),\n"
               "    Status VARCHAR(1),\n"
               "    EndDate DATE\n"
               ");\n")
        .arg(rights);
}

namespace {
QString GeneratePassword()
{
    static const char kChars[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString pw;
    for (int i = 0; i < 10; ++i)
        pw += QChar(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))]);
    return pw;
}

bool Exec(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool InsertPerson(const QSqlDatabase &db, int userId, int workId, int persId, const QString &name,
                  const QString &pwHash, QString *error)
{
    QString cols = "CFG_USERID, CFG_WORKID, CFG_PERSID, CFG_PERSON, CFG_PERSPW";
    QString vals = "?, ?, ?, ?, ?";
    for (const QString &c : RightsColumns()) {
        cols += ", " + c;
        vals += ", 1";
    }
    QSqlQuery q(db);
    q.prepare("INSERT INTO CFGITEMS (" + cols + ") VALUES (" + vals + ")");
    q.addBindValue(userId);
    q.addBindValue(workId);
    q.addBindValue(persId);
    q.addBindValue(name);
    q.addBindValue(pwHash.isNull() ? QStringLiteral("") : pwHash);
    return Exec(q, error);
}

bool InsertWorkplace(const QSqlDatabase &db, int userId, int workId, const QString &name,
                     const QString &pwHash, QString *error)
{
    QSqlQuery q(db);
    q.prepare("INSERT INTO CONFIG (CFG_USERID, CFG_WORKID, CFG_WORKPLACE, CFG_WORKDIR, "
              "CFG_DATADIR, CFG_PASSWORD, CFG_PERSON) VALUES (?, ?, ?, '', '', ?, '')");
    q.addBindValue(userId);
    q.addBindValue(workId);
    q.addBindValue(name);
    q.addBindValue(pwHash.isNull() ? QStringLiteral("") : pwHash);
    return Exec(q, error);
}
} // namespace

bool InstallConfig(const QString &baseDir, ConfigInstall *result, QString *error)
{
    *result = {};
    const QString path = QDir(baseDir).filePath(local::kConfigFile);
    if (QFile::exists(path))
        return true;
    if (!QDir().mkpath(baseDir)) {
        if (error)
            *error = QStringLiteral("Невъзможно създаване на директория %1").arg(baseDir);
        return false;
    }
    // Built under a temporary name and renamed into place: a half-written configuration
    // would otherwise pass for an installed one.
    const QString temp = path + ".new";
    QFile::remove(temp);
    QString adminPassword = GeneratePassword();
    bool ok = false;
    {
        ScopedConnection c(ConnectionName("config"));
        QSqlDatabase db = local::Open(temp, c.name, true, error);
        if (!db.isValid())
            return false;
        ok = db.transaction() && local::ExecScript(db, ConfigSchema(), error);
        if (ok) {
            QSqlQuery q(db);
            q.prepare("INSERT INTO Users (UserID, UserName, OperSys, DBDriver, Host, NetProtocol, "
                      "DanNomer, Bulstat, DBDir) VALUES (1, '', 'Linux', 'Embeded', '', '', '', "
                      "'', '')");
            QString hash = HashPassword(adminPassword);
            ok = Exec(q, error) &&
                 InsertWorkplace(db, -1, -1, QStringLiteral("АДМИНИСТРАТОР"), hash, error) &&
                 InsertWorkplace(db, 1, 1, QStringLiteral("СЧЕТОВОДСТВО"), QString(), error) &&
                 InsertPerson(db, -1, -1, -1, QStringLiteral("АДМИНИСТРАТОР"), hash, error) &&
                 InsertPerson(db, 1, 1, 1, QStringLiteral("СЧЕТОВОДИТЕЛ"), QString(), error);
        }
        if (ok && !db.commit()) {
            if (error)
                *error = db.lastError().text();
            ok = false;
        }
        if (!ok)
            db.rollback();
    }
    if (!ok || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (ok && error)
            *error = QStringLiteral("Невъзможен запис на %1").arg(path);
        return false;
    }
    result->created = true;
    result->adminPassword = adminPassword;
    return true;
}

} // namespace mirt::seed
