// A read-only table model over the rows of a work table, for result grids too large to hold:
// the rows are counted once and read a page at a time when a view asks for them, and only a
// few pages are kept, so a grid over a million rows costs what a few hundred rows cost.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <list>
#include <vector>

namespace mirt::local {

class TWorkTableModel : public QAbstractTableModel
{
public:
    // What a cell shows for `role` from the values of its row as the page query gives them.
    using Cell = std::function<QVariant(const QVariantList &row, int column, int role)>;
    // countSql: SELECT COUNT(*) of the rows; pageSql: the rows in their order, ending in
    // "LIMIT ? OFFSET ?".
    TWorkTableModel(QSqlDatabase db, QString countSql, QString pageSql, QStringList headers,
                    Cell cell, QObject *parent = nullptr);

    // Counts the rows again and forgets the pages read (after the table was refilled, or
    // with an empty count SQL: no rows).
    void Reload();
    void Clear();
    // The values of `row` (empty outside the rows or when its page cannot be read).
    QVariantList Row(int row) const;
    QString lastError() const { return mError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant &value,
                       int role = Qt::EditRole) override;

    static constexpr int kPage = 256;

private:
    struct Page
    {
        int first = 0;
        std::vector<QVariantList> rows;
    };
    const Page *PageOf(int row) const;

    QSqlDatabase mDb;
    QString mCountSql, mPageSql;
    QStringList mHeaders;
    Cell mCell;
    int mRows = 0;
    mutable std::list<Page> mPages; // most recently used first
    mutable QString mError;
};

} // namespace mirt::local
