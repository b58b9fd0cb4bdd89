// TDnevForm, the VAT journals dialog: filters the VAT journal of the working year, shows its
// control sums, prepares the purchase and sales ledgers and opens their views, writes the
// ledger files and prints the filtered journal. TDnevViewForm shows the prepared ledger rows.
#pragma once

#include "DnevJournal.h"
#include "DnevPok.h"
#include "Report.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;

namespace mirt::vat {

// The journal grid: the filtered rows, the visible columns in their order.
class DnevModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(QList<DnevRow> rows, QList<DnevCol> columns);
    const QList<DnevRow> &rows() const { return mRows; }
    const QList<DnevCol> &columns() const { return mColumns; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QList<DnevRow> mRows;
    QList<DnevCol> mColumns;
};

// The journal print: the selection line, the visible columns, the control sums.
class TRepDnevForm : public report::Report
{
public:
    TRepDnevForm(const QList<DnevCol> &columns, const QString &selection, const DnevSums &sums);
    report::Element *FirmaLbl = nullptr;

protected:
    void BeforePrint() override;
};

// The prepared ledger rows as they go to the files.
class TDnevViewForm : public QDialog
{
    Q_OBJECT
public:
    TDnevViewForm(TDDSDat &dat, Ledger ledger, QWidget *parent = nullptr);
    QSpinBox *NRed;
    QPushButton *BtnFind, *BtnExit;
    QTableView *Grid;
    // "&Намери по номер на реда": the row whose RedNumb is NRed; false when none.
    bool BtnFindClick();

private:
    TDDSDat &mDat;
    Ledger mLedger;
    class LedgerRowsModel *mModel = nullptr;
};

struct KontrChoice
{
    QString danNomer, bulstat, name;
};

class TDnevForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDnevForm(TDDSDat &dat, QWidget *parent = nullptr);
    ~TDnevForm() override;

    QComboBox *TipDoc, *FromMes, *ToMes, *FmtOut;
    QLineEdit *FromNumb, *ToNumb, *FromDate, *ToDate, *Arc, *DanNumb, *Bulstat, *OutDrive;
    QPushButton *DanNumbBtn, *BulstatBtn, *OutDriveBtn;
    QListWidget *Sdelki;
    QTableView *GridDnev;
    QPushButton *BtnFilter, *BtnFields, *BtnExit, *BtnPok, *BtnProd, *BtnDisk, *BtnSumi,
        *BtnPrint;
    TDnevSumiForm *SumiForm;
    DnevModel *Model;
    int Tag = 0;
    bool WTables = false;
    DnevSums Sums;

    // What the dialog asks of the user and of other features (tests replace them).
    std::function<void()> ReloadParams;
    std::function<bool(QStringList &hidden, QStringList &chosen)> ChooseColumns;
    std::function<std::optional<KontrChoice>(int sortMode, const QString &search)> ChooseKontr;
    std::function<void(Ledger ledger)> ShowLedgerView;
    std::function<void(Ledger ledger)> ShowDnevView;
    std::function<void(report::Report &layout)> ShowLayout;

    void FormActivate();
    void FormClose();
    DnevControls Controls() const;
    void DoSetFilters();
    bool Reload();
    void CalcSumi();
    void BtnFilterClick();
    void BtnSumiClick();
    // "&Полета"; without the chooser when only the months changed.
    void BtnFieldsClick(bool showChooser = true);
    void GridTitleClick(int section);
    void MonthChanged();
    bool OutDriveOk();
    void OutDriveExit();
    void BtnPokClick();
    void BtnProdClick();
    void BtnDiskClick();
    void BtnPrintClick();
    void ChooseDanNumb();
    void ChooseBulstat();
    std::unique_ptr<TRepDnevForm> MakeLayout() const;

    int FromMesV() const { return mFromMes; }
    int ToMesV() const { return mToMes; }
    const DnevOrder &Order() const { return mOrder; }
    const MaxArchive &Max() const { return mMax; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool PrepareLedger(Ledger ledger);
    void SetButtons(bool on);

    TDDSDat &mDat;
    int mYear = 0, mFromMes = 1, mToMes = 1;
    MaxArchive mMax;
    DnevOrder mOrder;
    QStringList mHidden, mChosen; // the column chooser's lists
    bool mActivated = false;
};

} // namespace mirt::vat
