// TCashBookForm ("Касова книга"): the period, the totals panel and the grid of the cash book
// that TCashBookDat fills, with its print, DOS, Excel and Word outputs.
#pragma once

#include "CashBookDat.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace mirt::docs {

class TCashBookForm : public QDialog
{
    Q_OBJECT
public:
    TCashBookForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    ~TCashBookForm() override;
    int ShowModal() { return exec(); }

    int Tag = 0;
    bool CashTablesReady = false;
    QLineEdit *SDate, *EDate;
    QLineEdit *NacSaldo, *DtOborot, *KtOborot, *KrSaldo;
    QPushButton *btnProcess, *btnPrint, *btnExcel, *btnWord, *btnExit;
    QTableView *gridKasa;
    QProgressBar *Gauge;

    TCashBookDat &engine() { return *mDat; }
    const CashBookResult &Result() const { return mResult; }

    void FormActivate();
    bool btnProcessClick();
    void btnPrintClick();
    void btnExcelClick();
    void btnWordClick();
    // The DOS report file and PAGEVIEW.
    void PageView();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void SetOutputEnabled(bool on);
    void ShowRows();

    std::unique_ptr<TCashBookDat> mDat;
    QStandardItemModel *mModel;
    CashBookResult mResult;
};

} // namespace mirt::docs
