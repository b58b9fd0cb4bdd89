// The purchase and sales ledger views: the prepared ledger rows in a read-only grid, re-sorted
// by a title click or the sort dialog, with the sums window beside them and the ledger file
// written from the view. TProdForm is the same view over the sales ledger.
#pragma once

#include "DnevRep.h"
#include "LedgerModel.h"
#include "PrintSel.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace mirt::vat {

// The control sums of the VAT journal (TDnevSumiForm) and the non-modal sums window beside a
// ledger view (TPokSumiForm).
class TDnevSumiForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDnevSumiForm(QWidget *parent = nullptr);
    QLineEdit *SumaFld, *DDSFld, *TotalFld;
};

class TPokSumiForm : public TDnevSumiForm
{
    Q_OBJECT
public:
    using TDnevSumiForm::TDnevSumiForm;
};

// The dual list of the sort keys.
class TSortListForm : public QDialog
{
    Q_OBJECT
public:
    // The lists' titles: the sort dialog's by default; the column chooser names its own.
    explicit TSortListForm(QWidget *parent = nullptr,
                           const QString &excludedTitle = QStringLiteral("&Изключени"),
                           const QString &includedTitle = QStringLiteral("&Включени"));
    void SetLists(const QStringList &excluded, const QStringList &included);
    QStringList Excluded() const;
    QStringList Included() const;
    QListWidget *ExcludedList, *IncludedList;
    QLabel *ExcludedLbl, *IncludedLbl;
};

// The report kind of the ledger prints and exports: 0 "Стандартен формат", 1 "В текущия вид".
class TSprSelForm : public TPrintChoiceForm
{
    Q_OBJECT
public:
    enum { Standard = 0, CurrentView = 1 };
    explicit TSprSelForm(QWidget *parent = nullptr);
};

class TPokupForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPokupForm(TDDSDat &dat, QWidget *parent = nullptr)
        : TPokupForm(dat, Ledger::Purchases, parent)
    {
    }
    ~TPokupForm() override;

    QPushButton *BtnPrint, *BtnExit, *BtnExcel, *BtnWord, *SaveBtn, *BtnSort;
    QPushButton *BtnFirst, *BtnPrior, *BtnNext, *BtnLast;
    QTableView *DBGrid;
    TPokSumiForm *SumiForm;
    LedgerModel *Model;
    int Tag = 0;
    bool ViewChanged = false;
    // The sort dialog's lists ("Изключени", "Включени").
    QStringList SortExcluded, SortIncluded;
    // Shows the sort dialog on the lists; false on Cancel (tests replace it).
    std::function<bool(QStringList &excluded, QStringList &included)> SortDialog;
    // Asks the report kind (TSprSelForm); false on Cancel.
    std::function<bool(int *kind)> AskReportKind;
    // Asks the print target (TPrintSelForm: 0 Windows, 1 DOS); false on Cancel.
    std::function<bool(int *target)> AskPrintTarget;
    // Shows the print layout (the preview by default).
    std::function<void(report::Report &layout)> ShowLayout;

    void FormActivate();
    void FormClose();
    void SaveBtnClick();
    void DBGridTitleBtnClick(int column);
    void BtnSortClick();
    void BtnPrintClick();
    bool BtnExcelClick();
    bool BtnWordClick();
    void PageView(const QList<LedgerRow> &rows);

    // The rows a print or export of the kind takes: the table in key order, or the current
    // view's copy (remade only when the order changed since the last one).
    bool ReportRows(int kind, QList<LedgerRow> *rows);
    // The print layout over the rows, its labels set.
    std::unique_ptr<TRepPokForm> MakeLayout(const QAbstractItemModel *model) const;

protected:
    TPokupForm(TDDSDat &dat, Ledger ledger, QWidget *parent);
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    TDDSDat &mDat;
    Ledger mLedger;

private:
    void Reopen(const QList<LedgerSort> &order);
    void Move(int row);
    QString Period() const;

    QList<LedgerRow> mViewCopy;
};

class TProdForm : public TPokupForm
{
    Q_OBJECT
public:
    explicit TProdForm(TDDSDat &dat, QWidget *parent = nullptr)
        : TPokupForm(dat, Ledger::Sales, parent)
    {
    }
};

// Shows files of the "Windows" format with the desktop's opener.
void InstallTextFileViewer();

} // namespace mirt::vat
