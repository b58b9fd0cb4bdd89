// The system parameters dialog without its screen: SYSPAR, DDSPAR and SYSPAREX read and
// written, the dialog's checks, and the configuration tables it keeps (Users.dat, ENDING.DAT).
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace mirt {
namespace db {
class Database;
}

// The company's IBAN (SYS_BANKSMET): any IBAN whole, a Bulgarian one has 22 characters.
inline constexpr int kIbanLength = 34;

// One SYSPAR row as the dialog edits it.
struct SysParValues
{
    QString danNomer, bulstat, name, city, adr, bankCode, bankName, bankSmet, mol;
    bool ddsReg = true;
    QVariant ddsKlon; // small integer or null
    QString ddsMol, ddsTel;
    QDate ddsIn, ddsOut; // invalid = null
    int ddsPerc = 20;
    int valMetod = 2, matMetod = 1, prodMetod = 1, stokiMetod = 1, ambalMetod = 1,
        mladiMetod = 1, ugoMetod = 1;
    int valDec = 2, matDec = 3, prodDec = 3, stokiDec = 3, ambalDec = 3, mladiDec = 0,
        ugoDec = 0;
    int cenaDec = 2, totalDec = 2;
    int tekGod = 0, tekMes = 1, nom = 0, print = 0;
    bool mesLock = false, docLock = false, delRecs = true;
};

// The DDSPAR row; `danKt` < -1 means "not written" (the blank kind keeps the stored value).
struct DDSParValues
{
    int vidReg = -1;
    QString egn;
    int danKt = -1;
    QString dluznost, ddsNomer;
};

// Texts of the method boxes by stored value, and the value of a box's text.
const QStringList &ValMetodNames(); // "", "Средна", "Фиксинг"
const QStringList &MatMetodNames(); // "", "Средна", "FIFO", "LIFO"
int MetodVal(const QString &text);  // 2 for "Фиксинг", 1 otherwise

// Registration kinds of the combo box, the DANKT written with each (-2: the blank entry,
// nothing written).
const QStringList &VidRegNames();
int DanKtForVidReg(int index);

// What the checks look at.
struct SysParFields
{
    QString bulstat, name, city, adr, mol;
    bool registered = false;
    int vidReg = -1;
    QString phone, egn, ddsMol;
    QDate ddsIn;
    bool lockChecked = false;
    int lockMonth = 0, workMonth = 1;
};
// FldsOk: the message of the first failing check, empty when all pass.
QString SysParCheck(const SysParFields &f);

class SysParDat
{
public:
    explicit SysParDat(db::Database &db) : mDb(db) {}

    // SYSPAREX in its layout (created with its default row when missing or older); commits.
    bool CheckSysParEx();
    bool LoadSysPar(SysParValues *v, bool *found);
    // False when DDSPAR cannot be read; `hasRow` tells whether it has its row.
    bool LoadDDSPar(DDSParValues *v, bool *hasRow);
    int ReadCheckMes(bool *ok);
    int ReadTekMes(bool *ok);
    // One write sequence: SYSPAR (edit or insert), DDSPAR (with ddsPar), CHECKMES (checkMes
    // >= 0); committed, rolled back on failure.
    bool Save(const SysParValues &v, bool found, const DDSParValues *ddsPar, int checkMes);

    QString lastError() const { return mError; }

private:
    db::Database &mDb;
    QString mError;
};

// The configuration tables the dialog keeps (local SQLite connection).
bool UpdateUsersCompany(const QSqlDatabase &cfg, const QString &name, const QString &bulstat,
                        const QString &danNomer, QString *error);
// The Status of ENDING's row for the user and year; a null QString when there is none.
QString EndingStatus(const QSqlDatabase &cfg, int userId, int year);
bool EnsureEndingRow(const QSqlDatabase &cfg, int userId, int year, const QString &host,
                     const QString &dataDir, QString *error);

} // namespace mirt
