// TEntryViewForm ("Въвеждане и корекции на партиди от документи"): the batch editor's screen over
// TEntryViewDoc: the filter panel with its ordering grid, the document grid GridDoc and the line
// grid GridCont of the current document, the commands, keys and popup menus. Every cell typed
// goes through the engine's handlers into the work tables at once; the save and the delete go
// through TEntryViewSave, which the form set installs. And the form set of the main window's
// action.
#pragma once

#include "EntrView.h"

#include <QDialog>
#include <QLabel>
#include <QTableWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mirt::entry {
class TDBProc;
class TDDSForm;
struct QuantProtocol;
} // namespace mirt::entry

namespace mirt::report {
class Report;
}

namespace mirt::widgets {
class GridKeys;
}

namespace mirt::documents {

class BatchDocModel;
class BatchLineModel;
class TEntryViewSave;
class TKbdMultiForm;

// The ordering grid: row 0 is its title, rows 1 to 5 name the keys of the selection's order and
// the user drags a row to another place; column 1 numbers the places.
class TSortGrid : public QTableWidget
{
public:
    explicit TSortGrid(QWidget *parent);
    // The keys in their rows' order (0 type, 1 number, 2 date, 3 archive, 4 archive number).
    std::array<int, 5> Order() const;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int mDragRow = -1;
};

class TEntryViewForm : public QDialog
{
    Q_OBJECT
public:
    TEntryViewForm(db::Database &db, const QSqlDatabase &work, entry::EntryChoosers *choosers,
                   QWidget *parent = nullptr);
    ~TEntryViewForm() override;

    TEntryViewDoc &engine() { return *mDoc; }
    int ShowModal() { return exec(); }

    // The save and delete of the current document (installed by the form set).
    TEntryViewSave *docSave = nullptr;

    // The filter panel.
    QComboBox *CBoxMesec, *VidDoc, *TipDoc, *Arc, *DtSmet, *KtSmet;
    QLineEdit *EditDate, *FromNumb, *ToNumb, *DocDateFrom, *DocDateTo, *FromDate, *ToDate, *ArcNumb,
        *Suma1, *Suma2;
    TSortGrid *SortGrid;
    // The grids and the status bar's hint.
    QTableView *GridDoc, *GridCont;
    QLabel *HintLbl;
    QPushButton *BtnFilter, *BtnNew, *BtnSaveDoc, *BtnDelDoc;
    // "ОПЕРАЦИЯ" and "К&онтиране": the automatic posting of the current document.
    QComboBox *CBoxOper;
    QPushButton *BtnAutoCont;
    // The option items of the popup menus.
    QAction *AutoNumbMenu, *UsedCodeMenu, *ESmetWork, *SortDefMenu, *AutoArcMenu;
    // The copy items, usable only with the copy tables.
    QAction *CopyDocMenu, *PastDocMenu, *CopyPastDocMenu, *ESmetCopy, *ESmetPaste, *ESmetCopyPast;
    TKbdMultiForm *KbdMultiForm;
    // Shows a filled print layout: its preview (tests read its pages).
    std::function<void(report::Report &)> ShowLayout;
    // Shows the currency or stock sub-form of a line modally over its protocol.
    std::function<void(entry::QuantProtocol &)> ShowQuantForm;

    // "&Избор  (F9)", "&Нови (F8)", "&Запис (F2)", "Из&триване (F3)".
    void BtnFilterClick();
    void BtnNewClick();
    bool BtnSaveDocClick();
    bool BtnDelDocClick();
    void BtnAutoContClick();
    // An open cell editor of either grid written into the work tables.
    void PostWorkFiles();
    // The end of a save or delete: the focus back in the document grid.
    void ExitFromDBProc();
    // The document grid entered: its hint, column "Нов месец" current.
    void GridDocEnter();
    // F7: from one grid to the other.
    void SwitchGrids();
    // F11 and the two "Аналитични сметки по код" items.
    void UsedCodeMenuClick();
    // F5, F6 and "Ко&пие на текущия документ" of the document grid; F5, F6 and "К&опие на
    // текущата работна контировка" of the line grid.
    void CopyDocMenuClick();
    void PastDocMenuClick();
    void CopyPastDocMenuClick();
    void ESmetCopyClick();
    void ESmetPasteClick();
    void ESmetCopyPastClick();
    // "К&онтиране на количества".
    void ESmetKontClick();
    // F12, F1 and the button of column "Натури": the line's currency or stock lines.
    void ShowNaturiForm();
    // F10 and Alt+F10: the current document, every document of the batch.
    void PrintDoc();
    void PrintAllDocMenuClick();
    // "&Фактуриране и ДДС-протоколи": the invoice, note or VAT protocol of the document.
    void FacMenuClick();
    // The cursor on a line's cell, or on a document field, as a refused check asks.
    void FocusLine(qint64 contKey, int col);
    void FocusDocField(int col);
    // The controls again from the engine's state.
    void Refresh();

    BatchDocModel &docModel() { return *mDocModel; }
    BatchLineModel &lineModel() { return *mLineModel; }

protected:
    void showEvent(QShowEvent *e) override;
    // Escape, "&Изход" and the close box ask before documents not written to the database
    // are left in the batch.
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void BuildFilterPanel(QGridLayout *panel);
    void BuildMenus();
    void BuildKeys();
    void ReadFilter();
    bool DocKey(int key);
    bool LineKey(int key);
    void DocStep(int direction);
    bool DocButton();
    bool LineButton();
    void FocusChanged(QWidget *old, QWidget *now);
    void DocCurrentChanged();
    void LineCurrentChanged();
    void ShowHoldings(bool stock);
    QAction *Item(QWidget *grid, const QString &caption, const std::function<void()> &f);
    // The batch's documents with lines that the database does not hold yet, and their save.
    QList<qint64> UnsavedDocs();
    bool SaveUnsavedDocs();

    std::unique_ptr<TEntryViewDoc> mDoc;
    BatchDocModel *mDocModel;
    BatchLineModel *mLineModel;
    widgets::GridKeys *mDocKeys, *mLineKeys;
    int mDocCol = DcNewMesec;
    bool mRefreshing = false;
};

// The batch editor's form set: created together, shown, freed together. Each form has one
// owner: the set owns the editor, the editor its dialogs.
struct EntryViewFormSet
{
    ~EntryViewFormSet();
    std::unique_ptr<entry::EntryChoosers> choosers;
    std::unique_ptr<entry::TDBProc> dbProc;
    std::unique_ptr<TEntryViewForm> form;
    entry::TDDSForm *ddsForm = nullptr; // the VAT journal dialog, the editor's child
    std::unique_ptr<TEntryViewSave> save;
};
// The editor has no parent widget: the set alone frees it.
std::unique_ptr<EntryViewFormSet>
CreateEntryViewForms(db::Database &db, const QSqlDatabase &work,
                     std::unique_ptr<entry::EntryChoosers> choosers);

} // namespace mirt::documents
