// Qt Sql driver over the Firebird client library, used for every connection to the main
// database (Database.h explains the transaction rules it serves).
//
// It stands in for Qt's own QIBASE driver, which cannot choose a transaction's isolation or
// lock wait, and which drops its transaction handle when a commit fails, leaving the engine
// with a live transaction and its locks. Values come and go as QIBASE gives them: texts as
// QString (CHAR padded), SMALLINT and INTEGER as int, BIGINT as qlonglong, NUMERIC/DECIMAL and
// floating point as double, DATE/TIME/TIMESTAMP as QDate/QTime/QDateTime, BLOBs as QByteArray.
//
// Transactions on one attachment:
//   read   read-only, read committed; every SELECT runs in it unless a write transaction has
//          begun. It holds no snapshot; it is renewed at the begin and the end of every write
//          transaction when no cursor is open in it.
//   write  the logical transaction of beginTransaction(). It begins in the engine only at its
//          first statement that is not a SELECT (or at startWrite()), read committed, waiting
//          at most lockTimeout seconds for a row another transaction holds. From then on
//          every statement runs in it until the commit or rollback.
//   A statement that is not a SELECT outside any transaction runs in a transaction of its own
//   committed at once.
#pragma once

#include <QSqlDriver>
#include <QSqlError>
#include <QList>

#include <functional>
#include <QRegularExpression>

#include <ibase.h>

namespace mirt::db {

class FbResult;

// Statements executed through this driver in the process so far (of every connection), for
// the benchmarks' count of queries.
qint64 executedStatements();

class FbDriver : public QSqlDriver
{
public:
    explicit FbDriver(QObject *parent = nullptr);
    ~FbDriver() override;

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString &db, const QString &user, const QString &password,
              const QString &host, int port, const QString &connOpts) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &tableName) const override;
    QVariant handle() const override;

    // Seconds a write waits for a row another transaction holds (0: fail at once).
    void setLockTimeout(int seconds) { mLockTimeout = seconds; }
    // Changes a write transaction makes may leave work pending until its commit (the
    // database's balance upkeep): a statement whose text matches `names` first runs `flush`
    // in the write transaction when a statement that writes has run since the last flush.
    void setPendingFlush(const QRegularExpression &names, const QString &flush);
    // A statement run after every commit of a transaction that wrote, in a short write
    // transaction of its own (the database's balance upkeep applies what the committed
    // transaction noted). It returns one integer: that transaction is committed when it is
    // above 0 and rolled back otherwise. A failure leaves the work to the next run.
    void setAfterCommit(const QString &sql) { mAfterCommit = sql.toUtf8(); }
    // Runs that statement now (false on a failure, with lastError).
    bool runAfterCommit();

    // The logical transaction is open / has begun in the engine.
    bool inTransaction() const { return mLogical; }
    bool writeStarted() const { return mWrite != 0; }
    // Begins the engine's write transaction now (opening the logical one when needed).
    bool startWrite();
    // Opens the logical transaction as a read-only snapshot: every statement until its end
    // sees the database as it was at this moment (a check that reads many tables).
    bool startSnapshot();
    // While it is on, every SELECT outside a write transaction runs in one read-only snapshot
    // (a statement whose figures come from one state); off ends it.
    bool beginReadSnapshot();
    void endReadSnapshot();
    bool readSnapshot() const { return mSnap != 0; }
    // One commit attempt. On failure the transaction stays as the engine left it: alive after
    // a refused commit (a commit trigger, a conflict), so that the caller may retry or roll
    // back. True when there was nothing to commit.
    bool tryCommit();
    // Rolls the write transaction back; when the engine cannot be told (the attachment is
    // lost) the handle is dropped and the connection marked broken.
    bool rollbackWrite();

    // Failures on this connection so far (statements, fetches, transactions, attaching); a
    // statement that met a lost connection and ran again on a new one counts none.
    quint64 failures() const { return mFailures; }
    // The engine's error codes of the last failure on this connection (primary first).
    const QList<long> &lastCodes() const { return mCodes; }
    bool lastFailureHas(long code) const { return mCodes.contains(code); }
    // The attachment is gone (network error, shutdown): reopen before further work.
    bool broken() const { return mBroken; }
    // Raised on every reopen; statements prepared on an older attachment prepare again.
    int generation() const { return mGeneration; }
    // Opens a lost connection again (only while no write transaction is open), keeping the
    // logical transaction; `reconnected` then restores the session's settings.
    bool reconnect();
    void setReconnected(std::function<void()> f) { mReconnected = std::move(f); }

private:
    friend class FbResult;
    enum class Tr { None, Read, Write, Local };

    // Records and reports a failure of the last call (false when `st` holds none).
    bool failed(const ISC_STATUS *st, const QString &what, QSqlError::ErrorType type) const;
    // Fills `codes`/`text` from a status vector; marks the connection broken on a lost link.
    void absorb(const ISC_STATUS *st, QString *text) const;
    enum class Kind { Read, Write, Snapshot };
    bool startTr(isc_tr_handle *tr, Kind kind) const;
    bool ensureRead() const;
    // Ends the read transaction when no cursor is open in it (the next read starts a new
    // one): it gives up the engine's hold on the tables it read (a DROP or ALTER of them) and
    // its monitoring snapshot.
    void refreshRead() const;
    // The transaction a statement of that type runs in; Local: the caller commits it.
    isc_tr_handle *transactionFor(int stmtType, Tr *kind, isc_tr_handle *local) const;
    bool endLocal(isc_tr_handle *local, bool commit) const;

    mutable isc_db_handle mDb = 0;
    mutable isc_tr_handle mRead = 0;
    mutable isc_tr_handle mWrite = 0;
    mutable isc_tr_handle mSnap = 0; // beginReadSnapshot()
    mutable bool mLogical = false;
    mutable bool mBroken = false;
    mutable int mReadCursors = 0; // cursors open in mRead
    mutable bool mPending = false; // a write ran in mWrite since the last flush
    mutable bool mWrote = false;   // a write ran in mWrite
    QByteArray mAfterCommit;
    QRegularExpression mFlushNames;
    QByteArray mFlush;
    bool flushPending() const;
    void afterCommit();
    mutable QList<long> mCodes;
    mutable quint64 mFailures = 0;
    int mLockTimeout = 10;
    QString mTarget, mHost, mUser, mPassword;
    int mPort = 0;
    std::function<void()> mReconnected;
    int mGeneration = 0;
};

// Firebird's own message of a status vector ("a - b - c", as the engine writes it).
QString fbStatusText(const ISC_STATUS *st);

} // namespace mirt::db
