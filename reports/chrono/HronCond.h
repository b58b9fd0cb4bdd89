// The pieces every chronological statement composes its SQL from: the period condition, the
// filter over the eight document fields, the account and analytic conditions, the numeric
// sort keys and the test whether a query must be rebuilt.
//
// Columns and operators come only from the fixed tables below, chosen by number; every value
// the user typed or picked (patterns, pick-list codes, accounts, dates) is a bound "?"
// parameter, and a pick list becomes an IN list of one parameter per code, in chunks under
// the database's limit.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

namespace mirt::db {
class Database;
class PreparedQueries;
}

namespace mirt::chrono {

// The eight filter fields, numbered as in the selector's field grid.
enum Field { FldType = 1, FldNumb, FldDate, FldArc, FldArcN, FldDtSmet, FldKtSmet, FldSuma };
inline constexpr int FieldCount = 8;

// First and second operators, by their index in the selector's lists.
enum Oper1 { O1None, O1Eq, O1Gt, O1Ge, O1Lt, O1Le, O1Ne, O1From, O1Starts, O1Contains, O1Choice };
enum Oper2 { O2None, O2Lt, O2Le, O2To };

const QStringList &Oper1Texts(); // "не", "=", ">", ... "избор"
const QStringList &Oper2Texts(); // "не", "<", "<=", "до"
const QStringList &FieldNames(); // "Тип документ" .. "Сума", index field - 1
// The column of a field (DOC_TYPE .. DOC_SUMA); empty for a number out of range.
QString FieldColumn(int field);

struct FieldFilter
{
    int oper1 = O1None;
    int oper2 = O2None;
    QString mask1, mask2;
};
using Filters = std::array<FieldFilter, FieldCount + 1>; // index 1..8

// A condition with its values, in the order of its "?".
struct SqlCond
{
    QString text;
    QVariantList values;
    bool isEmpty() const { return text.isEmpty(); }
};

// A composed statement: its lines (what the SQL buffer shows) and its bound values.
struct SqlText
{
    QStringList lines;
    QVariantList values;
    void add(const QString &line, const QVariantList &v = {});
    void addCond(const QString &prefix, const SqlCond &c) { add(prefix + c.text, c.values); }
    QString text() const { return lines.join('\n'); }
};

// The lines and the bound values both decide; a new period with the same text is a change.
bool IsChange(const SqlText &composed, const SqlText &current);

// Database limit of values in one IN list.
inline constexpr int InChunk = 1500;
// "(C IN (?, ...) OR C IN (...))", the codes with `prefix` in front; empty codes: nothing.
SqlCond InList(const QString &column, const QStringList &codes, const QString &prefix = {});

// <workDir>/<stem><n>.TXT (PARLIST, DTLIST, KTLIST).
QString PickListPath(const QString &workDir, const QString &stem, int n);
// The codes of a pick-list file: each line up to its first blank, blank lines skipped.
// False with `error` when the file cannot be read.
bool ReadPickList(const QString &path, QStringList *codes, QString *error);
// The memo's lines up to, not including, the first line that is blank without its spaces.
QStringList MemoLines(const QStringList &lines);
// Rewrites a pick-list file (Windows-1251) whole; false with `error` on failure.
bool WritePickList(const QString &path, const QStringList &lines, QString *error);

// A date of a filter pattern ("DD.MM.YYYY"); invalid when it is not one.
QDate ParseDate(const QString &text);

// The period of a statement.
struct HronPeriod
{
    bool byMonths = true;
    int year = 0, startMes = 1, endMes = 1;
    QDate startDate, endDate;
};
// The WHERE clause's first line.
SqlCond PeriodCond(const HronPeriod &p);
// "за месец ...", "за периода от месец ...", "осчетоводени ..." (`accounted` replaces
// "осчетоводени" for the statements that word it otherwise).
QString PeriodText(const HronPeriod &p, const QString &accounted = QStringLiteral("осчетоводени"));

// One side of the account and analytic block.
struct AccountSide
{
    QString smet;
    int analCount = 0;          // analytic rows, the quantity row included
    int quant = 0;              // the account's SDEF_QUANT
    std::array<QString, 8> cells; // column 1 of analytic row 1..7
};

// Whether a column sorts as a number.
struct NumSort
{
    bool numb = false, arc = false, arcn = false;
};
// The three probes: a column sorts as a number when every value reads as a 64-bit integer.
NumSort CheckNumSort(db::Database &db);
// The sort key of DOC_NUMB, DOC_ARC or DOC_ARCN under the flags; other columns as they are.
QString SortKey(const QString &column, const NumSort &ns);

class TCondBuilder
{
public:
    explicit TCondBuilder(QString workDir) : mWorkDir(std::move(workDir)) {}

    // The condition of one field on its column, or an empty one. False (error()) when a pick
    // list cannot be read or a date or amount pattern is not one.
    bool MakeWhere(int field, const FieldFilter &f, SqlCond *out);
    // The filter block, one "AND ..." line per field in the order 1..8, the debit and credit
    // account conditions grouped by OR under logGroup 1.
    bool FilterBlock(const Filters &filters, int logGroup, SqlText *sql);
    // The condition of one analytic cell on `column`; `listPath` is its pick list.
    bool AnalCond(const QString &column, const QString &cell, const QString &prefix,
                  const QString &listPath, SqlCond *out);
    // The account and analytic lines of statements 2, 4 and 6.
    bool MakeExtWhere(const AccountSide &dt, const AccountSide &kt, int logGroup, SqlText *sql);

    QString error() const { return mError; }
    // Things the user should know, e.g. an empty pick list.
    QStringList warnings() const { return mWarnings; }

private:
    bool Codes(const QString &path, QStringList *codes);
    bool ChoiceCond(const QString &column, const QStringList &codes, const QString &prefix,
                    const QString &what, SqlCond *out);

    QString mWorkDir;
    QString mError;
    QStringList mWarnings;
};

// The message shown when a chosen pick list is empty (its condition then matches nothing).
QString EmptyListMessage(const QString &what);

} // namespace mirt::chrono
