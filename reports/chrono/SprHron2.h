// TSprHron2Form, statement 2 and the document drill-down view: the documents of its query,
// the account pairs of the chosen document and the analytic breakdown of the chosen pair on
// each side, with the optional stock and currency columns; printing and export go through
// the four work tables, rebuilt when the view has moved on since the last output.
#pragma once

#include "WorkTableModel.h"

#include "Hron2.h"
#include "Hron2Out.h"
#include "HronForm.h"

#include <QSqlDatabase>

class QListWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace mirt::chrono {

class TSprHron2Form : public THronResultForm
{
    Q_OBJECT
public:
    TSprHron2Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent = nullptr);
    ~TSprHron2Form() override;

    SqlText QryDoc; // set by the caller
    int DocCount = 0;

    QTabWidget *HronPages;
    QTableView *DocGrid, *SmetGrid, *DtAnalGrid, *KtAnalGrid;
    QListWidget *ParMat, *ParVal;

    enum Page
    {
        DocSheet,
        SmetSheet,
        AnalSheet,
        ParSheet
    };
    // The documents of the view as its work table holds them.
    QList<Hron2Doc> Docs() const;
    const QList<Hron2Pair> &Pairs() const { return mPairs; }
    int CurDocKey() const { return mCurDocKey; }
    bool WorkTablesStale() const { return mWorkStale; }

    bool CreateWTables();
    // Rebuilds the work tables for every document (from the documents page) or the current one.
    bool BuildWorkTables();
    // The documents the outputs cover: all, or the current one away from the documents page.
    int ScopeDocKey() const;
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;
    void PageViewA4();
    void PageViewA3();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // The DOS report file under the progress window, and the viewer on it.
    void PageView(const THron2Out &out, bool a3);
    void PageChanged(int page);
    void LeavePage(int page);
    void EnterPage(int page);
    void LoadPairs();
    void LoadAnalytics();
    void FillSide(QTableView *grid, QStandardItemModel *model, const Hron2Pair &p, bool debit);
    void ApplyColumns();
    int CurrentDocKey() const;
    bool PrepareOutput();
    Hron2OutParams Params(int scope) const;

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    std::unique_ptr<THron2Dat> mDat;
    local::WorkTableModel *mDocModel;
    QStandardItemModel *mSmetModel, *mDtModel, *mKtModel;
    QList<Hron2Pair> mPairs;
    int mPage = DocSheet;
    int mShownDocKey = 0, mCurDocKey = 0;
    QString mShownDtSmet, mShownKtSmet;
    bool mAccountsStale = true, mAnalyticsStale = false, mWorkStale = true;
    bool mTablesOk = false;
    int mBuiltScope = -1;
    int mDtKind = 0, mKtKind = 0;
};

// The title of the stock grids' item column by quantity kind.
QString QuantKindName(int kind);

} // namespace mirt::chrono

extern mirt::chrono::TSprHron2Form *SprHron2Form;
