#include "SysPar.h"

#include "Database.h"
#include "Features.h"
#include "IndexStats.h"
#include "MainDat.h"
#include "ShellUi.h"

#include <QDate>
#include <QSqlRecord>
#include <QVariant>

namespace mirt {

QString SysDanNomer, SysBulstat, SysName, SysCity, SysAdr, SysBankCode, SysBankName, SysBankSmet,
    SysMol;
bool SysDDSReg = true;
QString SysDDSKlon, SysDDSMol, SysDDSTel;
QString SysDDSIn, SysDDSOut;
int SysDDSPerc = 20;
int SysValMetod = 2, SysMatMetod = 1, SysProdMetod = 1, SysStokiMetod = 1, SysAmbalMetod = 1,
    SysMladiMetod = 1, SysUgoMetod = 1;
int SysValDec = 2, SysMatDec = 3, SysProdDec = 3, SysStokiDec = 3, SysAmbalDec = 3, SysMladiDec = 0,
    SysUgoDec = 0, SysCenaDec = 2, SysTotalDec = 2;

int SysQuantDec(int kind, int other)
{
    switch (kind) {
    case 1: return SysValDec;
    case 2: return SysMatDec;
    case 3: return SysProdDec;
    case 4: return SysStokiDec;
    case 5: return SysAmbalDec;
    case 6: return SysMladiDec;
    case 7: return SysUgoDec;
    default: return other;
    }
}
int SysTekGod = 2007;
int SysTekMes = 1;
int SysNom = 0;
int SysPrint = 0;
bool SysMesLock = false, SysDocLock = false, SysDelRecs = true;

int DDSVidReg = 0, DDSDanKt = 0;
QString DDSEGN, DDSDluznost, DDSNomer;

int SysExCheckMes = 0;
bool SysExUseVal = false;
int SysExNoDDSIn = 101, SysExDDSIn = 102, SysExNoDDSOut = 213, SysExDDSOut = 201;

int EuroUnits = 1;
double EuroRate = 0;

bool SysParEmpty = false;
QString YearStatus = QStringLiteral("W");

namespace {

QString Text(const QSqlQuery &q, const char *col)
{
    const QVariant v = q.value(col);
    return v.isNull() ? QString() : v.toString();
}
int Int(const QSqlQuery &q, const char *col) { return q.value(col).toInt(); }
bool Flag(const QSqlQuery &q, const char *col) { return q.value(col).toInt() == 1; }
QString DateText(const QSqlQuery &q, const char *col)
{
    const QVariant v = q.value(col);
    return v.isNull() ? QString() : v.toDate().toString("dd.MM.yyyy");
}

// The first SYSPAR row with the defaults: the company data that Users.dat offers.
bool InsertDefaults(db::Database &db, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    const bool ok =
        g.ok() &&
        db.exec(q,
                "INSERT INTO SYSPAR (SYS_DANNOMER, SYS_BULSTAT, SYS_NAME, SYS_CITY, SYS_ADR, "
                "SYS_BANKCODE, SYS_BANKNAME, SYS_BANKSMET, SYS_MOL, SYS_DDSREG, SYS_DDSMOL, "
                "SYS_DDSTEL, SYS_DDSPERC, SYS_VALMETOD, SYS_MATMETOD, SYS_PRODMETOD, "
                "SYS_STOKIMETOD, SYS_AMBALMETOD, SYS_MLADIMETOD, SYS_UGOMETOD, SYS_VALDEC, "
                "SYS_MATDEC, SYS_PRODDEC, SYS_STOKIDEC, SYS_AMBALDEC, SYS_MLADIDEC, SYS_UGODEC, "
                "SYS_CENADEC, SYS_TOTALDEC, SYS_TEKGOD, SYS_TEKMES, SYS_NOM, SYS_PRINT, "
                "SYS_MESLOCK, SYS_DOCLOCK, SYS_DELRECS) VALUES (?, ?, ?, '', '', '', '', '', '', "
                "1, '', '', 20, 2, 1, 1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 0, 0, 2, 2, ?, 1, 0, 0, 0, 0, "
                "1)",
                {SysDanNomer, SysBulstat, SysName, WorkYear});
    if (!ok) {
        if (error)
            *error = g.ok() ? db.lastError() : g.lastError();
        return false;
    }
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    return true;
}

void ReadSysPar(const QSqlQuery &q)
{
    SysDanNomer = Text(q, "SYS_DANNOMER");
    SysBulstat = Text(q, "SYS_BULSTAT");
    SysName = Text(q, "SYS_NAME");
    SysCity = Text(q, "SYS_CITY");
    SysAdr = Text(q, "SYS_ADR");
    SysBankCode = Text(q, "SYS_BANKCODE");
    SysBankName = Text(q, "SYS_BANKNAME");
    SysBankSmet = Text(q, "SYS_BANKSMET");
    SysMol = Text(q, "SYS_MOL");
    SysDDSReg = Flag(q, "SYS_DDSREG");
    SysDDSKlon = Text(q, "SYS_DDSKLON");
    SysDDSMol = Text(q, "SYS_DDSMOL");
    SysDDSTel = Text(q, "SYS_DDSTEL");
    SysDDSIn = DateText(q, "SYS_DDSIN");
    SysDDSOut = DateText(q, "SYS_DDSOUT");
    SysDDSPerc = Int(q, "SYS_DDSPERC");
    SysValMetod = Int(q, "SYS_VALMETOD");
    SysMatMetod = Int(q, "SYS_MATMETOD");
    SysProdMetod = Int(q, "SYS_PRODMETOD");
    SysStokiMetod = Int(q, "SYS_STOKIMETOD");
    SysAmbalMetod = Int(q, "SYS_AMBALMETOD");
    SysMladiMetod = Int(q, "SYS_MLADIMETOD");
    SysUgoMetod = Int(q, "SYS_UGOMETOD");
    SysValDec = Int(q, "SYS_VALDEC");
    SysMatDec = Int(q, "SYS_MATDEC");
    SysProdDec = Int(q, "SYS_PRODDEC");
    SysStokiDec = Int(q, "SYS_STOKIDEC");
    SysAmbalDec = Int(q, "SYS_AMBALDEC");
    SysMladiDec = Int(q, "SYS_MLADIDEC");
    SysUgoDec = Int(q, "SYS_UGODEC");
    SysCenaDec = Int(q, "SYS_CENADEC");
    SysTotalDec = Int(q, "SYS_TOTALDEC");
    SysTekGod = Int(q, "SYS_TEKGOD");
    SysTekMes = Int(q, "SYS_TEKMES");
    SysNom = Int(q, "SYS_NOM");
    SysPrint = Int(q, "SYS_PRINT");
    SysMesLock = Flag(q, "SYS_MESLOCK");
    SysDocLock = Flag(q, "SYS_DOCLOCK");
    SysDelRecs = Flag(q, "SYS_DELRECS");
}

void ExDefaults()
{
    SysExUseVal = false;
    SysExNoDDSIn = 101;
    SysExDDSIn = 102;
    SysExNoDDSOut = 213;
    SysExDDSOut = 201;
}

} // namespace

bool LoadSysParams(QString *error)
{
    if (!MirtDat) {
        if (error)
            *error = QStringLiteral("Няма връзка с базата данни");
        return false;
    }
    return LoadSysParams(MirtDat->MirtDBDir(), error);
}

bool LoadSysParams(db::Database &db, QString *error)
{
    for (;;) {
        if (!db::ensureRead(db, error))
            return false;
        QSqlQuery q = db.query();
        if (!db.exec(q, "SELECT * FROM SYSPAR")) {
            if (error)
                *error = db.lastError();
            return false;
        }
        const bool have = q.next();
        SysParEmpty = !have;
        if (!have) {
            q.finish();
            shell::Ui().Message(shell::Icon::Information,
                                QStringLiteral("Не е направена настройка на системните параметри"));
            if (!InsertDefaults(db, error))
                return false;
            if (auto dialog = shell::SysParDialog())
                dialog();
            if (auto check = shell::CheckDDSOper())
                check();
            continue;
        }
        ReadSysPar(q);
        q.finish();

        QSqlQuery d = db.query();
        if (db.exec(d, "SELECT VIDREG, EGN, DANKT, DLUZNOST, DDSNOMER FROM DDSPAR")) {
            // An empty DDSPAR reads as empty fields.
            const bool row = d.next();
            DDSVidReg = row ? Int(d, "VIDREG") : 0;
            DDSEGN = row ? Text(d, "EGN") : QString();
            DDSDanKt = row ? Int(d, "DANKT") : 0;
            DDSDluznost = row ? Text(d, "DLUZNOST") : QString();
            DDSNomer = row ? Text(d, "DDSNOMER") : QString();
            if (DDSNomer.isEmpty())
                DDSNomer = QStringLiteral("BG") + SysBulstat;
            d.finish();
        }

        QSqlQuery x = db.query();
        if (db.exec(x, "SELECT * FROM SYSPAREX")) {
            const bool row = x.next();
            SysExCheckMes = SysMesLock && row ? Int(x, "CHECKMES") : 0;
            SysMesLock = SysExCheckMes != 0;
            if (row) {
                SysExUseVal = Flag(x, "USEVAL");
                SysExNoDDSIn = Int(x, "NODDSIN");
                SysExDDSIn = Int(x, "DDSIN");
                SysExNoDDSOut = Int(x, "NODDSOUT");
                SysExDDSOut = Int(x, "DDSOUT");
            } else {
                ExDefaults();
            }
            x.finish();
        } else {
            SysExCheckMes = 0;
            ExDefaults();
        }
        // A lock only counts for a month before the working one.
        if (SysMesLock && (SysExCheckMes < 1 || SysExCheckMes > SysTekMes - 1)) {
            SysMesLock = false;
            SysExCheckMes = 0;
        }
        GetEuro(db);
        return true;
    }
}

void GetEuro(db::Database &db)
{
    // Without a read the rate stays unknown (0), as when the row is missing.
    db::ensureRead(db);
    QSqlQuery q = db.query();
    EuroUnits = 1;
    EuroRate = 0;
    if (db.exec(q, "SELECT VAL_ME, VAL_BNB FROM VAL WHERE VAL_CODE = ?", {QStringLiteral("EURO")}) &&
        q.next()) {
        EuroUnits = q.value(0).toInt();
        if (EuroUnits == 0)
            EuroUnits = 1;
        EuroRate = q.value(1).toDouble();
    }
}

CloseMonthResult CloseMonth(db::Database &db, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    if (!g.ok()) {
        if (error)
            *error = g.lastError();
        return CloseMonthResult::Failed;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, "SELECT FIRST 1 SYS_TEKMES FROM SYSPAR")) {
        if (error)
            *error = db.lastError();
        return CloseMonthResult::Failed;
    }
    if (!q.next())
        return CloseMonthResult::NoSysPar;
    q.finish();
    QSqlQuery u = db.query();
    if (!db.exec(u, "UPDATE SYSPAR SET SYS_TEKMES = ? ROWS 1", {SysTekMes + 1})) {
        if (error)
            *error = db.lastError();
        return CloseMonthResult::Failed;
    }
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return CloseMonthResult::Failed;
    }
    ++SysTekMes;
    // The closed month's postings are complete: the optimizer gets their measure.
    db::refreshIndexStatistics(db, nullptr);
    return CloseMonthResult::Closed;
}

} // namespace mirt
