// TSprHron3Form "Хронологична ведомост по дати и синтетични сметки": statement 3's sums per
// account pair and document date, shown straight from the query, printed, written for
// PAGEVIEW or exported.
#pragma once

#include "Hron3.h"
#include "HronForm.h"

class QStandardItemModel;

namespace mirt::chrono {

class THron3Out;

class TSprHron3Form : public THronResultForm
{
    Q_OBJECT
public:
    TSprHron3Form(db::Database &db, QString workDir, QWidget *parent = nullptr);
    ~TSprHron3Form() override;

    QList<Hron3Row> QryHron3; // set by PrepareHron3

    void PageView();
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;

protected:
    void FormActivate() override;

private:
    db::Database &mDb;
    QString mWorkDir;
    QStandardItemModel *mModel;
};

} // namespace mirt::chrono

extern mirt::chrono::TSprHron3Form *SprHron3Form;
