// The entry form's work tables in the work database: the header (WMAIN) and grid (WSMET) of
// the document in preparation, kept from one run to the next, the numbering counters
// (AUTONUMB), the quantity lines (EMAT, EVAL) and the print tables (ECONT, ENAT, ESMET);
// their creation, check and repair, and the save and load routines.
#pragma once

#include "PostingGrid.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace mirt::entry {

// The header row MainKey = 1 of WMAIN.
struct WorkHeader
{
    QString month, opis, tip, numb, docDate, accDate, arc, arcN, total;
    bool kodSort = true;
};

// Header fields of SaveMain, numbered as the change events pass them.
enum class MainField { Month = 1, Opis, Tip, Numb, DocDate, Arc, ArcN, Total, AccDate };

// The user's own tables, or the hand-over set another feature fills (prepared documents,
// drill-downs): WMAINP, WSMETP, EMATP, EVALP.
enum class WorkSet { User, HandOver };

struct WorkTables
{
    QString main, smet, mat, val;
};
WorkTables TablesOf(WorkSet set);

class EntryWork
{
public:
    // `work`: the open work database; `workDir`: its directory (for the file names of
    // messages). Table definitions come from the seeded work-table scripts.
    EntryWork(const QSqlDatabase &work, const QString &workDir, WorkSet set = WorkSet::User);

    // The set the routines work on (an opening by another feature switches to the hand-over set).
    void setWorkSet(WorkSet set);
    WorkSet workSet() const { return mSet; }
    const WorkTables &tables() const { return mT; }

    QSqlDatabase db() const { return mDb; }

    // Verify and repair of one table (the engine's by default; tests inject failures).
    using VerifyFn = std::function<bool(const QString &table, QString *error)>;
    using RepairFn = std::function<bool(const QString &table, QString *error)>;
    void setChecks(VerifyFn verify, RepairFn repair);

    // WMAIN, WSMET, EMAT, EVAL, ESMET, AUTONUMB in order (of the current set): a table that fails its check is
    // repaired; one that cannot be repaired is dropped (WMAIN and WSMET together).
    void RepairWTables();
    // Creates WMAIN and WSMET when missing; the result is WorkTablesOk.
    bool CreateWorks();
    // Creates one seeded work table when missing (the message of a failure is shown).
    bool EnsureTable(const QString &table);
    // Creates AUTONUMB, ECONT, EMAT, ENAT, ESMET, EVAL when missing; false at the first failure.
    bool CreateWTables();

    bool tablesOk() const { return mTablesOk; }
    void setTablesOk(bool ok) { mTablesOk = ok; }

    // Grid rows in WSMET (columns 1..9 = fields Smet, Anal1..6, Suma, Naturi).
    bool SaveWork(const PostingGrid &grid, int row);
    bool SaveAllWork(const PostingGrid &grid);
    bool LoadWork(PostingGrid &grid);
    // The header in WMAIN row 1.
    bool SaveMain(MainField field, const WorkHeader &h);
    bool SaveAllMain(const WorkHeader &h);
    // nullopt when there is no header row (or the tables are not usable).
    std::optional<WorkHeader> LoadMain();

    // Empties tables of the work database (WMAIN, WSMET, EMAT, EVAL ...); false, told and with
    // lastError, when one could not be emptied.
    bool EmptyTables(const QStringList &tables);
    bool IsEmpty(const QString &table);

    // The number proposed for a type from its AUTONUMB counter; nullopt without a counter.
    std::optional<QString> ProposeDocNumber(const QString &docType);

    QString lastError() const { return mError; }

private:
    bool CreateTable(const QString &table, bool keeps);
    bool DropTable(const QString &table);

    QSqlDatabase mDb;
    QString mDir;
    WorkSet mSet = WorkSet::User;
    WorkTables mT;
    bool mTablesOk = false;
    VerifyFn mVerify;
    RepairFn mRepair;
    QString mError;
};

// The message shown when a work table cannot be created (`keeps`: WMAIN or WSMET).
QString CreateTableError(const QString &error, const QString &fileName, bool keeps);
extern const char *const kWorkDropped;

} // namespace mirt::entry
