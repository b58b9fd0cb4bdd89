// TSprHron7Form "К р ъ с т о с а н а   в е д о м о с т": statement 7's account pairs turned
// into HR7SMET (each account with its turnovers, its pairs under it), shown, printed, written
// for PAGEVIEW or exported.
#pragma once

#include "Hron7.h"
#include "HronForm.h"

#include <QSqlDatabase>

namespace mirt::chrono {

class THron7Out;

class TSprHron7Form : public THronResultForm
{
    Q_OBJECT
public:
    TSprHron7Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent = nullptr);
    ~TSprHron7Form() override;

    SqlText QryHron7; // set by PrepareHron7
    int RowTotal = 0;
    const QList<Hron7Row> &Rows() const { return mRows; }

    bool CreateWTables();
    void FillTable();
    void PageView();
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;

protected:
    void FormActivate() override;

private:
    THron7Out Out() const;

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    THronSqlModel *mModel;
    QList<Hron7Row> mRows;
};

} // namespace mirt::chrono

extern mirt::chrono::TSprHron7Form *SprHron7Form;
