#include "LedgerModel.h"

namespace mirt::vat {

LedgerModel::LedgerModel(TDDSDat &dat, Ledger ledger, QObject *parent)
    : QAbstractTableModel(parent), mDat(dat), mLedger(ledger)
{
}

bool LedgerModel::Reload(const QList<LedgerSort> &order, QString *error)
{
    QList<LedgerRow> rows;
    if (!mDat.ReadLedgerSorted(mLedger, order, &rows, error))
        return false;
    beginResetModel();
    mOrder = order.isEmpty() ? TDDSDat::StandardOrder() : order;
    mRows = rows;
    endResetModel();
    return true;
}

bool LedgerModel::SortKeyOfColumn(int column, LedgerSort *key)
{
    if (column < 1 || column > 5)
        return false;
    *key = LedgerSort(column);
    return true;
}

QString LedgerModel::SortKeyText(LedgerSort key)
{
    switch (key) {
    case LedgerSort::Vid: return QStringLiteral("1 вид документ");
    case LedgerSort::DocNumb: return QStringLiteral("2 номер на документ");
    case LedgerSort::Data: return QStringLiteral("3 дата");
    case LedgerSort::KontrIN: return QStringLiteral("4 Идент.номер");
    case LedgerSort::KontrIme: return QStringLiteral("5 Име");
    }
    return {};
}

bool LedgerModel::SortKeyOfText(const QString &text, LedgerSort *key)
{
    if (text.isEmpty())
        return false;
    return SortKeyOfColumn(text[0].digitValue(), key);
}

int LedgerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

int LedgerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 7 + Layout(mLedger).amounts;
}

QVariant LedgerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const LedgerRow &r = mRows[index.row()];
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return c >= 7 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case 0: return index.row() + 1; // counts the rows in the grid's order
    case 1: return r.Vid;
    case 2: return r.DocNumb;
    case 3: return r.Data;
    case 4: return mLedger == Ledger::Sales ? TDDSDat::ProsKontrINText(r.KontrIN) : r.KontrIN;
    case 5: return r.KontrIme;
    case 6: return r.Stoka;
    default: {
        const QVariant v = r.kol.value(c - 7);
        return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
    }
    }
}

QVariant LedgerModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (section == 0)
        return QStringLiteral("No");
    if (section == 5 && mLedger == Ledger::Purchases)
        return QStringLiteral("Контрагент");
    // Grid columns 1..6 are fields 5..10, the amounts fields 11..
    return LedgerFieldLabel(mLedger, section + 4);
}

} // namespace mirt::vat
