// TSprRefForm "Аналитични кореспонденции на сметка": the period of accounting dates, the account
// chosen through the analytic-account chooser, its options grid, the order, the debit or credit
// side, the result grid over SPRANAL that TSprRefDat fills, its outputs and the drill-down into
// chronological statement 6 preset for the current line.
#pragma once

namespace mirt::shell {
class TDateField;
}

#include "AnalSheetForm.h"
#include "RptRef.h"
#include "SprRef.h"

#include <memory>

class QTableView;

namespace mirt::chrono {
class TSprHronForm;
struct Hron6Preset;
} // namespace mirt::chrono

namespace mirt::accounts {

class TSprRefForm : public TAnalSheetForm
{
    Q_OBJECT
public:
    TSprRefForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                QWidget *parent = nullptr);
    ~TSprRefForm() override;

    shell::TDateField *StartDate, *EndDate;
    TRadioGroup *VidGroup;
    QTableView *GridRef;
    QAction *AnalDocView;
    // The chronological selector of the set, preset for the current line.
    chrono::TSprHronForm *HronForm = nullptr;

    TSprRefDat &engine() { return *mDat; }
    void FormActivate() override;
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void PageView();
    bool BtnExcelClick();
    void BtnWordClick();
    void AnalDocViewClick();
    RefOutput Output() const;
    // The selector's preset for the current line; false without one.
    bool DrillPreset(chrono::Hron6Preset *p) const;

protected:
    void done(int r) override;
    // The engine reads the postings again whenever the account, a date or the side differ
    // from its last read, and at every activation; nothing else needs it.
    void Requery() override {}
    bool ReadStru(const QString &smetka, SmetStru *s) override;
    reg::THelpSmetForm *SmetChooser() const override;

private:
    void ShowSheet();

    std::unique_ptr<TSprRefDat> mDat;
    class LinesModel;
    LinesModel *mSheet;
};

} // namespace mirt::accounts
