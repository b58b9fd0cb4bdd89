#include "WorkTableModel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < mHeaders.size())
        return mHeaders[section];
    return QAbstractTableModel::headerData(section, o, role);
}

bool TWorkTableModel::setHeaderData(int section, Qt::Orientation o, const QVariant &value,
                                    int role)
{
    if (o != Qt::Horizontal || role != Qt::EditRole || section < 0 ||
        section >= mHeaders.size())
        return false;
    mHeaders[section] = value.toString();
    emit headerDataChanged(o, section, section);
    return true;
}

} // namespace mirt::local
