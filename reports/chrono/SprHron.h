// TSprHronForm "Х р о н о л о г и ч н и   в е д о м о с т и": the one dialog from which the
// seven chronological statements are built: the period, the filter over eight document fields
// with their order and marks, the debit and credit account with their analytic rows and pick
// lists, and the choice of statement. The rules live in TSprHronDat; the form shows them.
#pragma once

namespace mirt::shell {
class TDateField;
}

#include "Hron4.h"
#include "LookupDialog.h"
#include "SprHronDat.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

#include <array>
#include <optional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace mirt {
class TRadioGroup;
}

namespace mirt::chrono {

// A caller's preset of statement 6: the period by accounting dates, the two accounts and the
// analytic cells (column 1 of rows 0..6) of the caller's own side.
struct Hron6Preset
{
    QDate start, end;
    QString dtSmet, ktSmet;
    bool debitCells = true; // the cells go to the debit grid, else to the credit grid
    std::array<QString, 7> cells;
};

class TSprHronForm : public QDialog
{
    Q_OBJECT
public:
    TSprHronForm(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent = nullptr);

    int Tag = 0; // 0 fresh, 1 active, 2 preset by another form, 3 active after a preset
    int WYear = 0;

    TRadioGroup *PeriodGroup, *LogGroup, *SprGroup;
    QSpinBox *StartMes, *EndMes;
    shell::TDateField *StartDate, *EndDate;
    QTableWidget *Param, *SortPar, *DtAnal, *KtAnal;
    QListWidget *Oper1, *Oper2;
    QLineEdit *Mask1, *Mask2, *DtSmet, *KtSmet;
    QPlainTextEdit *ParList, *DtAnalList, *KtAnalList;
    QPushButton *SprBtn, *SQLBtn, *ExitBtn;

    int ShowModal() { return exec(); }
    void FormActivate();
    void ClearFilters();
    bool GetSmetStru(bool debit);
    // What the builders read of the controls.
    SelectorInput Input() const;
    HronState State() const;

    void SprBtnClick();
    void PrepareHron1(bool review);
    void PrepareHron2(bool review);
    void PrepareHron3(bool review);
    void PrepareHron4(bool review);
    void PrepareHron6(bool review);
    // Statements 4 and 6: the query `q` and the selector's state into the result form's fields
    // when `change` is set or the query differs from the form's (the form reads the postings as
    // it fills its tables).
    void ReloadPostings(const SqlText &q, const HronState &st, bool &change, SqlText &formQuery,
                        HronState &selector);
    void PrepareHron5(bool review);
    void PrepareHron7(bool review);
    // Tag 2 with the preset's period, accounts and cells; the statement locked to statement 6
    // and the SQL review hidden. The activation keeps them.
    void PresetHron6(const Hron6Preset &p);
    // Statements this build offers (items of SprGroup).
    static bool Offered(int item);

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    void ResetParam();
    void ApplyView(const OperView &v);
    void ParamClicked(int row);
    void Oper1Chosen(int index);
    void Oper2Chosen(int index);
    void AccountChanged(bool debit);
    void AnalClicked(bool debit);
    void AnalChoose(bool debit);
    void AnalCellEdited(bool debit, int row, int col);
    void SaveAnalList(bool debit);
    void ParListChoose();
    void SaveParList();
    void SmetEllipsis(bool debit);
    void SprGroupRule();
    QTableWidget *AnalGrid(bool debit) const { return debit ? DtAnal : KtAnal; }
    QPlainTextEdit *AnalList(bool debit) const { return debit ? DtAnalList : KtAnalList; }
    QString ListPath(bool debit, int row) const;
    void Warn(const QString &text) const;

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    bool mFilling = false;
    std::optional<lookup::LookupDialog::Options> mNomOptions, mSmetOptions;
};

} // namespace mirt::chrono

extern mirt::chrono::TSprHronForm *SprHronForm;
