#include "WorkTableModel.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::local {

bool WorkTableModel::SetQuery(const QSqlDatabase &db, const QString &table,
                              const QStringList &columns, const QString &where,
                              const QVariantList &values, int shown, QString *error)
{
    beginResetModel();
    mDb = db;
    mTable = table;
    mColumns = columns;
    mWhere = where;
    mValues = values;
    mShown = shown > 0 ? shown : int(columns.size());
    mRows = 0;
    mPageEnd.clear();
    mPageNo = -1;
    mPage.clear();
    QSqlQuery q(mDb);
    bool ok = q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + mTable +
                        (mWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + mWhere));
    for (int i = 0; ok && i < mValues.size(); ++i)
        q.bindValue(i, mValues[i]);
    ok = ok && q.exec() && q.next();
    if (ok)
        mRows = q.value(0).toInt();
    else if (error)
        *error = q.lastError().text();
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
    mRows = 0;
    mPageEnd.clear();
    mPageNo = -1;
    mPage.clear();
    endResetModel();
}

int WorkTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mRows;
}

int WorkTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(mShown, int(mHeaders.size()));
}

bool WorkTableModel::LoadPage(int page) const
{
    if (page == mPageNo)
        return true;
    // Pages are found in order: each starts after the rowid the one before it ended at.
    while (int(mPageEnd.size()) < page)
        if (!ReadPage(int(mPageEnd.size())))
            return false;
    return ReadPage(page);
}

bool WorkTableModel::ReadPage(int page) const
{
    QSqlQuery q(mDb);
    q.setForwardOnly(true);
    QString where = mWhere.isEmpty() ? QString() : QStringLiteral("(") + mWhere + ")";
    const bool after = page > 0;
    if (after)
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("rowid > ?");
    const QString sql = QStringLiteral("SELECT rowid, ") + mColumns.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM ") + mTable +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                        QStringLiteral(" ORDER BY rowid LIMIT %1").arg(kPage);
    if (!q.prepare(sql))
        return false;
    int b = 0;
    for (const QVariant &v : mValues)
        q.bindValue(b++, v);
    if (after)
        q.bindValue(b, mPageEnd[size_t(page - 1)]);
    if (!q.exec())
        return false;
    mPage.clear();
    qint64 last = after ? mPageEnd[size_t(page - 1)] : 0;
    const int n = int(mColumns.size());
    while (q.next()) {
        last = q.value(0).toLongLong();
        QVariantList line;
        line.reserve(n);
        for (int i = 0; i < n; ++i)
            line << q.value(i + 1);
        mPage.push_back(std::move(line));
    }
    if (size_t(page) == mPageEnd.size())
        mPageEnd.push_back(last);
    mPageNo = page;
    return true;
}

QVariantList WorkTableModel::Line(int row) const
{
    if (row < 0 || row >= mRows || !LoadPage(row / kPage))
        return {};
    const size_t i = size_t(row % kPage);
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
    return line.value(index.column());
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < mHeaders.size())
        return mHeaders[section];
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace mirt::local
