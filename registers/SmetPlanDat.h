// The database work of the chart-of-accounts editors (tree and table) and of the chart
// print: reading the chart, saving an account with its main account, deleting an account with
// its sub-accounts, the print rows. Every write is one command with its own write sequence;
// a restructuring asked for by the save runs inside the same sequence, so the moved data and
// the account's new definition are committed together or not at all.
#pragma once

#include "SmetDM.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace mirt::reg {

// One level of the tree editor's levels grid.
struct LevelCell
{
    int code = 0;
    QString name;
};
using LevelGrid = std::array<LevelCell, kMaxLevels>;

// What the user asked to save, before the checks.
struct AccountInput
{
    QString smetka, name;
    int status = 0;
    int quant = 0;
    LevelGrid levels{};
};

// The tree editor's checks in their order: the refusal text, or empty. On success `out`
// holds the row to write (code without spaces, levels closed up).
QString CheckTreeInput(const AccountInput &in, SmetRow *out);
// The table editor's checks: `nameColumn` = the cursor is in the name column (the empty-name
// message is shown only then; the write is refused either way).
QString CheckTableInput(const SmetRow &row, bool nameColumn, bool *showMessage);

// One row of WSmRpt.dat.
struct SmetRptRow
{
    QString smetka, name, vidSmetka, analName, naturi;
    int analCode = 0;
    QString SmetName() const;  // Smetka + " " + Name (empty when there is no account)
    QString AnalNivo() const;  // AnalCode + " " + AnalName (empty for no level)
};

class TSmetPlanDat
{
public:
    TSmetPlanDat(TSmetDM &dm, mirt::db::Database &db);

    bool LoadChart(QList<SmetRow> *rows, bool onlyWithoutObor = false);
    // NDEF_NAME of a nomenclature; empty when it does not exist.
    QString NomName(int code);
    // Nomenclature names of levels 1..anals of a row.
    LevelGrid LevelsOf(const SmetRow &row);
    int CountSubAccounts(const QString &smetka, bool *ok = nullptr);

    enum class SaveResult { Saved, Refused, Failed };
    // The tree editor's "&Запис" after its checks, and the table editor's write: SmetStruOk,
    // then UPDATE_SMETDEF for the account and, for a sub-account, its main account as a
    // grouping account. Failed: `error` holds "Грешка: ... при запис в сметкоплана.".
    SaveResult SaveAccount(const SmetRow &row, const LevelGrid &names, QString *error);

    // The check before a deletion: a refusal (with its caption) or the question to ask.
    struct DeleteVerdict
    {
        bool allowed = false;
        QString caption, text;
        bool group = false; // deletes the sub-accounts too
    };
    DeleteVerdict DeleteCheck(const QString &smetka);
    // After the user said yes. `error` holds the message on failure.
    bool DeleteRun(const QString &smetka, bool group, QString *error);

    // The print rows, in code order; written to WSmRpt of `work` when it is open.
    bool PrintRows(QList<SmetRptRow> *rows, const QSqlDatabase &work = QSqlDatabase());

    QString lastError() const { return mError; }

private:
    bool writeSmetdef(const SmetRow &row, const LevelGrid &names);

    TSmetDM &mDm;
    mirt::db::Database &mDb;
    QString mError;
};

} // namespace mirt::reg
