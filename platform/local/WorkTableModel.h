// A read-only table model over the rows of a work table, for result grids too large to hold:
// the rows are counted once and read a page at a time when a view asks for them, and only a
// few pages are kept, so a grid over a million rows costs what a few hundred rows cost.
// WorkTableModel reads a table in rowid order a page at a time and can show several
// selections one after another.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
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

class WorkTableModel : public QAbstractTableModel
{
public:
    // What a cell shows for a role, from the line's values (the columns read, in their order);
    // the default shows the value itself for the display and edit roles.
    using Cell = std::function<QVariant(const QVariantList &line, int column, int role)>;

    explicit WorkTableModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // The lines of `table` that pass `where` (empty: all, else bound with `values`), their
    // `columns` read in rowid order; `shown` columns (0: as many as read). False with `error`
    // when the table cannot be read; the model is empty then.
    bool SetQuery(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                  const QString &where = {}, const QVariantList &values = {}, int shown = 0,
                  QString *error = nullptr);
    // The lines of several selections one after the other: segment i is the lines that pass
    // `where` bound with segments[i], each in rowid order. A line's values end with the number
    // of its segment.
    bool SetSegments(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                     const QString &where, const QList<QVariantList> &segments, int shown = 0,
                     QString *error = nullptr);
    void SetHeaders(const QStringList &headers);
    void SetCell(Cell cell) { mCell = std::move(cell); }
    // Empties the model (nothing is read).
    void Clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // Line `row`'s values (empty past the end or when the table cannot be read).
    QVariantList Line(int row) const;

private:
    static constexpr int kPage = 512;
    bool LoadPage(int segment, int page) const;
    bool ReadPage(int segment, int page) const;

    QSqlDatabase mDb;
    QString mTable, mWhere;
    QStringList mColumns, mHeaders;
    QList<QVariantList> mSegments;
    std::vector<int> mStarts; // the first row of each segment, then the row count
    int mShown = 0;
    Cell mCell;
    // The rowid each page of each segment read so far ends at, so that the next page starts
    // after it.
    mutable std::vector<std::vector<qint64>> mPageEnd;
    mutable int mPageSeg = -1, mPageNo = -1;
    mutable std::vector<QVariantList> mPage;
};

} // namespace mirt::local
