// The posting grid of the entry form as a model: rows 1..600 (odd debit, even credit) by
// columns 0..9 (label, account, six analytic levels, amount, quantity kind). The view shows
// model row r - 1 as grid row r; the engine and the forms address cells by grid row.
#pragma once

#include "EntryRules.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

namespace mirt::entry {

class PostingGrid : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The code an analytic cell stands for while the grid shows names.
    static constexpr int CodeRole = Qt::UserRole + 1;

    explicit PostingGrid(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Grid addressing: row 1..600, column 0..9 (column 0 is the fixed label).
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    QString code(int row, int col) const;
    void setCode(int row, int col, const QString &code);
    // Columns 1..9 of a row.
    QStringList rowCells(int row) const;
    void setRowCells(int row, const QStringList &cells);
    void clearRow(int row);
    void clearAll();
    GridRow gridRow(int row) const;
    // Rows 0..600 for the partner search (index 0 empty).
    QList<GridRow> allRows() const;

    // Titles of columns 2..7 (level names + ">", empty above the current account's levels).
    void setLevelTitle(int col, const QString &title);
    QString title(int col) const;

    // Levels of each row's account (SetSmetStru), 0 for an empty row.
    int rowLevels(int row) const;
    void setRowLevels(int row, int levels);

    static int modelRow(int gridRow) { return gridRow - 1; }
    static int gridRowOf(const QModelIndex &i) { return i.row() + 1; }

private:
    struct Row
    {
        std::array<QString, kGridCols> cells;
        std::array<QString, kGridCols> codes;
        int levels = 0;
    };
    bool valid(int row, int col) const;
    std::vector<Row> mRows;  // index 0 unused
    std::array<QString, kGridCols> mTitles;
};

// Header titles of the posting grid and its column widths at creation.
const std::array<int, kGridCols> &GridWidths();

} // namespace mirt::entry
