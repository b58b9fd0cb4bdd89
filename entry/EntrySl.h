// TEntrySlForm, the compound posting form of the entry form set ("Въвеждане на сложна статия"):
// shows TEntrySlDoc's grid, sides and sums; the entry form reads Accepted and the lines.
#pragma once

#include "EntrySlDoc.h"

#include <QDialog>

class QLabel;
class QRadioButton;
class QTableView;
class QAction;

namespace mirt::entry {

class EntryChoosers;

class TEntrySlForm : public QDialog
{
    Q_OBJECT
public:
    TEntrySlForm(EntryDb &db, EntryChoosers *choosers, QWidget *parent = nullptr);

    TEntrySlDoc &engine() { return mDoc; }
    int ShowModal() { return exec(); }
    QTableView *gridView() const { return mView; }

    void BtnSaveClick();
    void BtnCancelClick();
    void BtnClearClick();
    void BtnRecalcClick();
    // "Калкулатор": a result other than 0 goes into the current row's amount.
    void BtnCalcClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool KeyPress(int key);
    void SyncFromView();
    void SyncToView();
    void Choose();
    void Refresh();

    TEntrySlDoc mDoc;
    EntryChoosers *mChoosers;
    QTableView *mView;
    QRadioButton *mDebit, *mCredit;
    QLabel *mOsn, *mKor, *mHint;
    QAction *mCodeWork;
};

} // namespace mirt::entry

extern mirt::entry::TEntrySlForm *EntrySlForm;
