// TSprObDateForm ("Оборотна ведомост по документи") over SPROBOR and SPROBDOC, and
// TSprOborForm ("Оборотна  ведомост за месечни периоди") over MAINOBOR with its drill-downs into
// the sheet by documents and the month-range analytical sheet.
#pragma once

#include "DocSort.h"
#include "ObOut.h"
#include "SprObor.h"

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSqlQueryModel;
class QTableView;

namespace mirt::accounts {

class TSprAnalForm;

// The account field with its chooser, "Шаблон", the buttons and the keys of both sheets.
class TOborSheetForm : public QDialog
{
    Q_OBJECT
public:
    int ShowModal() { return exec(); }
    int Tag = 0;
    QLineEdit *Smetka;
    QCheckBox *MaskChk;
    QPushButton *BtnProcess, *BtnPrint, *BtnExcel, *BtnWord, *BtnExit;
    QTableView *GridObor;
    void SmetkaButtonClick();
    virtual bool BtnProcessClick() = 0;
    virtual void BtnPrintClick() = 0;

protected:
    explicit TOborSheetForm(QWidget *parent);
    virtual void Requery() = 0;
    void keyPressEvent(QKeyEvent *e) override;
    void RunProgress(const std::function<RunResult(const Progress &)> &run, RunResult *r);
    QGridLayout *mTop;
    QHBoxLayout *mButtons;
    QStringList mChosen;
    QSqlQueryModel *mObor;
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
    void FormActivate();
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void BtnExcelClick();
    void BtnWordClick();
    void BtnSortClick();
    void GridObDocTitleBtnClick(int col);
    void DocEditMenuClick();
    void AnalViewClick();
    int CurrentDocKey() const;
    ObOutput Output() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    void Requery() override;

private:
    void ShowSheet();
    void ShowDocs();
    std::unique_ptr<TSprObDateDat> mDat;
    QSqlQueryModel *mDocs;
    QList<int> mOrder;
    DocSort mSort;
};

class TSprOborForm : public TOborSheetForm
{
    Q_OBJECT
public:
    TSprOborForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    ~TSprOborForm() override;
    QSpinBox *StartMes = nullptr, *EndMes = nullptr;    // the month range
    QLineEdit *StartDate = nullptr, *EndDate = nullptr; // the consolidated sheet
    QSpinBox *BrZnak;
    QCheckBox *GroupCheck;
    QAction *DocView, *AnalView;
    TSprObDateForm *ObDateForm = nullptr;
    TSprAnalForm *AnalForm = nullptr;
    TSprOborDat &engine() { return *mDat; }
    void FormActivate();
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void BtnExcelClick();
    void BtnWordClick();
    void GridOborDblClick();
    void AnalViewClick();
    QString CurrentSmetka() const;
    ObOutput Output() const;

protected:
    TSprOborForm(db::Database &db, const QSqlDatabase &work, bool byDates, QWidget *parent);
    void showEvent(QShowEvent *e) override;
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
