// Access to the main Firebird database through Qt Sql, over our own driver (FbDriver.h).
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
// Transactions, chosen so that several workplaces can save into the same accounts at once:
// - Reads (lookups, lists, reports) run in one read-only read-committed transaction of the
//   connection that is never ended: it holds no snapshot, so it sees what others commit and
//   keeps nothing from the engine's cleanup.
// - `IBTrans()` is the program's one write transaction. StartTransaction() only opens it; the
//   engine's transaction begins at its first statement that writes, or when a WriteGuard
//   takes it, so a save's transaction starts at the save and not at the form's first lookup.
// - Isolation of writes: read committed (record versions). A writer never fails because a
//   row changed after its transaction began, only when another transaction holds the row at
//   that moment; it then waits (below) and the database's procedures take the row again as
//   the other left it. Snapshot isolation would refuse every save that meets a row another
//   save committed since its start.
// - The rows every save shares, the monthly balances, are not changed by the save's own
//   transaction: its postings only note the changes, and right after each commit that wrote
//   the layer runs the database's BAL_APPLY in a short transaction of its own, which applies
//   the notes of every document committed meanwhile, one applier at a time, in a fixed order
//   of keys (seed/sql/02_balances.sql says why and what it costs). So saves into the same
//   accounts commit side by side, and a commit waits for nothing another save holds.
// - Lock wait: a write waits at most 10 seconds (kLockTimeout) for a row another transaction
//   holds: long enough for any other save to commit, short enough that a workplace left with
//   an unfinished transaction cannot freeze the others; then the write fails with the
//   engine's "lock time-out" message.
// - A commit refused for a conflict or a deadlock is tried again a few times after a short
//   random pause before it is reported; a commit that still fails, for any reason, is rolled
//   back through the client library (or, when the engine cannot be told, the connection is
//   dropped), so the engine never keeps the transaction and its locks. A connection found
//   lost is opened again at the next transaction.
//
// - What a statement or a check reads: every document committed before it starts, and all
//   its figures from one state of the database. A StatementRead scope (or StartSnapshot)
//   reads in one read-only snapshot taken when no balance change noted by a committed
//   document is left unapplied in it; when some are (a workplace between its commit and its
//   upkeep, or killed there), it applies them and takes the snapshot again. So a statement
//   never shows balances without postings it can see, nor figures of two moments.
//
// Rules the layer keeps:
// - Every statement runs inside a transaction of the connection (above): a statement that is
//   not a SELECT outside IBTrans runs in a transaction of its own committed at once.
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

#include <functional>
#include <map>
#include <memory>

namespace mirt::db {

// "Грешка: " + the database's own message (the text every caller shows on a failure).
QString errorMessage(const QSqlError &err);
// The database's own message of an error (driver text when the database gave none); an
// English text of the engine comes after a Bulgarian sentence that says what went wrong.
QString errorText(const QSqlError &err);

// Sets FIREBIRD_LOCK to <temp>/firebird-lock-<uid> (created with owner-only rights) when it is
// unset. Must run before the first connection of the process; harmless when called again.
void prepareEmbeddedEnvironment();

// True for "host:/path" and "host/port:/path"; false for a plain file path.
bool isServerTarget(const QString &target);

class Database;
class FbDriver;

// The program's one transaction (`IBTrans`) on a connection.
class Transaction
{
public:
    // False also when the connection was lost before the transaction wrote anything: nothing
    // of it remains, and the next start opens the connection again.
    bool InTransaction() const;
    // Starts it; false (with lastError) when one is already active or the start fails.
    bool StartTransaction();
    // Starts it as a read-only snapshot: its reads see one moment of the database, whatever
    // other workplaces commit meanwhile (a check across many tables), with every committed
    // document's balances applied (above). End it with Rollback.
    bool StartSnapshot();
    // Commits; a commit refused for a conflict is tried again (above). On failure the work is
    // rolled back and lastError holds the engine's message.
    bool Commit();
    bool Rollback();
    QString lastError() const { return mError; }

private:
    friend class Database;
    friend class WriteGuard;
    explicit Transaction(Database &db) : mDb(db) {}
    bool Begin(bool snapshot);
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

// The reads of one statement (a sheet, a book, a report): from its construction to its end
// every SELECT outside a write transaction sees one state of the database that holds every
// document committed before it, balances included (rules above). Scopes nest: the outermost
// one takes the snapshot. Inside a write transaction it changes nothing (that transaction sees
// its own postings applied).
class StatementRead
{
public:
    explicit StatementRead(Database &db);
    ~StatementRead();
    StatementRead(const StatementRead &) = delete;
    StatementRead &operator=(const StatementRead &) = delete;
    bool ok() const { return mOk; }
    // What went wrong (the text that follows "Грешка: ").
    QString lastError() const { return mError; }

private:
    Database &mDb;
    bool mOk = false;
    QString mError;
};

// A lookup that found nothing says "not found" only when its reads ran: a read that failed
// since the watch began (a lost connection, a server that is down) is told as what it is.
//   db::ReadWatch watch(db);
//   if (!lookup(code)) message(watch.told(QStringLiteral("Непозната сметка ") + code));
class ReadWatch
{
public:
    explicit ReadWatch(Database &db);
    // Some read on the connection failed since the watch began (or restart()).
    bool failed() const;
    // `notFound` when every read since the watch began ran; else "Грешка: " and the failure
    // ("Връзката с базата данни е прекъсната. (...)").
    QString told(const QString &notFound) const;
    void restart();

private:
    Database &mDb;
    quint64 mMark = 0, mOwnMark = 0;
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
    // The last failure was a conflict with another transaction (update conflict, deadlock,
    // row locked) that a new attempt may not meet.
    bool lastFailureTransient() const;
    // The connection was lost (server gone, shutdown): the next transaction opens it again.
    bool broken() const;
    // Opens the connection again when it was lost; true when it is usable.
    bool ensureConnected();
    // Applies the balance changes that committed documents left unapplied (a workplace ended
    // between a commit and the upkeep that follows it); does nothing once the transaction has
    // begun to write.
    bool applyPendingBalances();
    // Off: this connection's commits leave their balance changes unapplied, as a workplace
    // killed between its commit and its upkeep leaves them (for tests of the readers).
    void setUpkeepAfterCommit(bool on);

    // Failures on this connection so far (a statement, a fetch, a transaction or a new
    // connection that failed), for ReadWatch.
    quint64 failures() const;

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

    // Seconds a write waits for a row another transaction holds.
    static constexpr int kLockTimeout = 10;

private:
    friend class Transaction;
    friend class WriteGuard;
    friend class StatementRead;
    friend bool setWorkYear(Database &db, int year);
    FbDriver *driver() const;
    // Takes a snapshot by `start` until it holds no unapplied balance change of a committed
    // document (`end` drops one that does); false with `error` when it cannot.
    bool settledSnapshot(const std::function<bool()> &start, const std::function<void()> &end,
                         QString *error);
    int mStatements = 0; // open StatementRead scopes
    friend class ReadWatch;
    void noteFailure(const QString &text);
    quint64 mFailures = 0;  // failures the driver does not count (no connection at all)
    QString mFailureText;

    QString mName;
    QString mTarget;
    QString mUser, mPassword;
    QString mError;
    FbDriver *mDriver = nullptr; // owned by the QSqlDatabase of mName
    int mWorkYear = 0;           // set again when the connection is opened again
    std::unique_ptr<Transaction> mTrans;
    struct Cache;
    std::unique_ptr<Cache> mCache;
};

bool setWorkYear(Database &db, int year);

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
