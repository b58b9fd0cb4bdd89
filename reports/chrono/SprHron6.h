// TSprHron6Form "Ведомост по аналитични сметки и документи": statement 6's groups of postings
// by accounts, date and document, the analytic rows of each side and the document of each
// group, kept in HR4SMET, HR4DTAN, HR4KTAN and HR6DTDOC.
#pragma once

#include "Hron4Out.h"
#include "Hron6.h"
#include "HronForm.h"
#include "WorkTableModel.h"

#include <QSqlDatabase>

class QListWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace mirt::chrono {

class TSprHron6Form : public THronResultForm
{
    Q_OBJECT
public:
    TSprHron6Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent = nullptr);
    ~TSprHron6Form() override;

    // Set by PrepareHron6: the composed query and the selector's state the fill reads by.
    SqlText QrySmet;
    HronState Selector;

    QTabWidget *Hron6Pages;
    QTableView *SmetGrid, *DtAnalGrid, *KtAnalGrid, *DocGrid;
    QListWidget *ParMat, *ParVal;

    enum Page
    {
        SmetSheet,
        AnalSheet,
        DocSheet,
        ParSheet
    };
    // The header rows shown, as the work table holds them.
    int HeaderCount() const;
    Hron4Header Header(int row) const;

    bool CreateWTables();
    void LoadHron6();
    // The header key the outputs keep to: 0 (every header row) on the accounts page, else the
    // current header row's.
    int FilterKey() const;
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;

protected:
    void FormActivate() override;

private:
    void ShowCurrent();
    Hron4OutParams Params() const;

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    std::unique_ptr<THron2Dat> mDat;
    local::WorkTableModel *mHead;
    QStandardItemModel *mDt, *mKt, *mDoc;
    bool mTablesOk = false;
};

} // namespace mirt::chrono

extern mirt::chrono::TSprHron6Form *SprHron6Form;
