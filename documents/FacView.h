// TFacViewForm ("Справка за издадените фактури"): the issued invoices of a client and a period
// in a grid sorted by any column, their outputs, and the preview of the chosen invoice.
#pragma once

#include "FacViewDat.h"
#include "FacViewOut.h"
#include "FacturiDoc.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace mirt::docs {

class TFacIViewForm;

class TFacViewForm : public QDialog
{
    Q_OBJECT
public:
    TFacViewForm(db::Database &db, const QSqlDatabase &work, const FacParams &params,
                 QWidget *parent = nullptr);
    ~TFacViewForm() override;
    int ShowModal() { return exec(); }

    int Tag = 0;
    QString ClientPattern;
    // DDSEU.CDS for the preview's countries.
    QString EuRatesPath;
    QComboBox *cbKontr;
    QLineEdit *SDate, *EDate;
    QPushButton *btnSearch, *btnProcess, *btnWord, *btnExcel, *btnPrint, *btnExit, *btnFacView;
    QTableView *FacGrid;

    // Asks for the name fragment of a search (replaced by tests); false when cancelled.
    std::function<bool(QString *)> AskFragment;
    // Shows the preview modally (replaced by tests).
    std::function<void(TFacIViewForm &)> ShowPreview;

    void FormActivate();
    bool btnProcessClick();
    void FacGridTitleBtnClick(int column);
    void btnSearchClick();
    // The preview of the current row; false when there is none.
    bool btnFacViewClick();
    void btnPrintClick();
    void btnExcelClick();
    void btnWordClick();
    void PageView();

    const QList<FacListRow> &Rows() const { return mRows; }
    FacListOutput Output() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool Query(int orderColumn);
    void SetOutputEnabled(bool on);

    db::Database &mDb;
    QSqlDatabase mWork;
    FacParams mParams;
    TFacViewDat mDat;
    QStandardItemModel *mModel;
    QList<FacListRow> mRows;
};

} // namespace mirt::docs
