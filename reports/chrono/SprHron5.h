// TSprHron5Form "Ведомост по сметки и документи": statement 5's account pairs above the
// documents of the current pair, printed, written for PAGEVIEW or exported.
#pragma once

#include "Hron5.h"
#include "HronForm.h"
#include "WorkTableModel.h"

#include <QSqlDatabase>

class QStandardItemModel;
class QTableView;

namespace mirt::chrono {

class THron5Out;

class TSprHron5Form : public THronResultForm
{
    Q_OBJECT
public:
    TSprHron5Form(db::Database &db, QSqlDatabase work, QString workDir,
                  QWidget *parent = nullptr);
    ~TSprHron5Form() override;

    SqlText QryHron5, QryDoc5; // set by PrepareHron5
    const QList<Hron5Pair> &Pairs() const { return mPairs; }
    QTableView *GridSmet, *GridDoc;

    void LoadHron5();
    void PageView();
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;

protected:
    void FormActivate() override;

private:
    void ShowDocs();

    THron5Out Out() const;

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    QStandardItemModel *mPairModel;
    local::WorkTableModel *mDocModel;
    QList<Hron5Pair> mPairs;
};

} // namespace mirt::chrono

extern mirt::chrono::TSprHron5Form *SprHron5Form;
