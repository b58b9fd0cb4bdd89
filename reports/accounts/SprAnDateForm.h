// TSprAnDateForm ("Аналитична ведомост за сметка по документи"): the period, the account and the
// options grid of its levels, the sheet and the documents of its current row over the work
// tables that TSprAnDateDat fills; drill-downs into a document and its entry form.
#pragma once

#include "SprAnDate.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QTableWidget;

namespace mirt {
class TRadioGroup;
}

namespace mirt::accounts {

struct AnDocOutput;

// The view of one document (the chronological statements' drill-down) and the entry form's
// edit of a stored document; installed by whoever provides them. The edit returns DocChanged.
struct DocHooks
{
    std::function<void(int docKey, const QString &start, const QString &end)> view;
    std::function<bool(int year, int month, int docKey)> edit;
};
DocHooks &SprAnDateHooks();

class TSprAnDateForm : public QDialog
{
    Q_OBJECT
public:
    TSprAnDateForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                   QWidget *parent = nullptr);
    ~TSprAnDateForm() override;

    int ShowModal() { return exec(); }
    // 0 fresh, 1 active, 2 preset by a caller (period, account and grid kept).
    int Tag = 0;

    QLineEdit *StartDate, *EndDate, *Smetka;
    QTableWidget *GridOpt;
    QListWidget *AnalList;
    TRadioGroup *SortGroup;
    QComboBox *SaldaBox;
    QPushButton *BtnProcess, *BtnPrint, *BtnExit, *BtnExcel, *BtnWord, *BtnSort;
    QTableView *GridAnal, *GridAnDoc;
    QAction *AnalView, *SmetFldsIn, *KontCodeItem, *KontBulstatItem, *EditDocMenu;

    TSprAnDateDat &engine() { return *mDat; }
    // The options grid as the engine reads it.
    OptGrid Grid() const;

    void FormActivate();
    bool BtnProcessClick();
    void BtnPrintClick();
    void BtnExcelClick();
    void BtnWordClick();
    void BtnSortClick();
    void SmetkaButtonClick();
    void SmetkaChange();
    void GridOptClick();
    void GridOptDblClick();
    void GridOptSetEditText(int row, int col);
    void AnalViewClick();
    void EditDocMenuClick();
    void SmetFldsInClick();
    void GridAnDocTitleBtnClick(int col);
    // The document of the current documents row (0 none).
    int CurrentDocKey() const;
    QString CurrentAccDate() const;
    // What the outputs print: the last run's sheet in the current document order.
    AnDocOutput Output() const;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void ShowSheet();
    void ShowDocs();
    void SetOutputEnabled(bool on);
    int RowLevelAt(int row) const;
    QStringList CurrentKeys() const;
    void FormClose();

    std::unique_ptr<TSprAnDateDat> mDat;
    PickLists mLists;
    QSqlQueryModel *mSheet, *mDocs;
    QList<int> mOrder;
    QStringList mSortAvail, mSortChosen; // the two lists of the sort dialog
    bool mFilling = false;
};

} // namespace mirt::accounts
