// TEntryForm (" Въвеждане и корекции на единични документи"): the header and the posting grid
// of one document over TEntryDoc, which holds the state and does the work; and the entry form
// set that the features create around it (the compound posting form, the posting data module,
// the choosers).
#pragma once

#include "EntryDoc.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QKeyEvent;

namespace mirt::report {
class Report;
}
namespace mirt::widgets {
class GridKeys;
}

namespace mirt::entry {

class TEntrySlForm;
class TDBProc;
class TDDSForm;
class TDocSave;
class TDocButtons;
class TEntryDocForm;
class TKbdForm;

class TEntryForm : public QDialog
{
    Q_OBJECT
public:
    TEntryForm(db::Database &db, const QSqlDatabase &work, EntryChoosers *choosers,
               TEntrySlForm *slForm, QWidget *parent = nullptr);
    ~TEntryForm() override;

    // The opening protocol's fields live in the engine (Tag, PreparedDoc, LoadDocKey, ...).
    TEntryDoc &engine() { return *mDoc; }
    int ShowModal() { return exec(); }
    // Writes the header and grid into the work tables and closes the work database's tables,
    // without closing the form.
    void Hibernate();

    // Controls that callers of the protocol disable (and tests look at).
    QComboBox *CBoxMesec, *EditArc, *CBoxOper;
    QLineEdit *EditDate, *EditTipDoc, *EditDocNumb, *EditDocDate, *AccDate, *EditArcNumb,
        *EditOpis, *EditTotal;
    QLabel *StatusLbl, *LblTipOper, *HintLbl;
    QPushButton *BtnSaveDoc, *BtnDelDoc, *BtnNew, *BtnSelect, *BtnDocPaste, *BtnSlStatia,
        *BtnAutoKont, *BtnReCalc, *BtnCopy, *BtnPaste, *BtnDocPrint, *BtnContPrint, *FacBtn,
        *BtnTipDoc, *BtnCalc, *BtnExit, *btnFix;
    QAction *ContPrintItem;
    // The options of the grid's menu, shown from the engine's options.
    QAction *AutoNumbMenu = nullptr, *ESmetWork = nullptr, *AnalChk = nullptr,
            *SortDefMenu = nullptr, *AutoArcMenu = nullptr;
    QTableView *GridSmet;
    // Installed by the issuing unit: whether the issue button has a form behind it.
    bool issueInstalled = false;

    void BtnSlStatiaClick();
    void BtnNewClick();
    // F11 and "Ана&литични сметки по код": the cells between codes and names, the compound
    // form's switch with them.
    void ESmetWorkClick();
    // "Калкулатор": a result other than 0 into the current amount cell, as if typed there.
    void BtnCalcClick();
    // "Фиксиране на входни полета ": the header fields that the next documents keep.
    void btnFixClick();
    // "&Изход": the VAT dialog keeps nothing; the form closes (with its closing question).
    void BtnExitClick();
    // The stock and currency registers as viewers, their holdings a key away.
    void ESmetMatInfoClick();
    void ESmetValInfoClick();
    // "&Контиране": the grid filled by the scheme chosen in CBoxOper.
    void BtnAutoKontClick();
    // "&Запис (F2)" and "&Трие (F3)" through the save engine the form set installs.
    bool BtnSaveDocClick();
    bool BtnDelDocClick();
    TDocSave *docSave = nullptr;
    TDocButtons *docButtons = nullptr;
    // The view's edits into the engine, and the engine's state back onto the controls.
    void SyncState();
    void RefreshState();
    // The grid's key sequence (key-down, the grid's own move, key-up), as the keyboard gives it;
    // a cell reached by it is entered as a click enters it.
    void GridKey(int key);
    // The form's own keys F7..F10, seen before the controls'; true when taken.
    bool FormKey(int key, bool inGrid);
    // Shows a filled print layout: its preview (tests read its pages).
    std::function<void(report::Report &)> ShowLayout;
    // Stores the text of an open cell editor and closes it; false when the grid refused it.
    bool CommitCellEditor();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The keys of the form, wherever the focus is in it (buttons and cell editors included).
    bool PreviewKey(int key, Qt::KeyboardModifiers modifiers, QWidget *target);
    // Enter, Down and Up between the controls: true when taken.
    bool StepKey(int key, QWidget *target);
    void Refresh();
    void RefreshHeader();
    void SyncFromView();
    void SyncToView();
    void HeaderEdited();
    void ApplyFocus();

    std::unique_ptr<TEntryDoc> mDoc;
    TEntrySlForm *mSl;
    bool mRefreshing = false;
    bool mDestroying = false;
    widgets::GridKeys *mCells = nullptr;
};

// The entry form set of a feature: created together, shown, freed together. Its forms are
// windows of their own with no Qt parent: the set is their one owner, so that freeing it deletes
// each form once, in any order.
struct EntryFormSet
{
    ~EntryFormSet();  // out of line: the members' classes are complete there
    std::unique_ptr<EntryChoosers> choosers;
    std::unique_ptr<TDBProc> dbProc;
    std::unique_ptr<EntryDb> slDb;
    std::unique_ptr<TEntrySlForm> slForm;
    std::unique_ptr<TEntryForm> form;
    std::unique_ptr<TDDSForm> ddsForm;   // the VAT journal dialog (global DDSForm)
    std::unique_ptr<TDocSave> docSave;
    std::unique_ptr<TEntryDocForm> docForm;  // the document picker
    std::unique_ptr<TKbdForm> kbdForm;       // the key help
    std::unique_ptr<TDocButtons> docButtons;
};
// Creates the set on the session's databases (the globals EntryForm, EntrySlForm, DBProc). The
// window the set opens over is taken for the callers' sake only: it owns none of the forms.
std::unique_ptr<EntryFormSet> CreateEntryForms(QWidget *over = nullptr);
void FreeEntryForms(std::unique_ptr<EntryFormSet> &set);

// The choosers of the registers (account, items, contractors, currencies, materials).
std::unique_ptr<EntryChoosers> RegisterChoosers();

} // namespace mirt::entry

extern mirt::entry::TEntryForm *EntryForm;
extern mirt::entry::TDBProc *DBProc;
extern mirt::entry::TDDSForm *DDSForm;
