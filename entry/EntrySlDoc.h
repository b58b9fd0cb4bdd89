// The compound posting of the entry form apart from its screen: one main account in row 1
// against correspondents in rows 2..599 on the other side, their structure from the chart of
// accounts, the sums, the code/name switch of the analytic cells and the accept/cancel/clear
// commands. TEntrySlForm shows it; the entry form turns an accepted one into posting pairs.
#pragma once

#include "EntryDb.h"
#include "EntryRules.h"

#include <QAbstractTableModel>

#include <array>
#include <vector>

namespace mirt::entry {

inline constexpr int kSlRows = 599;  // rows 1..599
inline constexpr int kSlCols = 9;    // 0 side, 1 account, 2..7 levels, 8 amount

// The grid of the compound form (model row r - 1 = grid row r).
class CompoundGrid : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CompoundGrid(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    // The code a level cell stands for while it shows a name (or a code without one).
    QString code(int row, int col) const;
    void setConverted(int row, int col, const AnalCell &c);
    void setTitle(int col, const QString &title);
    QString title(int col) const;
    void clearRow(int row);
    int levels(int row) const;
    void setLevels(int row, int n);

private:
    struct Row
    {
        std::array<QString, kSlCols> cells, codes;
        int levels = 0;
    };
    std::vector<Row> mRows;
    std::array<QString, kSlCols> mTitles;
};

class TEntrySlDoc
{
public:
    explicit TEntrySlDoc(EntryDb &db) : mDb(db) {}

    int Tag = 0;
    bool CodeWork = true;     // the cells hold codes (checked) or names
    bool CellsByCode = true;  // the mode the cells were left in
    bool Accepted = false;
    int RBtnSmet = 0;         // 0 "Дебит", 1 "Кредит": the main account's side
    int CopyRow = 0;
    int totalDec = 2;
    QString OsnSuma, KorSuma;
    int curRow = 1, curCol = 1;
    std::array<int, 6> LevelNomCode{};
    std::array<QString, 6> LevelNomName;
    QString hint;

    CompoundGrid &grid() { return mGrid; }

    void FormActivate();
    void FormClose();
    void WriteSides();
    void SetSmetStru();
    bool IsLevelCol(int col) const;
    int LevelNom(int col) const { return IsLevelCol(col) ? LevelNomCode[col - 2] : 0; }
    void BtnRecalcClick();
    // F2: false (the form stays open) when the sums differ.
    bool BtnSaveClick();
    // F12 and F3 ask first; true when done.
    bool BtnCancelClick();
    bool BtnClearClick();
    void CopyLine() { CopyRow = curRow; }
    void PasteLine();
    void DeleteLine();
    // A name typed into a level cell while working by names.
    bool NameEntered(int row, int col);
    // Code/name switch of all cells (toggles CodeWork).
    void GridOrder();
    void Hints();
    // Row 1 and every further row with an account, for the entry form.
    QList<CompoundLine> Lines() const;
    void ClearGrid();

private:
    EntryDb &mDb;
    CompoundGrid mGrid;
};

} // namespace mirt::entry
