/*
 * Counts the lines of a SQLite table per segment and serves them to Qt views from a small cache of
 * pages. SetQuery and SetSelect both end in SetSegments, which stores what to read and calls
 * Reload to count it. Afterwards a cell request goes from data to Line, which turns the row into a
 * segment and page, and on to PageOf, which runs a query only when the page isn't cached. StartOf
 * gives the key a page begins after, remembered in mPageEnd even when the page itself has been
 * evicted. A read failure is kept in mError and shows as empty lines.
 */
#include "WorkTableModel.h"
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

namespace mirt::local {

namespace {

// Enough for the lines a grid shows and the ones it scrolls back to.
constexpr size_t kPagesKept = 4;

// Never returns an empty text, so a non-empty lastError can stand for a failure even when the
// driver gives no message.
QString ErrorOf(const QSqlQuery &q)
{
    const QString e = q.lastError().text();
    return e.isEmpty() ? QStringLiteral("SQLite") : e;
}

} // namespace

WorkTableModel::~WorkTableModel()
{
    DropCopy();
}

void WorkTableModel::DropCopy()
{
    // The name moves to the retry list before any SQL runs, so a copy that can't be dropped now is
    // tried again by the next call.
    if (!mCopy.isEmpty())
        mOldCopies << mCopy;
    if (mTable == mCopy)
        mTable.clear();
    mCopy.clear();
    // With the connection closed the names stay listed and no SQL is tried.
    if (!mDb.isOpen())
        return;
    // SQLite refuses to drop a table while any statement of the connection is still reading
    // (a grid beside this one): the copy is emptied then and dropped on a later try; what is
    // left goes with the connection.
    QSqlQuery q(mDb);
    for (auto it = mOldCopies.begin(); it != mOldCopies.end();)
        if (q.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + *it)) {
            it = mOldCopies.erase(it);
        } else {
            q.exec(QStringLiteral("DELETE FROM temp.") + *it);
            ++it;
        }
}

bool WorkTableModel::SetSelect(const QSqlDatabase &db, const QString &select,
                               const QVariantList &values, QString *error)
{
    // The counter is shared by all models, so two models on one connection never pick the same
    // temporary table name.
    static std::atomic<int> copies{0};
    // Must come before mDb changes: the old copy lives in the connection mDb still holds.
    DropCopy();
    mDb = db;
    const QString name = QStringLiteral("WTM_COPY_%1").arg(++copies);
    QSqlQuery q(mDb);
    bool ok = q.prepare(QStringLiteral("CREATE TEMP TABLE ") + name + QStringLiteral(" AS ") +
                        select);
    for (int i = 0; ok && i < values.size(); ++i)
        q.bindValue(i, values[i]);
    ok = ok && q.exec();
    // Recorded as soon as the table exists, so that if reading its columns fails, Reset below
    // drops it.
    if (ok)
        mCopy = name;
    QStringList columns;
    if (ok && (ok = q.exec(QStringLiteral("PRAGMA temp.table_info(") + name + ")")))
        while (q.next())
            columns << q.value(1).toString();
    if (!ok) {
        // The order matters: Reset clears mError, so the text is taken first and stored again
        // afterwards.
        const QString e = ErrorOf(q);
        Reset();
        mError = e;
        if (error)
            *error = e;
        return false;
    }
    mHeaders = columns;
    // The name equals mCopy, which keeps SetSegments from dropping the fresh copy. The {{}} is one
    // segment without values; an empty list would mean no segments and no lines.
    return SetSegments(db, name, columns, {}, {{}}, 0, error);
}

QSqlRecord WorkTableModel::Record(int row) const
{
    const QVariantList line = Line(row);
    QSqlRecord r;
    // Stops at mColumns, so the segment number that PageOf appends to a line doesn't become a
    // field. A line that can't be read gives a record with the right fields and null values.
    for (int i = 0; i < mColumns.size(); ++i) {
        QSqlField f(mColumns[i]);
        f.setValue(line.value(i));
        r.append(f);
    }
    return r;
}

bool WorkTableModel::SetQuery(const QSqlDatabase &db, const QString &table,
                              const QStringList &columns, const QString &where,
                              const QVariantList &values, int shown, QString *error)
{
    // The values are wrapped as one segment even when empty, so the table is still counted once.
    return SetSegments(db, table, columns, where, {values}, shown, error);
}

bool WorkTableModel::SetSegments(const QSqlDatabase &db, const QString &table,
                                 const QStringList &columns, const QString &where,
                                 const QList<QVariantList> &segments, int shown, QString *error)
{
    if (table != mCopy)
        DropCopy();
    mDb = db;
    mTable = table;
    mColumns = columns;
    mWhere = where;
    mSegments = segments;
    // A select's copy is written in the select's order.
    mKeys = mOrder.isEmpty() || table == mCopy ? QStringList{QStringLiteral("rowid")} : mOrder;
    mShown = shown > 0 ? shown : int(columns.size());
    return Reload(error);
}

bool WorkTableModel::Reload(QString *error)
{
    beginResetModel();
    // mStarts always holds one more entry than the segments counted. Segments of 3, 0 and 7 lines
    // give 0, 3, 3, 10, and the last entry is the row count.
    mStarts.assign(1, 0);
    // Sized here because StartOf and PageOf index it by segment without growing it.
    mPageEnd.assign(size_t(mSegments.size()), {});
    mPages.clear();
    mError.clear();
    bool ok = true;
    if (!mTable.isEmpty()) {
        QSqlQuery q(mDb);
        ok = q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + mTable +
                       (mWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + mWhere));
        // One prepared count is run again for each segment with new values bound; the statement
        // text is the same for all of them.
        for (const QVariantList &values : std::as_const(mSegments)) {
            for (int i = 0; ok && i < values.size(); ++i)
                q.bindValue(i, values[i]);
            ok = ok && q.exec() && q.next();
            if (!ok)
                break;
            mStarts.push_back(mStarts.back() + q.value(0).toInt());
        }
        if (!ok) {
            mError = ErrorOf(q);
            // A failure in a later segment drops the earlier counts too, so the model is empty
            // rather than partly filled.
            mStarts.assign(1, 0);
        }
    }
    endResetModel();
    if (!ok && error)
        *error = mError;
    return ok;
}

void WorkTableModel::Clear()
{
    beginResetModel();
    // With a row count of 0, Line returns before any query. Table, columns and segments stay, so
    // Reload can fill the model again.
    mStarts.assign(1, 0);
    mPageEnd.assign(size_t(mSegments.size()), {});
    mPages.clear();
    mError.clear();
    endResetModel();
}

void WorkTableModel::Reset()
{
    beginResetModel();
    DropCopy();
    mTable.clear();
    mColumns.clear();
    mHeaders.clear();
    mSegments.clear();
    mShown = 0;
    mStarts.assign(1, 0);
    mPageEnd.clear();
    mPages.clear();
    mError.clear();
    endResetModel();
}

void WorkTableModel::SetHeaders(const QStringList &headers)
{
    mHeaders = headers;
    if (!mHeaders.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(mHeaders.size()) - 1);
}

// Returns false so that a caller can record the failure and return in one statement. It is const
// because reading happens inside const model calls; mError is mutable for that.
bool WorkTableModel::Failed(const QString &error) const
{
    mError = error;
    return false;
}

QString WorkTableModel::Select(const QString &what, bool after) const
{
    // The brackets keep an OR inside the caller's condition from splitting the AND with the key
    // comparison. With keys a and b the result is "(where) AND (a, b) > (?, ?)".
    QString where = mWhere.isEmpty() ? QString() : QStringLiteral("(") + mWhere + ")";
    if (after) {
        // A key of several columns compares as a row value, which its index serves.
        const QString cmp =
            mKeys.size() == 1
                ? mKeys[0] + QStringLiteral(" > ?")
                : "(" + mKeys.join(QStringLiteral(", ")) + ") > (" +
                      QStringList(mKeys.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                      ")";
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + cmp;
    }
    return QStringLiteral("SELECT ") + what + QStringLiteral(" FROM ") + mTable +
           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
           QStringLiteral(" ORDER BY ") + mKeys.join(QStringLiteral(", "));
}

bool WorkTableModel::RunSelect(QSqlQuery &q, const QString &what, const QString &tail,
                               int segment, const QVariantList &after) const
{
    q.setForwardOnly(true);
    if (!q.prepare(Select(what, !after.isEmpty()) + tail))
        return Failed(ErrorOf(q));
    // Binding is by position, so the order must match Select: first the placeholders of the
    // condition, then those of the key comparison.
    int b = 0;
    for (const QVariant &v : mSegments[segment])
        q.bindValue(b++, v);
    for (const QVariant &v : after)
        q.bindValue(b++, v);
    return q.exec() || Failed(ErrorOf(q));
}

bool WorkTableModel::StartOf(int segment, int page, QVariantList *after) const
{
    after->clear();
    // An empty key makes RunSelect leave the comparison out, so page 0 starts at the segment's
    // first line.
    if (page == 0)
        return true;
    std::map<int, QVariantList> &ends = mPageEnd[size_t(segment)];
    const auto known = ends.find(page - 1);
    if (known != ends.end()) {
        *after = known->second;
        return true;
    }
    // A page reached by a jump: its first key is found by skipping keys only, from the
    // nearest page before it whose end is known.
    auto before = ends.lower_bound(page - 1);
    QVariantList from;
    // Counts the lines before the last line of the page before. For page 5 that is 5 * 512 - 1 =
    // 2559; if page 2's end is known, 3 * 512 lines are already behind it and 1023 remain to skip.
    int skip = page * kPage - 1;
    if (before != ends.begin()) {
        --before;
        from = before->second;
        skip -= (before->first + 1) * kPage;
    }
    QSqlQuery q(mDb);
    if (!RunSelect(q, mKeys.join(QStringLiteral(", ")),
                   QStringLiteral(" LIMIT 1 OFFSET %1").arg(skip), segment, from))
        return false;
    // The count promised this line, so a missing one means the table has changed since Reload.
    if (!q.next())
        return Failed(QStringLiteral("Редовете на ") + mTable + QStringLiteral(" са променени"));
    for (int i = 0; i < mKeys.size(); ++i)
        *after << q.value(i);
    ends[page - 1] = *after;
    return true;
}

const WorkTableModel::Page *WorkTableModel::PageOf(int segment, int page) const
{
    for (auto it = mPages.begin(); it != mPages.end(); ++it)
        if (it->segment == segment && it->no == page) {
            // Moves the page to the front without copying it; the back of the list is then the one
            // to evict.
            mPages.splice(mPages.begin(), mPages, it);
            return &mPages.front();
        }
    QVariantList after;
    if (!StartOf(segment, page, &after))
        return nullptr;
    QSqlQuery q(mDb);
    if (!RunSelect(q,
                   mKeys.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                       mColumns.join(QStringLiteral(", ")),
                   QStringLiteral(" LIMIT %1").arg(kPage), segment, after))
        return nullptr;
    Page p;
    p.segment = segment;
    p.no = page;
    p.lines.reserve(kPage);
    // The keys come first in each result row, so column i is read at keys + i.
    const int keys = int(mKeys.size()), n = int(mColumns.size());
    QVariantList last;
    while (q.next()) {
        QVariantList line;
        line.reserve(n + 1);
        for (int i = 0; i < n; ++i)
            line << q.value(keys + i);
        line << segment;
        p.lines.push_back(std::move(line));
        // Only a full page records its end key. A short page is the segment's last, and no page
        // starts after it.
        if (p.lines.size() == size_t(kPage))
            for (int i = 0; i < keys; ++i)
                last << q.value(i);
    }
    if (!last.isEmpty())
        mPageEnd[size_t(segment)][page] = std::move(last);
    mPages.push_front(std::move(p));
    // The pointer returned is good until a later call evicts the page, so Line copies the values
    // out at once.
    if (mPages.size() > kPagesKept)
        mPages.pop_back();
    return &mPages.front();
}

QVariantList WorkTableModel::Line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // upper_bound finds the first start beyond the row, and the segment is the one before it. With
    // starts 0, 3, 3, 10, row 3 gives segment 2, passing over the empty segment 1.
    const int segment =
        int(std::upper_bound(mStarts.begin(), mStarts.end(), row) - mStarts.begin()) - 1;
    const int local = row - mStarts[size_t(segment)];
    const Page *p = PageOf(segment, local / kPage);
    const size_t i = size_t(local % kPage);
    // The page can hold fewer lines than were counted if the table shrank, so the index is
    // checked.
    return p && i < p->lines.size() ? p->lines[i] : QVariantList();
}

int WorkTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mStarts.back();
}

int WorkTableModel::columnCount(const QModelIndex &parent) const
{
    // Titles beyond the shown columns add columns of their own, which a cell function can fill;
    // the default leaves them empty.
    return parent.isValid() ? 0 : std::max(mShown, int(mHeaders.size()));
}

QVariant WorkTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariantList line = Line(index.row());
    if (line.isEmpty())
        return {};
    // A cell function gets every role and replaces the default entirely, including the display
    // text.
    if (mCell)
        return mCell(line, index.column(), role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return index.column() < mShown ? line.value(index.column()) : QVariant();
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < mHeaders.size())
        return mHeaders[section];
    return QAbstractTableModel::headerData(section, o, role);
}

bool WorkTableModel::setHeaderData(int section, Qt::Orientation o, const QVariant &value, int role)
{
    if (o != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0)
        return false;
    // Titles skipped over are filled with empty strings, so setting section 3 of an empty list
    // makes four.
    while (mHeaders.size() <= section)
        mHeaders << QString();
    mHeaders[section] = value.toString();
    emit headerDataChanged(o, section, section);
    return true;
}

} // namespace mirt::local
