// The one lookup dialog every register and chooser is built on: a grid over a LookupModel,
// a search box, search and filter buttons, a navigator and a popup menu; at once a modal
// chooser, a register editor and a multi-select chooser.
//
//   mirt::lookup::LookupDialog d;
//   d.model()->setColumns({{"NOM_CODE", "Код"}, {"NOM_NAME", "Наименование"}});
//   d.setLoader([&](LookupModel &m, QString *err) { ...run the query...; return m.load(q, err); });
//   d.setOrders({{"Сортиране по код", {{"NDEF_CODE", "NOM_INDEX"}, "NOM_CODE"}, 0,
//                 "Въведете част от код: "},
//                {"Сортиране по име", {{"NDEF_CODE", "NOMNAME"}, "NOMNAME"}, 1,
//                 "Въведете част от име: "}});
//   d.setOrderIndex(0);
//   d.setStartText("12");              // located on activation (nearest partial match)
//   if (d.ShowModal() == QDialog::Accepted) code = d.currentValue("NOM_CODE").toString();
//
// Search box: typing locates the first row whose search field begins with the text; an empty
// box switches a filter off and goes to the first row. The buttons: "Търси" locates and
// reports a miss (setNotFoundText), the begins-with filter button ("Избор"/"Филтър",
// setFilterButtons) and the contains filter button (hidden unless given a caption).
// Keys: F4 choose, F12 cancel, F7 focus grid <-> search box, double-click choose; a click on
// the title of an ordering column switches the order and clears the search and the filter.
//
// Modes: Chooser (OK/Cancel shown, exit hidden, grid read-only unless setChooserEditable),
// Editor (OK/Cancel hidden, popup "Избор" disabled, exit shown, grid editable). Multi-select
// (read-only row selection with several rows; selectedRecords() in selection order) is a
// separate switch so that a caller can set it for its own lifetime and restore it
// (saveOptions()/restoreOptions()).
//
// Editing goes through a LookupWriter: the dialog asks it for a new row's defaults, hands it
// the edit buffer when the row is left, the user chooses, posts or closes, and lets it delete.
#pragma once

#include "LookupModel.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolBar;
class QAction;
class QLabel;

namespace mirt::lookup {

// A row its form could not write while closing (the refusal was told): true leaves it behind
// and lets the form close, false keeps the form open on the row to mend it.
bool LeaveRefusedRow(const QString &caption);

// The register side of the editor mode.
class LookupWriter
{
public:
    virtual ~LookupWriter() = default;
    // Defaults of a new row; false refuses the insert (the writer shows why).
    virtual bool newRecord(QVariantMap *defaults) = 0;
    // Checks and writes the buffer (committing as the register does). On success it may
    // update `rec` with stored values (keys, derived columns). On failure `focusField` may
    // name the column to go to, and `cancelRow` set to true drops the row's changes.
    virtual bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) = 0;
    // Checks, asks and deletes one row; true when it was deleted.
    virtual bool remove(const QVariantMap &rec) = 0;
    // A cell value typed into the grid: may rewrite it or refuse it (false).
    virtual bool checkCell(const QString &field, QVariant &value)
    {
        (void)field; (void)value;
        return true;
    }
};

// One order the user can choose (popup "Сортиране по ..." and the column title).
struct OrderOption
{
    QString menuText;       // "Сортиране по код"; empty: no popup item
    Order order;
    int column = -1;        // column whose title switches to it and is highlighted
    QString searchPrompt;   // "Въведете част от код: " for the popup search item; empty: none
    QString searchMenuText; // "Търсене по код"
};

class LookupDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Chooser, Editor };

    explicit LookupDialog(QWidget *parent = nullptr);
    ~LookupDialog() override;

    LookupModel *model() const { return mModel; }
    QTableView *grid() const { return mGrid; }
    QLineEdit *searchBox() const { return mSearch; }
    // The begins-with or the contains filter button.
    QPushButton *filterButton(FilterMode mode) const
    {
        return mode == FilterMode::Contains ? mFilterF : mFilterS;
    }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *exitButton() const { return mExit; }
    QToolBar *navigator() const { return mNav; }
    QMenu *popupMenu() const { return mPopup; }

    // Reads the rows (activation, and after writes when the writer asks for it).
    using Loader = std::function<bool(LookupModel &model, QString *error)>;
    void setLoader(Loader loader) { mLoader = std::move(loader); }
    bool reload(); // keeps the current row by its values of the first order's sort fields

    void setOrders(const QList<OrderOption> &orders);
    void setOrderIndex(int index); // switches order and highlight; clears search and filter
    int orderIndex() const { return mOrderIndex; }

    // Begins-with and contains filter buttons: captions (empty hides the button).
    void setFilterButtons(const QString &beginsWith, const QString &contains);
    void setNotFoundText(const QString &text) { mNotFound = text; }
    // The caption before the search box ("Филтър" unless a register names it otherwise).
    void setSearchLabel(const QString &text);
    // Text put into the search box and located at the next activation (nearest match).
    void setStartText(const QString &text) { mStartText = text; }

    void setMode(Mode mode);
    Mode mode() const { return mMode; }
    void setChooserEditable(bool on); // chooser whose grid also edits (nomenclature items)
    void setMultiSelect(bool on);
    bool multiSelect() const { return mMulti; }
    // A widget between the search row and the grid (a register's field panel).
    void insertAboveGrid(QWidget *w);
    // The search box and its buttons (hidden by registers edited without a search).
    void setSearchBarVisible(bool on);
    struct Options
    {
        Mode mode;
        bool multi;
        bool chooserEditable;
        bool navVisible;
    };
    Options saveOptions() const;
    void restoreOptions(const Options &o);

    void setWriter(LookupWriter *writer); // not owned; nullptr: read-only
    // What a date cell's editor gets besides its mask (the program's calendar).
    void setDateFieldSetup(std::function<void(QLineEdit *)> setup) { mDateSetup = std::move(setup); }

    // The current row (or -1) and its values.
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant currentValue(const QString &field) const;
    QVariantMap currentRecord() const;
    // Selected rows in the order they were selected (multi-select), kept across filters.
    QList<QVariantMap> selectedRecords() const;
    int selectedCount() const;
    void clearSelection();

    // Choosing: posts a pending edit first (false when that failed), then accepts.
    bool choose();
    // Posts a pending edit of the grid; true when none was pending or it was written.
    bool postEdit();
    bool insertRow();
    bool editRow(); // opens the current cell's editor (the navigator's "Редактиране")
    bool deleteRow();

    // Search box rules (public for the dialogs that add their own).
    bool locateText(const QString &text, bool reportMiss);
    void applyFilter(FilterMode mode);

    int ShowModal() { return exec(); }

signals:
    void activated(); // after the activation rules ran (subclasses may add their own)

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;
    // The activation of the dialog; the default reloads (when a loader is set), switches the
    // filter off, clears the search box and locates the start text.
    virtual void FormActivate();
    virtual void SrchFuncChange(const QString &text);
    // The popup menu of a cell (the dialog's own unless a column has one of its own).
    virtual QMenu *contextMenuFor(const QModelIndex &) { return mPopup; }

private:
    void applyModeFlags();
    void rememberSelection();
    void restoreSelection();
    void onCurrentChanged(int row, int previous);
    void searchPrompt(int orderIndex);
    void showMessage(const QString &text, bool warning);

    LookupModel *mModel;
    QTableView *mGrid;
    QLineEdit *mSearch;
    QLabel *mSearchLabel;
    QPushButton *mSearchBtn, *mFilterS, *mFilterF, *mOk, *mCancel, *mExit;
    QToolBar *mNav;
    QMenu *mPopup;
    QAction *mChooseAct;
    QList<QAction *> mOrderActs, mSearchActs;
    Loader mLoader;
    LookupWriter *mWriter = nullptr;
    QList<OrderOption> mOrders;
    int mOrderIndex = -1;
    QString mNotFound;
    QString mStartText;
    Mode mMode = Mode::Chooser;
    bool mMulti = false;
    bool mChooserEditable = false;
    bool mInPost = false;
    bool mRebuilding = false;
    QList<int> mSelected; // source rows, in selection order
    std::function<void(QLineEdit *)> mDateSetup;
};

} // namespace mirt::lookup
