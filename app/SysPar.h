// The system parameters: the company's data, VAT registration, write-off methods, decimals,
// working month, print default and locks, copied from SYSPAR, DDSPAR and SYSPAREX of the main
// database into the globals every feature reads. Features call LoadSysParams whenever they
// activate, so a change made in the parameters dialog reaches them.
#pragma once

#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt {

// SYSPAR
extern QString SysDanNomer, SysBulstat, SysName, SysCity, SysAdr, SysBankCode, SysBankName,
    SysBankSmet, SysMol;
extern bool SysDDSReg;
extern QString SysDDSKlon, SysDDSMol, SysDDSTel;
extern QString SysDDSIn, SysDDSOut;   // "dd.mm.yyyy", empty when not set
extern int SysDDSPerc;
extern int SysValMetod, SysMatMetod, SysProdMetod, SysStokiMetod, SysAmbalMetod, SysMladiMetod,
    SysUgoMetod;
extern int SysValDec, SysMatDec, SysProdDec, SysStokiDec, SysAmbalDec, SysMladiDec, SysUgoDec,
    SysCenaDec, SysTotalDec;
// The quantity decimals of an account's quantity kind (1 currency, 2..7 the stock kinds);
// `other` for any other kind.
int SysQuantDec(int kind, int other);
extern int SysTekGod;
extern int SysTekMes;                 // the working month 1..12
extern int SysNom;                    // 0 work by code, 1 by name
extern int SysPrint;                  // default item of the print-choice dialogs
extern bool SysMesLock, SysDocLock, SysDelRecs;

// DDSPAR
extern int DDSVidReg, DDSDanKt;
extern QString DDSEGN, DDSDluznost, DDSNomer;

// SYSPAREX
extern int SysExCheckMes;             // the last locked month, 0 none
extern bool SysExUseVal;
extern int SysExNoDDSIn, SysExDDSIn, SysExNoDDSOut, SysExDDSOut;

// VAL, currency "EURO"
extern int EuroUnits;
extern double EuroRate;

extern bool SysParEmpty;              // SYSPAR had no row at the last load
extern QString YearStatus;            // state of the working year: "W" while it is open

// Reloads every parameter global from the main database of MirtDat (or of `db`). Runs in the
// connection's IBTrans (started when none is active; the defaults row is committed). False
// when SYSPAR cannot be read; the reason is in `error`.
bool LoadSysParams(QString *error = nullptr);
bool LoadSysParams(db::Database &db, QString *error = nullptr);

// Reads the euro's units (0 read as 1) and central-bank rate.
void GetEuro(db::Database &db);

// Month closing: moves SYS_TEKMES to the next month (committed) and raises SysTekMes.
// False with `error` when SYSPAR has no row or the write fails (then nothing changes).
enum class CloseMonthResult { Closed, NoSysPar, Failed };
CloseMonthResult CloseMonth(db::Database &db, QString *error);

} // namespace mirt
