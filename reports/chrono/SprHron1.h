// TSprHron1Form "Хронологична ведомост по синтетични сметки": statement 1's rows from its
// composed query into HR1DOC, shown in the grid, printed, written for PAGEVIEW or exported.
#pragma once

#include "Hron1.h"
#include "HronForm.h"

#include <QSqlDatabase>

namespace mirt::chrono {

class TSprHron1Form : public THronResultForm
{
    Q_OBJECT
public:
    TSprHron1Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent = nullptr);

    Hron1Sql QryDetHron1; // set by PrepareHron1
    // The last run with its data rows, read back from HR1DOC when first asked for (the run
    // itself writes them there without holding them).
    const Hron1Result &Result() const;

    bool CreateTblHron();
    void PageView();
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;

protected:
    void FormActivate() override;

private:
    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    THronSqlModel *mModel;
    Hron1Result mRes;
    mutable Hron1Result mShown;
    mutable bool mShownLoaded = false;
};

} // namespace mirt::chrono

extern mirt::chrono::TSprHron1Form *SprHron1Form;
