// The result views of the stock and currency reports (TSprMat1Form .. TSprMat8Form and
// TSprVal1Form .. TSprVal7Form): one form shows the work table the preparation filled, with
// the subtotal rows coloured, the document lines of the current row in a lower grid for the
// detailed turnover sheet and the movements by documents (ordered by a title click or the
// sort dialog), a navigator over the grid in use, and the four outputs: the report's print
// layout, the DOS report file, Excel and Word. The rows and the outputs come from the engine
// (StockOut, the layouts).
#pragma once

#include "StockLayout.h"
#include "StockOut.h"
#include "StockPrep.h"

#include <QDialog>

#include <memory>

class QAction;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace mirt::stock {

class TSortList;

class TStockViewForm : public QDialog
{
    Q_OBJECT
public:
    TStockViewForm(TMatDat &dat, bool currency, const PrepResult &res, const OutDecimals &dec,
                   QWidget *parent = nullptr);
    ~TStockViewForm() override;

    int ShowModal() { return exec(); }
    // The outputs (public for the tests).
    bool PageView();
    bool BtnExcelClick();
    void BtnWordClick();
    void BtnPrintClick();
    void BtnSortClick();
    // The print layout of the report over the rows shown, the documents in the grid's order.
    std::unique_ptr<TStockLayout> Layout();
    // Writes the Excel sheet of the view (BtnExcelClick's content).
    void WriteSheet(office::Worksheet &sh);
    QString SheetName() const;

    QTableView *GridMat = nullptr;
    QTableView *GridDoc = nullptr;
    QAction *ValView = nullptr; // "Колони за валута" of the stock movement views
    QPushButton *BtnPrint, *BtnExcel, *BtnWord, *BtnExit, *BtnSort = nullptr;
    // DBNav: first, prior, next, last row of the grid in use.
    QToolButton *NavFirst, *NavPrior, *NavNext, *NavLast;
    TSortList *SortList = nullptr;

    const QList<OutRow> &Rows() const { return mRows; }
    const QList<OutField> &Columns() const { return mCols; }
    QList<OutRow> DocRows(int row) const;
    QString DocOrder() const { return mDocOrder; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FillMain();
    void ValViewClick();
    void FillDocs(int row);
    void GridDocTitleBtnClick(int column);
    void Navigate(int step); // -2 first, -1 prior, 1 next, 2 last

    TMatDat &mDat;
    bool mCurrency;
    PrepResult mRes;
    OutDecimals mDec;
    bool mRazh = false, mTwoGrids = false;
    QList<OutField> mCols, mDocCols;
    QList<OutRow> mRows;
    QStandardItemModel *mModel, *mDocModel = nullptr;
    QTableView *mNavGrid = nullptr;
    QString mDocOrder;
    DocSort mSort;
};

} // namespace mirt::stock
