// TNomDM: the database work of the analytic nomenclatures editor on the main database:
// reading both lists, writing and deleting rows with their checks, the alignment commands,
// the re-derivation of the alignment and order columns, and the rows of the print.
// Each write is one command with its own write sequence: committed at its end, rolled back
// on failure, reported as done only after the commit.
#pragma once

#include "NomRules.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace mirt::db {
class Database;
}

namespace mirt::nom {

struct NomDefRow
{
    int code = 0;
    QString name;
    QString align = QStringLiteral("L");
    int maxLen = 0;
};

struct NomItemRow
{
    QString code;
    QString name;
    int64_t index = 0;
};

// Order of the nomenclature list (NomSortField) and of the items.
enum class NomOrder { Code, Name };
enum class ItemOrder { Code, Index, Name };

// What an operation that may need the user's word says: refused with a message, or to go
// on after the question in `message` (empty: no question).
struct Verdict
{
    bool allowed = false;
    QString message;
    bool warning = false; // a refusal shown as a warning (else the plain usage message)
};

enum class DeleteKind { Def, Nom }; // "DEF": the nomenclature; "NOM": all of its items

class TNomDM
{
public:
    explicit TNomDM(mirt::db::Database &db);

    QString lastError() const { return mError; }
    mirt::db::Database &Db() { return mDb; }

    // ---- reading (inside the open transaction) ----
    bool LoadNomDefs(NomOrder order, QList<NomDefRow> *rows);
    std::optional<NomDefRow> NomDef(int code);
    bool LoadItems(int nomCode, ItemOrder order, QList<NomItemRow> *rows);
    // The order the items take when the list scrolls to a nomenclature.
    static ItemOrder DefaultItemOrder(const QString &align)
    {
        return IsRightAligned(align) ? ItemOrder::Index : ItemOrder::Code;
    }
    // MAX(NOM_INDEX) of the nomenclature; nullopt when it has no items or the query failed.
    std::optional<int64_t> MaxIndex(int nomCode);
    // The code a new item proposes: empty for a left-aligned nomenclature.
    QString ProposeCode(int nomCode, const QString &align);

    // ---- writing nomenclatures ----
    // Inserts (oldCode nullopt) or rewrites a row; NDEFNAME follows the name. A code 0 is
    // refused with its message (in lastError) before the database is asked.
    bool SaveNomDef(const NomDefRow &row, std::optional<int> oldCode);
    // "UPDATE NOMDEF SET NDEF_ALIGN=..." on every row; no order column is recomputed.
    bool SetAllAlign(const QString &align);

    // ---- writing items ----
    // The checks of an item save (in lastError the message when refused), then the write with
    // NOM_INDEX = the code as a 64-bit number and NOMNAME = the name upper-cased.
    // oldCode: the stored code of an edited row, empty for a new one.
    bool SaveItem(int nomCode, const QString &oldCode, const NomItemRow &row, ItemCheck *check);
    // A new item may be started in this nomenclature (else the message).
    static Verdict CanAddItem(int nomCode);
    // Refused for a register nomenclature or an item in use (message), or deleted; a database
    // failure leaves the item and returns false with the error message.
    Verdict DeleteItem(int nomCode, const QString &nomName, const NomItemRow &item,
                       bool *failed);

    // ---- deleting a nomenclature or all of its items (NomDelete) ----
    // rightOk: the user's nomenclature right (CfgNom). Refusal, or the question to ask.
    Verdict NomDeleteCheck(DeleteKind kind, int code, const QString &name, bool rightOk);
    // The deletion itself, after the user said yes.
    bool NomDeleteRun(DeleteKind kind, int code);

    // ---- usage (CHK_USEDNOM, CHK_USEDNDEF) ----
    bool ItemUsed(int nomCode, const QString &code, bool *used);
    bool NomUsed(int nomCode, bool *used);

    // ---- RecalcNomOrder ----
    // Re-derives every nomenclature in code order in one write sequence; progress(done, total)
    // after each. On a failure everything is rolled back and lastError names the
    // nomenclature.
    bool RecalcNomOrder(const std::function<void(int, int)> &progress = {});

    // ---- print ----
    struct PrintFilter
    {
        enum Kind { None, BeginsWith, Contains } kind = None;
        QString text;
    };
    // The rows of the print and whether the code is right-aligned (ordered by NOM_INDEX).
    bool PrintRows(int nomCode, const QString &align, ItemOrder sortField,
                   const PrintFilter &filter, QList<NomItemRow> *rows, bool *rightAligned);

private:
    bool Fail(const QString &error);
    bool RecalcOne(const NomDefRow &def);

    mirt::db::Database &mDb;
    QString mError;
};

// The refusal of a command the user has no right to.

} // namespace mirt::nom
