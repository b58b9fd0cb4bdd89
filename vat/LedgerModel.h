// The grid of a ledger view: the rows of Pok2007 or Prod2007 in the view's order, with the
// row-counting "No" column first. The order is a list of the five sort keys, never SQL text.
#pragma once

#include "DDSData.h"

#include <QAbstractTableModel>

namespace mirt::vat {

class LedgerModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    LedgerModel(TDDSDat &dat, Ledger ledger, QObject *parent = nullptr);

    // Re-reads the table in `order` (empty: the standard order).
    bool Reload(const QList<LedgerSort> &order, QString *error);
    const QList<LedgerSort> &order() const { return mOrder; }
    const QList<LedgerRow> &rows() const { return mRows; }
    Ledger ledger() const { return mLedger; }

    // Grid columns: 0 "No", 1 Vid, 2 DocNumb, 3 Data, 4 KontrIN, 5 KontrIme, 6 Stoka, 7.. amounts.
    // The sort key of a title click, or nothing for the other columns.
    static bool SortKeyOfColumn(int column, LedgerSort *key);
    // The five keys of the sort dialog ("1 вид документ" ...), by key.
    static QString SortKeyText(LedgerSort key);
    // The key an item of the sort dialog names by its leading digit.
    static bool SortKeyOfText(const QString &text, LedgerSort *key);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    TDDSDat &mDat;
    Ledger mLedger;
    QList<LedgerSort> mOrder;
    QList<LedgerRow> mRows;
};

} // namespace mirt::vat
