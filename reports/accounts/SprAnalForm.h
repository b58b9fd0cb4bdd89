// TSprAnalForm ("Аналитична ведомост за сметка за месечни периоди") and its date-period twin
// TSprAnalDForm ("Аналитична ведомост за сметка"): the period, the account and its options
// grid, the subtotal level, the sheet of MAINANAL that TSprAnalDat fills, its outputs and the
// drill-down into the sheet by documents preset for the current row.
#pragma once

#include "AnalOut.h"
#include "AnalSheetForm.h"
#include "SprAnal.h"

#include <memory>

class QLineEdit;
class QSpinBox;
class QSqlQueryModel;
class QTableView;

namespace mirt::accounts {

class TSprAnDateForm;

class TSprAnalForm : public TAnalSheetForm
{
    Q_OBJECT
public:
    TSprAnalForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                 QWidget *parent = nullptr);
    ~TSprAnalForm() override;

    QSpinBox *StartMes = nullptr, *EndMes = nullptr;    // the month-range sheet
    QLineEdit *StartDate = nullptr, *EndDate = nullptr; // the date-period sheet
    QSpinBox *SumLevel;
    QTableView *GridAnal;
    QAction *AnalDocView;
    // The sheet by documents of the set, opened for the current row.
    TSprAnDateForm *DocForm = nullptr;

    TSprAnalDat &engine() { return *mDat; }
    // A caller's preset (Tag 2) of the month-range sheet: the months and the account.
    void PresetMonths(int from, int to, const QString &smetka);
    // The same for the date-period sheet.
    void PresetDates(const QString &start, const QString &end, const QString &smetka);
    void FormActivate() override;
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void BtnExcelClick();
    void BtnWordClick();
    void AnalDocViewClick();
    AnalOutput Output() const;
    // The preset of the drill-down for the current row; false on "яя ОБЩО" or without a row.
    bool DrillPreset(QString *start, QString *end, OptGrid *grid) const;

protected:
    TSprAnalForm(db::Database &db, const QSqlDatabase &work, const QString &workDir, bool byDates,
                 QWidget *parent);
    void done(int r) override;
    void Requery() override;
    void AccountChanged(const SmetStru &s) override;

private:
    void ShowSheet();

    bool mByDates;
    std::unique_ptr<TSprAnalDat> mDat;
    QSqlQueryModel *mSheet;
};

class TSprAnalDForm : public TSprAnalForm
{
    Q_OBJECT
public:
    TSprAnalDForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                  QWidget *parent = nullptr);
};

} // namespace mirt::accounts
