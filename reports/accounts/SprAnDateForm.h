// TSprAnDateForm ("Аналитична ведомост за сметка по документи"): the period, the account and the
// options grid of its levels, the sheet and the documents of its current row over the work
// tables that TSprAnDateDat fills; drill-downs into a document and its entry form.
#pragma once

#include "AnalSheetForm.h"
#include "DocSort.h"
#include "SprAnDate.h"

#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QPushButton;
class QSqlQuery;
class QSqlQueryModel;
class QTableView;

namespace mirt::accounts {

class TDocsModel;

struct AnDocOutput;

// The view of one document (the chronological statements' drill-down) and the entry form's
// edit of a stored document; installed by whoever provides them. The edit returns DocChanged.
struct DocHooks
{
    std::function<void(int docKey, const QString &start, const QString &end)> view;
    std::function<bool(int year, int month, int docKey)> edit;
};
DocHooks &SprAnDateHooks();

class TSprAnDateForm : public TAnalSheetForm
{
    Q_OBJECT
public:
    TSprAnDateForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                   QWidget *parent = nullptr);
    ~TSprAnDateForm() override;

    QLineEdit *StartDate, *EndDate;
    QPushButton *BtnSort;
    QTableView *GridAnal, *GridAnDoc;
    QAction *AnalView, *SmetFldsIn, *EditDocMenu;

    TSprAnDateDat &engine() { return *mDat; }

    // A caller's preset (Tag 2): the period, the account and both columns of the grid.
    void Preset(const QString &start, const QString &end, const QString &smetka,
                const OptGrid &grid);
    void FormActivate() override;
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    virtual void BtnExcelClick();
    virtual void BtnWordClick();
    void BtnSortClick();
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
    void done(int r) override;
    void Requery() override;
    // A processing run with its progress; false (the user told, the focus moved) on failure.
    bool RunProcess(const std::function<RunResult(const Progress &)> &run);
    // The result after a run or an edit: the sheet and the documents of its current row.
    virtual void ShowSheet();
    virtual void ClearViews();
    void ShowDocs();
    // The documents grid's query and its values (false for none) and its fields:
    // 1..DocFields() after the seven key columns, titled DocTitle(k).
    virtual bool DocsQuery(QString *sql, QVariantList *values) const;
    virtual int DocFields() const { return 11; }
    virtual QString DocTitle(int k) const;
    void SetOutputEnabled(bool on);

    TDocsModel *mDocs;
    QList<int> mOrder;
    DocSort mSort;

private:
    QStringList CurrentKeys() const;
    void FormClose();

    std::unique_ptr<TSprAnDateDat> mDat;
    QSqlQueryModel *mSheet;
};

} // namespace mirt::accounts
