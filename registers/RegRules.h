// Rules the contractor, stock and currency registers share and that need no database:
// sort columns, the start-up search plan, next codes, stock keys and the checks of a row
// before it goes to the database.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace mirt::reg {

// ---- contractors ----

// Sort mode of the contractor register: 1 code, 2 identification number, 3 VAT number, 4 name.
// The order column for a mode (right-aligned codes order by KONT_INDEX); "" for other modes.
QString KontrSortField(int mode, bool codeRight);

// How the register positions on the caller's search text when it opens.
struct SearchPlan
{
    enum Kind { First, Exact, Prefix, ExactThenPrefix };
    Kind kind = First;
    QString field;             // column compared
    QVariant value;            // text (upper-cased where compared case-blind) or a 64-bit number
    bool caseBlind = false;    // compare the upper-cased column
    bool insertWhenMissing = false; // no row matched: start a new row carrying the text
};
SearchPlan KontrSearchPlan(const QString &sortField, const QString &text);

// Index of the first row the plan selects in `rows` (each row's value of plan.field), -1 none.
// First always selects row 0 of a non-empty list.
int Locate(const QList<QVariant> &rows, const SearchPlan &plan);

// ---- next codes ----

// The code a new row proposes in a right-aligned register: "1" when the largest index is
// missing or below 1, else the largest plus 1.
QString NextIndexCode(std::optional<int64_t> maxIndex);
// The pre-filled new contractor: "000001" on an empty register, else MAX(KONT_INDEX) + 1;
// a candidate that is already a code is skipped, so the proposal never collides.
QString NextKontrCode(std::optional<int64_t> maxIndex, bool tableEmpty,
                      const std::function<bool(const QString &)> &codeExists);
// A new material: from MAX(MAT_INDEX) of the kind, the kind digit taken off before adding
// one (index 199 of kind 1 gives "100"); "1" when the kind has no numbered row.
QString NextMatCode(std::optional<int64_t> maxMatIndex);

// ---- stock keys ----

// The six stock kinds in the order of the kind list, 1..6.
const QStringList &MatKindNames();
// 1..6 for a kind name, 0 for any other text.
int MatKindOf(const QString &name);
// The key other tables use: kind digit + code ("3" + "125" = "3125").
QString MatKey(int kind, const QString &code);
// The key read as a 64-bit number (0 when it is no number).
int64_t MatIndex(const QString &key);
// Any code as a 64-bit number for an index column (0 when it is no number).
int64_t CodeIndex(const QString &code);

// ---- entry and checks ----

// A typed code: every blank removed.
QString CleanCode(const QString &text);
// A code of a right-aligned register must read as a number other than 0.
bool NumericCodeOk(const QString &code);

// One text column of a register row: its caption in messages and its width in the database.
struct TextColumn
{
    QString field;
    QString caption;
    int width = 0;
};
// The message refusing a value longer than its column, empty when every value fits.
QString CheckWidths(const QList<TextColumn> &columns, const QHash<QString, QVariant> &row);

const QList<TextColumn> &KontrColumns();
const QList<TextColumn> &MatColumns();
const QList<TextColumn> &ValColumns();

} // namespace mirt::reg
