#include "SysParDat.h"

#include "DDSTables.h"
#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt {

const QStringList &ValMetodNames()
{
    static const QStringList l = {"", QStringLiteral("Средна"), QStringLiteral("Фиксинг")};
    return l;
}

const QStringList &MatMetodNames()
{
    static const QStringList l = {"", QStringLiteral("Средна"), "FIFO", "LIFO"};
    return l;
}

int MetodVal(const QString &text)
{
    return text == QStringLiteral("Фиксинг") ? 2 : 1;
}

const QStringList &VidRegNames()
{
    static const QStringList l = {
        QStringLiteral("чл. 96-облагаем оборот"),
        QStringLiteral("чл. 97-монтаж и инсталиране"),
        QStringLiteral("чл. 98-дистанционни продажби"),
        QStringLiteral("чл. 99-ВОП"),
        QStringLiteral("чл.100, ал.1-по избор оборот"),
        QStringLiteral("чл.100, ал.2-по избор ВОП"),
        QStringLiteral("чл.152-електронни услуги"),
        QStringLiteral(" "),
    };
    return l;
}

int DanKtForVidReg(int index)
{
    static const int danKt[] = {1, 1, 1, 0, 1, 0, 0};
    return index >= 0 && index < 7 ? danKt[index] : -2;
}

QString SysParCheck(const SysParFields &f)
{
    if (f.bulstat.trimmed().isEmpty() || f.name.trimmed().isEmpty() ||
        f.city.trimmed().isEmpty() || f.adr.trimmed().isEmpty() || f.mol.trimmed().isEmpty())
        return QStringLiteral("ВНИМАНИЕ! Не са въведени данни в едно от следните полета: "
                              "\"Идентификационен номер\", \"Наименование\", \"Населено "
                              "място\", \"Адрес\", \"Мат.отговорно лице\". Моля попълнете "
                              "липсващите данни.");
    if (f.registered &&
        (f.vidReg < 0 || f.phone.trimmed().isEmpty() || !f.ddsIn.isValid() ||
         f.egn.trimmed().isEmpty() || f.ddsMol.trimmed().isEmpty()))
        return QStringLiteral("ВНИМАНИЕ! За лица регистрирани по ДДС задължително се въвеждат "
                              "следните полета:\n\"Вид регистрация\", \"Телефон за контакти\", "
                              "\"Дата на регистрация\", \"ЕГН и име на лицето подаващо "
                              "данните\".");
    if (f.lockChecked && (f.lockMonth < 1 || f.lockMonth > f.workMonth - 1))
        return QStringLiteral(
            "ВНИМАНИЕ! При включена забрана за променяне на данните трябва да определите "
            "месеца, до който (включително) базата данни ще бъде блокирана за корекции и "
            "допълнения. Този месец трябва да е по-малък от текущия. Не се допуска заключване "
            "на текущия месец.");
    return {};
}

namespace {

QVariant DateOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

const char *kSysParCols =
    "SYS_DANNOMER, SYS_BULSTAT, SYS_NAME, SYS_CITY, SYS_ADR, SYS_BANKCODE, SYS_BANKNAME, "
    "SYS_BANKSMET, SYS_MOL, SYS_DDSREG, SYS_DDSKLON, SYS_DDSMOL, SYS_DDSTEL, SYS_DDSIN, "
    "SYS_DDSOUT, SYS_DDSPERC, SYS_VALMETOD, SYS_MATMETOD, SYS_PRODMETOD, SYS_STOKIMETOD, "
    "SYS_AMBALMETOD, SYS_MLADIMETOD, SYS_UGOMETOD, SYS_VALDEC, SYS_MATDEC, SYS_PRODDEC, "
    "SYS_STOKIDEC, SYS_AMBALDEC, SYS_MLADIDEC, SYS_UGODEC, SYS_CENADEC, SYS_TOTALDEC, "
    "SYS_TEKGOD, SYS_TEKMES, SYS_NOM, SYS_PRINT, SYS_MESLOCK, SYS_DOCLOCK, SYS_DELRECS";

QVariantList SysParValuesList(const SysParValues &v)
{
    return {v.danNomer.left(20), v.bulstat.left(20), v.name.left(50), v.city.left(40),
            v.adr.left(60), v.bankCode.left(20), v.bankName.left(40), v.bankSmet.left(kIbanLength),
            v.mol.left(50), v.ddsReg ? 1 : 0,
            v.ddsKlon.isNull() ? QVariant(QMetaType(QMetaType::Int)) : v.ddsKlon,
            v.ddsMol.left(40), v.ddsTel.left(20), DateOrNull(v.ddsIn), DateOrNull(v.ddsOut),
            v.ddsPerc, v.valMetod, v.matMetod, v.prodMetod, v.stokiMetod, v.ambalMetod,
            v.mladiMetod, v.ugoMetod, v.valDec, v.matDec, v.prodDec, v.stokiDec, v.ambalDec,
            v.mladiDec, v.ugoDec, v.cenaDec, v.totalDec, v.tekGod, v.tekMes, v.nom, v.print,
            v.mesLock ? 1 : 0, v.docLock ? 1 : 0, v.delRecs ? 1 : 0};
}

} // namespace

bool SysParDat::CheckSysParEx()
{
    if (db::ensureRead(mDb, &mError)) {
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, "SELECT DDSOUT FROM SYSPAREX"))
            return true;
    }
    if (DbTableExists(mDb, "SYSPAREX") && !DbExecDDL(mDb, "DROP TABLE SYSPAREX", &mError))
        return false;
    if (!DbExecDDL(mDb,
                   "CREATE TABLE SYSPAREX (CHECKMES INTEGER, USEVAL INTEGER, NODDSIN INTEGER, "
                   "DDSIN INTEGER, NODDSOUT INTEGER, DDSOUT INTEGER)",
                   &mError))
        return false;
    return DbExecDDL(mDb, "INSERT INTO SYSPAREX VALUES(0,0,101,102,213,201)", &mError);
}

bool SysParDat::LoadSysPar(SysParValues *v, bool *found)
{
    *found = false;
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QString("SELECT ") + kSysParCols + " FROM SYSPAR")) {
        mError = mDb.lastError();
        return false;
    }
    if (!q.next())
        return true;
    *found = true;
    int i = 0;
    auto s = [&] { return q.value(i++).toString(); };
    auto n = [&] { return q.value(i++).toInt(); };
    SysParValues r;
    r.danNomer = s();
    r.bulstat = s();
    r.name = s();
    r.city = s();
    r.adr = s();
    r.bankCode = s();
    r.bankName = s();
    r.bankSmet = s();
    r.mol = s();
    r.ddsReg = n() == 1;
    r.ddsKlon = q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toInt());
    ++i;
    r.ddsMol = s();
    r.ddsTel = s();
    r.ddsIn = q.value(i++).toDate();
    r.ddsOut = q.value(i++).toDate();
    for (int *f : {&r.ddsPerc, &r.valMetod, &r.matMetod, &r.prodMetod, &r.stokiMetod,
                   &r.ambalMetod, &r.mladiMetod, &r.ugoMetod, &r.valDec, &r.matDec, &r.prodDec,
                   &r.stokiDec, &r.ambalDec, &r.mladiDec, &r.ugoDec, &r.cenaDec, &r.totalDec,
                   &r.tekGod, &r.tekMes, &r.nom, &r.print})
        *f = n();
    r.mesLock = n() == 1;
    r.docLock = n() == 1;
    r.delRecs = n() == 1;
    *v = r;
    return true;
}

bool SysParDat::LoadDDSPar(DDSParValues *v, bool *hasRow)
{
    *hasRow = false;
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT VIDREG, EGN, DANKT, DLUZNOST, DDSNOMER FROM DDSPAR")) {
        mError = mDb.lastError();
        return false;
    }
    if (q.next()) {
        *hasRow = true;
        v->vidReg = q.value(0).isNull() ? -1 : q.value(0).toInt();
        v->egn = q.value(1).toString();
        v->danKt = q.value(2).isNull() ? -1 : q.value(2).toInt();
        v->dluznost = q.value(3).toString();
        v->ddsNomer = q.value(4).toString();
    }
    return true;
}

int SysParDat::ReadCheckMes(bool *ok)
{
    *ok = false;
    if (!db::ensureRead(mDb, &mError))
        return 0;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT CHeckMes FROM SYSPAREX") || !q.next())
        return 0;
    *ok = true;
    return q.value(0).toInt();
}

int SysParDat::ReadTekMes(bool *ok)
{
    *ok = false;
    if (!db::ensureRead(mDb, &mError))
        return 0;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT SYS_TEKMES FROM SYSPAR") || !q.next())
        return 0;
    *ok = true;
    return q.value(0).toInt();
}

bool SysParDat::Save(const SysParValues &v, bool found, const DDSParValues *ddsPar, int checkMes)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        mError = g.lastError();
        return false;
    }
    QSqlQuery q = mDb.query();
    const QStringList cols = QString(kSysParCols).split(", ");
    QString sql;
    if (found)
        sql = "UPDATE SYSPAR SET " + cols.join(" = ?, ") + " = ?";
    else
        sql = QString("INSERT INTO SYSPAR (") + kSysParCols + ") VALUES (" +
              QStringList(cols.size(), "?").join(", ") + ")";
    if (!mDb.exec(q, sql, SysParValuesList(v))) {
        mError = mDb.lastError();
        return false;
    }
    if (ddsPar) {
        bool hasRow = false;
        DDSParValues stored;
        if (!LoadDDSPar(&stored, &hasRow))
            return false;
        const int danKt = ddsPar->danKt < -1 ? stored.danKt : ddsPar->danKt;
        const QVariantList vals{ddsPar->vidReg, ddsPar->egn.left(10), danKt,
                                ddsPar->dluznost.left(30), ddsPar->ddsNomer.left(20)};
        const bool ok =
            hasRow ? mDb.exec(q,
                              "UPDATE DDSPAR SET VIDREG = ?, EGN = ?, DANKT = ?, DLUZNOST = ?, "
                              "DDSNOMER = ?",
                              vals)
                   : mDb.exec(q,
                              "INSERT INTO DDSPAR (VIDREG, EGN, DANKT, DLUZNOST, DDSNOMER) "
                              "VALUES (?, ?, ?, ?, ?)",
                              vals);
        if (!ok) {
            mError = mDb.lastError();
            return false;
        }
    }
    if (checkMes >= 0 && !mDb.exec(q, "UPDATE SYSPAREX SET CHECKMES = ?", {checkMes})) {
        mError = mDb.lastError();
        return false;
    }
    q.finish();
    if (!g.commit()) {
        mError = g.lastError();
        return false;
    }
    return true;
}

bool UpdateUsersCompany(const QSqlDatabase &cfg, const QString &name, const QString &bulstat,
                        const QString &danNomer, QString *error)
{
    QSqlQuery q(cfg);
    q.prepare("UPDATE Users SET UserName = ?, Bulstat = ?, DanNomer = ? WHERE UserID = 1");
    q.addBindValue(name.left(50));
    q.addBindValue(bulstat.left(20));
    q.addBindValue(danNomer.left(20));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

QString EndingStatus(const QSqlDatabase &cfg, int userId, int year)
{
    QSqlQuery q(cfg);
    q.prepare("SELECT Status FROM ENDING WHERE UserID = ? AND AccYear = ?");
    q.addBindValue(userId);
    q.addBindValue(year);
    if (!q.exec() || !q.next())
        return QString();
    QString s = q.value(0).toString();
    return s.isNull() ? QString("") : s;
}

bool EnsureEndingRow(const QSqlDatabase &cfg, int userId, int year, const QString &host,
                     const QString &dataDir, QString *error)
{
    if (!EndingStatus(cfg, userId, year).isNull())
        return true;
    QSqlQuery q(cfg);
    q.prepare("INSERT INTO ENDING (UserID, AccYear, Host, DBDir, Status, EndDate) "
              "VALUES (?, ?, ?, ?, 'W', NULL)");
    q.addBindValue(userId);
    q.addBindValue(year);
    q.addBindValue(host.left(20));
    q.addBindValue(dataDir.left(250));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace mirt
