// The two grids of the opening forms over TOpeningDoc: the analytic rows in the order the
// engine shows them, and the currency or stock lines of the current analytic row. Every cell
// edit goes through the engine's checks and is stored in the work tables at once; a refused
// text (its message shown) leaves the cell as it was.
#pragma once

#include "Opening.h"

#include <QAbstractTableModel>

namespace mirt::bal {

class TAnalGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TAnalGridModel(TOpeningDoc &doc, QObject *parent = nullptr);

    // The rows, the account or the order changed.
    void Reload();
    void SetByCode(bool byCode);
    bool ByCode() const { return mByCode; }

    // The engine's row of a grid row and back (-1 when none).
    int RowOf(int gridRow) const;
    int GridRowOf(int row) const;

    // Columns: the side ("Dt / Kt", balances only), the six levels, the amount or the two
    // turnovers.
    int SideColumn() const { return mDoc.mode() == OpeningMode::Saldo ? 0 : -1; }
    int LevelColumn(int level) const { return (SideColumn() + 1) + level - 1; }
    int LevelOf(int column) const;  // 1..6, 0 for another column
    int AmountColumn() const { return LevelColumn(6) + 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    TOpeningDoc &mDoc;
    QList<int> mOrder;
    bool mByCode = false;
};

class TLinesGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TLinesGridModel(TOpeningDoc &doc, QObject *parent = nullptr);

    // The lines of the engine's row `row` (-1: none).
    void SetRow(int row);
    int Row() const { return mRow; }
    void Reload();
    QList<OpenLine> *Lines() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    TOpeningDoc &mDoc;
    int mRow = -1;
};

// An amount as it is typed over: up to six decimals, no trailing zeros ("##0.######").
QString EditNumber(double v);

} // namespace mirt::bal
