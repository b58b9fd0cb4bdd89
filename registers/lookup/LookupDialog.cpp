/*
 * Shows a register as a grid with a search box, filter buttons and a navigation bar, either to
 * choose a record or to edit the register. The dialog holds the order, mode, picks and
 * pending-write state, while LookupModel holds the rows and the row being edited, and a
 * LookupWriter checks and stores them. Typing locates a row, the filter buttons narrow the rows,
 * and a change of order clears both but tries to stay on the same record. An edited row goes
 * through postEdit(), whether it is left, chosen, refreshed or closed over. mRebuilding and
 * mInPost silence the selection handlers while the code itself resets rows or moves the cursor.
 */
#include "LookupDialog.h"
#include "CellTyping.h"
#include "DateEdit.h"
#include "KeyPreview.h"

#include "Prompt.h"

#include <QAction>
#include <QDate>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace mirt::lookup {

namespace {

// Cell editors take no more characters than their column allows. Dates and amounts are typed
// as text: a date dd.mm.yyyy over the mask (Qt's own date editor is English and hands over a
// value the checks cannot read), an amount with every decimal it has (Qt's spin box keeps two:
// 1.95583 became 1.95).
class LengthDelegate : public QStyledItemDelegate
{
public:
    LengthDelegate(QObject *parent, const std::function<void(QLineEdit *)> &dateSetup)
        : QStyledItemDelegate(parent), mDateSetup(dateSetup)
    {
    }
    enum class Kind { Text, Date, Number };
    // Decides how a cell is edited and read back. The column's declared valueType wins when it is
    // set; otherwise the type of the cell's current value counts. The three editor methods call it
    // separately, so all of them must get the same answer for one cell.
    static Kind KindOf(const QModelIndex &index)
    {
        const QVariant v = index.data(Qt::EditRole);
        int type = v.metaType().id();
        auto *m = qobject_cast<const LookupModel *>(index.model());
        if (m && index.column() < m->columns().size() && m->columns()[index.column()].valueType)
            type = m->columns()[index.column()].valueType;
        switch (type) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return Kind::Date;
        case QMetaType::Double:
        case QMetaType::Float:
            return Kind::Number;
        case QMetaType::QString: {
            // A new row's default date comes as its text.
            static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
            // With no declared type, "05.03.2024" is edited as a date, while "5.3.2024" or an
            // empty string is plain text.
            return date.match(v.toString()).hasMatch() ? Kind::Date : Kind::Text;
        }
        default:
            return Kind::Text;
        }
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const Kind kind = KindOf(index);
        if (kind != Kind::Text) {
            QLineEdit *e = kind == Kind::Date ? widgets::DateEdit(parent) : new QLineEdit(parent);
            e->setFrame(false);
            // The setup runs before setEditorData() fills in the text, so it must not rely on the
            // cell's value being there.
            if (kind == Kind::Date && mDateSetup)
                mDateSetup(e);
            return e;
        }
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        auto *m = qobject_cast<const LookupModel *>(index.model());
        auto *edit = qobject_cast<QLineEdit *>(w);
        // Only text cells reach this limit; dates and numbers returned above. A maxLength of 0
        // leaves the editor's own limit.
        if (m && edit && index.column() < m->columns().size()) {
            const int max = m->columns()[index.column()].maxLength;
            if (max > 0)
                edit->setMaxLength(max);
        }
        return w;
    }
    // Fills date and number editors with text and notes what was shown, which setModelData() later
    // compares with. A null date shows as an empty date and a null number as 0.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        auto *e = qobject_cast<QLineEdit *>(editor);
        const Kind kind = KindOf(index);
        if (!e || kind == Kind::Text)
            return QStyledItemDelegate::setEditorData(editor, index);
        if (kind == Kind::Date)
            e->setText(v.metaType().id() == QMetaType::QString
                           ? v.toString()
                           : v.toDate().toString(QStringLiteral("dd.MM.yyyy")));
        else
            e->setText(QString::number(v.toDouble(), 'g', 15));
        e->setProperty("mirtShown", e->displayText()); // an untouched editor writes nothing
    }
    // Writes the editor back only if its text changed. Without that test, merely opening a null
    // number cell would store the 0 it shows, and a number would be rewritten rounded to fifteen
    // digits.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // Must be set before any model->setData(), because the check behind it can open a message
        // that takes the focus from the editor; eventFilter() reads the flag.
        mWriting = true;
        auto *e = qobject_cast<QLineEdit *>(editor);
        const Kind kind = KindOf(index);
        if (!e || kind == Kind::Text) {
            QStyledItemDelegate::setModelData(editor, model, index);
        } else if (e->property("mirtShown").toString() == e->displayText()) {
            // untouched
        } else if (kind == Kind::Date) {
            model->setData(index, e->displayText(), Qt::EditRole);
        } else {
            // The number typed (a comma as the decimal sign too); a text that is none goes to
            // the register's check as typed.
            bool ok = false;
            // "12,5" becomes "12.5" and is stored as the double 12.5. "1.234,5" becomes "1.234.5",
            // does not parse, and is passed on as the text typed.
            const double d = e->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            model->setData(index, ok ? QVariant(d) : QVariant(e->text()), Qt::EditRole);
        }
        mWriting = false;
    }
    // Returning false lets the editor handle the event itself but skips the base delegate, which
    // would commit and close the editor on these events.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A cell check's message takes the focus while the text is being written: that must
        // not write it again nor close the editor under the write.
        if (mWriting && (e->type() == QEvent::FocusOut || e->type() == QEvent::Hide))
            return false;
        // Nor the focus a date cell's calendar takes (the calendar sets the property).
        if (e->type() == QEvent::FocusOut && o->property("mirtCalendarOpen").toBool())
            return false;
        return QStyledItemDelegate::eventFilter(o, e);
    }
    // Mutable because setModelData() is const in Qt's interface.
    mutable bool mWriting = false;
    // A reference to the dialog's own function, not a copy, so a setup assigned after the grid was
    // built is used by the next date editor.
    const std::function<void(QLineEdit *)> &mDateSetup;
};

} // namespace

// Builds the widgets first, then the connections, and ends with setOrders() and applyModeFlags(),
// which need the menu, the buttons and the model in place.
LookupDialog::LookupDialog(QWidget *parent) : QDialog(parent), mModel(new LookupModel(this))
{
    auto *top = new QHBoxLayout;
    mSearch = new QLineEdit(this);
    // Room for a code or the start of a name even when a register adds many buttons beside it.
    mSearch->setMinimumWidth(mSearch->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    mSearchLabel = new QLabel(QStringLiteral("Филтър"), this);
    mSearchLabel->setBuddy(mSearch);
    mSearchBtn = new QPushButton(QStringLiteral("Търси"), this);
    mSearchBtn->setToolTip(QStringLiteral("Търси"));
    mFilterS = new QPushButton(QStringLiteral("Филтър"), this);
    mFilterS->setToolTip(QStringLiteral("Филтър"));
    mFilterF = new QPushButton(this);
    mFilterF->hide();
    // Auto-default is off so that Enter in the search box does not press a button. The buttons
    // stay disabled until there is text to search for.
    for (QPushButton *b : {mSearchBtn, mFilterS, mFilterF}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    top->addWidget(mSearchLabel);
    top->addWidget(mSearch, 1);
    top->addWidget(mSearchBtn);
    top->addWidget(mFilterS);
    top->addWidget(mFilterF);

    mGrid = new QTableView(this);
    // The view creates its selection model here. The connections to selectionModel() below are
    // bound to that object, so setting another model later would lose them.
    mGrid->setModel(mModel);
    mGrid->setItemDelegate(new LengthDelegate(mGrid, mDateSetup));
    mGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    mGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    mGrid->horizontalHeader()->setStretchLastSection(true);
    mGrid->horizontalHeader()->setSectionsClickable(true);
    mGrid->verticalHeader()->setDefaultSectionSize(mGrid->fontMetrics().height() + 6);
    mGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    mGrid->installEventFilter(this);
    mSearch->installEventFilter(this);

    mNav = new QToolBar(this);
    auto navAct = [this](const QString &t, const QString &tip, auto fn) {
        QAction *a = mNav->addAction(t);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    navAct(QStringLiteral("|<"), QStringLiteral("Първи"), [this] { setCurrentRow(0); });
    navAct(QStringLiteral("<"), QStringLiteral("Предходен"),
           [this] { setCurrentRow(std::max(0, currentRow() - 1)); });
    // The result needs no check for an empty grid: min(-1, 0) gives -1, which setCurrentRow()
    // ignores.
    navAct(QStringLiteral(">"), QStringLiteral("Следващ"),
           [this] { setCurrentRow(std::min(mModel->rowCount() - 1, currentRow() + 1)); });
    navAct(QStringLiteral(">|"), QStringLiteral("Последен"),
           [this] { setCurrentRow(mModel->rowCount() - 1); });
    navAct(QStringLiteral("+"), QStringLiteral("Добавяне"), [this] { insertRow(); });
    navAct(QStringLiteral("-"), QStringLiteral("Изтриване"), [this] { deleteRow(); });
    navAct(QStringLiteral("\u270E"), QStringLiteral("Редактиране"), [this] { editRow(); });
    navAct(QStringLiteral("\u2713"), QStringLiteral("Запис"), [this] { postEdit(); });
    navAct(QStringLiteral("x"), QStringLiteral("Отказ"), [this] { mModel->cancelEdit(); });
    // The pending row is written before the reload; if it is refused, the rows stay as they are
    // and the user can correct it.
    navAct(QStringLiteral("\u21BB"), QStringLiteral("Обновяване"), [this] {
        if (postEdit())
            reload();
    });

    auto *bottom = new QHBoxLayout;
    mOk = new QPushButton(QStringLiteral("&Избор (F4)"), this);
    mCancel = new QPushButton(QStringLiteral("&Отказ (F12)"), this);
    mExit = new QPushButton(QStringLiteral("&Изход"), this);
    for (QPushButton *b : {mOk, mCancel, mExit})
        b->setAutoDefault(false);
    mExit->hide();
    bottom->addWidget(mNav);
    bottom->addStretch(1);
    bottom->addWidget(mOk);
    bottom->addWidget(mCancel);
    bottom->addWidget(mExit);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(mGrid, 1);
    lay->addLayout(bottom);
    resize(560, 460);

    mPopup = new QMenu(this);
    // Owned by the dialog and not by the menu, so that it outlives mPopup->clear() in setOrders().
    mChooseAct = new QAction(QStringLiteral("Избор"), this);
    connect(mChooseAct, &QAction::triggered, this, [this] { choose(); });

    connect(mOk, &QPushButton::clicked, this, [this] { choose(); });
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(mSearch, &QLineEdit::textChanged, this, [this](const QString &t) { SrchFuncChange(t); });
    connect(mSearchBtn, &QPushButton::clicked, this, [this] { locateText(mSearch->text(), true); });
    connect(mFilterS, &QPushButton::clicked, this, [this] { applyFilter(FilterMode::BeginsWith); });
    connect(mFilterF, &QPushButton::clicked, this, [this] { applyFilter(FilterMode::Contains); });
    // In the editor a double click opens the cell instead, through the triggers set in
    // applyModeFlags().
    connect(mGrid, &QTableView::doubleClicked, this, [this] {
        if (mMode == Mode::Chooser)
            choose();
    });
    connect(mGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex at = mGrid->indexAt(p);
        if (at.isValid())
            mGrid->setCurrentIndex(at);
        if (QMenu *m = contextMenuFor(at))
            m->popup(mGrid->viewport()->mapToGlobal(p));
    });
    // A click on a title picks the first order on that column other than the active one, so two
    // orders sharing a column alternate with each click.
    connect(mGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        for (int i = 0; i < mOrders.size(); ++i)
            if (mOrders[i].column == col && i != mOrderIndex) {
                setOrderIndex(i);
                break;
            }
        // Every title click starts the search afresh.
        mSearch->clear();
        mSearch->setFocus();
    });
    connect(mGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                onCurrentChanged(cur.row(), prev.isValid() ? prev.row() : -1);
            });
    connect(mGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { rememberSelection(); });
    // From the reset until rebuilt() the view's selection says nothing about the user's picks.
    // Each reset of the model has to be followed by rebuilt(), or the selection handlers stay
    // switched off.
    connect(mModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { mRebuilding = true; });
    connect(mModel, &LookupModel::rebuilt, this, [this] {
        mRebuilding = false;
        restoreSelection();
    });
    // mWriter is looked up at each check, so a writer set or replaced later takes effect. With no
    // writer every value passes.
    mModel->setCellCheck([this](const QString &f, QVariant &v) {
        return mWriter ? mWriter->checkCell(f, v) : true;
    });
    setOrders({});
    applyModeFlags();
}

LookupDialog::~LookupDialog() = default;

// Loads the rows again and returns to the record that was current, found by the sort fields of the
// active order. Without a loader there is nothing to do and it succeeds; a failed load is reported
// and leaves the cursor alone.
bool LookupDialog::reload()
{
    if (!mLoader)
        return true;
    // Taken before the loader runs, since a row number means nothing once the rows are replaced.
    QVariantMap keep = currentRecord();
    QString err;
    if (!mLoader(*mModel, &err)) {
        showMessage(QStringLiteral("Грешка: ") + err, true);
        return false;
    }
    if (!keep.isEmpty() && mOrderIndex >= 0) {
        QStringList f = mOrders[mOrderIndex].order.sortFields;
        QVariantList v;
        for (const QString &n : f)
            v << keep.value(n.toUpper());
        // A record that is no longer found gives a negative row, which becomes the first row.
        setCurrentRow(std::max(0, mModel->find(f, v)));
    } else {
        setCurrentRow(0);
    }
    return true;
}

// Replaces the orders and rebuilds the context menu: first the entries that switch order, then
// those that prompt for a search, then the choice. The entries hold indexes into mOrders, so the
// list and the menu must change together.
void LookupDialog::setOrders(const QList<OrderOption> &orders)
{
    mOrders = orders;
    mPopup->clear();
    mOrderActs.clear();
    mSearchActs.clear();
    for (int i = 0; i < mOrders.size(); ++i) {
        if (mOrders[i].menuText.isEmpty())
            continue; // an order reached by its button and title only
        QAction *a = mPopup->addAction(mOrders[i].menuText);
        connect(a, &QAction::triggered, this, [this, i] { setOrderIndex(i); });
        mOrderActs << a;
    }
    for (int i = 0; i < mOrders.size(); ++i) {
        if (mOrders[i].searchPrompt.isEmpty())
            continue;
        QAction *a = mPopup->addAction(mOrders[i].searchMenuText);
        connect(a, &QAction::triggered, this, [this, i] { searchPrompt(i); });
        mSearchActs << a;
    }
    if (!mPopup->isEmpty())
        mPopup->addSeparator();
    mPopup->addAction(mChooseAct);
    // The active index is kept where it still fits: index 3 with two new orders becomes 1, and -1
    // becomes 0.
    if (!mOrders.isEmpty())
        setOrderIndex(std::clamp(mOrderIndex, 0, int(mOrders.size()) - 1));
}

// Switches the sort order and tries to stay on the same record. An index out of range changes
// nothing.
void LookupDialog::setOrderIndex(int index)
{
    if (index < 0 || index >= mOrders.size())
        return;
    QVariantMap keep = currentRecord();
    mOrderIndex = index;
    {
        // With its signal blocked, clearing the box does not run SrchFuncChange(), which would
        // jump to the first row. For the same reason the buttons are disabled by hand below.
        QSignalBlocker b(mSearch);
        mSearch->clear();
    }
    for (QPushButton *b : {mSearchBtn, mFilterS, mFilterF})
        b->setEnabled(false);
    // The filter goes before the search for the kept record, which can then be found among all
    // rows.
    mModel->setFilter(FilterMode::None, {});
    mModel->setOrder(mOrders[index].order);
    mModel->setHighlightColumn(mOrders[index].column);
    int row = -1;
    if (!keep.isEmpty()) {
        QStringList f = mOrders[index].order.sortFields;
        QVariantList v;
        for (const QString &n : f)
            v << keep.value(n.toUpper());
        row = mModel->find(f, v);
    }
    setCurrentRow(row < 0 ? 0 : row);
}

// An empty text hides its button. setSearchBarVisible() also reads the text of mFilterF to tell
// whether that button is in use.
void LookupDialog::setFilterButtons(const QString &beginsWith, const QString &contains)
{
    mFilterS->setText(beginsWith);
    mFilterS->setToolTip(beginsWith);
    mFilterS->setVisible(!beginsWith.isEmpty());
    mFilterF->setText(contains);
    mFilterF->setToolTip(contains);
    mFilterF->setVisible(!contains.isEmpty());
}

// Puts the widget directly over the grid, so with several calls the later ones come below the
// earlier ones. It relies on the QVBoxLayout made in the constructor.
void LookupDialog::insertAboveGrid(QWidget *w)
{
    auto *lay = qobject_cast<QVBoxLayout *>(layout());
    lay->insertWidget(lay->indexOf(mGrid), w);
}

void LookupDialog::setSearchLabel(const QString &text) { mSearchLabel->setText(text); }

void LookupDialog::setMode(Mode mode)
{
    mMode = mode;
    applyModeFlags();
}

void LookupDialog::setChooserEditable(bool on)
{
    mChooserEditable = on;
    applyModeFlags();
}

void LookupDialog::setMultiSelect(bool on)
{
    mMulti = on;
    if (!on)
        clearSelection();
    applyModeFlags();
}

void LookupDialog::setSearchBarVisible(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{mSearchLabel, mSearch, mSearchBtn, mFilterS})
        w->setVisible(on);
    mFilterF->setVisible(on && !mFilterF->text().isEmpty());
}

LookupDialog::Options LookupDialog::saveOptions() const
{
    // isHidden() tells whether the bar was hidden explicitly; isVisible() would also be false
    // whenever the dialog itself is not on screen.
    return {mMode, mMulti, mChooserEditable, !mNav->isHidden()};
}

void LookupDialog::restoreOptions(const Options &o)
{
    mMode = o.mode;
    mChooserEditable = o.chooserEditable;
    mNav->setVisible(o.navVisible);
    // Comes last because it runs applyModeFlags(), which then sees the mode and chooserEditable
    // restored above.
    setMultiSelect(o.multi);
}

// Derives buttons, editability, edit triggers and selection mode from mMode, mMulti,
// mChooserEditable and mWriter. Whatever changes one of these has to call it, or the grid keeps
// its former behaviour.
void LookupDialog::applyModeFlags()
{
    const bool editor = mMode == Mode::Editor;
    mOk->setVisible(!editor);
    mCancel->setVisible(!editor);
    mExit->setVisible(editor);
    mChooseAct->setEnabled(!editor);
    // Multiple selection rules out editing, and so does a missing writer. A chooser with a writer
    // is still read-only until setChooserEditable(true).
    const bool editable = !mMulti && mWriter && (editor || mChooserEditable);
    mModel->setEditable(editable);
    // A double click chooses in the chooser; the editor edits on it.
    const auto dbl = mMode == Mode::Editor ? QAbstractItemView::DoubleClicked
                                           : QAbstractItemView::NoEditTriggers;
    widgets::SetEditTriggers(mGrid, editable ? dbl | QAbstractItemView::SelectedClicked
                                          | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    mGrid->setSelectionMode(mMulti ? QAbstractItemView::MultiSelection
                                   : QAbstractItemView::SingleSelection);
}

void LookupDialog::setWriter(LookupWriter *writer)
{
    mWriter = writer;
    applyModeFlags();
}

int LookupDialog::currentRow() const
{
    QModelIndex i = mGrid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Ignores a row out of range, so callers may pass -1 or the last row of an empty grid. The current
// column is kept.
void LookupDialog::setCurrentRow(int row)
{
    if (row < 0 || row >= mModel->rowCount())
        return;
    int col = std::max(0, mGrid->currentIndex().column());
    QModelIndex i = mModel->index(row, col);
    // In multiple selection only the cursor moves; selecting here would change the user's picks.
    mGrid->selectionModel()->setCurrentIndex(
        i, mMulti ? QItemSelectionModel::NoUpdate
                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mGrid->scrollTo(i);
}

QVariant LookupDialog::currentValue(const QString &field) const
{
    return mModel->value(currentRow(), field);
}

QVariantMap LookupDialog::currentRecord() const { return mModel->record(currentRow()); }

// Updates mSelected, which holds source rows in the order they were picked, so that picks survive
// sorting and filtering. With 7, 2, 5 picked and 2 filtered out, dropping 5 and picking 9 gives 7,
// 2, 9.
void LookupDialog::rememberSelection()
{
    if (mRebuilding || !mMulti)
        return;
    QList<int> now;
    for (const QModelIndex &i : mGrid->selectionModel()->selectedRows())
        now << mModel->sourceRow(i.row());
    // Rows that are shown and no longer selected drop out; new ones join at the end.
    QList<int> kept;
    for (int s : mSelected)
        if (now.contains(s) || mModel->rowOfSource(s) < 0)
            kept << s;
    for (int s : now)
        if (!kept.contains(s))
            kept << s;
    mSelected = kept;
}

// Selects the remembered picks again after the model was rebuilt. Picks that the filter hides have
// no shown row; they are skipped here but stay in mSelected.
void LookupDialog::restoreSelection()
{
    if (!mMulti)
        return;
    QItemSelection sel;
    for (int s : mSelected) {
        int r = mModel->rowOfSource(s);
        if (r >= 0)
            sel.select(mModel->index(r, 0), mModel->index(r, mModel->columnCount() - 1));
    }
    // Blocked so that rememberSelection() does not run on the code's own change. The view gets no
    // signal either, hence the explicit update() below.
    QSignalBlocker b(mGrid->selectionModel());
    mGrid->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    mGrid->viewport()->update();
}

// Returns the picks in the order they were made, including those the current filter hides.
QList<QVariantMap> LookupDialog::selectedRecords() const
{
    QList<QVariantMap> out;
    for (int s : mSelected)
        out << mModel->sourceRecord(s);
    return out;
}

int LookupDialog::selectedCount() const { return int(mSelected.size()); }

void LookupDialog::clearSelection()
{
    // Emptied directly, because rememberSelection() keeps hidden picks and clearing the view's
    // selection would not remove them.
    mSelected.clear();
    QSignalBlocker b(mGrid->selectionModel());
    mGrid->selectionModel()->clearSelection();
}

// Acts only when the cursor leaves the row being edited; moves inside that row or between other
// rows are ignored, as are those made during a write or a rebuild.
void LookupDialog::onCurrentChanged(int row, int previous)
{
    if (mInPost || mRebuilding || !mModel->editing())
        return;
    const int editRow = mModel->editRow();
    if (previous != editRow || row == editRow)
        return;
    // Leaving an edited row writes it; a refused write brings the user back.
    QTimer::singleShot(0, this, [this, row] {
        if (!mModel->editing())
            return;
        // Translated to a source row before the write, which may move rows. If the user clicked
        // row 5, holding source row 12, and that record is at row 4 afterwards, the cursor goes to
        // 4.
        const int target = mModel->sourceRow(row);
        if (postEdit()) {
            int r = mModel->rowOfSource(target);
            if (r >= 0)
                setCurrentRow(r);
        }
    });
}

// Writes the pending row through the writer. True means nothing is left pending, because there was
// no edit, it was stored, or no writer exists and it was dropped. False means the writer refused
// or cancelled, and callers must then stop what they were about to do.
bool LookupDialog::postEdit()
{
    // An open cell editor's text goes to the buffer first: a text typed into a stored row
    // begins its edit, so that the command writes it.
    if (mWriter && mModel->isEditable())
        widgets::CommitCellEditor(mGrid, false);
    if (!mModel->editing())
        return true;
    if (!mWriter) {
        mModel->cancelEdit();
        return true;
    }
    // Keeps onCurrentChanged() from queueing a second write if the cursor moves while the writer
    // works. Every way out below has to clear it.
    mInPost = true;
    QVariantMap rec = mModel->editRecord();
    QString focus;
    bool cancel = false;
    // Read now because cancelEdit() ends the edit, and the cancel branch needs the position
    // afterwards.
    const int editRow = mModel->editRow();
    bool ok = mWriter->post(rec, mModel->editingNew(), &focus, &cancel);
    if (ok) {
        int r = mModel->commitEdit(rec);
        mInPost = false;
        setCurrentRow(r);
        return true;
    }
    if (cancel) {
        mModel->cancelEdit();
        mInPost = false;
        // Dropping a new row shortens the grid: a new row 5 over five stored rows (0 to 4) puts
        // the cursor on 4.
        setCurrentRow(std::min(editRow, mModel->rowCount() - 1));
        return false;
    }
    mInPost = false;
    // The writer may name the field at fault; the cursor goes to its column, or to the first one
    // if the name has no column. With no name it stays in the current column, and the edit remains
    // open.
    int col = focus.isEmpty() ? std::max(0, mGrid->currentIndex().column()) : mModel->columnOf(focus);
    QModelIndex i = mModel->index(mModel->editRow(), std::max(0, col));
    mGrid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect
                                                    | QItemSelectionModel::Rows);
    return false;
}

// Starts a new row after the pending one is written. The writer supplies the defaults and can
// refuse; nothing is stored until postEdit().
bool LookupDialog::insertRow()
{
    if (!mModel->isEditable() || !mWriter || !postEdit())
        return false;
    QVariantMap defaults;
    if (!mWriter->newRecord(&defaults))
        return false;
    int r = mModel->appendNew(defaults);
    mInPost = true;
    setCurrentRow(r);
    mInPost = false;
    mGrid->setFocus();
    return r >= 0;
}

bool LookupDialog::editRow()
{
    if (!mModel->isEditable() || !mWriter)
        return false;
    // Without a current cell the first one is tried. In an empty grid that index is invalid too,
    // and the method returns false.
    QModelIndex i = mGrid->currentIndex();
    if (!i.isValid())
        i = mModel->index(0, 0);
    if (!i.isValid() || !(mModel->flags(i) & Qt::ItemIsEditable))
        return false;
    mGrid->setFocus();
    mGrid->setCurrentIndex(i);
    mGrid->edit(i);
    return true;
}

// A new row not yet stored is simply dropped, without asking the writer. For a stored row any
// pending edit is abandoned first, and the row leaves the grid only after the writer has removed
// it.
bool LookupDialog::deleteRow()
{
    if (!mModel->isEditable() || !mWriter)
        return false;
    if (mModel->editing() && mModel->editingNew()) {
        mModel->cancelEdit();
        return true;
    }
    mModel->cancelEdit();
    const int row = currentRow();
    if (row < 0)
        return false;
    if (!mWriter->remove(mModel->record(row)))
        return false;
    mModel->removeShownRow(row);
    // The following row moves up into the same number; after deleting the last of five rows (4)
    // the cursor goes to 3.
    setCurrentRow(std::min(row, mModel->rowCount() - 1));
    return true;
}

bool LookupDialog::choose()
{
    if (mMode == Mode::Editor)
        return false;
    // A refused row keeps the dialog open, so it is not accepted while a row is still pending.
    if (!postEdit())
        return false;
    accept();
    return true;
}

// On a miss the current row stays where it was. The message appears only when asked for and when a
// text for it has been set.
bool LookupDialog::locateText(const QString &text, bool reportMiss)
{
    int r = mModel->locate(text);
    if (r < 0) {
        if (reportMiss && !mNotFound.isEmpty())
            showMessage(mNotFound, false);
        return false;
    }
    setCurrentRow(r);
    return true;
}

void LookupDialog::applyFilter(FilterMode mode)
{
    const QString t = mSearch->text();
    if (t.isEmpty())
        return;
    mGrid->setEnabled(false);
    mModel->setFilter(mode, t);
    mGrid->setEnabled(true);
    setCurrentRow(0);
}

// Runs on every change of the search text. Typing moves the cursor without a message on a miss and
// leaves an applied filter in place; emptying the box removes the filter and goes to the first
// row.
void LookupDialog::SrchFuncChange(const QString &text)
{
    const bool has = !text.isEmpty();
    for (QPushButton *b : {mSearchBtn, mFilterS, mFilterF})
        b->setEnabled(has);
    if (!has) {
        if (mModel->filtered()) {
            mGrid->setEnabled(false);
            mModel->setFilter(FilterMode::None, {});
            mGrid->setEnabled(true);
        }
        setCurrentRow(0);
        return;
    }
    locateText(text, false);
}

void LookupDialog::searchPrompt(int orderIndex)
{
    const OrderOption &o = mOrders[orderIndex];
    QString text;
    if (!prompt().input(windowTitle(), o.searchPrompt, &text))
        return;
    // Searches the field of the order asked for, which need not be the active one. An empty answer
    // is treated as a miss, while a cancelled prompt ends silently above.
    int r = text.isEmpty() ? -1 : mModel->locate(o.order.searchField, text);
    if (r < 0) {
        showMessage(QStringLiteral("Не са намерени записи."), false);
        return;
    }
    setCurrentRow(r);
}

void LookupDialog::showMessage(const QString &text, bool warning)
{
    prompt().message(warning ? PromptIcon::Warning : PromptIcon::Information, windowTitle(), text);
}

// Brings the dialog to its starting state each time it is shown: no filter, fresh rows, no picks
// and the first row, or the row nearest to mStartText. The order matters, since reload() goes back
// to the former record and setCurrentRow(0) must come after it.
void LookupDialog::FormActivate()
{
    {
        QSignalBlocker b(mSearch);
        mSearch->clear();
    }
    for (QPushButton *b : {mSearchBtn, mFilterS, mFilterF})
        b->setEnabled(false);
    mModel->setFilter(FilterMode::None, {});
    if (mLoader)
        reload();
    clearSelection();
    setCurrentRow(0);
    if (!mStartText.isEmpty()) {
        {
            // Blocked so that only locateNearest() below places the cursor, and not the search
            // that runs on typing. The buttons are therefore enabled by hand.
            QSignalBlocker b(mSearch);
            mSearch->setText(mStartText);
        }
        for (QPushButton *b : {mSearchBtn, mFilterS, mFilterF})
            b->setEnabled(true);
        setCurrentRow(mModel->locateNearest(mStartText));
    }
    mSearch->setFocus();
}

void LookupDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window; it must not reload or lose the picks. activated() is emitted once the rows are
    // ready.
    if (!e->spontaneous()) {
        FormActivate();
        emit activated();
    }
}

void LookupDialog::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F4:
        choose();
        return;
    case Qt::Key_F12:
        // In the editor F12 is swallowed without closing anything.
        if (mMode == Mode::Chooser)
            reject();
        return;
    case Qt::Key_F7:
        if (mGrid->hasFocus())
            mSearch->setFocus();
        else
            mGrid->setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // never an implicit choice
    default:
        // Escape comes here too: QDialog turns it into reject(), which ends in done() and its
        // check for a pending row.
        QDialog::keyPressEvent(e);
    }
}

// Watches the grid and the search box, so the function keys work while either has the focus,
// before the widget can use them itself.
bool LookupDialog::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F12 || k->key() == Qt::Key_F7) {
            keyPressEvent(k);
            return true;
        }
        if (o == mGrid && mModel->isEditable()) {
            if (k->key() == Qt::Key_Insert) {
                insertRow();
                return true;
            }
            // Only Ctrl+Delete removes a row; a plain Delete passes through.
            if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
                deleteRow();
                return true;
            }
            // Takes Escape only while a row is being edited, so the first press drops the edit and
            // a later one can close the dialog.
            if (k->key() == Qt::Key_Escape && mModel->editing()) {
                mModel->cancelEdit();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

bool LeaveRefusedRow(const QString &caption)
{
    return prompt().ask(PromptIcon::Question, caption,
                        QStringLiteral("Редът не е записан и ще бъде загубен. "
                                       "Да се затвори ли прозорецът без него?"),
                        true);
}

// QDialog's accept() and reject() both end here, so this is where a pending row is caught on
// closing. An accepted dialog skips the check, as choose() has already written the row.
void LookupDialog::done(int r)
{
    if (r != Accepted && mModel->editing()) {
        // Closing writes a pending row; a refused one is left only when the user says so.
        if (mModel->editModified() && !postEdit() && mModel->editing() &&
            !LeaveRefusedRow(windowTitle()))
            return;
        mModel->cancelEdit();
    }
    QDialog::done(r);
}

} // namespace mirt::lookup
