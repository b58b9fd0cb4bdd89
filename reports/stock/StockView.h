// The result views of the stock and currency reports (TSprMat1Form .. TSprMat8Form and
// TSprVal1Form .. TSprVal7Form): one form shows the work table the preparation filled, with
// the subtotal rows coloured, the document lines of the current row in a lower grid for the
// detailed turnover sheet and the movements by documents, and the four outputs (print layout,
// DOS report file, Excel, Word). The rows and the outputs come from the engine (StockOut).
#pragma once

#include "StockOut.h"
#include "StockPrep.h"

#include <QDialog>

class QAction;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace mirt::stock {

class TStockViewForm : public QDialog
{
    Q_OBJECT
public:
    TStockViewForm(TMatDat &dat, bool currency, const PrepResult &res, const OutDecimals &dec,
                   QWidget *parent = nullptr);

    int ShowModal() { return exec(); }
    // The outputs (public for the smoke tests).
    bool PageView();
    bool BtnExcelClick();
    void BtnWordClick();
    void BtnPrintClick();

    QTableView *GridMat = nullptr;
    QTableView *GridDoc = nullptr;
    QAction *ValView = nullptr; // "Колони за валута" of the stock movement views
    QPushButton *BtnPrint, *BtnExcel, *BtnWord, *BtnExit;

    const QList<OutRow> &Rows() const { return mRows; }
    const QList<OutField> &Columns() const { return mCols; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FillMain();
    void ValViewClick();
    void FillDocs(int row);
    void GridDocTitleBtnClick(int column);
    QList<OutRow> DocRows(int row) const;
    QString SheetName() const;

    TMatDat &mDat;
    bool mCurrency;
    PrepResult mRes;
    OutDecimals mDec;
    bool mRazh = false, mTwoGrids = false;
    QList<OutField> mCols, mDocCols;
    QList<OutRow> mRows;
    QStandardItemModel *mModel, *mDocModel = nullptr;
    QString mDocOrder;
};

} // namespace mirt::stock
