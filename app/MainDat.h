// TMirtDat, the data module that lives for the whole run: the connection to the main
// database with its one transaction IBTrans, the work database MirtDir of the workplace, the
// configuration tables of the program directory; beside it the session globals and the 24
// rights flags every feature reads.
//
// Feature code reaches everything here without a screen:
//     mirt::MirtDat->IBTrans()          the one transaction (InTransaction/StartTransaction/...)
//     mirt::MirtDat->MirtDBDir()        the main database (mirt::db::Database)
//     mirt::MirtDat->MirtDir            the work database (QSqlDatabase on WorkDir/MirtMain.db)
//     mirt::WorkDir, mirt::CurUserName, mirt::CfgDoc ...
// Engine classes of features take the connection or transaction as a parameter where they can,
// so that tests drive them on a database of their own.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace mirt::db {
class Database;
class Transaction;
} // namespace mirt::db

namespace mirt {

// Session globals.
extern QString BaseDir;      // the company's program directory (MIRTUZA_HOME or beside the program)
extern QString WorkDir;      // BaseDir + "/WORK": work tables, report and hand-over files
extern QString DataDir;      // BaseDir + "/DAT": the main database's directory
extern QString PrivDir;      // the per-user private directory (owner-only)
extern QString ToolDir;      // where MIRTUZA5, SEEDBASE, MIRTDB and PAGEVIEW are
extern QString CurUserID, CurUserName, CurHost;
extern QString CurWorkID, CurWorkPlace;
extern QString CurPersID, CurPerson;
extern int WorkYear;         // the year every feature works in

// The 24 rights of the session's person, in the order of the CFGITEMS columns.
extern bool CfgSmetPlan, CfgNom, CfgAutoCont, CfgAutoNom, CfgConfig, CfgShemiOtc, CfgSalda,
    CfgDoc, CfgRazceti, CfgValPreoc, CfgAmort, CfgMesEnd, CfgGodEnd, CfgMatSpr, CfgValSpr,
    CfgAccSpr, CfgAmortSpr, CfgDDS, CfgOborVed, CfgOtceti, CfgObmen, CfgService, CfgOldPeriods,
    CfgAdmin;
// The same flags by column index 0..23 (the order of seed::RightsColumns()).
bool *RightFlag(int index);
void SetAllRights(bool value);

// Name of the database file inside DataDir.
inline constexpr const char *kMainDbFile = "MIRTUZA.FDB";
inline constexpr int kWorkTableCount = 49;
// The work tables verified at every start, in their order.
const QStringList &WorkTableNames();

// The password sent to the database: the configured text, after a leading "@" when it has one.
QString SendPassword(const QString &dbPassword);

class TMirtDat
{
public:
    TMirtDat();
    ~TMirtDat();
    TMirtDat(const TMirtDat &) = delete;
    TMirtDat &operator=(const TMirtDat &) = delete;

    // The table engine's start: the private directory, BaseDir and the configuration tables.
    // False (with the message in `error`) when the private directory cannot be made.
    bool Session1Startup(QString *error);
    // The configuration check that decides whether the program may run at all.
    bool CheckSystem();
    // Verifies and repairs the work tables of MirtDir; creates AUTONUMB when missing.
    void CheckWorkDB();

    // The configuration database of BaseDir, opened on first use (connection "MirtCfg").
    QSqlDatabase Config(QString *error = nullptr);
    void CloseConfig();
    // Points MirtDir at `dir` and connects it (connection "MirtMain").
    bool ConnectWorkDb(const QString &dir, QString *error);
    void CloseWorkDb();

    // The main database and its one transaction. Connect with ConnectMain; the transaction is
    // left to the features (each command owns its write sequence through a db::WriteGuard).
    db::Database &MirtDBDir() { return *mDb; }
    db::Transaction &IBTrans();
    // target: the database file (embedded engine) or "host:/path" (server).
    bool ConnectMain(const QString &target, const QString &password, QString *error);
    // Closes both databases (an open transaction is rolled back).
    void CloseAll();
    // Reads the euro's units and rate into EuroUnits and EuroRate.
    void GetEuro();
    // Creates the VAT tables when missing (the check registered through shell::SetCheckDDSOper).
    void CheckDDSOper();

    QSqlDatabase MirtDir;
    bool DBConnected = false;
    bool ServerMode = false;
    QString DBPassword;        // Users.dat DBDir as read at start-up; never shown or logged
    QString Host;              // Users.dat Host: the server, "host" or "host/port"
    bool FirstRun = false;     // user 1's DBDir was empty at this start

private:
    std::unique_ptr<db::Database> mDb;
    bool RunSeedTool(const QString &tool, const QString &dir, const QString &label);
};

extern TMirtDat *MirtDat;

} // namespace mirt
