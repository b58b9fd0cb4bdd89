// Statement 1, documents by synthetic accounts: the query composed from the selector's state
// (columns chosen and ordered in the field grid), its run into rows with the column totals,
// and the work table HR1DOC that holds them for the grid.
#pragma once

#include "HronCond.h"

#include <QList>
#include <QSqlDatabase>

#include <functional>

namespace mirt::chrono {

// What a statement builder reads of the selector.
struct HronState
{
    HronPeriod period;
    std::array<int, FieldCount> order{1, 2, 3, 4, 5, 6, 7, 8}; // field number of grid row r
    std::array<bool, FieldCount> marked{true, true, true, true, true, true, true, true}; // row r
    Filters filters;
    int logGroup = 0;
    AccountSide dt, kt;
};

struct Hron1Column
{
    QString expr;     // the select expression (a fixed one of the column table)
    QString caption;
    int width = 0;    // characters
    QChar align = 'L';
};

struct Hron1Sql
{
    SqlText sql;
    QList<Hron1Column> cols;
    // The same rows as `sql` read without its GROUP BY, ordered so that a group's rows come
    // together: the reader sums them (one sort on the server instead of two). Empty when the
    // statement has no grouped column.
    SqlText run;
    int sumCol = -1; // the summed column of `run`
};

inline constexpr int Hron1MaxCols = 10;

// The cell of an amount already rounded to `decimals`: Trim(RealToStr(16, decimals, true, x)),
// made in integers when it has at most 13 digits and 4 decimals.
QString Hron1AmountText(double x, int decimals);

// The message when the select list would be empty.
QString NoColumnsMessage();

// Composes the statement; false with `error` (a message for the user) when it cannot.
bool ComposeHron1(const HronState &st, const NumSort &ns, TCondBuilder &cond, Hron1Sql *out,
                  QString *error);

struct Hron1Result
{
    QList<Hron1Column> cols;       // widths grown to the data
    QList<QStringList> rows;       // the data rows, cells as the grid shows them (not kept
                                   // when they go straight into the work table)
    int rowCount = 0;              // data rows read
    QStringList totalRow;          // the total row ("ОБЩО" in column 1 or 2)
    QList<double> totals;          // per column; 0 for text columns
    int decimals = 2;
};

using Progress = std::function<void(int pos, int max)>;
// Takes each data row instead of `rows`; false stops the run (with `error` set by the sink).
using Hron1Sink = std::function<bool(const QStringList &row, QString *error)>;

// Runs the composed query in the connection's transaction; `decimals` are SysTotalDec.
bool RunHron1(db::Database &db, const Hron1Sql &q, int decimals, Hron1Result *out,
              QString *error, const Progress &progress = {}, const Hron1Sink &sink = {});

// The same, each row written into HR1DOC as it is read (the table emptied first, the total row
// last, one work transaction): a year of postings is never held in memory. On a failure the
// table keeps what it held before.
bool RunHron1Into(db::Database &db, const Hron1Sql &q, int decimals, const QSqlDatabase &work,
                  Hron1Result *out, QString *error, const Progress &progress = {});
// The data rows of HR1DOC (the total row left out), `cols` cells each, for the outputs.
QList<QStringList> LoadHron1Rows(const QSqlDatabase &work, int cols);

// The work table HR1DOC: created when missing, emptied and refilled with the data rows and
// then the total row (the last row by key).
bool CreateTblHron1(const QSqlDatabase &work, QString *error);
bool StoreHron1(const QSqlDatabase &work, const Hron1Result &res, QString *error);
// "SELECT Fld1, ... FROM HR1DOC ORDER BY WKey" for `cols` columns.
QString Hron1TableSql(int cols);

} // namespace mirt::chrono
