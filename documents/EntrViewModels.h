// The two grids of the batch editor as models over its engine: the documents of the batch
// (EDOC) and the posting lines of the current document (EDOCCONT). A typed cell goes through
// the engine's field handler, which checks it and writes it into the work tables at once; a
// refused value leaves the row as it was.
#pragma once

#include "EntrView.h"

#include <QAbstractTableModel>

namespace mirt::documents {

class BatchDocModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BatchDocModel(TEntryViewDoc &view, QObject *parent = nullptr);

    // Reads the batch again.
    void reload();
    // Reads one document again.
    void refreshRow(qint64 wkey);
    int rowOf(qint64 wkey) const;
    qint64 keyAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    TEntryViewDoc &mView;
    QList<BatchDoc> mRows;
};

class BatchLineModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BatchLineModel(TEntryViewDoc &view, QObject *parent = nullptr);

    // Reads the current document's lines again.
    void reload();
    void refreshRow(qint64 contKey);
    // The level titles changed (another line's account).
    void titlesChanged();
    int rowOf(qint64 contKey) const;
    qint64 keyAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    TEntryViewDoc &mView;
    QList<BatchLine> mRows;
};

// "#0.00".
QString AmountText(double v);

} // namespace mirt::documents
