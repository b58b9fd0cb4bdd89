/*
 * Runs Firebird work over one named Qt connection: opening and reopening it, transactions with
 * nested write guards, reads of a settled state of the balances, and prepared statements. Database
 * holds the connection and the remembered work year, while Transaction's active flag and guard
 * count decide who begins and who ends the engine's work. Snapshot transactions and StatementRead
 * both pass through settledSnapshot, which retries until no balance change is left unapplied.
 * Database counts failures so that ReadWatch can tell an empty result from a failed read. Open
 * comes first, and guards must end innermost first.
 */
#include "Database.h"

#include "FbDriver.h"
#include "LocalDb.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QThread>

#include <unistd.h>

namespace mirt::db {

namespace {

// Attempts of a commit refused for a conflict, and the pause before each new one.
constexpr int kCommitAttempts = 6;
// Snapshots a statement takes at most while other workplaces' commits keep leaving balance
// changes unapplied in them.
constexpr int kSettleAttempts = 60;
// The balance upkeep after a commit that wrote (seed/sql/02_balances.sql).
constexpr char kUpkeep[] = "EXECUTE PROCEDURE BAL_APPLY";

// The fixed part grows with the attempt and the random part keeps two workplaces from colliding
// again in step: attempt 1 waits 5 to 24 ms, attempt 4 waits 20 to 99 ms. `attempt` must be at
// least 1.
void PauseBeforeAttempt(int attempt)
{
    QThread::msleep(5 * attempt + QRandomGenerator::global()->bounded(20 * attempt));
}

// Tells whether trying again can help. The timeout is tested first because it may arrive together
// with one of the conflict codes below, and it has to win.
bool Transient(const QList<long> &codes)
{
    if (codes.contains(isc_lock_timeout))
        return false; // it waited already: the row's holder does not finish
    return codes.contains(isc_update_conflict) || codes.contains(isc_deadlock) ||
           codes.contains(isc_lock_conflict);
}

// What the user reads before the engine's own (English) text.
QString Sentence(const QString &engineText)
{
    // The first matching row wins, so the order matters when a text fits several. The words must
    // be in lower case, because they are sought in the lowered text.
    static const struct
    {
        const char *words;  // any of them, "|"-separated, case-insensitive
        const char *sentence;
    } kinds[] = {
        {"invalid database handle|connection shutdown|connection lost|no connection|"
         "error writing data to the connection|error reading data from the connection|"
         "unable to complete network request",
         "Връзката с базата данни е прекъсната."},
        {"string right truncation", "Текстът е по-дълъг от полето в базата данни."},
        {"violation of primary or unique key|attempt to store duplicate value|unique constraint",
         "Такъв запис вече има в базата данни."},
        {"violation of foreign key|foreign key constraint",
         "Записът е свързан с други данни в базата данни."},
        {"lock conflict|deadlock|update conflicts|database is locked",
         "Данните се променят в момента от друг потребител."},
        {"user name and password", "Достъпът до базата данни е отказан."},
        {"unavailable database|unable to open|no such file|during \"open\"|malformed|"
         "not a valid database|wrong page type|corrupt",
         "Файлът на базата данни не може да бъде отворен или е повреден."},
        {"conversion error|arithmetic exception|out of range|overflow",
         "Стойността не е допустима за полето в базата данни."},
    };
    const QString t = engineText.toLower();
    // A full disk or a file size limit is no damage: the path says which disk (the database's
    // or the engine's sort files').
    static const QRegularExpression file(QStringLiteral("file \"([^\"]+)\""));
    // Matched against the original text, since lowering would change the path shown to the user.
    // Without a quoted file name the path is empty.
    const QString path = file.match(engineText).captured(1);
    if (t.contains(QLatin1String("no space left on device")) ||
        t.contains(QLatin1String("disk is full")) || t.contains(QLatin1String("file too large")))
        return local::DiskFullText(path);
    // An I/O error while opening is left to the table below, whose `during "open"` entry says that
    // the file cannot be opened.
    if (t.contains(QLatin1String("i/o error")) && !t.contains(QLatin1String("\"open\"")))
        return local::DiskErrorText(path);
    for (const auto &k : kinds)
        for (const QString &w : QString::fromUtf8(k.words).split('|'))
            if (t.contains(w))
                return QString::fromUtf8(k.sentence);
    return QStringLiteral("Базата данни не изпълни операцията.");
}

// One Cyrillic letter is enough, so a Bulgarian message that quotes an English name still counts
// as Bulgarian.
bool Cyrillic(const QString &t)
{
    for (QChar c : t)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

} // namespace

// Takes the first text that is not empty: the database's, the driver's, then Qt's combined one. An
// error without any text gives an empty string, and English text stays in brackets after the
// Bulgarian sentence.
QString errorText(const QSqlError &err)
{
    QString t = err.databaseText().trimmed();
    if (t.isEmpty())
        t = err.driverText().trimmed();
    if (t.isEmpty())
        t = err.text().trimmed();
    // The procedures' own refusals are Bulgarian already; the engine's texts are English.
    if (t.isEmpty() || Cyrillic(t))
        return t;
    return Sentence(t) + QStringLiteral(" (") + t + ')';
}

QString errorMessage(const QSqlError &err)
{
    return QStringLiteral("Грешка: ") + errorText(err);
}

// Leaves a FIREBIRD_LOCK that is already set alone. The user id in the directory name gives each
// user a separate one, which matters because the permissions below admit only the owner.
void prepareEmbeddedEnvironment()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QString dir =
        QDir::tempPath() + QStringLiteral("/firebird-lock-%1").arg(static_cast<qulonglong>(getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

// Looks only at the start of the target: "srv:/data/a.fdb" and "srv/3050:/data/a.fdb" are servers,
// "/data/a.fdb" is a local file because a host cannot begin with a slash.
bool isServerTarget(const QString &target)
{
    // "host:/path" or "host/port:/path"; a one-letter host would be a Windows drive.
    static const QRegularExpression re(QStringLiteral("^[^/:]{2,}(/[0-9]+)?:"));
    return re.match(target).hasMatch();
}

bool setWorkYear(Database &db, int year)
{
    // Remembered before the statement runs, so that a reconnect sets the year again even if this
    // attempt fails. The context variable lives in the session and is lost with the connection.
    db.mWorkYear = year;
    // Joins a transaction that is already running and leaves its end to the caller; otherwise it
    // opens one of its own and ends it below.
    const bool own = !db.IBTrans().InTransaction();
    if (own && !db.IBTrans().StartTransaction())
        return false;
    QSqlQuery q = db.query();
    const bool ok =
        db.exec(q,
                QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'MIRT_WORKYEAR', ?) "
                               "FROM RDB$DATABASE"),
                {QString::number(year)}) &&
        q.next();
    q.finish();
    // Commit stands first so that it runs even when the statement failed; the other way round, the
    // transaction opened here would stay active.
    if (own)
        return db.IBTrans().Commit() && ok;
    return ok;
}

// ---- Transaction

bool Transaction::InTransaction() const
{
    // An active transaction on a broken connection counts as over only if no write had started and
    // no guard is open, for then nothing was lost. Otherwise it still counts as active, and Begin
    // refuses instead of quietly starting anew over lost writes.
    const FbDriver *drv = mDb.driver();
    return mActive && !(drv && drv->broken() && !drv->writeStarted() && mGuards == 0);
}

// Reconnects if needed, then starts either a plain transaction or a settled snapshot. mActive is
// set only once the start has succeeded, so a failed Begin needs no rollback.
bool Transaction::Begin(bool snapshot)
{
    mError.clear();
    if (mActive && !InTransaction())
        mActive = false; // it held only reads on a connection that is gone
    if (mActive) {
        mError = QStringLiteral("Транзакцията вече е активна.");
        return false;
    }
    if (!mDb.ensureConnected()) {
        mError = mDb.lastError();
        return false;
    }
    FbDriver *drv = mDb.driver();
    if (snapshot) {
        if (!mDb.settledSnapshot([drv] { return drv->startSnapshot(); },
                                 [drv] { drv->rollbackWrite(); }, &mError))
            return false;
    } else if (!drv->beginTransaction()) {
        mError = errorText(drv->lastError());
        return false;
    }
    mActive = true;
    return true;
}

bool Transaction::StartTransaction() { return Begin(false); }

// Takes a snapshot with `start` and looks in it for unapplied balance changes. If there are some,
// it drops the snapshot with `end`, runs the upkeep and tries again. On success the snapshot stays
// open and the caller must end it; on failure none is left open.
bool Database::settledSnapshot(const std::function<bool()> &start,
                               const std::function<void()> &end, QString *error)
{
    FbDriver *drv = mDriver;
    for (int attempt = 1; attempt <= kSettleAttempts; ++attempt) {
        if (!start()) {
            *error = errorText(drv->lastError());
            return false;
        }
        QSqlQuery q(sql());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT FIRST 1 1 FROM BAL_PEND"))) {
            *error = errorText(q.lastError());
            // The cursor is closed before `end` takes away the snapshot it reads from.
            q.finish();
            end();
            return false;
        }
        const bool pending = q.next();
        q.finish();
        if (!pending)
            return true;
        // The snapshot's view is fixed, so changes applied from now on can be seen only in a new
        // one. An upkeep that fails for a passing conflict just uses up an attempt.
        end();
        // Another workplace's upkeep may be under way: applying waits for it, then applies
        // what is left (a killed workplace's changes).
        if (!drv->runAfterCommit() && !Transient(drv->lastCodes())) {
            *error = errorText(drv->lastError());
            return false;
        }
        // The first two retries follow at once. From the third attempt on there is a pause, capped
        // at the length for attempt 4, so a long wait does not grow to seconds between tries.
        if (attempt > 2)
            PauseBeforeAttempt(qMin(attempt, 4));
    }
    *error = QStringLiteral("Други работни места записват документи в момента и салдата не "
                            "могат да бъдат прочетени в едно състояние. Моля, опитайте отново.");
    return false;
}

bool Transaction::StartSnapshot() { return Begin(true); }

// Committing with no active transaction succeeds. Whatever the result, the transaction is over
// afterwards: a commit that is finally refused is rolled back, so the caller has to repeat the
// whole work and not just the commit.
bool Transaction::Commit()
{
    mError.clear();
    if (!mActive)
        return true;
    FbDriver *drv = mDb.driver();
    for (int attempt = 1;; ++attempt) {
        if (drv->tryCommit()) {
            mActive = false;
            return true;
        }
        // The sixth failure ends the loop, so there are at most five pauses, together between 75
        // and 370 ms. An error that is not transient ends it at once.
        if (attempt >= kCommitAttempts || !Transient(drv->lastCodes()))
            break;
        PauseBeforeAttempt(attempt);
    }
    // Read before the rollback, which may replace the driver's last error.
    mError = errorText(drv->lastError());
    drv->rollbackWrite();
    mActive = false;
    return false;
}

bool Transaction::Rollback()
{
    mError.clear();
    if (!mActive)
        return true;
    // Cleared before the driver is asked, so the transaction counts as over even when the rollback
    // itself fails.
    mActive = false;
    FbDriver *drv = mDb.driver();
    if (!drv->rollbackWrite()) {
        mError = errorText(drv->lastError());
        return false;
    }
    return true;
}

// ---- WriteGuard

WriteGuard::WriteGuard(Transaction &trans) : mTrans(trans)
{
    // The first guard becomes the owner and the ones inside it get savepoints. An owner also takes
    // over a transaction that was already running, so its commit or rollback ends the caller's
    // transaction too.
    if (mTrans.mGuards == 0) {
        mOwner = true;
        FbDriver *drv = mTrans.mDb.driver();
        mOk = mTrans.InTransaction() || mTrans.StartTransaction();
        // The engine's transaction begins now, at the start of the write sequence.
        if (mOk && !drv->startWrite()) {
            mOk = false;
            mTrans.mError = errorText(drv->lastError());
            // Rollback clears the transaction's error, so the reason for the failed start is kept
            // aside and put back.
            const QString keep = mTrans.mError;
            mTrans.Rollback();
            mTrans.mError = keep;
        }
        if (!mOk)
            mError = mTrans.lastError();
    } else {
        // The number only goes up, so a later guard never reuses the name of an earlier savepoint:
        // MIRT_SP1, then MIRT_SP2, even if the first is finished.
        mSavepoint = QStringLiteral("MIRT_SP%1").arg(++mTrans.mSavepoint);
        QSqlQuery q(mTrans.mDb.sql());
        mOk = q.exec(QStringLiteral("SAVEPOINT ") + mSavepoint);
        if (!mOk)
            mError = errorText(q.lastError());
    }
    // Only guards that started are counted. A failed one is marked done at once, so its destructor
    // does nothing, its commit returns false and the count stays balanced.
    if (mOk)
        ++mTrans.mGuards;
    else
        mDone = true;
}

// A guard that goes out of scope without commit undoes its work, which covers early returns and
// exceptions.
WriteGuard::~WriteGuard()
{
    if (!mDone)
        rollback();
}

bool WriteGuard::commit()
{
    if (mDone)
        return false;
    // Set before the work, so that the destructor does not roll back once more when the commit
    // fails.
    mDone = true;
    --mTrans.mGuards;
    if (mOwner) {
        if (!mTrans.Commit()) {
            mError = mTrans.lastError();
            return false;
        }
        return true;
    }
    // Releasing keeps the changes but makes nothing permanent: they still stand or fall with the
    // owner.
    QSqlQuery q(mTrans.mDb.sql());
    if (!q.exec(QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint)) {
        mError = errorText(q.lastError());
        return false;
    }
    return true;
}

void WriteGuard::rollback()
{
    if (mDone)
        return;
    mDone = true;
    --mTrans.mGuards;
    if (mOwner) {
        mTrans.Rollback();
        return;
    }
    // Undoes only what was done since this guard began; the transaction and the outer guards go
    // on.
    QSqlQuery q(mTrans.mDb.sql());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + mSavepoint);
}

// ---- ReadWatch

ReadWatch::ReadWatch(Database &db) : mDb(db) { restart(); }

void ReadWatch::restart()
{
    // Two marks are needed: the total shows that something failed, and Database's own count shows
    // which side holds the text.
    mMark = mDb.failures();
    mOwnMark = mDb.mFailures;
}

bool ReadWatch::failed() const { return mDb.failures() != mMark; }

QString ReadWatch::told(const QString &notFound) const
{
    if (!failed())
        return notFound;
    // If Database's own count has moved, its noted text is used; otherwise the failure came from
    // the driver, whose last error is read now. Call this before further statements, which may
    // replace that text.
    QString text = mDb.mFailures != mOwnMark || !mDb.driver() ? mDb.mFailureText
                                                              : errorText(mDb.driver()->lastError());
    if (text.isEmpty())
        text = QStringLiteral("Базата данни не изпълни операцията.");
    return QStringLiteral("Грешка: ") + text;
}

// ---- StatementRead

StatementRead::StatementRead(Database &db) : mDb(db)
{
    // Only the outermost object takes a snapshot, and nested ones share it. The count rises before
    // any check, so the destructor's decrement matches on the early returns too.
    if (mDb.mStatements++ > 0) {
        mOk = true;
        return;
    }
    FbDriver *drv = mDb.driver();
    if (!drv || !mDb.isOpen()) {
        mError = QStringLiteral("Няма връзка с базата данни.");
        return;
    }
    // A connection found lost is opened again here, as a statement's first query would.
    if (drv->broken() && !drv->writeStarted() && !drv->reconnect()) {
        mError = errorText(drv->lastError());
        return;
    }
    // Once the current transaction has begun to write, no separate read snapshot is opened.
    if (drv->writeStarted()) {
        mOk = true;
        return;
    }
    mOk = mDb.settledSnapshot([drv] { return drv->beginReadSnapshot(); },
                              [drv] { drv->endReadSnapshot(); }, &mError);
}

StatementRead::~StatementRead()
{
    // Only the last object to go ends the snapshot. This is also reached when the constructor
    // failed or took none.
    if (--mDb.mStatements == 0 && mDb.driver())
        mDb.driver()->endReadSnapshot();
}

// ---- Database

struct Database::Cache
{
    // Keyed by the trimmed, upper-case procedure name. It is emptied on open, close and reconnect,
    // because the next connection may meet other procedure definitions.
    QHash<QString, ProcInfo> procs;
};

Database::Database() : mTrans(new Transaction(*this)), mCache(new Cache)
{
    // Qt keeps connections in one registry by name, so each Database in the process needs its own:
    // mirt_fb_0, mirt_fb_1 and so on.
    static QAtomicInt counter;
    mName = QStringLiteral("mirt_fb_%1").arg(counter.fetchAndAddRelaxed(1));
}

Database::~Database()
{
    close();
    if (QSqlDatabase::contains(mName))
        QSqlDatabase::removeDatabase(mName);
}

QSqlDatabase Database::sql() const
{
    // `false` stops Qt from opening a closed connection by itself, which would bypass
    // ensureConnected and leave the work year unset.
    return QSqlDatabase::database(mName, false);
}

FbDriver *Database::driver() const { return mDriver; }

bool Database::open(const QString &target, const QString &password, const QString &user)
{
    close();
    mError.clear();
    mTarget = target;
    mUser = user;
    mPassword = password;
    // The year belongs to the former target, so the caller has to set it again after each open.
    mWorkYear = 0;
    if (!isServerTarget(target))
        prepareEmbeddedEnvironment();
    // The driver is made once and stays through later close and open calls, with its settings.
    // addDatabase takes ownership of it, so it must not be deleted here.
    if (!QSqlDatabase::contains(mName)) {
        mDriver = new FbDriver;
        mDriver->setLockTimeout(kLockTimeout);
        // The balance upkeep applies a transaction's postings right after its commit
        // (seed/sql/02_balances.sql); a statement of the transaction on the balances sees
        // them applied.
        static const QRegularExpression balances(
            QStringLiteral("\\b(OBOR|ANAL|VNAL|MNAL|SPRANAL\\w*)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        mDriver->setPendingFlush(balances, QStringLiteral("EXECUTE PROCEDURE BAL_FLUSH"));
        mDriver->setAfterCommit(QString::fromLatin1(kUpkeep));
        // The driver can reconnect on its own, without ensureConnected, so the cache and the work
        // year have to be renewed from here as well.
        mDriver->setReconnected([this] {
            mCache->procs.clear();
            if (mWorkYear > 0)
                setWorkYear(*this, mWorkYear);
        });
        QSqlDatabase::addDatabase(mDriver, mName);
    }
    QSqlDatabase d = sql();
    d.setDatabaseName(target);
    d.setUserName(user);
    d.setPassword(password);
    if (!d.open()) {
        mError = errorText(d.lastError());
        return false;
    }
    mCache->procs.clear();
    return true;
}

void Database::setUpkeepAfterCommit(bool on)
{
    // Works only after the first open, which creates the driver. The choice is not stored here,
    // but it outlasts a later open because the driver stays the same.
    if (mDriver)
        mDriver->setAfterCommit(on ? QString::fromLatin1(kUpkeep) : QString());
}

bool Database::applyPendingBalances()
{
    mError.clear();
    // Without an open connection this counts as success, so a true result does not prove that the
    // upkeep ran.
    if (!mDriver || !isOpen())
        return true;
    if (mDriver->runAfterCommit())
        return true;
    mError = errorText(mDriver->lastError());
    return false;
}

// The sum only has to change when something fails; ReadWatch compares it with an earlier value and
// gives the number no other meaning.
quint64 Database::failures() const { return mFailures + (mDriver ? mDriver->failures() : 0); }

void Database::noteFailure(const QString &text)
{
    ++mFailures;
    mFailureText = text;
}

bool Database::lastFailureTransient() const { return mDriver && Transient(mDriver->lastCodes()); }

bool Database::broken() const { return mDriver && mDriver->broken(); }

// Returns at once on a working connection; otherwise it reopens the last target and restores the
// work year. Any transaction that was active is gone afterwards.
bool Database::ensureConnected()
{
    mError.clear();
    if (!mDriver || mTarget.isEmpty()) {
        mError = QStringLiteral("Няма връзка с базата данни.");
        noteFailure(mError);
        return false;
    }
    // Both tests are needed, since Qt may still report a connection as open after the driver has
    // found it broken.
    if (isOpen() && !mDriver->broken())
        return true;
    QSqlDatabase d = sql();
    d.close();
    // The engine's transaction ended with the old connection. With these left set, the next Begin
    // would refuse and the next guard would ask for a savepoint in a transaction that is gone.
    mTrans->mActive = false;
    mTrans->mGuards = 0;
    mCache->procs.clear();
    if (!d.open()) {
        mError = QStringLiteral("Няма връзка с базата данни: ") + errorText(d.lastError());
        noteFailure(mError);
        return false;
    }
    // setWorkYear starts a transaction and so calls back into this method, but the connection is
    // open by now and the inner call returns at the first test.
    if (mWorkYear > 0 && !setWorkYear(*this, mWorkYear)) {
        mError = QStringLiteral("Няма връзка с базата данни: ") + mError;
        noteFailure(mError);
        return false;
    }
    return true;
}

// The target and the work year are kept, so ensureConnected can open the same database again
// later.
void Database::close()
{
    if (!QSqlDatabase::contains(mName))
        return;
    QSqlDatabase d = sql();
    if (d.isOpen()) {
        // Tests the flag itself and not InTransaction, so a transaction on a broken connection is
        // rolled back too.
        if (mTrans->mActive)
            mTrans->Rollback();
        d.close();
    }
    mTrans->mActive = false;
    mTrans->mGuards = 0;
    mCache->procs.clear();
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(mName) && sql().isOpen();
}

// Prepares, binds by position from 0 and runs. Both kinds of failure are noted, which is how a
// ReadWatch learns of them; use PreparedQueries for a text that runs many times.
bool Database::exec(QSqlQuery &q, const QString &sqlText, const QVariantList &values)
{
    mError.clear();
    if (!q.prepare(sqlText)) {
        mError = errorText(q.lastError());
        noteFailure(mError);
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        mError = errorText(q.lastError());
        noteFailure(mError);
        return false;
    }
    return true;
}

QSqlQuery *PreparedQueries::exec(const QString &sqlText, const QVariantList &values, int *columns)
{
    // The exact text is the key, so values must be passed as parameters: a text with values
    // written into it would add a new prepared query each time.
    auto it = mQueries.find(sqlText);
    if (it == mQueries.end()) {
        Prepared p{mDb.query(), -1};
        p.q.setForwardOnly(true);
        // A text that cannot be prepared is not stored, so the next call tries it again.
        if (!p.q.prepare(sqlText)) {
            mError = errorText(p.q.lastError());
            return nullptr;
        }
        it = mQueries.emplace(sqlText, std::move(p)).first;
    }
    QSqlQuery &q = it->second.q;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        mError = errorText(q.lastError());
        return nullptr;
    }
    // The driver describes the record once the query has run.
    if (it->second.columns < 0)
        it->second.columns = q.record().count();
    if (columns)
        *columns = it->second.columns;
    // The query still belongs to this object. Running the same text again reuses it and drops the
    // rows not yet read, so finish reading before repeating a statement.
    return &q;
}

// Reads a procedure's kind and parameters from the system tables once and then answers from the
// cache. The pointer leads into that cache, so do not keep it across a reconnect or a lookup of
// another procedure.
const Database::ProcInfo *Database::procInfo(const QString &name, QString *error)
{
    const QString key = name.trimmed().toUpper();
    auto it = mCache->procs.constFind(key);
    if (it != mCache->procs.constEnd())
        return &it.value();
    // Only a first lookup needs a transaction, so a name already in the cache is answered without
    // one.
    if (!mTrans->mActive) {
        *error = QStringLiteral("Няма активна транзакция.");
        return nullptr;
    }
    ProcInfo info;
    QSqlQuery q(sql());
    if (!exec(q,
              QStringLiteral("SELECT RDB$PROCEDURE_TYPE FROM RDB$PROCEDURES "
                             "WHERE RDB$PROCEDURE_NAME = ?"),
              {key})) {
        *error = mError;
        return nullptr;
    }
    if (!q.next()) {
        *error = QStringLiteral("Липсва процедура %1 в базата данни.").arg(key);
        return nullptr;
    }
    // In Firebird's system table 1 marks a procedure that is read with SELECT; the others are run
    // with EXECUTE PROCEDURE.
    info.selectable = q.value(0).toInt() == 1;
    q.finish();
    if (!exec(q,
              QStringLiteral("SELECT TRIM(P.RDB$PARAMETER_NAME), P.RDB$PARAMETER_TYPE, "
                             "F.RDB$FIELD_TYPE FROM RDB$PROCEDURE_PARAMETERS P "
                             "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                             "WHERE P.RDB$PROCEDURE_NAME = ? "
                             "ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER"),
              {key})) {
        *error = mError;
        return nullptr;
    }
    // Type 0 is an input and anything else an output. The query sorts by parameter number within
    // each type, so an index in either list is the parameter's declared position.
    while (q.next()) {
        Param p{q.value(0).toString().toUpper(), q.value(2).toInt()};
        (q.value(1).toInt() == 0 ? info.inputs : info.outputs).append(p);
    }
    return &mCache->procs.insert(key, info).value();
}

} // namespace mirt::db
