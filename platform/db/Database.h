// Access to the main Firebird database through Qt Sql's QIBASE driver.
//
//   mirt::db::Database db;                       // one connection
//   db.open("/data/DAT/MIRTUZA.FDB", password);  // embedded engine on a file
//   db.open("srv:/data/MIRTUZA.FDB", password);  // a server; "srv/3051:/data/..." with a port
//   {
//       mirt::db::WriteGuard g(db.IBTrans());    // one command's write sequence
//       ... StoredProc / QSqlQuery work, return on failure (the guard rolls back) ...
//       if (!g.commit()) report(g.lastError());  // success is reported only after this
//   }
//
// Rules the layer keeps:
// - Every statement runs inside the one explicit transaction `IBTrans()`: QIBASE keeps a
//   private transaction open for a query that runs outside one, and others do not see its rows.
//   Reads may leave it open (lookups run inside the open transaction).
// - Writes go through a WriteGuard. The guard's rule (each command owns its write sequence):
//     * no transaction open: the guard starts it and owns it; commit() commits, leaving the
//       scope without commit() rolls back;
//     * a transaction is open but no guard holds it: it can hold only reads (all writes go
//       through guards), so the guard adopts it exactly as if it had started it;
//     * another guard holds it (a command calling a sub-step that has its own guard): the
//       inner guard sets a savepoint; commit() releases the savepoint and leaves the work to
//       the outer guard's commit, leaving without commit() undoes only the inner step.
//   So a guard never commits work another guard has not finished, and never lets a failed
//   command's rows ride on the next commit.
// - Values are always bound, never spliced into the SQL text.
// - NUMERIC columns arrive as double. Amounts are bound as double; the database rounds them to
//   the column's scale (the procedures take DOUBLE PRECISION inputs for that reason).
// - The embedded engine needs FIREBIRD_LOCK to name a writable directory that every process
//   opening the same file shares: prepareEmbeddedEnvironment() sets a per-user one when unset.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QList>
#include <QVariant>

#include <map>
#include <memory>

namespace mirt::db {

// "Грешка: " + the database's own message (the text every caller shows on a failure).
QString errorMessage(const QSqlError &err);
// The database's own message of an error (driver text when the database gave none).
QString errorText(const QSqlError &err);

// Sets FIREBIRD_LOCK to <temp>/firebird-lock-<uid> (created with owner-only rights) when it is
// unset. Must run before the first connection of the process; harmless when called again.
void prepareEmbeddedEnvironment();

// True for "host:/path" and "host/port:/path"; false for a plain file path.
bool isServerTarget(const QString &target);

class Database;

// The program's one transaction (`IBTrans`) on a connection.
class Transaction
{
public:
    bool InTransaction() const { return mActive; }
    // Starts it; false (with lastError) when one is already active or the start fails.
    bool StartTransaction();
    bool Commit();
    bool Rollback();
    QString lastError() const { return mError; }

private:
    friend class Database;
    friend class WriteGuard;
    explicit Transaction(Database &db) : mDb(db) {}
    Database &mDb;
    bool mActive = false;
    int mGuards = 0;   // write guards currently holding the transaction
    int mSavepoint = 0;
    QString mError;
};

// One command's write sequence over IBTrans (rules above).
class WriteGuard
{
public:
    explicit WriteGuard(Transaction &trans);
    ~WriteGuard();
    WriteGuard(const WriteGuard &) = delete;
    WriteGuard &operator=(const WriteGuard &) = delete;

    // False when the transaction (or the savepoint) could not be started.
    bool ok() const { return mOk; }
    // Ends the sequence successfully; false when the commit failed (then it is rolled back).
    bool commit();
    // Ends the sequence undoing its work.
    void rollback();
    // True when this guard started or adopted the transaction (its commit is the real one).
    bool owner() const { return mOwner; }
    QString lastError() const { return mError; }

private:
    Transaction &mTrans;
    bool mOk = false;
    bool mOwner = false;
    bool mDone = false;
    QString mSavepoint;
    QString mError;
};

// One connection to the main database with its transaction.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // target: a file path (embedded engine) or "host:/path", "host/port:/path" (server).
    bool open(const QString &target, const QString &password, const QString &user = "SYSDBA");
    void close(); // rolls back an open transaction
    bool isOpen() const;
    QString target() const { return mTarget; }
    QString lastError() const { return mError; }

    Transaction &IBTrans() { return *mTrans; }
    QSqlDatabase sql() const;
    // A query on this connection; run it only while IBTrans is active.
    QSqlQuery query() const { return QSqlQuery(sql()); }
    // Prepares, binds positionally and executes; false with lastError on failure.
    bool exec(QSqlQuery &q, const QString &sqlText, const QVariantList &values = {});

    // Cache of procedure parameter lists, kept per connection (StoredProc fills it).
    struct Param
    {
        QString name;
        int fieldType = 0; // RDB$FIELDS.RDB$FIELD_TYPE (12 date, 35 timestamp, ...)
    };
    struct ProcInfo
    {
        bool selectable = false;
        QList<Param> inputs, outputs;
    };
    const ProcInfo *procInfo(const QString &name, QString *error);

private:
    QString mName;
    QString mTarget;
    QString mError;
    std::unique_ptr<Transaction> mTrans;
    struct Cache;
    std::unique_ptr<Cache> mCache;
};

// Queries a loop runs once per row, each prepared on its first use and then only bound and run
// again: a statement that reads a few rows for each posting spends most of its time preparing
// otherwise. Keep one only for a run inside one transaction (a prepared query belongs to the
// transaction it was prepared in).
class PreparedQueries
{
public:
    explicit PreparedQueries(Database &db) : mDb(db) {}
    // The query of `sqlText` run with `values`; nullptr with lastError on failure. `columns`
    // gets the number of its columns (the driver asks the system tables for a record's fields
    // each time one is asked for, so it is asked once).
    QSqlQuery *exec(const QString &sqlText, const QVariantList &values = {},
                    int *columns = nullptr);
    QString lastError() const { return mError; }

private:
    struct Prepared
    {
        QSqlQuery q;
        int columns = -1;
    };
    Database &mDb;
    std::map<QString, Prepared> mQueries;
    QString mError;
};

// Tells the database the working year of this connection (the statement views show that year
// only; without it they take SYSPAR.SYS_TEKGOD). Call after connecting and whenever WorkYear
// changes; runs in IBTrans (started and committed when none is open).
bool setWorkYear(Database &db, int year);

} // namespace mirt::db
