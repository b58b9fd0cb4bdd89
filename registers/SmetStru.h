// The account structure of the chart of accounts (SMETDEF): the rules every writer of an
// account enforces, the decision whether a new structure may replace the stored one, and the
// level map a restructuring moves analytic codes by. Pure functions: no database, no screen.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace mirt::reg {

inline constexpr int kMaxLevels = 6;
using Levels = std::array<int, kMaxLevels>;       // nomenclature code per level, 0 = unused
using Codes = std::array<QString, kMaxLevels>;    // analytic code per level

// How postings to an account are recorded (the structural columns of SMETDEF).
struct AccountStru
{
    int anals = 0;   // SDEF_ANALS, 0..6
    Levels anal{};   // SDEF_ANAL1..6
    int quant = 0;   // SDEF_QUANT, natural-units kind 0..7
};

// Natural-units captions ("Без натури", "Валута", ...) of kinds 0..7; empty outside.
QString QuantCaption(int quant);
// Words of the table editor and the print ("валута", "материали", ...; empty for 0).
QString QuantWord(int quant);
// Account kind words: 0 "смесена", 1 "активна", 2 "пасивна"; empty outside.
QString StatusWord(int status);

// The main account of a code: the part before the first "/" (the code itself without one).
QString MainAccount(const QString &smetka);
bool IsSubAccount(const QString &smetka);

// The combination rules of natural units and analytic levels: the refusal text, or empty.
QString CombinationError(const AccountStru &s);

// The levels with a code > 0 in grid order, gaps closed; the count goes to `anals`.
AccountStru CloseUpLevels(const Levels &grid, int quant);

// True when the structure of `stored` and `wanted` differ (count or any used level).
bool StructureChanged(const AccountStru &stored, const AccountStru &wanted);

// What SmetStruOk decides before any question is asked.
enum class StruDecision {
    Accept,            // write it, nothing to move
    RefuseMainHasData, // new sub-account of a main account with data
    RefuseQuantOn,     // natural units cannot be switched on
    RefuseQuantOff,    // ... switched off
    RefuseQuantChange, // ... changed to another kind
    AskRestructure,    // structure changed on an account with data: ask twice, then restructure
};

struct StruFacts
{
    bool exists = false;        // the stored row has a name
    bool hasData = false;       // DataPerSmet of the account
    bool mainHasData = false;   // DataPerSmet of its main account (only for a new sub-account)
    AccountStru stored;
};
StruDecision DecideStru(const QString &smetka, const StruFacts &facts, const AccountStru &wanted);

// The message shown for a refusal (empty for Accept/AskRestructure).
QString RefusalText(StruDecision d, const QString &smetka);
// The two questions before a restructuring, in order.
QString RestructureWarning();
QString RestructureConfirm();

// Level map: for each new level j (0-based) the old level (0-based) whose codes it takes, or -1
// when none (the code "0"). A later old level of the same nomenclature replaces an earlier one.
std::array<int, kMaxLevels> LevelMap(const AccountStru &old, const AccountStru &wanted);
// The codes of an analytic account under the new structure ("0" for unmapped levels, empty
// beyond the new count).
Codes MapCodes(const std::array<int, kMaxLevels> &map, int newAnals, const Codes &oldCodes);

// One line of the restructuring list: 7 fields of 20 characters padded on the right, the key
// first, then the six new codes; and its reading back (codes without spaces).
QString RestructLine(qint64 key, const Codes &codes);
bool ParseRestructLine(const QString &line, qint64 *key, Codes *codes);

// The object of an analytic account: the last level whose nomenclature is 3 or 5, else level
// 1 when the account has levels, else none. One rule for every writer of LINK rows.
struct ObjectLevel
{
    int level = 0;   // OBEKTANAL, 1-based, 0 = none
    int nom = 0;     // OBEKTNOM
};
ObjectLevel GetObjectLevel(const AccountStru &s);

// Text of a failed step of a restructuring (pass 1, pass 2 and ChangeTables).
QString RestructErrorText(const QString &error, const QString &smetka, qint64 oldKey,
                          qint64 newKey);

// Account lists for SQL: never spliced. "?, ?, ?" for n bound values, and the codes in chunks
// that stay under the database's limit of values in one IN list.
QString Placeholders(int n);
QList<QStringList> ChunkCodes(const QStringList &codes, int maxPerChunk = 1000);
// The quoted, comma-separated text of a list ("401","411"), for headings only.
QString QuotedList(const QStringList &codes);

} // namespace mirt::reg
