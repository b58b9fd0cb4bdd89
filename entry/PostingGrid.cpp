#include "PostingGrid.h"

namespace mirt::entry {

const std::array<int, kGridCols> &GridWidths()
{
    static const std::array<int, kGridCols> w = {35, 60, 90, 90, 90, 20, 20, 20, 96, 48};
    return w;
}

PostingGrid::PostingGrid(QObject *parent) : QAbstractTableModel(parent), mRows(kGridRows + 1)
{
    mTitles[0] = QStringLiteral("Дт/Кт");
    mTitles[1] = QStringLiteral("Сметка>");
    mTitles[kAmountCol] = QStringLiteral("Стойност");
    mTitles[kKindCol] = QStringLiteral("Натури");
    for (int r = 1; r <= kGridRows; ++r)
        mRows[r].cells[0] = RowLabel(r);
}

int PostingGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kGridRows;
}

int PostingGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kGridCols;
}

bool PostingGrid::valid(int row, int col) const
{
    return row >= 1 && row <= kGridRows && col >= 0 && col < kGridCols;
}

QVariant PostingGrid::data(const QModelIndex &index, int role) const
{
    const int r = gridRowOf(index), c = index.column();
    if (!valid(r, c))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return mRows[r].cells[c];
    if (role == CodeRole)
        return mRows[r].codes[c];
    if (role == Qt::TextAlignmentRole && c == kAmountCol)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool PostingGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int r = gridRowOf(index), c = index.column();
    if (!valid(r, c) || c == 0)
        return false;
    if (role == Qt::EditRole || role == Qt::DisplayRole)
        setCell(r, c, value.toString());
    else if (role == CodeRole)
        setCode(r, c, value.toString());
    else
        return false;
    return true;
}

QVariant PostingGrid::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section >= 0 && section < kGridCols ? mTitles[section] : QString();
    return RowLabel(section + 1);
}

Qt::ItemFlags PostingGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() >= 1 && index.column() <= kAmountCol)
        f |= Qt::ItemIsEditable;
    return f;
}

QString PostingGrid::cell(int row, int col) const
{
    return valid(row, col) ? mRows[row].cells[col] : QString();
}

void PostingGrid::setCell(int row, int col, const QString &text)
{
    if (!valid(row, col) || col == 0 || mRows[row].cells[col] == text)
        return;
    mRows[row].cells[col] = text;
    mRows[row].codes[col].clear();
    const QModelIndex i = index(modelRow(row), col);
    emit dataChanged(i, i);
}

QString PostingGrid::code(int row, int col) const
{
    return valid(row, col) ? mRows[row].codes[col] : QString();
}

void PostingGrid::setCode(int row, int col, const QString &code)
{
    if (valid(row, col))
        mRows[row].codes[col] = code;
}

QStringList PostingGrid::rowCells(int row) const
{
    QStringList out;
    for (int c = 1; c < kGridCols; ++c)
        out << cell(row, c);
    return out;
}

void PostingGrid::setRowCells(int row, const QStringList &cells)
{
    for (int c = 1; c < kGridCols; ++c)
        setCell(row, c, cells.value(c - 1));
}

void PostingGrid::clearRow(int row)
{
    for (int c = 1; c < kGridCols; ++c)
        setCell(row, c, QString());
    setRowLevels(row, 0);
}

void PostingGrid::clearAll()
{
    beginResetModel();
    for (int r = 1; r <= kGridRows; ++r) {
        Row &x = mRows[r];
        for (int c = 1; c < kGridCols; ++c) {
            x.cells[c].clear();
            x.codes[c].clear();
        }
        x.levels = 0;
    }
    endResetModel();
}

GridRow PostingGrid::gridRow(int row) const
{
    GridRow g;
    g.account = cell(row, 1);
    for (int n = 0; n < 6; ++n) {
        g.levels[n] = cell(row, n + 2);
        g.codes[n] = code(row, n + 2);
    }
    g.amount = cell(row, kAmountCol);
    return g;
}

QList<GridRow> PostingGrid::allRows() const
{
    QList<GridRow> rows;
    rows.reserve(kGridRows + 1);
    rows << GridRow{};
    for (int r = 1; r <= kGridRows; ++r)
        rows << gridRow(r);
    return rows;
}

void PostingGrid::setLevelTitle(int col, const QString &title)
{
    if (col < 2 || col > 7 || mTitles[col] == title)
        return;
    mTitles[col] = title;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString PostingGrid::title(int col) const
{
    return col >= 0 && col < kGridCols ? mTitles[col] : QString();
}

int PostingGrid::rowLevels(int row) const
{
    return row >= 0 && row <= kGridRows ? mRows[row].levels : 0;
}

void PostingGrid::setRowLevels(int row, int levels)
{
    if (row >= 0 && row <= kGridRows)
        mRows[row].levels = levels;
}

} // namespace mirt::entry
