#include "Session.h"

#include "Database.h"
#include "DbFiles.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "ShellUi.h"
#include "SysPar.h"
#include "WorkDb.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>

#include <functional>
#include <QVariant>

namespace mirt::shell {

namespace {
struct User1
{
    bool found = false;
    int userId = 1;
    QString userName, danNomer, bulstat;
};

User1 ReadUser1()
{
    User1 u;
    QSqlQuery q(MirtDat->Config());
    if (q.exec("SELECT UserID, UserName, DanNomer, Bulstat FROM Users WHERE UserID = 1 "
               "ORDER BY rowid LIMIT 1") &&
        q.next()) {
        u.found = true;
        u.userId = q.value(0).toInt();
        u.userName = q.value(1).toString();
        u.danNomer = q.value(2).toString();
        u.bulstat = q.value(3).toString();
    }
    return u;
}

// The state letter of the working year: a closed year carries its ENDING row.
QString ReadYearStatus()
{
    QSqlQuery q(MirtDat->Config());
    q.prepare("SELECT Status FROM ENDING WHERE UserID = 1 AND AccYear = ? ORDER BY rowid LIMIT 1");
    q.addBindValue(WorkYear);
    if (q.exec() && q.next() && !q.value(0).toString().isEmpty())
        return q.value(0).toString();
    return QStringLiteral("W");
}
} // namespace

QString DatabaseTarget()
{
    const QString path = DataDir + "/" + kMainDbFile;
    if (MirtDat->ServerMode && !MirtDat->Host.isEmpty())
        return MirtDat->Host + ":" + path;
    return path;
}

bool ConnectDatabase()
{
    const User1 user = ReadUser1();
    MirtDat->DBConnected = true;
    WorkYear = QDate::currentDate().year();
    WorkDir = BaseDir + "/WORK";
    DataDir = BaseDir + "/DAT";
    const QString target = DatabaseTarget();
    // A restore killed part-way leaves a whole copy of a database behind.
    db::ClearRestoreLeftovers(DataDir);

    Ui().MessShow(QStringLiteral("Свързване..."), QStringLiteral("Свързване към локална база данни..."));
    QString error;
    bool ok;
    {
        BusyScope busy;
        ok = MirtDat->ConnectMain(target, SendPassword(MirtDat->DBPassword), &error);
    }
    Ui().MessClose();
    if (!ok) {
        Ui().Message(Icon::Error, QStringLiteral("Връзката към базата данни на МИРТ-УЗА на:\nБаза данни: ") +
                                      target + "\n" + QStringLiteral("не може да бъде установена.") +
                                      "\n" + QStringLiteral("Грешка: ") + error);
        return false;
    }
    // What a workplace killed right after a save left of its balance upkeep (it only delays
    // the balances; a failure here is left to the next save).
    MirtDat->MirtDBDir().applyPendingBalances();
    SysDanNomer = user.danNomer;
    SysBulstat = user.bulstat;
    SysName = user.userName;
    SysTekMes = 1;
    YearStatus = ReadYearStatus();
    return true;
}

namespace {

// Asks for the password of `who` until it matches `stored` (three attempts); false when the
// user cancels or gives it wrong three times. `renew` gets a fresh hash when the stored one is
// of an older kind; `given` (optional) the accepted password. Never shown or logged.
bool AskPassword(const QString &who, const QString &stored,
                 const std::function<void(const QString &)> &renew, QString *accepted_ = nullptr)
{
    bool accepted = false, upgrade = false;
    QString given;
    for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
        if (!Ui().AskPassword(QStringLiteral("Парола на ") + who + ":", &given))
            return false;
        accepted = seed::CheckPassword(given, stored, &upgrade);
        if (!accepted)
            Ui().Message(Icon::Error, QStringLiteral("Грешна парола."));
    }
    if (!accepted)
        return false;
    // A hash of an older kind is replaced now that the password is known.
    if (upgrade) {
        const QString renewed = seed::HashPassword(given);
        if (!renewed.isEmpty())
            renew(renewed);
    }
    if (accepted_)
        *accepted_ = given;
    return true;
}

bool AdminChecked = false;

} // namespace

bool CheckAdminPassword()
{
    if (AdminChecked)
        return true;
    QSqlQuery q(MirtDat->Config());
    if (!q.exec("SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_USERID = -1 ORDER BY rowid LIMIT 1") ||
        !q.next() || q.value(0).toString().isEmpty()) {
        Ui().Message(Icon::Error, QStringLiteral("Паролата на администратора не може да бъде "
                                                 "прочетена от конфигурацията."));
        return false;
    }
    const QString stored = q.value(0).toString();
    q.finish();
    QString given;
    const bool ok = AskPassword(
        QStringLiteral("АДМИНИСТРАТОР"), stored,
        [](const QString &h) {
            QSqlQuery u(MirtDat->Config());
            u.prepare("UPDATE CFGITEMS SET CFG_PERSPW = ? WHERE CFG_USERID = -1");
            u.addBindValue(h);
            u.exec();
        },
        &given);
    if (!ok)
        return false;
    // The administrator's workplace carries the same password: an old hash there is renewed
    // as well.
    QSqlQuery w(MirtDat->Config());
    if (w.exec("SELECT CFG_PASSWORD FROM CONFIG WHERE CFG_USERID = -1 ORDER BY rowid LIMIT 1") &&
        w.next()) {
        const QString cfgStored = w.value(0).toString();
        w.finish();
        bool upgrade = false;
        if (seed::CheckPassword(given, cfgStored, &upgrade) && upgrade) {
            const QString renewed = seed::HashPassword(given);
            QSqlQuery u(MirtDat->Config());
            u.prepare("UPDATE CONFIG SET CFG_PASSWORD = ? WHERE CFG_USERID = -1");
            u.addBindValue(renewed);
            if (!renewed.isEmpty())
                u.exec();
        }
    }
    given.fill(QChar(0));
    AdminChecked = true;
    return true;
}

void ForgetAdminPassword() { AdminChecked = false; }

bool SetSessionUser()
{
    const User1 user = ReadUser1();
    const QString person = QStringLiteral("СЧЕТОВОДИТЕЛ");
    QSqlQuery q(MirtDat->Config());
    q.prepare("SELECT * FROM CFGITEMS WHERE CFG_USERID = ? AND CFG_WORKID = 1 AND CFG_PERSID = 1 "
              "ORDER BY rowid LIMIT 1");
    q.addBindValue(user.userId);
    const bool found = q.exec() && q.next();
    if (found) {
        const QString stored = q.value("CFG_PERSPW").toString();
        if (!stored.isEmpty() &&
            !AskPassword(person, stored, [&user](const QString &renewed) {
                QSqlQuery u(MirtDat->Config());
                u.prepare("UPDATE CFGITEMS SET CFG_PERSPW = ? WHERE CFG_USERID = ? AND "
                          "CFG_WORKID = 1 AND CFG_PERSID = 1");
                u.addBindValue(renewed);
                u.addBindValue(user.userId);
                u.exec();
            }))
            return false;
    }
    CurUserID = IntToStr(user.userId);
    CurUserName = user.userName;
    CurHost.clear();
    WorkDir = BaseDir + "/WORK";
    DataDir = BaseDir + "/DAT";
    CurWorkID = QStringLiteral("1");
    CurWorkPlace = QStringLiteral("СЧЕТОВОДСТВО");
    CurPersID = QStringLiteral("1");
    CurPerson = person;
    const QStringList &cols = seed::RightsColumns();
    for (int i = 0; i < cols.size(); ++i)
        *RightFlag(i) = found && q.value(cols[i]).toInt() == 1;
    return true;
}

void OpenWorkDatabase()
{
    QString error;
    if (!MirtDat->ConnectWorkDb(WorkDir, &error)) {
        Ui().Message(Icon::Error, QStringLiteral("Грешка: ") + error);
        return;
    }
    MirtDat->CheckWorkDB();
}

void CloseSession()
{
    ForgetAdminPassword();
    if (!CurUserID.isEmpty() && !CurWorkID.isEmpty()) {
        QSqlQuery q(MirtDat->Config());
        q.prepare("UPDATE CONFIG SET CFG_PERSON = '' WHERE CFG_USERID = ? AND CFG_WORKID = ?");
        q.addBindValue(CurUserID.toInt());
        q.addBindValue(CurWorkID.toInt());
        q.exec();
    }
    MirtDat->CloseAll();
}

} // namespace mirt::shell
