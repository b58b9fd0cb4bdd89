// A read-only table model over the lines of a work table, for result grids too large to hold:
// the lines are counted once and read a page at a time when a view asks for them, and only a
// few pages are kept, so a grid over a million lines costs what a few thousand lines cost.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <list>
#include <map>
#include <vector>

namespace mirt::local {

// The lines of a work table (one selection, or several shown one after the other) in the order
// of a unique key, read a page at a time: each page starts after the key the page before it
// ended at, so a page far down costs what the first one costs.
class WorkTableModel : public QAbstractTableModel
{
public:
    // What a cell shows for a role, from the line's values (the columns read, in their order,
    // then the number of the line's selection); the default shows the value itself for the
    // display and edit roles.
    using Cell = std::function<QVariant(const QVariantList &line, int column, int role)>;

    explicit WorkTableModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    ~WorkTableModel() override;

    // The columns that order the lines, unique and never null (empty, the default: rowid, the
    // order written). Takes effect with the next SetQuery or SetSegments.
    void SetOrder(const QStringList &keys) { mOrder = keys; }
    // The lines of `table` that pass `where` (empty: all, else bound with `values`), their
    // `columns` read; `shown` columns (0: as many as read). False with the error (also in
    // lastError) when the table cannot be read; the model is empty then.
    bool SetQuery(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                  const QString &where = {}, const QVariantList &values = {}, int shown = 0,
                  QString *error = nullptr);
    // The lines of several selections one after the other: segment i is the lines that pass
    // `where` bound with segments[i], each in the key's order.
    bool SetSegments(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                     const QString &where, const QList<QVariantList> &segments, int shown = 0,
                     QString *error = nullptr);
    // The rows of `select` (bound with `values`) in its own order, ties as it leaves them:
    // copied once into a temporary table of the model's and read from there, their columns
    // named (and titled, until set otherwise) as the select names them.
    bool SetSelect(const QSqlDatabase &db, const QString &select, const QVariantList &values = {},
                   QString *error = nullptr);
    // Counts the lines again and forgets the pages read (after the table was refilled).
    bool Reload(QString *error = nullptr);
    // Empties the model (nothing is read until the next Reload or SetQuery).
    void Clear();
    // Empties the model and forgets what it read and its columns, as a model never set.
    void Reset();
    void SetHeaders(const QStringList &headers);
    void SetCell(Cell cell) { mCell = std::move(cell); }
    // Line `row`'s values (empty past the end or when its page cannot be read).
    QVariantList Line(int row) const;
    // The column read under `name` (-1: none), and line `row` as a record of the columns read.
    int ColumnOf(const QString &name) const { return int(mColumns.indexOf(name)); }
    QSqlRecord Record(int row) const;
    // The last failure to count or read, empty while everything was read.
    QString lastError() const { return mError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant &value,
                       int role = Qt::EditRole) override;

    static constexpr int kPage = 512;

private:
    struct Page
    {
        int segment = 0, no = 0;
        std::vector<QVariantList> lines;
    };
    const Page *PageOf(int segment, int page) const;
    bool StartOf(int segment, int page, QVariantList *after) const;
    QString Select(const QString &what, bool after) const;
    // Runs Select(what, after is not empty) + `tail` with the segment's values and the keys
    // to start after; false with the failure kept.
    bool RunSelect(QSqlQuery &q, const QString &what, const QString &tail, int segment,
                   const QVariantList &after) const;
    bool Failed(const QString &error) const;
    void DropCopy();

    QSqlDatabase mDb;
    QString mTable, mWhere, mCopy;
    QStringList mOldCopies; // copies not dropped yet
    QStringList mColumns, mHeaders, mOrder, mKeys;
    QList<QVariantList> mSegments;
    std::vector<int> mStarts{0}; // the first row of each segment, then the row count
    int mShown = 0;
    Cell mCell;
    // The key each page of each segment known so far ends at, so that the next page starts
    // after it.
    mutable std::vector<std::map<int, QVariantList>> mPageEnd;
    mutable std::list<Page> mPages; // most recently used first
    mutable QString mError;
};

} // namespace mirt::local
