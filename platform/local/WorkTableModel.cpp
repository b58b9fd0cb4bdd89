#include "WorkTableModel.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace mirt::local {

namespace {

// Enough for the rows a grid shows and the ones it scrolls back to.
constexpr size_t kPagesKept = 4;

} // namespace

TWorkTableModel::TWorkTableModel(QSqlDatabase db, QString countSql, QString pageSql,
                                 QStringList headers, Cell cell, QObject *parent)
    : QAbstractTableModel(parent), mDb(std::move(db)), mCountSql(std::move(countSql)),
      mPageSql(std::move(pageSql)), mHeaders(std::move(headers)), mCell(std::move(cell))
{
}

void TWorkTableModel::Reload()
{
    beginResetModel();
    mPages.clear();
    mRows = 0;
    mError.clear();
    if (!mCountSql.isEmpty()) {
        QSqlQuery q(mDb);
        if (q.exec(mCountSql) && q.next())
            mRows = q.value(0).toInt();
        else
            mError = q.lastError().text();
    }
    endResetModel();
}

void TWorkTableModel::Clear()
{
    beginResetModel();
    mPages.clear();
    mRows = 0;
    endResetModel();
}

const TWorkTableModel::Page *TWorkTableModel::PageOf(int row) const
{
    if (row < 0 || row >= mRows)
        return nullptr;
    const int first = row / kPage * kPage;
    for (auto it = mPages.begin(); it != mPages.end(); ++it)
        if (it->first == first) {
            mPages.splice(mPages.begin(), mPages, it);
            return &mPages.front();
        }
    QSqlQuery q(mDb);
    q.setForwardOnly(true);
    if (!q.prepare(mPageSql)) {
        mError = q.lastError().text();
        return nullptr;
    }
    q.addBindValue(kPage);
    q.addBindValue(first);
    if (!q.exec()) {
        mError = q.lastError().text();
        return nullptr;
    }
    Page p;
    p.first = first;
    p.rows.reserve(kPage);
    const int n = q.record().count();
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        p.rows.push_back(std::move(r));
    }
    mPages.push_front(std::move(p));
    if (mPages.size() > kPagesKept)
        mPages.pop_back();
    return &mPages.front();
}

QVariantList TWorkTableModel::Row(int row) const
{
    const Page *p = PageOf(row);
    if (!p || row - p->first >= int(p->rows.size()))
        return {};
    return p->rows[size_t(row - p->first)];
}

int TWorkTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mRows;
}

int TWorkTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mHeaders.size());
}

QVariant TWorkTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !mCell)
        return {};
    const Page *p = PageOf(index.row());
    if (!p || index.row() - p->first >= int(p->rows.size()))
        return {};
    return mCell(p->rows[size_t(index.row() - p->first)], index.column(), role);
}

QVariant TWorkTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < mHeaders.size())
        return mHeaders[section];
    return QAbstractTableModel::headerData(section, o, role);
}

bool TWorkTableModel::setHeaderData(int section, Qt::Orientation o, const QVariant &value, int role)
{
    if (o != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= mHeaders.size())
        return false;
    mHeaders[section] = value.toString();
    emit headerDataChanged(o, section, section);
    return true;
}

bool WorkTableModel::SetQuery(const QSqlDatabase &db, const QString &table,
                              const QStringList &columns, const QString &where,
                              const QVariantList &values, int shown, QString *error)
{
    return SetSegments(db, table, columns, where, {values}, shown, error);
}

bool WorkTableModel::SetSegments(const QSqlDatabase &db, const QString &table,
                                 const QStringList &columns, const QString &where,
                                 const QList<QVariantList> &segments, int shown, QString *error)
{
    beginResetModel();
    mDb = db;
    mTable = table;
    mColumns = columns;
    mWhere = where;
    mSegments = segments;
    mShown = shown > 0 ? shown : int(columns.size());
    mStarts.assign(1, 0);
    mPageEnd.assign(size_t(segments.size()), {});
    mPageSeg = mPageNo = -1;
    mPage.clear();
    QSqlQuery q(mDb);
    bool ok = q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + mTable +
                        (mWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + mWhere));
    for (const QVariantList &values : segments) {
        for (int i = 0; ok && i < values.size(); ++i)
            q.bindValue(i, values[i]);
        ok = ok && q.exec() && q.next();
        if (!ok)
            break;
        mStarts.push_back(mStarts.back() + q.value(0).toInt());
    }
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        mStarts.assign(1, 0);
        mSegments.clear();
        mPageEnd.clear();
    }
    endResetModel();
    return ok;
}

void WorkTableModel::SetHeaders(const QStringList &headers)
{
    mHeaders = headers;
    if (!mHeaders.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(mHeaders.size()) - 1);
}

void WorkTableModel::Clear()
{
    beginResetModel();
    mStarts.assign(1, 0);
    mSegments.clear();
    mPageEnd.clear();
    mPageSeg = mPageNo = -1;
    mPage.clear();
    endResetModel();
}

int WorkTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || mStarts.empty() ? 0 : mStarts.back();
}

int WorkTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(mShown, int(mHeaders.size()));
}

bool WorkTableModel::LoadPage(int segment, int page) const
{
    if (segment == mPageSeg && page == mPageNo)
        return true;
    // Pages are found in order: each starts after the rowid the one before it ended at.
    std::vector<qint64> &ends = mPageEnd[size_t(segment)];
    while (int(ends.size()) < page)
        if (!ReadPage(segment, int(ends.size())))
            return false;
    return ReadPage(segment, page);
}

bool WorkTableModel::ReadPage(int segment, int page) const
{
    std::vector<qint64> &ends = mPageEnd[size_t(segment)];
    QSqlQuery q(mDb);
    q.setForwardOnly(true);
    QString where = mWhere.isEmpty() ? QString() : QStringLiteral("(") + mWhere + ")";
    const bool after = page > 0;
    if (after)
        where +=
            (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("rowid > ?");
    const QString sql = QStringLiteral("SELECT rowid, ") + mColumns.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM ") + mTable +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                        QStringLiteral(" ORDER BY rowid LIMIT %1").arg(kPage);
    if (!q.prepare(sql))
        return false;
    int b = 0;
    for (const QVariant &v : mSegments[segment])
        q.bindValue(b++, v);
    if (after)
        q.bindValue(b, ends[size_t(page - 1)]);
    if (!q.exec())
        return false;
    mPage.clear();
    qint64 last = after ? ends[size_t(page - 1)] : 0;
    const int n = int(mColumns.size());
    while (q.next()) {
        last = q.value(0).toLongLong();
        QVariantList line;
        line.reserve(n + 1);
        for (int i = 0; i < n; ++i)
            line << q.value(i + 1);
        line << segment;
        mPage.push_back(std::move(line));
    }
    if (size_t(page) == ends.size())
        ends.push_back(last);
    mPageSeg = segment;
    mPageNo = page;
    return true;
}

QVariantList WorkTableModel::Line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int segment =
        int(std::upper_bound(mStarts.begin(), mStarts.end(), row) - mStarts.begin()) - 1;
    const int local = row - mStarts[size_t(segment)];
    if (!LoadPage(segment, local / kPage))
        return {};
    const size_t i = size_t(local % kPage);
    return i < mPage.size() ? mPage[i] : QVariantList();
}

QVariant WorkTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariantList line = Line(index.row());
    if (line.isEmpty())
        return {};
    if (mCell)
        return mCell(line, index.column(), role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return index.column() < mShown ? line.value(index.column()) : QVariant();
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < mHeaders.size())
        return mHeaders[section];
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace mirt::local
