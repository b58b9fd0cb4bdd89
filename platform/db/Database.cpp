#include "Database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>

#include <unistd.h>

namespace mirt::db {

QString errorText(const QSqlError &err)
{
    QString t = err.databaseText().trimmed();
    if (t.isEmpty())
        t = err.driverText().trimmed();
    if (t.isEmpty())
        t = err.text().trimmed();
    return t;
}

QString errorMessage(const QSqlError &err)
{
    return QStringLiteral("Грешка: ") + errorText(err);
}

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

bool isServerTarget(const QString &target)
{
    // "host:/path" or "host/port:/path"; a one-letter host would be a Windows drive.
    static const QRegularExpression re(QStringLiteral("^[^/:]{2,}(/[0-9]+)?:"));
    return re.match(target).hasMatch();
}

bool setWorkYear(Database &db, int year)
{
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
    if (own)
        return db.IBTrans().Commit() && ok;
    return ok;
}

// ---- Transaction

bool Transaction::StartTransaction()
{
    mError.clear();
    if (mActive) {
        mError = QStringLiteral("Транзакцията вече е активна.");
        return false;
    }
    QSqlDatabase d = mDb.sql();
    if (!d.isOpen()) {
        mError = QStringLiteral("Няма връзка с базата данни.");
        return false;
    }
    if (!d.transaction()) {
        mError = errorText(d.lastError());
        return false;
    }
    mActive = true;
    return true;
}

bool Transaction::Commit()
{
    mError.clear();
    if (!mActive)
        return true;
    QSqlDatabase d = mDb.sql();
    if (!d.commit()) {
        mError = errorText(d.lastError());
        d.rollback();
        mActive = false;
        return false;
    }
    mActive = false;
    return true;
}

bool Transaction::Rollback()
{
    mError.clear();
    if (!mActive)
        return true;
    QSqlDatabase d = mDb.sql();
    mActive = false;
    if (!d.rollback()) {
        mError = errorText(d.lastError());
        return false;
    }
    return true;
}

// ---- WriteGuard

WriteGuard::WriteGuard(Transaction &trans) : mTrans(trans)
{
    if (mTrans.mGuards == 0) {
        mOwner = true;
        mOk = mTrans.mActive || mTrans.StartTransaction();
        if (!mOk)
            mError = mTrans.lastError();
    } else {
        mSavepoint = QStringLiteral("MIRT_SP%1").arg(++mTrans.mSavepoint);
        QSqlQuery q(mTrans.mDb.sql());
        mOk = q.exec(QStringLiteral("SAVEPOINT ") + mSavepoint);
        if (!mOk)
            mError = errorText(q.lastError());
    }
    if (mOk)
        ++mTrans.mGuards;
    else
        mDone = true;
}

WriteGuard::~WriteGuard()
{
    if (!mDone)
        rollback();
}

bool WriteGuard::commit()
{
    if (mDone)
        return false;
    mDone = true;
    --mTrans.mGuards;
    if (mOwner) {
        if (!mTrans.Commit()) {
            mError = mTrans.lastError();
            return false;
        }
        return true;
    }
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
    QSqlQuery q(mTrans.mDb.sql());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + mSavepoint);
}

// ---- Database

struct Database::Cache
{
    QHash<QString, ProcInfo> procs;
};

Database::Database() : mTrans(new Transaction(*this)), mCache(new Cache)
{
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
    return QSqlDatabase::database(mName, false);
}

bool Database::open(const QString &target, const QString &password, const QString &user)
{
    close();
    mError.clear();
    mTarget = target;
    if (!isServerTarget(target))
        prepareEmbeddedEnvironment();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        mError = QStringLiteral("Липсва драйверът QIBASE за Firebird.");
        return false;
    }
    QSqlDatabase d = QSqlDatabase::contains(mName)
                         ? QSqlDatabase::database(mName, false)
                         : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), mName);
    d.setDatabaseName(target);
    d.setUserName(user);
    d.setPassword(password);
    d.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!d.open()) {
        mError = errorText(d.lastError());
        return false;
    }
    mCache->procs.clear();
    return true;
}

void Database::close()
{
    if (!QSqlDatabase::contains(mName))
        return;
    QSqlDatabase d = sql();
    if (d.isOpen()) {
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

bool Database::exec(QSqlQuery &q, const QString &sqlText, const QVariantList &values)
{
    mError.clear();
    if (!q.prepare(sqlText)) {
        mError = errorText(q.lastError());
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        mError = errorText(q.lastError());
        return false;
    }
    return true;
}

QSqlQuery *PreparedQueries::exec(const QString &sqlText, const QVariantList &values, int *columns)
{
    auto it = mQueries.find(sqlText);
    if (it == mQueries.end()) {
        Prepared p{mDb.query(), -1};
        p.q.setForwardOnly(true);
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
    return &q;
}

const Database::ProcInfo *Database::procInfo(const QString &name, QString *error)
{
    const QString key = name.trimmed().toUpper();
    auto it = mCache->procs.constFind(key);
    if (it != mCache->procs.constEnd())
        return &it.value();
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
    while (q.next()) {
        Param p{q.value(0).toString().toUpper(), q.value(2).toInt()};
        (q.value(1).toInt() == 0 ? info.inputs : info.outputs).append(p);
    }
    return &mCache->procs.insert(key, info).value();
}

} // namespace mirt::db
