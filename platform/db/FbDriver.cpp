/*
 * Drives Firebird through its C client API as a Qt Sql driver. FbDriver owns the attachment and
 * the transactions mRead, mWrite and mSnap; each FbResult holds one statement and asks the driver
 * at every execution which transaction to run in. A statement is prepared, described and given
 * buffers, then bound, executed and fetched into QVariants. Failures go through absorb(), which
 * notes the engine's codes and marks a lost connection; while no write transaction is open, the
 * next prepare or exec attaches again. mGeneration changes with each attach and detach, so a
 * result can tell when its handle belongs to an attachment that is gone.
 */
#include "FbDriver.h"

#include <atomic>

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace mirt::db {

namespace {

constexpr short kDialect = 3;
// ISC_DATE counts days from this date: 1858-11-18 is 1, and earlier days are negative.
const QDate kBaseDate(1858, 11, 17);

// Rows are fetched from the engine in the connection's character set, UTF8.
QString fromEngine(const char *p, int len) { return QString::fromUtf8(p, len); }

bool isSelectType(int type) { return type == isc_info_sql_stmt_select; }

// Returns a zeroed descriptor with room for n columns, at least one; release it with std::free.
// sqln is the room given and sqld, filled by the engine, the number needed, so sqld > sqln after a
// describe means allocating a larger one and describing again.
XSQLDA *allocDa(int n)
{
    n = n < 1 ? 1 : n;
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return da;
}

// Cuts UTF-8 bytes to at most `max` without splitting a character.
QByteArray cutUtf8(QByteArray b, int max)
{
    if (b.size() <= max)
        return b;
    // Steps back while the first byte to be dropped is a continuation byte. Two Cyrillic letters
    // take 4 bytes; with max 3, byte 3 is a continuation and byte 2 a lead byte, so n ends at 2
    // and one whole letter stays.
    int n = max;
    while (n > 0 && (uchar(b.at(n)) & 0xC0) == 0x80)
        --n;
    b.truncate(n);
    return b;
}

// The low bit of sqltype only says that the column may be NULL, so it is masked off before
// comparing. A negative sqlscale marks a decimal number kept as an integer, hence Double for
// those.
QMetaType typeOf(const XSQLVAR &v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT: return QMetaType(QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG: return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64: return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_TIME: return QMetaType(QMetaType::QTime);
    case SQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    case SQL_BLOB: return QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN: return QMetaType(QMetaType::Bool);
    default: return QMetaType();
    }
}

QDateTime fromTimestamp(const ISC_TIMESTAMP &ts)
{
    // timestamp_time counts ten-thousandths of a second, so dividing by 10 gives milliseconds:
    // 432005000 becomes 43200500 ms, which is 12:00:00.500.
    return QDateTime(kBaseDate.addDays(ts.timestamp_date),
                     QTime(0, 0).addMSecs(int(ts.timestamp_time / 10)));
}

// Counts executions over all connections of the process, failed ones included; the driver's own
// flush and after-commit statements are not in it.
std::atomic<qint64> gExecuted{0};

// With MIRT_PLAN_LOG naming a file, each statement prepared is appended to it with the plan
// the engine chose (for a look at the plans of the statements at scale).
void LogPlan(isc_stmt_handle *stmt, const QByteArray &sql)
{
    static const QByteArray path = qgetenv("MIRT_PLAN_LOG");
    if (path.isEmpty())
        return;
    ISC_STATUS st[20];
    char item = isc_info_sql_get_plan;
    std::vector<char> buf(32000);
    QByteArray plan;
    // The reply is an item byte, a two-byte length with the low byte first, then the text, hence
    // the plan at buf + 3. When no plan comes back the statement is still logged, with an empty
    // plan.
    if (!isc_dsql_sql_info(st, stmt, 1, &item, short(buf.size()), buf.data()) &&
        buf[0] == isc_info_sql_get_plan)
        plan = QByteArray(buf.data() + 3, int(isc_vax_integer(buf.data() + 1, 2)));
    if (FILE *f = std::fopen(path.constData(), "a")) {
        std::fprintf(f, "%s\n%s\n\n", sql.constData(), plan.trimmed().constData());
        std::fclose(f);
    }
}

} // namespace

qint64 executedStatements()
{
    return gExecuted.load(std::memory_order_relaxed);
}

QString fbStatusText(const ISC_STATUS *st)
{
    QString msg;
    char buf[1024];
    const ISC_STATUS *p = st;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!msg.isEmpty())
            msg += QLatin1String(" - ");
        msg += QString::fromUtf8(buf);
    }
    return msg;
}

// ---- Result ------------------------------------------------------------------------------

class FbResult : public QSqlResult
{
public:
    explicit FbResult(const FbDriver *drv) : QSqlResult(drv), mDrv(const_cast<FbDriver *>(drv)) {}
    ~FbResult() override { cleanup(); }

    QVariant handle() const override { return QVariant::fromValue(quintptr(mStmt)); }

protected:
    bool prepare(const QString &query) override;
    bool exec() override;
    bool reset(const QString &query) override { return prepare(query) && exec(); }
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool fetch(int i) override;
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override;
    int size() override { return -1; }
    int numRowsAffected() override { return mAffected; }
    QSqlRecord record() const override;
    // QSqlQuery::finish() arrives here: the cursor closes, but the statement stays prepared and
    // can be executed again.
    void detachFromResultSet() override { closeCursor(); }

private:
    // Returns true when st holds an error, after copying the driver's error into the result, where
    // QSqlQuery::lastError() looks for it.
    bool fail(const ISC_STATUS *st, const QString &what, QSqlError::ErrorType type)
    {
        if (!mDrv->failed(st, what, type))
            return false;
        setLastError(mDrv->lastError());
        return true;
    }
    void setError(const QString &text)
    {
        setLastError(QSqlError(text, QString(), QSqlError::StatementError));
    }
    void cleanup();
    void closeCursor();
    bool prepareNow();
    bool execOnce();
    bool bind(isc_tr_handle *tr);
    bool fetchRow();
    bool sameText(int i);
    QVariant value(const XSQLVAR &v, isc_tr_handle *tr);
    QVariant blob(ISC_QUAD id, isc_tr_handle *tr);
    bool writeBlob(const QByteArray &data, ISC_QUAD *id, isc_tr_handle *tr);
    void countAffected();
    const QVariantList *row() const;

    FbDriver *mDrv;
    QString mSql;
    // The attachment mStmt was prepared on; the handle is usable only while this equals the
    // driver's generation().
    int mGeneration = -1;
    isc_stmt_handle mStmt = 0;
    int mType = 0;
    bool mFlushFirst = false; // the statement names what pending work changes
    FbDriver::Tr mKind = FbDriver::Tr::None; // the transaction of the last execution
    XSQLDA *mIn = nullptr;
    XSQLDA *mOut = nullptr;
    std::vector<XSQLVAR> mInDecl;                 // input parameters as described
    std::vector<std::unique_ptr<char[]>> mOutBuf; // one buffer per output column
    // The descriptors point into this vector, so it must not be resized between prepare and the
    // last fetch.
    std::vector<short> mOutInd;
    std::vector<std::unique_ptr<char[]>> mInBuf;
    std::vector<short> mInInd;
    bool mCursor = false;
    bool mReadCursor = false; // the open cursor runs in the read transaction
    bool mEof = false;
    isc_tr_handle mTr = 0; // the transaction the open cursor runs in
    QList<QVariantList> mRows;
    int mRowBase = 0; // index of mRows.first() (forward-only keeps the current row only)
    // The bytes of each text column of the row before: a forward-only row whose text is the
    // one before keeps its string instead of decoding a new one (a document's postings come
    // together and repeat its texts).
    std::vector<std::string> mLastText;
    // 1 where mLastText holds the bytes of the value now in the kept row; 0 after a NULL and for a
    // column that is not text.
    std::vector<char> mLastKept;
    int mAffected = -1;
};

// Returns the result to its unprepared state but keeps mSql. The statement is dropped in the
// engine only when it belongs to the current attachment; an older handle went with its attachment
// and must not be passed on.
void FbResult::cleanup()
{
    ISC_STATUS st[20];
    closeCursor();
    if (mStmt && mGeneration == mDrv->generation() && mDrv->mDb)
        isc_dsql_free_statement(st, &mStmt, DSQL_drop);
    mStmt = 0;
    std::free(mIn);
    std::free(mOut);
    mIn = mOut = nullptr;
    mInDecl.clear();
    mOutBuf.clear();
    mOutInd.clear();
    mInBuf.clear();
    mInInd.clear();
    mRows.clear();
    mRowBase = 0;
    mType = 0;
}

void FbResult::closeCursor()
{
    // mReadCursors is lowered only in the generation that raised it. open() and close() set it to
    // zero, so a decrement for an older cursor would make it -1, the next open cursor would bring
    // it to 0, and refreshRead() would commit under that cursor.
    if (mCursor && mStmt && mGeneration == mDrv->generation() && mDrv->mDb) {
        ISC_STATUS st[20];
        isc_dsql_free_statement(st, &mStmt, DSQL_close);
        if (mReadCursor)
            --mDrv->mReadCursors;
    }
    mCursor = false;
    mReadCursor = false;
}

bool FbResult::prepare(const QString &query)
{
    cleanup();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    mSql = query;
    FbDriver *d = mDrv;
    // A loss noticed earlier is mended before the failure count is saved below, so an attempt to
    // attach that fails here still counts as a failure.
    if (d->mBroken && !d->mWrite)
        d->reconnect();
    const quint64 failures = d->mFailures;
    if (prepareNow())
        return true;
    if (!(d->mBroken && !d->mWrite && d->reconnect()))
        return false;
    cleanup();
    if (!prepareNow())
        return false;
    d->mFailures = failures; // the loss was mended: the caller met no failure
    return true;
}

// Describes the statement and lays out its output buffers once; later executions reuse them until
// the attachment changes. An error leaves the partly built state to cleanup(), which the next
// prepare or the destructor runs.
bool FbResult::prepareNow()
{
    FbDriver *d = mDrv;
    if (!d->mDb) {
        setError(QStringLiteral("Няма връзка с базата данни."));
        return false;
    }
    if (!d->ensureRead()) {
        setLastError(d->lastError());
        return false;
    }
    mGeneration = d->generation();
    ISC_STATUS st[20];
    if (isc_dsql_allocate_statement(st, &d->mDb, &mStmt)) {
        fail(st, QStringLiteral("Could not allocate statement"), QSqlError::StatementError);
        return false;
    }
    mOut = allocDa(1);
    isc_tr_handle *tr = d->mWrite ? &d->mWrite : &d->mRead;
    const QByteArray text = mSql.toUtf8();
    if (isc_dsql_prepare(st, tr, &mStmt, 0, text.constData(), kDialect, mOut)) {
        fail(st, QStringLiteral("Could not prepare statement"), QSqlError::StatementError);
        return false;
    }
    LogPlan(&mStmt, text);
    // The first prepare had room for one column. A statement with seven columns reports sqld 7
    // against sqln 1, so the descriptor is allocated for seven and described once more.
    if (mOut->sqld > mOut->sqln) {
        const int n = mOut->sqld;
        std::free(mOut);
        mOut = allocDa(n);
        if (isc_dsql_describe(st, &mStmt, kDialect, mOut)) {
            fail(st, QStringLiteral("Could not describe statement"), QSqlError::StatementError);
            return false;
        }
    }
    mIn = allocDa(1);
    if (isc_dsql_describe_bind(st, &mStmt, kDialect, mIn)) {
        fail(st, QStringLiteral("Could not describe input statement"), QSqlError::StatementError);
        return false;
    }
    if (mIn->sqld > mIn->sqln) {
        const int n = mIn->sqld;
        std::free(mIn);
        mIn = allocDa(n);
        if (isc_dsql_describe_bind(st, &mStmt, kDialect, mIn)) {
            fail(st, QStringLiteral("Could not describe input statement"),
                 QSqlError::StatementError);
            return false;
        }
    }
    // bind() overwrites type and length in the live descriptors, so the declared ones are kept
    // apart and copied back before each execution. Without that, a text column once bound to 3
    // bytes would cut the next text to 3 bytes.
    mInDecl.assign(mIn->sqlvar, mIn->sqlvar + mIn->sqld);
    // Decided from the text at prepare time, so a pattern given to setPendingFlush() later does
    // not reach statements already prepared.
    mFlushFirst = !d->mFlush.isEmpty() && d->mFlushNames.match(mSql).hasMatch();

    char item = isc_info_sql_stmt_type;
    char buf[16];
    if (isc_dsql_sql_info(st, &mStmt, 1, &item, sizeof buf, buf)) {
        fail(st, QStringLiteral("Could not get query info"), QSqlError::StatementError);
        return false;
    }
    // The layout is the one LogPlan() reads: item byte, two-byte length, value. mType later
    // decides which transaction the statement gets and whether it has a cursor.
    const short len = short(isc_vax_integer(buf + 1, 2));
    mType = int(isc_vax_integer(buf + 3, len));

    const int n = mOut->sqld;
    mOutBuf.clear();
    mOutInd.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = mOut->sqlvar[i];
        // A VARCHAR arrives as a two-byte length followed by its bytes, so one of 40 bytes needs a
        // buffer of 42.
        int size = v.sqllen;
        if ((v.sqltype & ~1) == SQL_VARYING)
            size += int(sizeof(short));
        mOutBuf.emplace_back(new char[size_t(size < 8 ? 8 : size)]);
        v.sqldata = mOutBuf.back().get();
        // With the nullable bit set the engine reports a NULL through sqlind, which value() checks
        // before it looks at the buffer.
        v.sqltype |= 1;
        v.sqlind = &mOutInd[size_t(i)];
    }
    // A procedure with output values counts as a select, so that QSqlQuery::next() reaches the one
    // row execOnce() stores for it.
    setSelect(isSelectType(mType) || mType == isc_info_sql_stmt_select_for_upd ||
              (mType == isc_info_sql_stmt_exec_procedure && n > 0));
    return true;
}

// Converts each bound value to the type the engine described for its parameter, whatever type the
// variant has. A placeholder without a value is treated as a null. The transaction is needed
// because blobs are written here, ahead of the statement that refers to them.
bool FbResult::bind(isc_tr_handle *tr)
{
    const QVariantList &values = boundValues();
    const int n = int(mInDecl.size());
    mInBuf.clear();
    mInInd.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = mIn->sqlvar[i];
        v = mInDecl[size_t(i)];
        v.sqltype |= 1;
        v.sqlind = &mInInd[size_t(i)];
        const QVariant raw = i < values.size() ? values.at(i) : QVariant();
        // Gives the parameter a zeroed buffer of at least 8 bytes. mInBuf owns it until the next
        // bind() or cleanup(), so it outlives the execution.
        auto buffer = [&](size_t size) {
            mInBuf.emplace_back(new char[size < 8 ? 8 : size]);
            std::memset(mInBuf.back().get(), 0, size < 8 ? 8 : size);
            v.sqldata = mInBuf.back().get();
            return v.sqldata;
        };
        const int type = v.sqltype & ~1;
        // A column that takes no NULL gets the type's empty value, as Qt's own driver sends it.
        const bool required = !(mInDecl[size_t(i)].sqltype & 1);
        // Dates, times and blobs are not in the list: a null for them is sent as NULL even to a
        // required column, and the engine decides.
        const bool empty = required && (type == SQL_VARYING || type == SQL_TEXT ||
                                         type == SQL_SHORT || type == SQL_LONG ||
                                         type == SQL_INT64 || type == SQL_FLOAT ||
                                         type == SQL_DOUBLE || type == SQL_BOOLEAN);
        // In Qt 6 a QVariant holding a null QString is itself not null; it converts to an empty
        // text, 0 or false, whichever the branch below asks for.
        const QVariant val = raw.isNull() && empty ? QVariant(QString()) : raw;
        if (val.isNull()) {
            mInInd[size_t(i)] = -1;
            buffer(size_t(v.sqllen) + 2);
            continue;
        }
        // A scaled number travels as an integer: 12.34 with sqlscale -2 gives scale 100 and the
        // value 1234. Rounding is needed, not truncation, because 0.29 * 100 is slightly below 29
        // in a double and would be stored as 0.28.
        const double scale = v.sqlscale < 0 ? std::pow(10.0, -v.sqlscale) : 1.0;
        switch (type) {
        case SQL_VARYING:
        case SQL_TEXT: {
            // Text longer than the parameter's bytes is cut, not refused. A CHAR is also sent as
            // VARCHAR with its real length, so no padding is needed here.
            const QByteArray b = cutUtf8(val.toString().toUtf8(), v.sqllen);
            char *p = buffer(size_t(b.size()) + 2);
            *reinterpret_cast<short *>(p) = short(b.size());
            std::memcpy(p + 2, b.constData(), size_t(b.size()));
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = short(b.size());
            break;
        }
        case SQL_SHORT:
            *reinterpret_cast<short *>(buffer(sizeof(short))) =
                v.sqlscale < 0 ? short(std::llround(val.toDouble() * scale)) : short(val.toInt());
            break;
        case SQL_LONG:
            *reinterpret_cast<ISC_LONG *>(buffer(sizeof(ISC_LONG))) =
                v.sqlscale < 0 ? ISC_LONG(std::llround(val.toDouble() * scale))
                               : ISC_LONG(val.toInt());
            break;
        case SQL_INT64:
            *reinterpret_cast<ISC_INT64 *>(buffer(sizeof(ISC_INT64))) =
                v.sqlscale < 0 ? ISC_INT64(std::llround(val.toDouble() * scale))
                               : ISC_INT64(val.toLongLong());
            break;
        case SQL_FLOAT:
            *reinterpret_cast<float *>(buffer(sizeof(float))) = float(val.toDouble());
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            *reinterpret_cast<double *>(buffer(sizeof(double))) = val.toDouble();
            break;
        case SQL_TIMESTAMP: {
            const QDateTime t = val.toDateTime();
            // A value that gives no valid date and time goes out as NULL through the indicator.
            if (!t.isValid()) {
                mInInd[size_t(i)] = -1;
                buffer(sizeof(ISC_TIMESTAMP));
                break;
            }
            auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(buffer(sizeof(ISC_TIMESTAMP)));
            ts->timestamp_date = ISC_DATE(kBaseDate.daysTo(t.date()));
            // The reverse of fromTimestamp(): 12:00:00.500 is 43200500 ms and goes out as
            // 432005000.
            ts->timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(t.time()) * 10);
            break;
        }
        case SQL_TYPE_DATE: {
            const QDate dt = val.toDate();
            if (!dt.isValid()) {
                mInInd[size_t(i)] = -1;
                buffer(sizeof(ISC_DATE));
                break;
            }
            *reinterpret_cast<ISC_DATE *>(buffer(sizeof(ISC_DATE))) =
                ISC_DATE(kBaseDate.daysTo(dt));
            break;
        }
        case SQL_TYPE_TIME: {
            const QTime tm = val.toTime();
            if (!tm.isValid()) {
                mInInd[size_t(i)] = -1;
                buffer(sizeof(ISC_TIME));
                break;
            }
            *reinterpret_cast<ISC_TIME *>(buffer(sizeof(ISC_TIME))) =
                ISC_TIME(QTime(0, 0).msecsTo(tm) * 10);
            break;
        }
        case SQL_BOOLEAN:
            *reinterpret_cast<FB_BOOLEAN *>(buffer(sizeof(FB_BOOLEAN))) =
                val.toBool() ? FB_TRUE : FB_FALSE;
            break;
        case SQL_BLOB: {
            auto *id = reinterpret_cast<ISC_QUAD *>(buffer(sizeof(ISC_QUAD)));
            // Bytes go in unchanged, and any other value as its text in UTF-8. The parameter
            // itself carries only the blob's id, which writeBlob() fills in.
            const QByteArray data = val.typeId() == QMetaType::QByteArray
                                        ? val.toByteArray()
                                        : val.toString().toUtf8();
            if (!writeBlob(data, id, tr))
                return false;
            break;
        }
        // The type of a parameter tested as in "? IS NULL": only the indicator counts, and it is 0
        // here because a null value was handled above.
        case SQL_NULL:
            buffer(8);
            break;
        default:
            setError(QStringLiteral("Неподдържан тип на параметър %1.").arg(i + 1));
            return false;
        }
    }
    mIn->sqld = short(n);
    return true;
}

bool FbResult::writeBlob(const QByteArray &data, ISC_QUAD *id, isc_tr_handle *tr)
{
    ISC_STATUS st[20];
    isc_blob_handle h = 0;
    if (isc_create_blob2(st, &mDrv->mDb, tr, &h, id, 0, nullptr)) {
        fail(st, QStringLiteral("Unable to create BLOB"), QSqlError::StatementError);
        return false;
    }
    // A segment's length is an unsigned short, so the data goes in pieces of at most 16384 bytes:
    // 40000 bytes make 16384, 16384 and 7232. Empty data writes no segment and gives an empty
    // blob, not a NULL.
    for (qsizetype pos = 0; pos < data.size();) {
        const unsigned short chunk = ushort(qMin<qsizetype>(data.size() - pos, 16384));
        if (isc_put_segment(st, &h, chunk, data.constData() + pos)) {
            fail(st, QStringLiteral("Unable to write BLOB"), QSqlError::StatementError);
            ISC_STATUS st2[20];
            isc_cancel_blob(st2, &h);
            return false;
        }
        pos += chunk;
    }
    if (isc_close_blob(st, &h)) {
        fail(st, QStringLiteral("Unable to write BLOB"), QSqlError::StatementError);
        return false;
    }
    return true;
}

QVariant FbResult::blob(ISC_QUAD id, isc_tr_handle *tr)
{
    ISC_STATUS st[20];
    isc_blob_handle h = 0;
    if (isc_open_blob2(st, &mDrv->mDb, tr, &h, &id, 0, nullptr)) {
        fail(st, QStringLiteral("Unable to open BLOB"), QSqlError::StatementError);
        return QVariant();
    }
    QByteArray out;
    char buf[16384];
    for (;;) {
        unsigned short len = 0;
        const ISC_STATUS r = isc_get_segment(st, &h, &len, sizeof buf, buf);
        // isc_segment means that the segment was longer than buf: the part read is valid and the
        // next call continues with the rest, so both cases append.
        if (r == 0 || st[1] == isc_segment) {
            out.append(buf, len);
            continue;
        }
        if (st[1] != isc_segstr_eof)
            fail(st, QStringLiteral("Unable to read BLOB"), QSqlError::StatementError);
        break;
    }
    isc_close_blob(st, &h);
    return out;
}

QVariant FbResult::value(const XSQLVAR &v, isc_tr_handle *tr)
{
    const int type = v.sqltype & ~1;
    // A NULL keeps the column's type: isNull() is true, yet the variant still tells what it would
    // hold.
    if (v.sqlind && *v.sqlind < 0)
        return QVariant(typeOf(v));
    const char *p = v.sqldata;
    const bool scaled = v.sqlscale < 0;
    const double div = scaled ? std::pow(10.0, -v.sqlscale) : 1.0;
    // Applies the query's precision policy to a scaled integer: 1234 at scale -2 becomes the
    // double 12.34 by default, 12 under the two integer policies and the text "12.34" under
    // HighPrecision.
    auto number = [&](qlonglong raw) -> QVariant {
        if (!scaled)
            return raw;
        switch (numericalPrecisionPolicy()) {
        case QSql::LowPrecisionInt32: return int(std::llround(double(raw) / div));
        case QSql::LowPrecisionInt64: return qlonglong(std::llround(double(raw) / div));
        case QSql::HighPrecision: {
            // Padding to one digit more than the scale leaves a digit before the point: -5 at
            // scale -2 gives "005", then "0.05", and the sign is put back last as "-0.05".
            QString s = QString::number(raw < 0 ? -raw : raw).rightJustified(-v.sqlscale + 1,
                                                                             QLatin1Char('0'));
            s.insert(s.size() + v.sqlscale, QLatin1Char('.'));
            return raw < 0 ? QLatin1Char('-') + s : s;
        }
        default: return double(raw) / div;
        }
    };
    switch (type) {
    case SQL_VARYING:
        return fromEngine(p + sizeof(short), *reinterpret_cast<const short *>(p));
    // A CHAR comes at its full declared length, so its padding spaces stay in the string.
    case SQL_TEXT: return fromEngine(p, v.sqllen);
    case SQL_SHORT: {
        const QVariant r = number(*reinterpret_cast<const short *>(p));
        return scaled ? r : QVariant(r.toInt());
    }
    case SQL_LONG: {
        const QVariant r = number(*reinterpret_cast<const ISC_LONG *>(p));
        return scaled ? r : QVariant(r.toInt());
    }
    case SQL_INT64: return number(*reinterpret_cast<const ISC_INT64 *>(p));
    case SQL_FLOAT: return double(*reinterpret_cast<const float *>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return *reinterpret_cast<const double *>(p);
    case SQL_TIMESTAMP: return fromTimestamp(*reinterpret_cast<const ISC_TIMESTAMP *>(p));
    case SQL_TYPE_TIME:
        return QTime(0, 0).addMSecs(int(*reinterpret_cast<const ISC_TIME *>(p) / 10));
    case SQL_TYPE_DATE: return kBaseDate.addDays(*reinterpret_cast<const ISC_DATE *>(p));
    case SQL_BOOLEAN: return *reinterpret_cast<const FB_BOOLEAN *>(p) != FB_FALSE;
    // The row holds only the blob's id, so the content is read in full now, while the transaction
    // is still open.
    case SQL_BLOB: return blob(*reinterpret_cast<const ISC_QUAD *>(p), tr);
    default: return QVariant();
    }
}

void FbResult::countAffected()
{
    mAffected = -1;
    ISC_STATUS st[20];
    char item = isc_info_sql_records;
    char buf[64];
    // The reply nests: after the item byte and its length come groups of a code, a two-byte length
    // and a count. Without a usable reply mAffected stays -1, which means unknown.
    if (isc_dsql_sql_info(st, &mStmt, 1, &item, sizeof buf, buf) || buf[0] != item)
        return;
    int count = 0;
    for (const char *p = buf + 3; *p != isc_info_end && p < buf + sizeof buf;) {
        const char code = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const int n = int(isc_vax_integer(p, len));
        p += len;
        // Groups with other codes, such as rows read, are skipped. A MERGE that inserts 2 rows and
        // updates 3 gives 5.
        if (code == isc_info_req_insert_count || code == isc_info_req_update_count ||
            code == isc_info_req_delete_count)
            count += n;
    }
    mAffected = count;
}

bool FbResult::exec()
{
    FbDriver *d = mDrv;
    // A connection found lost while it held no writes is opened again first; a statement
    // that meets the loss itself runs once more on the new connection, unless a write
    // transaction went with it.
    if (d->mBroken && !d->mWrite)
        d->reconnect();
    const quint64 failures = d->mFailures;
    if (execOnce())
        return true;
    // mKind is checked besides mWrite because starting the write transaction may be what failed:
    // mWrite is then 0, yet the statement belonged to a write sequence and is not repeated on its
    // own.
    if (!(d->mBroken && !d->mWrite && mKind != FbDriver::Tr::Write && d->reconnect() &&
          execOnce()))
        return false;
    d->mFailures = failures; // the loss was mended: the caller met no failure
    return true;
}

// One attempt: drop the rows and cursor of the run before, choose the transaction, flush, bind,
// execute, then collect the outcome. A prepared query can therefore be executed many times without
// preparing it again.
bool FbResult::execOnce()
{
    mKind = FbDriver::Tr::None;
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    closeCursor();
    mRows.clear();
    mRowBase = 0;
    mEof = false;
    mAffected = -1;
    FbDriver *d = mDrv;
    if (!d->mDb) {
        setError(QStringLiteral("Няма връзка с базата данни."));
        return false;
    }
    if (!mStmt || mGeneration != d->generation()) {
        // Prepared on an attachment that has since been reopened.
        mStmt = 0;
        // With the handle already 0, cleanup() frees only the local buffers and prepareNow()
        // builds them again from the same text. The bound values are held by QSqlResult and stay.
        const QString sql = mSql;
        cleanup();
        mSql = sql;
        if (!prepareNow())
            return false;
    }
    FbDriver::Tr kind = FbDriver::Tr::None;
    isc_tr_handle local = 0;
    isc_tr_handle *tr = d->transactionFor(mType, &kind, &local);
    mKind = kind;
    if (!tr) {
        setLastError(d->lastError());
        return false;
    }
    // Ends a transaction opened for this one statement and does nothing for the other kinds. A
    // failed commit turns success into failure; after a failed statement the rollback leaves the
    // statement's own error in place.
    auto finishLocal = [&](bool ok) {
        if (kind == FbDriver::Tr::Local && !d->endLocal(&local, ok) && ok) {
            setLastError(d->lastError());
            return false;
        }
        return ok;
    };
    // The pending work is applied in the same transaction, before a statement that names the data
    // it changes; otherwise that statement would miss the effect of what this transaction wrote.
    if (kind == FbDriver::Tr::Write && mFlushFirst && !d->flushPending()) {
        setLastError(d->lastError());
        return false;
    }
    if (!bind(tr))
        return finishLocal(false);
    ISC_STATUS st[20];
    // A procedure returns its single row with the call itself, straight into mOut, so it has no
    // cursor to fetch from.
    const bool proc = mType == isc_info_sql_stmt_exec_procedure;
    const ISC_STATUS r = proc ? isc_dsql_execute2(st, tr, &mStmt, kDialect, mIn,
                                                  mOut->sqld > 0 ? mOut : nullptr)
                              : isc_dsql_execute(st, tr, &mStmt, kDialect, mIn);
    gExecuted.fetch_add(1, std::memory_order_relaxed);
    if (r) {
        fail(st, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
        return finishLocal(false);
    }
    mTr = *tr;
    // mPending asks for a flush before the next statement that names the affected data, mWrote for
    // the after-commit statement. A SELECT leaves both as they are.
    if (kind == FbDriver::Tr::Write && !isSelectType(mType))
        d->mPending = d->mWrote = true;
    if (proc) {
        if (mOut->sqld > 0) {
            // The values are taken before finishLocal(), because a blob among them can be read
            // only inside the transaction that may end there.
            QVariantList row;
            for (int i = 0; i < mOut->sqld; ++i)
                row << value(mOut->sqlvar[i], tr);
            mRows << row;
        }
        mEof = true;
    } else if (isSelect()) {
        mCursor = true;
        // Only cursors of the shared read transaction are counted, since refreshRead() must not
        // commit it under an open one.
        mReadCursor = kind == FbDriver::Tr::Read;
        if (mReadCursor)
            ++d->mReadCursors;
    } else {
        countAffected();
    }
    // For a local transaction this is the commit, so success is reported only once the change is
    // permanent.
    if (!finishLocal(true))
        return false;
    setActive(true);
    return true;
}

bool FbResult::fetchRow()
{
    if (mEof || !mCursor)
        return false;
    ISC_STATUS st[20];
    const ISC_STATUS r = isc_dsql_fetch(st, &mStmt, kDialect, mOut);
    // 100 is the engine's end of data. The cursor is closed at once, so it no longer keeps
    // refreshRead() from ending the read transaction, even if the query object lives on.
    if (r == 100) {
        mEof = true;
        closeCursor();
        return false;
    }
    if (r) {
        fail(st, QStringLiteral("Could not fetch next item"), QSqlError::StatementError);
        mEof = true;
        return false;
    }
    const size_t n = size_t(mOut->sqld);
    // Forward-only moves mRowBase instead of adding rows: after the third fetch mRows still holds
    // one row and mRowBase is 2, so row() finds position 2 at index 0.
    if (isForwardOnly() && !mRows.isEmpty()) {
        // The one row kept is filled in place: no list per row.
        QVariantList &row = mRows.first();
        row.resize(mOut->sqld);
        mLastText.resize(n);
        mLastKept.resize(n, 0);
        for (int i = 0; i < mOut->sqld; ++i)
            if (!sameText(i))
                row[i] = value(mOut->sqlvar[i], &mTr);
        ++mRowBase;
        return true;
    }
    QVariantList row;
    row.reserve(mOut->sqld);
    mLastText.assign(n, std::string());
    mLastKept.assign(n, 0);
    for (int i = 0; i < mOut->sqld; ++i) {
        // Called only to note the bytes for the next row: the flags were just cleared, so the
        // answer is false and each value is decoded.
        sameText(i);
        row << value(mOut->sqlvar[i], &mTr);
    }
    mRows << row;
    return true;
}

// True when column i is a text with the bytes of the row before; notes its bytes otherwise.
bool FbResult::sameText(int i)
{
    const XSQLVAR &v = mOut->sqlvar[i];
    const int type = v.sqltype & ~1;
    const size_t k = size_t(i);
    // A NULL must clear the flag. For the values "x", NULL, "x" the kept row holds NULL at the
    // third fetch; if the bytes of the first still counted, the third would be taken as unchanged
    // and stay NULL.
    if ((type != SQL_VARYING && type != SQL_TEXT) || (v.sqlind && *v.sqlind < 0)) {
        mLastKept[k] = 0;
        return false;
    }
    const char *p = type == SQL_VARYING ? v.sqldata + sizeof(short) : v.sqldata;
    const size_t len = size_t(type == SQL_VARYING ? *reinterpret_cast<const short *>(v.sqldata)
                                                  : v.sqllen);
    std::string &last = mLastText[k];
    if (mLastKept[k] && last.size() == len && std::memcmp(last.data(), p, len) == 0)
        return true;
    last.assign(p, len);
    mLastKept[k] = 1;
    return false;
}

bool FbResult::fetch(int i)
{
    if (!isActive() || !isSelect() || i < 0)
        return false;
    // In forward-only mode the rows before mRowBase are gone; otherwise they all stay in mRows and
    // can be reached again.
    if (isForwardOnly() && !mRows.isEmpty() && i < mRowBase)
        return false;
    // Reads on until row i is in mRows: asking for row 9 right after exec() fetches ten rows.
    while (mRowBase + mRows.size() <= i)
        if (!fetchRow()) {
            setAt(QSql::AfterLastRow);
            return false;
        }
    setAt(i);
    return true;
}

bool FbResult::fetchLast()
{
    if (!isActive() || !isSelect())
        return false;
    // The cursor only moves forward, so the last row is found by reading all of them; unless the
    // query is forward-only they all stay in memory.
    while (fetchRow()) {
    }
    if (mRows.isEmpty()) {
        setAt(QSql::AfterLastRow);
        return false;
    }
    setAt(mRowBase + int(mRows.size()) - 1);
    return true;
}

const QVariantList *FbResult::row() const
{
    // at() is -1 before the first row and -2 after the last, so both give nullptr here, an invalid
    // value in data() and true in isNull().
    const int idx = at() - mRowBase;
    if (idx < 0 || idx >= mRows.size())
        return nullptr;
    return &mRows.at(idx);
}

QVariant FbResult::data(int i)
{
    const QVariantList *r = row();
    if (!r || i < 0 || i >= r->size())
        return QVariant();
    return r->at(i);
}

bool FbResult::isNull(int i)
{
    const QVariantList *r = row();
    return !r || i < 0 || i >= r->size() || r->at(i).isNull();
}

QSqlRecord FbResult::record() const
{
    // Built from the description made at prepare time, without asking the database; it stays empty
    // for a statement that returns no rows.
    QSqlRecord rec;
    if (!mOut || !isSelect())
        return rec;
    for (int i = 0; i < mOut->sqld; ++i) {
        const XSQLVAR &v = mOut->sqlvar[i];
        const QString name = fromEngine(v.aliasname, v.aliasname_length).simplified();
        QSqlField f(name, typeOf(v), fromEngine(v.relname, v.relname_length));
        f.setLength(v.sqllen);
        f.setPrecision(qAbs(v.sqlscale));
        f.setSqlType(v.sqltype & ~1);
        rec.append(f);
    }
    return rec;
}

// ---- Driver ------------------------------------------------------------------------------

FbDriver::FbDriver(QObject *parent) : QSqlDriver(parent) {}

FbDriver::~FbDriver() { close(); }

bool FbDriver::hasFeature(DriverFeature f) const
{
    // QuerySize is off because size() has no answer. With NamedPlaceholders off, Qt itself
    // rewrites :name placeholders to the positional ? that the engine understands.
    switch (f) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case BLOB:
    case LowPrecisionNumbers:
    case FinishQuery: return true;
    default: return false;
    }
}

void FbDriver::absorb(const ISC_STATUS *st, QString *text) const
{
    mCodes.clear();
    // The status vector is a run of pairs, an argument type and its value, except that a counted
    // string takes three entries: type, length and pointer. Stepping by two there would read the
    // pointer as a type.
    for (const ISC_STATUS *p = st; p[0] != isc_arg_end;) {
        if (p[0] == isc_arg_gds)
            mCodes << long(p[1]);
        p += (p[0] == isc_arg_cstring) ? 3 : 2;
    }
    static const long kLost[] = {isc_network_error, isc_net_read_err,  isc_net_write_err,
                                 isc_lost_db_connection, isc_att_shutdown, isc_shutdown,
                                 isc_bad_db_handle};
    // A loss is only marked here; the flag stays until open() has a new attachment.
    for (long c : kLost)
        if (mCodes.contains(c))
            mBroken = true;
    *text = fbStatusText(st);
}

bool FbDriver::failed(const ISC_STATUS *st, const QString &what, QSqlError::ErrorType type) const
{
    // An error has isc_arg_gds (1) first and a code above zero second. A success with warnings has
    // 0 as its code and is not a failure.
    if (st[0] != 1 || st[1] <= 0)
        return false;
    // The count grows with each failure; prepare() and exec() put it back only after a loss they
    // mended.
    ++mFailures;
    QString text;
    absorb(st, &text);
    const_cast<FbDriver *>(this)->setLastError(
        QSqlError(what, text, type, mCodes.isEmpty() ? QString() : QString::number(mCodes.first())));
    return true;
}

bool FbDriver::open(const QString &db, const QString &user, const QString &password,
                    const QString &host, int port, const QString &)
{
    if (isOpen())
        close();
    mTarget = db;
    mHost = host;
    mPort = port;
    mUser = user;
    mPassword = password;
    QString target = db;
    // Host "srv", port 3051 and file "/data/A.FDB" give "srv/3051:/data/A.FDB"; with port 0 the
    // "/3051" is left out.
    if (!host.isEmpty())
        target = host + (port > 0 ? QStringLiteral("/%1").arg(port) : QString()) +
                 QLatin1Char(':') + db;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    // An entry is a tag, one length byte and the value, so a value may be at most 255 bytes long.
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.append(tag).append(char(value.size())).append(value);
    };
    add(char(isc_dpb_user_name), user.toUtf8());
    if (!password.isEmpty())
        add(char(isc_dpb_password), password.toUtf8());
    // fromEngine() and the toUtf8() calls rely on this character set for text in both directions.
    add(char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    ISC_STATUS st[20];
    mCodes.clear();
    const QByteArray file = target.toUtf8();
    mDb = 0;
    if (isc_attach_database(st, 0, file.constData(), &mDb, short(dpb.size()), dpb.constData())) {
        failed(st, QStringLiteral("Error opening database"), QSqlError::ConnectionError);
        mDb = 0;
        setOpenError(true);
        return false;
    }
    // Statements prepared on an earlier attachment no longer match and are prepared again at their
    // next execution.
    ++mGeneration;
    mBroken = false;
    mReadCursors = 0;
    mRead = mWrite = mSnap = 0;
    mLogical = false;
    setOpen(true);
    setOpenError(false);
    return true;
}

void FbDriver::close()
{
    if (!mDb) {
        setOpen(false);
        return;
    }
    ISC_STATUS st[20];
    // The transactions end before the detach, because the engine refuses to detach while one is
    // active. Uncommitted writes are rolled back; the read transaction has nothing to lose and is
    // committed.
    endReadSnapshot();
    if (mWrite && isc_rollback_transaction(st, &mWrite))
        mWrite = 0;
    if (mRead && isc_commit_transaction(st, &mRead))
        mRead = 0;
    if (isc_detach_database(st, &mDb)) {
        // The link is gone or the engine refuses: drop the handles, the server ends the
        // attachment and its transactions when the link closes.
        mDb = 0;
    }
    mDb = 0;
    mRead = mWrite = mSnap = 0;
    mReadCursors = 0;
    mLogical = false;
    ++mGeneration;
    setOpen(false);
    setOpenError(false);
}

QSqlResult *FbDriver::createResult() const { return new FbResult(this); }

bool FbDriver::reconnect()
{
    // An open write transaction blocks this: its work would vanish with the attachment and later
    // statements would go on as if it were there. The caller has to roll back first.
    if (mWrite || mTarget.isEmpty())
        return false;
    // close() clears mLogical, so it is carried over: a transaction that was opened but never
    // reached the engine continues on the new attachment.
    const bool logical = mLogical;
    close();
    if (!open(mTarget, mUser, mPassword, mHost, mPort, QString()))
        return false;
    mLogical = logical;
    // Called last, with the attachment and mLogical in place, so that statements the callback runs
    // are handled like any others.
    if (mReconnected)
        mReconnected();
    return true;
}

QVariant FbDriver::handle() const { return QVariant::fromValue(quintptr(mDb)); }

bool FbDriver::startTr(isc_tr_handle *tr, Kind kind) const
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    // Read committed with record versions takes the latest committed version of a row and does not
    // wait for its writer. Concurrency instead fixes one state of the database when the
    // transaction starts.
    if (kind == Kind::Read) {
        tpb.append(char(isc_tpb_read)).append(char(isc_tpb_read_committed))
            .append(char(isc_tpb_rec_version)).append(char(isc_tpb_nowait));
    } else if (kind == Kind::Snapshot) {
        tpb.append(char(isc_tpb_read)).append(char(isc_tpb_concurrency))
            .append(char(isc_tpb_nowait));
    } else {
        tpb.append(char(isc_tpb_write)).append(char(isc_tpb_read_committed))
            .append(char(isc_tpb_rec_version));
        // The timeout follows its tag as a length of 4 and the seconds, low byte first: 10 is sent
        // as 0A 00 00 00. Without a timeout a write that meets a locked row fails at once.
        if (mLockTimeout > 0) {
            tpb.append(char(isc_tpb_wait)).append(char(isc_tpb_lock_timeout)).append(char(4));
            const quint32 t = quint32(mLockTimeout);
            for (int i = 0; i < 4; ++i)
                tpb.append(char((t >> (8 * i)) & 0xFF));
        } else {
            tpb.append(char(isc_tpb_nowait));
        }
    }
    ISC_STATUS st[20];
    *tr = 0;
    if (isc_start_transaction(st, tr, 1, &mDb, ushort(tpb.size()), tpb.constData())) {
        failed(st, QStringLiteral("Could not start transaction"), QSqlError::TransactionError);
        *tr = 0;
        return false;
    }
    return true;
}

void FbDriver::setPendingFlush(const QRegularExpression &names, const QString &flush)
{
    mFlushNames = names;
    mFlush = flush.toUtf8();
}

bool FbDriver::flushPending() const
{
    if (!mPending || !mWrite)
        return true;
    ISC_STATUS st[20];
    if (isc_dsql_execute_immediate(st, &mDb, &mWrite, 0, mFlush.constData(), kDialect, nullptr)) {
        failed(st, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
        return false;
    }
    // Cleared only on success, so a failed flush is tried again before the next statement that
    // needs it.
    mPending = false;
    return true;
}

bool FbDriver::ensureRead() const { return mRead || startTr(&mRead, Kind::Read); }

void FbDriver::refreshRead() const
{
    // A commit would close the cursors open in this transaction, so it is left alone while there
    // are some. Otherwise it ends here, and ensureRead() starts another when a statement next
    // needs it.
    if (!mRead || mReadCursors > 0)
        return;
    ISC_STATUS st[20];
    if (isc_commit_transaction(st, &mRead)) {
        ISC_STATUS st2[20];
        if (isc_rollback_transaction(st2, &mRead))
            mRead = 0;
    }
    mRead = 0;
}

isc_tr_handle *FbDriver::transactionFor(int stmtType, Tr *kind, isc_tr_handle *local) const
{
    // An open write transaction takes every statement, so a command reads its own uncommitted
    // rows. After startSnapshot() mWrite is the read-only snapshot, and its reads arrive by the
    // same route.
    if (mWrite) {
        *kind = Tr::Write;
        return &mWrite;
    }
    if (isSelectType(stmtType) && mSnap) {
        *kind = Tr::None; // ended by endReadSnapshot(), never by the statement
        return &mSnap;
    }
    if (isSelectType(stmtType)) {
        *kind = Tr::Read;
        return ensureRead() ? &mRead : nullptr;
    }
    // The first statement that is not a SELECT makes the opened transaction real. After
    // beginTransaction(), a SELECT runs in mRead, an UPDATE then starts mWrite, and the next
    // SELECT runs in mWrite.
    if (mLogical) {
        *kind = Tr::Write;
        refreshRead();
        return startTr(&mWrite, Kind::Write) ? &mWrite : nullptr;
    }
    *kind = Tr::Local;
    return startTr(local, Kind::Write) ? local : nullptr;
}

bool FbDriver::endLocal(isc_tr_handle *local, bool commit) const
{
    ISC_STATUS st[20];
    if (commit && !isc_commit_transaction(st, local)) {
        const_cast<FbDriver *>(this)->afterCommit();
        return true;
    }
    if (commit)
        failed(st, QStringLiteral("Unable to commit transaction"), QSqlError::TransactionError);
    ISC_STATUS st2[20];
    if (*local && isc_rollback_transaction(st2, local))
        *local = 0;
    // A requested rollback counts as success, a refused commit does not. Either way the handle is
    // 0 by now and nothing of the statement is left open.
    return !commit;
}

bool FbDriver::beginTransaction()
{
    if (!mDb || mLogical)
        return false;
    refreshRead();
    // Only a flag: the engine's transaction starts in transactionFor() or startWrite().
    mLogical = true;
    return true;
}

bool FbDriver::startWrite()
{
    if (!mDb)
        return false;
    mLogical = true;
    // A transaction already open is kept and the call succeeds, so asking twice does no harm to
    // its work.
    if (mWrite)
        return true;
    refreshRead();
    return startTr(&mWrite, Kind::Write);
}

bool FbDriver::startSnapshot()
{
    if (!mDb || mLogical)
        return false;
    refreshRead();
    mLogical = true;
    // The snapshot is kept in mWrite, so transactionFor() sends each statement to it. As it is
    // read-only, the engine refuses a statement that would change rows.
    if (startTr(&mWrite, Kind::Snapshot))
        return true;
    mLogical = false;
    return false;
}

bool FbDriver::beginReadSnapshot()
{
    if (!mDb)
        return false;
    // An earlier snapshot is dropped first, so the new one shows what is committed by now. It
    // serves only SELECTs, and only while mWrite is not open.
    endReadSnapshot();
    return startTr(&mSnap, Kind::Snapshot);
}

void FbDriver::endReadSnapshot()
{
    if (!mSnap)
        return;
    ISC_STATUS st[20];
    // Nothing was written, so a rollback does as well as a commit, and the handle is cleared even
    // when both fail.
    if (isc_commit_transaction(st, &mSnap)) {
        ISC_STATUS st2[20];
        isc_rollback_transaction(st2, &mSnap);
    }
    mSnap = 0;
}

bool FbDriver::tryCommit()
{
    // No write reached the engine, so closing the transaction only clears the flag and renews the
    // read transaction.
    if (!mWrite) {
        mLogical = false;
        refreshRead();
        return true;
    }
    ISC_STATUS st[20];
    // A refused commit leaves mWrite and mLogical as they were: the caller can try again or call
    // rollbackWrite().
    if (isc_commit_transaction(st, &mWrite)) {
        failed(st, QStringLiteral("Unable to commit transaction"), QSqlError::TransactionError);
        return false;
    }
    // Cleared before afterCommit(), because runAfterCommit() does nothing while mWrite is set.
    mWrite = 0;
    mLogical = false;
    mPending = false;
    refreshRead();
    if (mWrote) {
        mWrote = false;
        afterCommit();
    }
    return true;
}

void FbDriver::afterCommit()
{
    // The commit succeeded whatever this says: its failure leaves the work to the next run,
    // and the caller's error stays the last one.
    const QSqlError keep = lastError();
    // The codes belong to the error and are put back with it. mBroken is not restored, so a loss
    // met here still makes the next statement attach again.
    const QList<long> codes = mCodes;
    runAfterCommit();
    setLastError(keep);
    mCodes = codes;
}

// Runs mAfterCommit in a write transaction of its own. The statement has to return one integer:
// above zero the transaction is committed, while zero or NULL means there is nothing to keep and
// it is rolled back.
bool FbDriver::runAfterCommit()
{
    if (mAfterCommit.isEmpty() || !mDb || mWrite)
        return true;
    isc_tr_handle tr = 0;
    if (!startTr(&tr, Kind::Write))
        return false;
    XSQLDA *out = allocDa(1);
    ISC_LONG n = 0;
    short ind = 0;
    // No describe fills this descriptor, so its count, type, length and pointers are set by hand;
    // the + 1 asks for the NULL indicator.
    out->sqld = 1;
    out->sqlvar[0].sqltype = SQL_LONG + 1;
    out->sqlvar[0].sqllen = sizeof n;
    out->sqlvar[0].sqldata = reinterpret_cast<char *>(&n);
    out->sqlvar[0].sqlind = &ind;
    ISC_STATUS st[20];
    const bool ran =
        !isc_dsql_exec_immed2(st, &mDb, &tr, 0, mAfterCommit.constData(), kDialect, nullptr, out);
    std::free(out);
    if (!ran)
        failed(st, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
    ISC_STATUS st2[20];
    if (ran && ind == 0 && n > 0) {
        if (!isc_commit_transaction(st2, &tr))
            return true;
        failed(st2, QStringLiteral("Unable to commit transaction"), QSqlError::TransactionError);
    }
    if (tr && isc_rollback_transaction(st2, &tr))
        tr = 0;
    // Reached after a rollback. A result of 0 gives true, as there was nothing to do; a result of
    // 3 whose commit was refused gives false, and so does a statement that did not run.
    return ran && !(ind == 0 && n > 0);
}

bool FbDriver::rollbackWrite()
{
    // The flags go first: whatever the engine answers, the program's transaction is over.
    mLogical = false;
    mPending = false;
    mWrote = false;
    refreshRead();
    if (!mWrite)
        return true;
    ISC_STATUS st[20];
    if (isc_rollback_transaction(st, &mWrite)) {
        const QSqlError keep = lastError();
        // absorb() is called directly, so this failure is not added to mFailures.
        QString text;
        absorb(st, &text);
        // Nothing more can be said to the engine about it: it goes with the attachment.
        mWrite = 0;
        // Makes the next prepare or exec detach and attach again, and the detach is what frees the
        // transaction's locks in the engine.
        mBroken = true;
        setLastError(keep);
        return false;
    }
    mWrite = 0;
    return true;
}

bool FbDriver::commitTransaction()
{
    if (tryCommit())
        return true;
    const QSqlError err = lastError();
    // The rollback may overwrite both the error and its codes, so those of the commit are kept and
    // put back for the caller.
    const QList<long> codes = mCodes;
    rollbackWrite();
    setLastError(err);
    mCodes = codes;
    return false;
}

bool FbDriver::rollbackTransaction() { return rollbackWrite(); }

QStringList FbDriver::tables(QSql::TableType type) const
{
    QStringList out;
    if (!mDb)
        return out;
    QString where;
    if (type == QSql::Tables)
        where = QStringLiteral("RDB$VIEW_BLR IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    else if (type == QSql::Views)
        where = QStringLiteral("RDB$VIEW_BLR IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    else if (type == QSql::SystemTables)
        where = QStringLiteral("COALESCE(RDB$SYSTEM_FLAG, 0) <> 0");
    else
        where = QStringLiteral("1 = 1");
    // The query takes ownership of the result, and building it this way runs it on this driver
    // without a QSqlDatabase.
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE ") + where))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

QSqlRecord FbDriver::record(const QString &tableName) const
{
    // Names as the schema writes them: unquoted, so in upper case.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // A table name cannot be bound and has to go into the SQL text, so a name outside the pattern
    // gives an empty record and no statement is run.
    if (!plain.match(tableName).hasMatch())
        return QSqlRecord();
    QSqlQuery q(createResult());
    // WHERE 1 = 0 returns no rows but still describes the columns, and that description is all
    // q.record() needs.
    if (!q.exec(QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE 1 = 0")))
        return QSqlRecord();
    return q.record();
}

} // namespace mirt::db
