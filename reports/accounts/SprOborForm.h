// TSprObDateForm ("Оборотна ведомост по документи") over SPROBOR and SPROBDOC, and
// TSprOborForm ("Оборотна  ведомост за месечни периоди") over MAINOBOR with its drill-downs into
// the sheet by documents and the month-range analytical sheet.
#pragma once

#include "DocSort.h"
#include "ObOut.h"
#include "SprObor.h"

#include <QDialog>
#include <QSqlQueryModel>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace mirt::accounts {

class TDocsModel;

class TSprAnalForm;
class TSprObDateForm;

// The rows of a sheet's grid: the amounts of the columns first..last at the value decimals,
// right-aligned, and each row's background from `background` (an invalid colour: none).
class TAmountModel : public QSqlQueryModel
{
public:
    using Background = std::function<QColor(const TAmountModel &, int row)>;
    TAmountModel(int first, int last, Background background, QObject *parent);
    QVariant data(const QModelIndex &idx, int role) const override;
    // The text of a cell as stored.
    QString Text(int row, int col) const;
    int first, last;
    Background background;
};

// The account field with its chooser, "Шаблон", the buttons and the keys of the turnover
// sheets; the month range, the grouping and the drill-downs of the sheets that have them.
class TOborSheetForm : public QDialog
{
    Q_OBJECT
public:
    int ShowModal() { return exec(); }
    int Tag = 0;
    // The framed parameters above the grid.
    QGroupBox *Panel;
    QLineEdit *Smetka;
    QCheckBox *MaskChk;
    QPushButton *BtnProcess, *BtnPrint, *BtnExcel, *BtnWord, *BtnExit;
    QTableView *GridObor;
    // The month range (null on the sheets of dates).
    QSpinBox *StartMes = nullptr, *EndMes = nullptr;
    // Grouping by the code's leading characters and the drill-downs of an account row (null on
    // the sheet by documents).
    QCheckBox *GroupCheck = nullptr;
    QSpinBox *BrZnak = nullptr;
    QAction *DocView = nullptr, *AnalView = nullptr;
    TSprObDateForm *ObDateForm = nullptr;
    TSprAnalForm *AnalForm = nullptr;
    void SmetkaButtonClick();
    // Every showing activates the form; only a fresh one (Tag 0 or 2) prepares it.
    virtual void FormActivate() = 0;
    virtual bool BtnProcessClick() = 0;
    virtual void BtnPrintClick() = 0;
    virtual void BtnExcelClick() = 0;
    virtual void BtnWordClick() = 0;

protected:
    explicit TOborSheetForm(QWidget *parent);
    virtual void Requery() = 0;
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void RunProgress(const std::function<RunResult(const Progress &)> &run, RunResult *r);
    // "От месец" and "До месец", or "От дата" and "До дата", in rows 0 and 1.
    void AddMonthRange();
    void AddDateRange(QLineEdit **start, QLineEdit **end);
    // "Групиране" with "до знак" and the drill-down items of the grid.
    void AddGrouping();
    // A fresh activation: the parameters reloaded, the outputs off until a run, no chosen
    // accounts; the month range (when there is one) at the working month.
    void StartActivation(db::Database &db);
    // The set's sheet by documents for an account and a period.
    void OpenDocSheet(const QString &start, const QString &end, const QString &smetka);
    // False, after the warning, for an account without analytic levels.
    bool AnalyticAccount(db::Database &db, const QString &smetka);
    QGridLayout *mTop;
    QHBoxLayout *mButtons;
    QStringList mChosen;
    TAmountModel *mObor;
};

class TSprObDateForm : public TOborSheetForm
{
    Q_OBJECT
public:
    TSprObDateForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    ~TSprObDateForm() override;
    QLineEdit *StartDate, *EndDate;
    QPushButton *BtnSort;
    QTableView *GridObDoc;
    QAction *AnalView, *SmetFldsIn, *DocEditMenu;
    TSprObDateDat &engine() { return *mDat; }
    void Preset(const QString &start, const QString &end, const QString &smetka, bool mask);
    void FormActivate() override;
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;
    void BtnSortClick();
    void GridObDocTitleBtnClick(int col);
    void DocEditMenuClick();
    void AnalViewClick();
    int CurrentDocKey() const;
    ObOutput Output() const;

protected:
    void done(int r) override;
    void Requery() override;

private:
    void ShowSheet();
    void ShowDocs();
    std::unique_ptr<TSprObDateDat> mDat;
    TDocsModel *mDocs;
    QList<int> mOrder;
    DocSort mSort;
};

class TSprOborForm : public TOborSheetForm
{
    Q_OBJECT
public:
    TSprOborForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    ~TSprOborForm() override;
    QLineEdit *StartDate = nullptr, *EndDate = nullptr; // the consolidated sheet
    TSprOborDat &engine() { return *mDat; }
    void FormActivate() override;
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;
    void GridOborDblClick();
    void AnalViewClick();
    QString CurrentSmetka() const;
    ObOutput Output() const;

protected:
    TSprOborForm(db::Database &db, const QSqlDatabase &work, bool byDates, QWidget *parent);
    void done(int r) override;
    void Requery() override;

private:
    void ShowSheet();
    bool mByDates;
    std::unique_ptr<TSprOborDat> mDat;
};

// TSprOborDForm ("Сборна oборотна ведомост"): the consolidated turnover sheet for two dates.
class TSprOborDForm : public TSprOborForm
{
    Q_OBJECT
public:
    TSprOborDForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
};

} // namespace mirt::accounts
