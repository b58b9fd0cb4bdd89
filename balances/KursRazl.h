// TKursRazlForm ("Преоценка на валута, задължения и вземания") over TKursRazlDat: the month and
// the accounting date, the three sheets of analytic accounts with their currencies and
// differences, the revaluation document handed to the entry form and the print.
#pragma once

#include "KursRazlDat.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace mirt::report {
class Report;
}

namespace mirt::bal {

class TKursRazlForm : public QDialog
{
    Q_OBJECT
public:
    TKursRazlForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    ~TKursRazlForm() override;

    TKursRazlDat &engine() { return *mDat; }
    int ShowModal() { return exec(); }
    int Tag = 0;

    QComboBox *CBoxMesec;
    QLineEdit *AccDate;
    QPushButton *ProcessBtn, *SaveBtn, *PrintBtn, *ExitBtn, *BtnVKurs;
    QTabWidget *ValPage;
    std::array<QTableWidget *, 3> SumGrids{}, Grids{};

    ShowEntryFn showEntry;
    // The exchange-rate register filtered by the accounting date (installed by the form set).
    std::function<void(const QString &date)> showRates;
    // Shows a print layout; the preview unless a caller replaces it.
    std::function<void(report::Report &)> ShowLayout;

    void FormActivate();
    bool ProcessBtnClick();
    void SaveBtnClick();
    void PrintBtnClick();
    void BtnVKursClick();
    KursSheet Sheet() const;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void HideGrids();
    void ShowSheets();
    void ShowLines(int sheet);
    // The account list's level titles: the nomenclature names of the current account.
    void ShowTitles(int sheet);

    std::unique_ptr<TKursRazlDat> mDat;
    QSqlDatabase mWork;
    bool mDocsAllowed = false;
};

} // namespace mirt::bal
