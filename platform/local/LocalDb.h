// The local table engine: SQLite files through Qt's QSQLITE driver, one file for the
// configuration tables of a program directory and one for the work tables of a workplace.
// Every connection gets the Windows-1251 collations and a Cyrillic-aware upper(), so that
// names sort and fold as the users of the Windows-1251 code page expect, and a round() that is
// the program's RealRound, so that SQL and code round amounts alike.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mirt::local {

// Collation names usable in CREATE TABLE / CREATE INDEX / ORDER BY:
//   WIN1251   - Windows-1251 byte order (А..Я after Latin, ё/Ё by their code points);
//   WIN1251CI - the same after folding a..z and а..я to upper case (the "ci" indexes).
// A text bound into a work table: a null QString would be stored as NULL, the columns hold ''.
// Not a copy (it lives as long as `s`), so that a writer thread leaves the reader's texts alone.
inline const QString &NotNull(const QString &s)
{
    static const QString empty = QStringLiteral("");
    return s.isNull() ? empty : s;
}

inline constexpr const char *kCollation = "WIN1251";
inline constexpr const char *kCollationCI = "WIN1251CI";

// File names inside their directories.
inline constexpr const char *kConfigFile = "MIRTCFG.db";  // in the program directory
inline constexpr const char *kWorkFile = "MirtMain.db";   // in the work directory

// Opens (creating when missing) a SQLite file as the named Qt connection. A new file is
// created with owner-only rights when `privateFile` is set. Returns an invalid database and
// sets `error` on failure.
QSqlDatabase Open(const QString &path, const QString &connectionName, bool privateFile,
                  QString *error = nullptr);
void Close(const QString &connectionName);

// What the user reads when a write met a full disk (or a file size limit) or the disk failed:
// the file it was, never "damaged". `path` may be empty.
QString DiskFullText(const QString &path);
QString DiskErrorText(const QString &path);
// The error of a statement on a SQLite file for the user: a full disk or a disk error as
// above with the file's path, any other as the driver gives it.
QString ErrorText(const QSqlDatabase &db, const QSqlError &err);

// Creates a directory of the company's data (DAT, WORK) owner-only, as the configuration file
// is; missing parents are made as usual and a directory that exists is left as it is. False
// when it cannot be made.
bool MakeOwnerDir(const QString &path);

// Orders two texts as the WIN1251 collation does (-1, 0, 1), for code that must put lines in
// the order a work table's ORDER BY will read them.
int CompareWin1251(QStringView a, QStringView b);
// A key in that order, compared by value: many texts ranked with one conversion each.
std::u32string Win1251Key(QStringView s);

// Registers the collations and upper() on an open QSQLITE connection.
bool RegisterCollations(const QSqlDatabase &db);

bool TableExists(const QSqlDatabase &db, const QString &table);

// A bulk write keeps a table's indexes aside: DropIndexes removes them, giving their
// definitions, and CreateIndexes builds them again once the rows are in (in the same
// transaction, so that a failure leaves the table as it was). False with `error`.
bool DropIndexes(const QSqlDatabase &db, const QString &table, QStringList *definitions,
                 QString *error = nullptr);
bool CreateIndexes(const QSqlDatabase &db, const QStringList &definitions,
                   QString *error = nullptr);
QStringList Tables(const QSqlDatabase &db);

// Runs statements separated by ";" at line ends (as in the seeding SQL files); stops at the
// first failure, reporting it in `error`.
bool ExecScript(const QSqlDatabase &db, const QString &script, QString *error = nullptr);

enum class Health { Ok, Damaged };
// Checks one table and its indexes (PRAGMA integrity_check). Sets `error` and returns false
// when the check itself cannot run.
bool VerifyTable(const QSqlDatabase &db, const QString &table, Health *health,
                 QString *error = nullptr);
// Rebuilds a table from the rows that can still be read: a fresh table with the same
// definition and indexes. Returns false (and `error`) when the rows cannot be read.
bool RepairTable(const QSqlDatabase &db, const QString &table, QString *error = nullptr);

// An INSERT prepared once on an open connection and run row after row through SQLite itself,
// for the work tables' bulk writes: texts, numbers and NULLs are stored as Qt's driver stores
// them (a null text is NULL), without its bookkeeping for every value bound. Runs in the
// connection's open transaction.
class BulkInsert
{
public:
    BulkInsert(const QSqlDatabase &db, const QString &sql);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    bool isValid() const { return mStmt != nullptr; }
    // Positions from 0.
    void bind(int i, const QString &text);
    void bind(int i, double v);
    void bind(int i, int v);
    // Text as UTF-8 bytes made once for many lines: not copied, so they must live until exec.
    void bindUtf8(int i, const QByteArray &text);
    // Runs the row and makes the statement ready for the next; false with lastError.
    bool exec();
    QString lastError() const { return mError; }

private:
    friend class BatchInsert;
    sqlite3 *mDb = nullptr;
    sqlite3_stmt *mStmt = nullptr;
    QString mError;
};

// The same for many lines: `rowsPerStep` lines are held and written by one statement of as many
// rows (a step per row costs more than the row itself). `sql` is a one-row insert ending in
// its "(?, ...)" of values. exec() ends a line and tells a failure of the step it made, if
// any; flush() writes the lines held and must end the writes: lines held when the object dies
// are not written.
class BatchInsert
{
public:
    BatchInsert(const QSqlDatabase &db, const QString &sql, int rowsPerStep = 32);
    BatchInsert(const BatchInsert &) = delete;
    BatchInsert &operator=(const BatchInsert &) = delete;

    bool isValid() const { return mOne.isValid() && mMany.isValid(); }
    // Positions from 0 within the line. A text is held by the writer until it is written.
    void bind(int i, const QString &text);
    void bindUtf8(int i, const QByteArray &utf8); // never NULL
    void bind(int i, double v);
    void bind(int i, int v);
    bool exec();
    bool flush();
    QString lastError() const { return mError; }

private:
    struct Value
    {
        enum Kind : char { Null, Text, Real, Int } kind = Null;
        QByteArray text;
        double real = 0;
        int integer = 0;
    };
    Value &at(int i) { return mValues[size_t(mHeld * mCols + i)]; }
    bool step(BulkInsert &stmt, int first, int rows);
    BulkInsert mOne, mMany;
    int mCols = 0, mRows = 1, mHeld = 0;
    std::vector<Value> mValues;
    QString mError;
};

// Empties `table` and writes its new lines in one transaction through one prepared insert:
// `fill` binds and runs each line and returns false, with the reason in `error`, to give up.
// The table's indexes are set aside during the writes and built after them. On any failure
// the table keeps its old lines and `error` says why.
bool RefillTable(const QSqlDatabase &db, const QString &table, const QString &insertSql,
                 const std::function<bool(BulkInsert &put, QString *error)> &fill,
                 QString *error);

} // namespace mirt::local
