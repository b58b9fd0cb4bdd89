// The automatic posting by an operation's scheme (OPER, OPERSMET) and the automatic closing of
// analytic accounts, for both editors. The engine reads the scheme, the balances of the month
// (ANAL, and MNAL or VNAL for accounts kept in natural units) and turns them into posting rows;
// each editor hands it a target that writes those rows into its own grid and work tables.
#pragma once

#include "EntryDb.h"
#include "EntryQuant.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace mirt::entry {

// ---- Scheme lines --------------------------------------------------------------------------

struct SchemeLine
{
    QString smetka;
    std::array<QString, 6> anal;
};

// The fixed-width text of a line: the account padded to 10, each level to 20 (130 characters).
QString SchemeText(const SchemeLine &l);
// Field 0 (the account) or 1..6 (a level) of such a text, trimmed.
QString SchemeField(const QString &text, int field);

// A closing scheme's key ends in "*".
bool IsClosingKey(const QString &key);
// The key and the name of an operation box entry ("key name").
QString OperKey(const QString &entry);
QString OperName(const QString &entry);

// What the closed line asks of one level.
struct LevelPattern
{
    enum Kind
    {
        Any,
        Aggregate,
        Like,
        Exact
    } kind = Any;
    QString text; // the pattern or code; for Aggregate the code written at the level
};

// One pair of a closing scheme, split into its closed and counter lines.
struct ClosingPair
{
    bool closedDebit = false; // the closed line is the pair's first (debit) line
    QString closedAcc, counterAcc;
    std::array<LevelPattern, 6> patterns;
    std::array<QString, 6> counter; // the counter line's values, "!n" as written
    int aggLevel = 0;               // 1..6, 0 none
};
bool PairHasStar(const QString &line1, const QString &line2);
ClosingPair SplitPair(const QString &line1, const QString &line2);

// The balance query of a pair: its text and the values it binds (account, year, month, then one
// per filtered level), grouped by the account and the levels above the aggregation level, or by
// every level and the analytic key.
struct BalanceQuery
{
    QString sql;
    QVariantList values;
};
BalanceQuery AutoContQuery(const ClosingPair &p, int year, int month);

// Counter values with "!n" replaced by the closed account's code of level n (when n lies above
// the aggregation level; empty otherwise).
std::array<QString, 6> CounterCodes(const ClosingPair &p, const std::array<QString, 6> &codes);
// Codes of the closed row of a balance group: the group's codes above the aggregation level,
// from it on the aggregation codes (an exact filter keeps its code, any other level is empty).
std::array<QString, 6> ClosedCodes(const ClosingPair &p, const std::array<QString, 6> &codes);

// Names of the natural-unit kinds 1..7 in the refusals ("валута", "материали", ...).
QString KindName(int kind);

extern const char *const kLimitWarning;
extern const char *const kSchemeGridFull;

// ---- The editors' side ----------------------------------------------------------------------

// One generated row: its side, account and level codes, and the amount (none for a row copied
// from the scheme, which keeps the editor's default).
struct AutoRow
{
    bool debit = true;
    QString smetka;
    std::array<QString, 6> codes;
    std::optional<double> amount;
    bool closing = false; // a closing row: an unknown name shows as the code and " ?"
};

class AutoKontTarget
{
public:
    virtual ~AutoKontTarget() = default;
    // Room for `rows` more rows in the grid.
    virtual bool HasRoom(int rows) const = 0;
    // The closing stops at its limit of generated postings.
    virtual bool LimitReached() const = 0;
    // Writes the row (levels as `texts` shows them); the key its quantity lines carry, 0 when the
    // row could not be written.
    virtual qint64 AddRow(const AutoRow &row, const std::array<QString, 6> &texts) = 0;
    virtual bool AddMat(const MatLine &l) = 0;
    virtual bool AddVal(const ValLine &l) = 0;
    // The end of a run: the total, the current row.
    virtual void Finish() = 0;
};

struct AutoKontParams
{
    int year = 0, month = 1;
    bool byCode = true;
    // A scheme row whose code has no name shows nothing (else the code and " ?").
    bool plainUnknownEmpty = false;
    int totalDec = 2, cenaDec = 2;
    std::array<int, 8> quantDec{}; // by kind 1..7
    // A stock or currency account is closed by its balance (ANAL) rather than by the sum of
    // its holdings' values, so that no remainder is left where the two differ.
    bool amountFromBalance = false;
};

class AutoKont
{
public:
    AutoKont(EntryDb &db, const AutoKontParams &params) : mDb(db), mP(params) {}

    // The lines of the scheme in their order; false on a database error (shown).
    bool Lines(const QString &key, QList<SchemeLine> *lines);
    // Fills the target from the scheme `key`: line by line, or pair by pair for a closing key.
    void Run(const QString &key, AutoKontTarget &target);
    // Closes the accounts of one closing pair.
    void FillEnd(const QString &line1, const QString &line2, AutoKontTarget &target);

    // The text shown in a level cell for a code.
    QString LevelText(int nom, const QString &code, bool closing);

private:
    // The row with its level texts; the target's key of its quantity lines.
    qint64 WriteRow(AutoKontTarget &t, const AutoRow &row);
    struct Holding
    {
        QString code;
        double quant = 0, value = 0;
    };
    bool Holdings(int kind, int linkKey, QList<Holding> *out);
    void Error(const QString &text);

    EntryDb &mDb;
    AutoKontParams mP;
};

class TEntryDoc;
// "&Контиране" of the entry form over its grid: the scheme of the operation box's entry `oper`
// from the first free row; `quantities` (the posting of quantities) when no operation is chosen.
void RunAutoKont(TEntryDoc &doc, const QString &oper, const std::function<void()> &quantities);

} // namespace mirt::entry
