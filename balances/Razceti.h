// The settlement forms over TRazcDM: TRazcetiForm ("Разчети с контрагенти в лева"), its currency
// twin TRazcValForm ("Разчети с контрагенти във валута") and TRazcRavnForm ("Равнение на разчети
// с контрагенти в лева"), which balances the small differences. The list of suppliers and
// clients, the payment or balancing document handed to the entry form, the account's sheet by
// documents and the prints.
#pragma once

#include "RazcDat.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace mirt::report {
class Report;
}

namespace mirt::bal {

class TRazcForm : public QDialog
{
    Q_OBJECT
public:
    TRazcForm(db::Database &db, const QSqlDatabase &work, RazcMode mode, QWidget *parent = nullptr);
    ~TRazcForm() override;

    TRazcDM &engine() { return *mDm; }
    int ShowModal() { return exec(); }
    int Tag = 0;

    QPushButton *ProcessBtn, *PayBtn, *DocBtn, *PrintBtn, *DDSPrnBtn, *ExitBtn, *BtnFilter;
    QLineEdit *Mesec, *edFilter, *CheckSuma1, *CheckSuma2;
    // A range box left or used: its leva value taken and shown again; false when refused.
    bool TakeRangeBox(QLineEdit *box);
    QComboBox *VidPay;
    QTabWidget *KontrPage;
    QTableWidget *DostavGrid, *KlientiGrid;
    QRadioButton *ByCode, *ByName;

    // The entry form on the hand-over tables (the form set installs it).
    ShowEntryFn showEntry;
    // The account's sheet by documents: account, its levels' names and codes (installed too).
    std::function<void(const RazcRow &)> showDocuments;
    // The print choice (TPrintSelForm's index; false on cancel) and the preview of a layout;
    // the dialog and the preview unless a caller replaces them.
    std::function<bool(int *target)> AskPrintTarget;
    std::function<void(report::Report &)> ShowLayout;

    void FormActivate();
    void ProcessBtnClick();
    void PayBtnClick();
    void DocBtnClick();
    void PrintBtnClick();
    void DDSPrnBtnClick();
    void BtnFilterClick();
    // A title click on column 0..6: the list in the order of that column's index.
    void SetSortIndex(int column);
    // The level titles of the active grid follow its current row.
    void TblRazcAfterScroll();
    // The sheet shown: 1 suppliers, 2 clients.
    int Sheet() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void ShowList();
    void Enables();
    int CurrentIndex() const;
    void Show(report::Report &layout);

    std::unique_ptr<TRazcDM> mDm;
    bool mPayAllowed = false, mDocsAllowed = false;
    QList<int> mShown[2];
};

class TRazcetiForm : public TRazcForm
{
    Q_OBJECT
public:
    TRazcetiForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr)
        : TRazcForm(db, work, RazcMode::Leva, parent)
    {
    }
};

class TRazcValForm : public TRazcForm
{
    Q_OBJECT
public:
    TRazcValForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr)
        : TRazcForm(db, work, RazcMode::Currency, parent)
    {
    }
};

class TRazcRavnForm : public TRazcForm
{
    Q_OBJECT
public:
    TRazcRavnForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr)
        : TRazcForm(db, work, RazcMode::Balancing, parent)
    {
    }
};

} // namespace mirt::bal
