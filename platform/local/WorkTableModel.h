// A read-only table model over the lines of a work table, read a page at a time in the order
// they were written as a view or a print layout asks for them: a grid or a layout over a
// million lines holds one page of them, not the lines themselves.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace mirt::local {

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
