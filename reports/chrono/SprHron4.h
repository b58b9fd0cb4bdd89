// TSprHron4Form "Хронологична ведомост по дати и аналитични сметки": statement 4's groups of
// postings by accounts and document date (or over the period with "По дати" cleared) with the
// grouped analytic rows of each side, kept in HR6SMET, HR4DTAN and HR4KTAN, printed, written
// for PAGEVIEW or exported.
#pragma once

#include "Hron4.h"
#include "Hron4Out.h"
#include "HronForm.h"
#include "WorkTableModel.h"

#include <QSqlDatabase>

class QCheckBox;
class QListWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace mirt::chrono {

// Shared with statement 6: the parameters page (the first two items of each list ticked), one
// side's detail rows with the columns the lists ask for, and both sides of header row `row`
// (null, the grids empty, without such a row).
QWidget *Hron4ParamsPage(QWidget *parent, QListWidget **parMat, QListWidget **parVal);
void FillHron4Side(THron2Dat &dat, QTableView *grid, QStandardItemModel *model, bool debit,
                   const QString &smet, const QList<Hron4Detail> &rows, const QListWidget *ParMat,
                   const QListWidget *ParVal);
struct Hron4SideViews
{
    QTableView *dtGrid, *ktGrid;
    QStandardItemModel *dt, *kt;
    const QListWidget *parMat, *parVal;
};
// Both sides of header `h` (null: the grids empty) from its rows.
void FillHron4Sides(THron2Dat &dat, const Hron4Header *h, const QList<Hron4Detail> &dt,
                    const QList<Hron4Detail> &kt, const Hron4SideViews &v);
// The header grid of statements 4 and 6 over their header table (HR6SMET or HR4SMET), read a
// page at a time: accounts, date and value with the value decimals.
local::WorkTableModel *Hron4HeadModel(bool six, QObject *parent);
QVariant Hron4HeadCell(const Hron4Header &h, int column, int role);
// Fills the work tables by `fill` under the progress window and shows their header rows (none,
// and the failure told, when it fails).
void FillHron4Heads(local::WorkTableModel *head, const QSqlDatabase &work, bool six,
                    const std::function<bool(QString *error, const Progress &progress)> &fill);
// The header row of `row` of such a grid (key 0 outside its rows).
Hron4Header Hron4HeadAt(const local::WorkTableModel *model, int row);
// The grids' masks: values with SysTotalDec decimals, quantities with the kind's decimals.
QString Hron4MoneyMask();
QString Hron4QuantMask(int decimals);
// The outputs' parameters from the system parameters.
Hron4OutParams Hron4Params(const HronPeriod &period, bool byDates, int filterKey);
// A work table the output could not read, told as the failure it is.
void TellHron4Out(const THron4Out &out);
// The print choice of statements 4 and 6: either layout or either DOS width; false on cancel.
bool PrintWide(QWidget *parent, const THron4Out &out, const QString &workDir);

class TSprHron4Form : public THronResultForm
{
    Q_OBJECT
public:
    TSprHron4Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent = nullptr);
    ~TSprHron4Form() override;

    // Set by PrepareHron4: the composed query and the selector's state the fill reads by.
    SqlText QrySmet;
    HronState Selector;

    QTabWidget *Hron4Pages;
    QTableView *SmetGrid, *DtAnalGrid, *KtAnalGrid;
    QListWidget *ParMat, *ParVal;
    QCheckBox *cbDate;

    enum Page
    {
        SmetSheet,
        AnalSheet,
        ParSheet
    };
    // The header rows shown, as the work table holds them.
    int HeaderCount() const;
    Hron4Header Header(int row) const;

    bool CreateWTables();
    void LoadHron4();
    // The header key the outputs keep to (0: every header row).
    int FilterKey() const;
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;

protected:
    void FormActivate() override;

private:
    void cbDateClick();
    void ShowDetails();
    Hron4OutParams Params() const;

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    std::unique_ptr<THron2Dat> mDat;
    local::WorkTableModel *mHead;
    QStandardItemModel *mDt, *mKt;
    bool mTablesOk = false;
    bool mByDates = true;
};

} // namespace mirt::chrono

extern mirt::chrono::TSprHron4Form *SprHron4Form;
