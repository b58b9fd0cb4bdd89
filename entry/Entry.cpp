/*
 * Shows one accounting document in a dialog and keeps it in step with an engine object, mDoc, that
 * holds the document's data and rules. A signal or key usually copies what the user typed into the
 * engine, runs an engine method, and then Refresh writes texts, colours and enabled states back to
 * the widgets. The grid cursor exists twice, in the view and in the engine, so grid actions run
 * between SyncFromView and SyncToView. Saving, document actions and printing are attached after
 * construction through pointers and callbacks, and their buttons stay disabled until then.
 * CreateEntryForms builds everything in dependency order and publishes the global pointers;
 * FreeEntryForms clears them and releases the parts in a fixed order.
 */
#include "Entry.h"
#include "DateCalendar.h"

#include "CloseGuard.h"

#include "DocButtons.h"
#include "DocLoad.h"
#include "DocPrint.h"
#include "EntryDocForm.h"
#include "EntryIssue.h"
#include "QuantForms.h"

#include "AnalChooser.h"
#include "AutoKont.h"
#include "DBUnit.h"
#include "DDSForm.h"
#include "DocSave.h"
#include "EntrySl.h"
#include "HelpSmet.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SysPar.h"

#include "Calculator.h"
#include "DateEdit.h"
#include "GridKeys.h"
#include "KeyPreview.h"
#include "MatZap.h"
#include "MirtLibQt.h"
#include "Report.h"
#include "TwoListDialog.h"
#include "ValNom.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

// These point at objects owned by an EntryFormSet. They are null before CreateEntryForms and again
// from the start of FreeEntryForms, so a user of them has to test for null.
mirt::entry::TEntryForm *EntryForm = nullptr;
mirt::entry::TDBProc *DBProc = nullptr;
mirt::entry::TDDSForm *DDSForm = nullptr;

namespace mirt::entry {

void InstallIssue(EntryFormSet &set, db::Database &db);  // IssueForms.cpp

namespace {

// Answers the engine's lookups with dialogs, so the engine itself needs no widgets. An empty
// optional means that nothing was chosen.
class FormChoosers : public EntryChoosers
{
public:
    std::optional<QString> Account(const QString &search) override
    {
        // The account list is a global form that may not exist; the lookup then ends like a
        // cancelled one. SearchText is set before ShowModal so that the list opens with the text
        // already there.
        if (!HelpSmetForm)
            return std::nullopt;
        HelpSmetForm->SearchText = search;
        if (HelpSmetForm->ShowModal() != QDialog::Accepted)
            return std::nullopt;
        return HelpSmetForm->GetSmetka();
    }
    std::optional<QString> Item(int nom, const QString &caption, bool byCode,
                                const QString &search) override
    {
        return reg::ChooseAnalCode(nom, caption, byCode, search);
    }
    // Differs from Item in giving back the name along with the code, so the caller needs no second
    // lookup for it.
    std::optional<ItemPick> Pick(int nom, const QString &caption, bool byCode,
                                 const QString &search) override
    {
        const std::optional<reg::AnalItem> i = reg::ChooseAnalItem(nom, caption, byCode, search);
        if (!i)
            return std::nullopt;
        return ItemPick{i->code, i->name};
    }
};

QString Colour(DateColor c)
{
    switch (c) {
    case DateColor::Red: return QStringLiteral("background: #ff8080;");
    case DateColor::Yellow: return QStringLiteral("background: #ffff80;");
    // No warning gives an empty sheet, which returns the control to its inherited look.
    case DateColor::Window: break;
    }
    return {};
}

// A header field: information background while disabled, sky blue while fixed for the next
// documents; a date's warning colour stands above that.
QString FieldColour(bool enabled, bool fixed, DateColor date = DateColor::Window)
{
    // The order of the tests is the priority. A red date in a disabled header still gets the
    // information background, and a fixed field with a yellow date shows yellow, not blue.
    if (!enabled)
        return QStringLiteral("background: #ffffe1;");
    if (date != DateColor::Window)
        return Colour(date);
    return fixed ? QStringLiteral("background: #a6caf0;") : QString();
}

// The posting grid's keys and cell editors: the engine hears when an editor opens on a cell
// (the amount before the edit) and when its text is stored there (the row and the total).
class PostingCells : public widgets::GridKeys
{
public:
    using GridKeys::GridKeys;
    // Either may be left empty and is then skipped. opened runs after the base class has made the
    // editor, stored after the base class has handled the editor's text, so stored can read the
    // result from the model.
    std::function<void(const QModelIndex &)> opened, stored;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *w = GridKeys::createEditor(parent, option, index);
        if (opened)
            opened(index);
        return w;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        GridKeys::setModelData(editor, model, index);
        if (stored)
            stored(index);
    }
};

// A colour is set only when it changes: each setting restyles the control.
void SetSheet(QWidget *w, const QString &sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

// A field is written only when its text changes, so that a field being typed in keeps its
// cursor.
void SetText(QLineEdit *e, const QString &text)
{
    // With an input mask displayText() and text() can differ for the same content, so a match with
    // either one counts as unchanged.
    if (e->displayText() != text && e->text() != text)
        e->setText(text);
}

QPushButton *Button(const QString &caption, QWidget *parent, QLayout *layout)
{
    auto *b = new QPushButton(caption, parent);
    // Push buttons in a QDialog are auto-default, so Return in a field would press one of them.
    // Here Return moves to the next field instead (see StepKey).
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

std::unique_ptr<EntryChoosers> RegisterChoosers() { return std::make_unique<FormChoosers>(); }

// choosers and slForm are borrowed and must outlive the form. slForm may be null, and docSave and
// docButtons are attached only after construction, so the handlers test these pointers when they
// run, not when they are connected.
TEntryForm::TEntryForm(db::Database &db, const QSqlDatabase &work, EntryChoosers *choosers,
                       TEntrySlForm *slForm, QWidget *parent)
    : QDialog(parent), mDoc(std::make_unique<TEntryDoc>(db, work, choosers)), mSl(slForm)
{
    setWindowTitle(QStringLiteral(" Въвеждане и корекции на единични документи"));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    auto label = [&](const QString &t, int row, int col) {
        head->addWidget(new QLabel(t, this), row, col);
    };
    CBoxMesec = new QComboBox(this);
    // The entries are created once here; RefreshHeader later rewrites their texts in place.
    CBoxMesec->addItems(mDoc->monthList);
    EditDate = new QLineEdit(this);
    EditDate->setReadOnly(true);
    EditTipDoc = new QLineEdit(this);
    EditTipDoc->setMaxLength(20);
    BtnTipDoc = new QPushButton(QStringLiteral("..."), this);
    BtnTipDoc->setAutoDefault(false);
    // F1 in the type field opens the same chooser, so Tab goes on from the type to the number.
    BtnTipDoc->setFocusPolicy(Qt::NoFocus);
    EditDocNumb = new QLineEdit(this);
    // A starting limit only: RefreshHeader sets it again from NumberMaxLength() on each pass.
    EditDocNumb->setMaxLength(20);
    EditDocDate = widgets::DateEdit(this);
    AccDate = widgets::DateEdit(this);
    shell::AddDateCalendar(EditDocDate, QStringLiteral("Дата на документа"));
    shell::AddDateCalendar(AccDate, QStringLiteral("Дата на осчетоводяване"));
    EditArc = new QComboBox(this);
    EditArc->setEditable(true);
    EditArc->lineEdit()->setMaxLength(10);
    EditArcNumb = new QLineEdit(this);
    EditArcNumb->setMaxLength(10);
    EditOpis = new QLineEdit(this);
    EditOpis->setMaxLength(60);
    CBoxOper = new QComboBox(this);
    LblTipOper = new QLabel(QStringLiteral("Тип операция"), this);
    EditTotal = new QLineEdit(this);
    EditTotal->setReadOnly(true);
    // Shown, not typed in: Tab goes past it from the header into the grid.
    EditTotal->setFocusPolicy(Qt::NoFocus);
    StatusLbl = new QLabel(this);
    label(QStringLiteral("Месец"), 0, 0);
    head->addWidget(CBoxMesec, 0, 1);
    label(QStringLiteral("Текуща дата"), 0, 2);
    head->addWidget(EditDate, 0, 3);
    head->addWidget(StatusLbl, 0, 4);
    label(QStringLiteral("Тип документ"), 1, 0);
    auto *tip = new QHBoxLayout;
    tip->addWidget(EditTipDoc);
    tip->addWidget(BtnTipDoc);
    head->addLayout(tip, 1, 1);
    label(QStringLiteral("Номер"), 1, 2);
    head->addWidget(EditDocNumb, 1, 3);
    label(QStringLiteral("Дата на документа"), 2, 0);
    head->addWidget(EditDocDate, 2, 1);
    label(QStringLiteral("Дата на осчетоводяване"), 2, 2);
    head->addWidget(AccDate, 2, 3);
    label(QStringLiteral("Архив"), 3, 0);
    head->addWidget(EditArc, 3, 1);
    label(QStringLiteral("Арх.No"), 3, 2);
    head->addWidget(EditArcNumb, 3, 3);
    label(QStringLiteral("Описание"), 4, 0);
    head->addWidget(EditOpis, 4, 1, 1, 3);
    head->addWidget(LblTipOper, 5, 0);
    head->addWidget(CBoxOper, 5, 1);
    label(QStringLiteral("Обща сума"), 5, 2);
    head->addWidget(EditTotal, 5, 3);
    layout->addLayout(head);

    GridSmet = new QTableView(this);
    GridSmet->setModel(&mDoc->grid());
    for (int c = 0; c < kGridCols; ++c)
        GridSmet->setColumnWidth(c, GridWidths()[c]);
    GridSmet->verticalHeader()->setDefaultSectionSize(16);
    GridSmet->verticalHeader()->hide();
    // One key is one step of the grid, whether or not a cell editor is open.
    auto *cells = new PostingCells(
        GridSmet,
        {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down, Qt::Key_F1,
         Qt::Key_F5, Qt::Key_F6, Qt::Key_F12},
        [this](int key, Qt::KeyboardModifiers modifiers) {
            // Shift, Ctrl and Alt combinations are declined, Shift+Tab among them. The keypad flag
            // is let through because Qt::Key_Enter is the keypad's Enter and arrives with it.
            if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier)
                return false;
            GridKey(key);
            return true;
        });
    // The engine's cursor is moved to the opened cell first, because GridSmetGetEditText takes no
    // argument and works from the engine's own state.
    cells->opened = [this](const QModelIndex &i) {
        mDoc->curRow = PostingGrid::gridRowOf(i);
        mDoc->curCol = i.column();
        mDoc->GridSmetGetEditText();
    };
    // Only the header is shown again after a cell is stored, which is enough for the new total.
    // RefreshHeader does not set mRefreshing itself, so the flag is set around it to stop
    // EditArc's signal from writing back into the engine.
    cells->stored = [this](const QModelIndex &i) {
        if (docButtons)
            docButtons->GridSmetSetEditText(i.column(), PostingGrid::gridRowOf(i));
        mRefreshing = true;
        RefreshHeader();
        mRefreshing = false;
    };
    mCells = cells;
    layout->addWidget(GridSmet, 1);
    HintLbl = new QLabel(this);
    layout->addWidget(HintLbl);

    auto *buttons = new QHBoxLayout;
    BtnSaveDoc = Button(QStringLiteral("&Запис (F2)"), this, buttons);
    BtnDelDoc = Button(QStringLiteral("&Трие (F3)"), this, buttons);
    BtnNew = Button(QStringLiteral("&Нов (F8)"), this, buttons);
    BtnSelect = Button(QStringLiteral("&Документи (F9)"), this, buttons);
    BtnDocPaste = Button(QStringLiteral("К&опиране на документ"), this, buttons);
    BtnSlStatia = Button(QStringLiteral("&Сложна статия"), this, buttons);
    BtnAutoKont = Button(QStringLiteral("&Контиране"), this, buttons);
    BtnReCalc = Button(QStringLiteral("Обща сума за документа"), this, buttons);
    BtnCopy = Button(QStringLiteral("Копиране"), this, buttons);
    BtnPaste = Button(QStringLiteral("Вмъкване"), this, buttons);
    BtnDocPrint = Button(QStringLiteral("&Печат (F10)"), this, buttons);
    // Two image buttons, known by their hints.
    auto imageButton = [&](QStyle::StandardPixmap icon, const QString &hint) {
        QPushButton *b = Button(QString(), this, buttons);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        return b;
    };
    BtnContPrint = imageButton(QStyle::SP_FileDialogDetailedView,
                               QStringLiteral("Печат на кореспонденциите"));
    btnFix = imageButton(QStyle::SP_DialogApplyButton, QStringLiteral("Фиксиране на входни полета "));
    BtnCalc = Button(QStringLiteral("Калкулатор"), this, buttons);
    FacBtn = Button(QString(), this, buttons);
    // The caption follows the type: as wide as the longest, the form keeps its width.
    int facWidth = 0;
    // Each caption is set in turn only to measure it. Hints of 90, 120 and 105 pixels, for
    // example, would fix the button at 120.
    for (const QString &caption : IssueCaptions()) {
        FacBtn->setText(caption);
        facWidth = std::max(facWidth, FacBtn->sizeHint().width());
    }
    FacBtn->setText(IdleIssueCaption());
    FacBtn->setFixedWidth(facWidth);
    BtnExit = Button(QStringLiteral("&Изход"), this, buttons);
    layout->addLayout(buttons);

    // Gets its action in InstallDocButtons, where the print routines are; here it only takes its
    // place in the grid's menu.
    ContPrintItem = new QAction(QStringLiteral("&Печат на кореспонденциите"), this);
    GridSmet->setContextMenuPolicy(Qt::ActionsContextMenu);
    // InstallMenus later finds these actions again by their text, ampersand included. A caption
    // changed here must be changed there too, or the item drops out of the menu.
    auto popup = [&](const QString &caption, auto slot) {
        auto *a = new QAction(caption, this);
        connect(a, &QAction::triggered, this, slot);
        GridSmet->addAction(a);
        return a;
    };
    popup(QStringLiteral("&Копиране на контировка"), [this] { SyncFromView(); mDoc->BtnCopyClick(); });
    popup(QStringLiteral("&Вмъкване на контировка"), [this] {
        SyncFromView();
        mDoc->BtnPasteClick();
        Refresh();
    });
    popup(QStringLiteral("&Сложна статия"), [this] { BtnSlStatiaClick(); });
    GridSmet->addAction(ContPrintItem);

    // The save and delete buttons and the print items work with the document buttons.
    for (QPushButton *b : {BtnSaveDoc, BtnDelDoc, BtnSelect, BtnDocPaste, BtnDocPrint,
                           BtnContPrint, FacBtn})
        b->setEnabled(false);

    // eventFilter sees only the widgets in this list, so a new focus or mouse rule there also
    // needs its widget here.
    for (QWidget *w : {static_cast<QWidget *>(EditTipDoc), static_cast<QWidget *>(EditDocNumb),
                       static_cast<QWidget *>(EditDocDate), static_cast<QWidget *>(AccDate),
                       static_cast<QWidget *>(EditArcNumb), static_cast<QWidget *>(CBoxMesec),
                       static_cast<QWidget *>(EditOpis), static_cast<QWidget *>(GridSmet)})
        w->installEventFilter(this);
    // The keypad flag is removed so that the keypad's Enter passes PreviewKey's test for keys
    // without modifiers.
    widgets::InstallKeyPreview(this, [this](QKeyEvent *k, QWidget *target) {
        return PreviewKey(k->key(), k->modifiers() & ~Qt::KeypadModifier, target);
    });

    connect(BtnSaveDoc, &QPushButton::clicked, this, &TEntryForm::BtnSaveDocClick);
    connect(BtnDelDoc, &QPushButton::clicked, this, &TEntryForm::BtnDelDocClick);
    // activated is emitted for the user's choice and not for setCurrentIndex, so the month set by
    // RefreshHeader does not come back as a change.
    connect(CBoxMesec, &QComboBox::activated, this, [this] {
        if (!mRefreshing)
            mDoc->CBoxMesecChange(CBoxMesec->currentText());
        Refresh();
    });
    // textEdited is emitted for typing but not for setText, so the Refresh below can write the
    // field without calling this handler again. The other textEdited handlers rely on the same.
    connect(EditTipDoc, &QLineEdit::textEdited, this, [this](const QString &t) {
        mDoc->TypeChanged(t);
        Refresh();
    });
    connect(EditTipDoc, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field because the form closes checks nothing.
        if (!isVisible())
            return;
        mDoc->TypeLeft();
        Refresh();
        ApplyFocus();
    });
    connect(BtnTipDoc, &QPushButton::clicked, this, [this] {
        mDoc->ChooseType();
        Refresh();
    });
    // The text goes into the header before NumberLeft runs, so the engine works on what is now in
    // the field.
    connect(EditDocNumb, &QLineEdit::editingFinished, this, [this] {
        mDoc->header.numb = EditDocNumb->text();
        mDoc->NumberLeft();
        Refresh();
    });
    connect(EditDocDate, &QLineEdit::textEdited, this, [this] {
        if (!docButtons)
            return;
        docButtons->EditDocDateChange(widgets::DateText(EditDocDate));
        // The posting date can change along with the document date, so that one field is shown
        // again at once. A full Refresh would also touch the field that is being typed in.
        SetText(AccDate, mDoc->header.accDate);
    });
    connect(EditDocDate, &QLineEdit::editingFinished, this, [this] {
        mDoc->SetHeaderField(MainField::DocDate, widgets::DateText(EditDocDate));
        const bool ok = mDoc->DocDateLeft();
        Refresh();
        // A refused year keeps the user in the field now, not at some later command.
        if (!ok)
            ApplyFocus();
    });
    // The same pattern as for the document date: store the text, let the engine judge it, show the
    // result, and move the focus only on refusal.
    connect(AccDate, &QLineEdit::editingFinished, this, [this] {
        mDoc->AccDateChanged(widgets::DateText(AccDate));
        const bool ok = mDoc->AccDateLeft();
        Refresh();
        if (!ok)
            ApplyFocus();
    });
    // Unlike textEdited, this signal also fires when code changes the text. Without the guard,
    // filling the empty list in RefreshHeader, which makes the first archive current, would
    // overwrite the document's own archive.
    connect(EditArc, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!mRefreshing)
            mDoc->SetHeaderField(MainField::Arc, t);
    });
    connect(EditArcNumb, &QLineEdit::textEdited, this,
            [this](const QString &t) { mDoc->SetHeaderField(MainField::ArcN, t); });
    connect(EditOpis, &QLineEdit::textEdited, this,
            [this](const QString &t) { mDoc->SetHeaderField(MainField::Opis, t); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnCalc, &QPushButton::clicked, this, [this] { BtnCalcClick(); });
    connect(btnFix, &QPushButton::clicked, this, [this] { btnFixClick(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
    connect(BtnSlStatia, &QPushButton::clicked, this, [this] { BtnSlStatiaClick(); });
    connect(BtnAutoKont, &QPushButton::clicked, this, [this] { BtnAutoKontClick(); });
    connect(BtnReCalc, &QPushButton::clicked, this, [this] {
        mDoc->BtnReCalcClick();
        Refresh();
    });
    // BtnCopyClick and BtnPasteClick take no row, so the engine's cursor has to match the view's
    // before either is called.
    connect(BtnCopy, &QPushButton::clicked, this, [this] {
        SyncFromView();
        mDoc->BtnCopyClick();
    });
    connect(BtnPaste, &QPushButton::clicked, this, [this] {
        SyncFromView();
        mDoc->BtnPasteClick();
        Refresh();
    });
    // The cursor goes both ways. SyncFromView turns a click on column 0 into column 1, and the
    // engine may move the cursor further; SyncToView then brings the view to the cell the engine
    // works on.
    connect(GridSmet, &QTableView::clicked, this, [this] {
        SyncFromView();
        mDoc->GridSmetClick();
        SyncToView();
        Refresh();
    });
    connect(GridSmet, &QTableView::doubleClicked, this, [this] {
        SyncFromView();
        mDoc->GridSmetDblClick();
        Refresh();
    });
    // The print routines in InstallDocButtons show their reports through this function, so
    // replacing it changes how both prints appear.
    ShowLayout = [this](report::Report &r) { r.Preview(this); };
    resize(900, 600);
}

TEntryForm::~TEntryForm()
{
    // Freed while still shown, the controls' focus events and signals must not reach the
    // engine that the members' destruction is about to free.
    mDestroying = true;
    // blockSignals stops signals but not events, so eventFilter tests mDestroying as well. Both
    // must be in force before hide(), which can take the focus away from a control.
    for (QObject *o : findChildren<QObject *>())
        o->blockSignals(true);
    hide();
}

// Returns whether the document was stored; false also when no save engine is attached. The cursor
// is synced first because the engine saves from its own state and not from the view.
bool TEntryForm::BtnSaveDocClick()
{
    if (!docSave)
        return false;
    SyncFromView();
    const bool saved = docSave->BtnSaveDocClick();
    // Comes before Refresh and accept(), so that both find the document already marked as stored.
    if (saved)
        mDoc->MarkStored();
    Refresh();
    ApplyFocus();
    // accept() ends in done(), so FormClose is still asked and can keep the form open.
    if (saved && docSave->CloseForm)
        accept();
    return saved;
}

bool TEntryForm::BtnDelDocClick()
{
    if (!docSave)
        return false;
    SyncFromView();
    const bool done = docSave->BtnDelDocClick();
    Refresh();
    return done;
}

// The engine's activation decides whether there is anything to show. With Tag at 1, or when
// FormActivate returns false, the widgets and the focus are left as they are.
void TEntryForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (mDoc->Tag == 1)
        return;
    if (!mDoc->FormActivate())
        return;
    // Both modes of the compound form are set together so that they start equal, as
    // BtnSlStatiaClick leaves them after it reorders the lines.
    if (mSl)
        mSl->engine().CellsByCode = mSl->engine().CodeWork = mDoc->options.kodSort;
    Refresh();
    ApplyFocus();
}

// Accept, reject, Escape and the window's close button all arrive here in a QDialog, so this is
// the one place where closing can be refused. Returning without the base call keeps the dialog
// open.
void TEntryForm::done(int r)
{
    // The closing question as a message box, unless an answer is installed (tests).
    const bool own = !CloseAnswer();
    if (own)
        CloseAnswer() = [](const QString &text) { return shell::AskYesNoCancelNumber(text); };
    const bool close = mDoc->FormClose();
    // Only an answer installed above is taken away. One that was there before the call stays for
    // the next close.
    if (own)
        CloseAnswer() = nullptr;
    if (!close)
        return;
    QDialog::done(r);
}

void TEntryForm::Hibernate() { mDoc->Hibernate(); }

// Writes the engine's header into the widgets. The caller must have set mRefreshing, since
// changing EditArc here emits a signal that would otherwise go back to the engine.
void TEntryForm::RefreshHeader()
{
    const WorkHeader &h = mDoc->header;
    for (int m = 0; m < 12 && m < CBoxMesec->count(); ++m)
        CBoxMesec->setItemText(m, mDoc->monthList[m]);
    // DocMonth counts from 1 and the list from 0: month 3 selects entry 2.
    CBoxMesec->setCurrentIndex(mDoc->DocMonth - 1);
    EditDate->setText(mDoc->editDate);
    SetText(EditTipDoc, h.tip);
    EditTipDoc->setToolTip(mDoc->typeHint);
    // The limit must be set before the text, because QLineEdit cuts a text that is longer than the
    // limit in force.
    EditDocNumb->setMaxLength(mDoc->NumberMaxLength());
    SetText(EditDocNumb, h.numb);
    SetText(EditDocDate, h.docDate);
    SetText(AccDate, h.accDate);
    // The list is filled once, on the first pass that finds it empty. Adding items to an empty
    // combo box selects the first one, so the document's archive is compared and put back right
    // after.
    if (EditArc->count() == 0)
        EditArc->addItems(mDoc->archives);
    if (EditArc->currentText() != h.arc)
        EditArc->setEditText(h.arc);
    SetText(EditArcNumb, h.arcN);
    SetText(EditOpis, h.opis);
    if (CBoxOper->count() == 0)
        CBoxOper->addItems(mDoc->operations);
    SetText(EditTotal, h.total);
    StatusLbl->setText(mDoc->statusLbl);
    const EntryControls &c = mDoc->controls;
    // The five fields that can be fixed, in the order of their numbers.
    const std::pair<QWidget *, DateColor> fixable[] = {
        {EditTipDoc, DateColor::Window}, {EditDocDate, mDoc->dateColors.docDate},
        {AccDate, mDoc->dateColors.accDate}, {EditArc, DateColor::Window},
        {EditOpis, DateColor::Window}};
    for (int f = 1; f <= 5; ++f)
        SetSheet(fixable[f - 1].first,
                 FieldColour(c.header, mDoc->Fixed(f), fixable[f - 1].second));
    // These two have no fixing number, so they show only the enabled or the disabled colour.
    for (QWidget *w : {static_cast<QWidget *>(EditDocNumb), static_cast<QWidget *>(EditArcNumb)})
        SetSheet(w, FieldColour(c.header, false));
}

// Brings the whole form in line with the engine, apart from the grid cursor and the focus, which
// SyncToView and ApplyFocus handle. mRefreshing is cleared at the end and not restored, so a
// caller that had set it is unguarded afterwards.
void TEntryForm::Refresh()
{
    mRefreshing = true;
    RefreshHeader();
    const EntryControls &c = mDoc->controls;
    CBoxMesec->setEnabled(c.month);
    SetSheet(CBoxMesec, FieldColour(c.month, false));
    for (QWidget *w : {static_cast<QWidget *>(EditTipDoc), static_cast<QWidget *>(EditDocNumb),
                       static_cast<QWidget *>(EditDocDate), static_cast<QWidget *>(AccDate),
                       static_cast<QWidget *>(EditArc), static_cast<QWidget *>(EditArcNumb),
                       static_cast<QWidget *>(EditOpis)})
        w->setEnabled(c.header);
    BtnNew->setEnabled(c.newDoc);
    BtnSlStatia->setEnabled(c.slStatia);
    CBoxOper->setEnabled(c.oper);
    BtnAutoKont->setEnabled(c.autoKont);
    LblTipOper->setEnabled(c.oper);
    ContPrintItem->setEnabled(c.printItems);
    // Two conditions meet here: the object that does the work is attached, and the engine allows
    // the command in its present state.
    BtnSaveDoc->setEnabled(docSave && c.save);
    BtnDelDoc->setEnabled(docSave && c.del);
    BtnSelect->setEnabled(docButtons && c.select);
    BtnDocPaste->setEnabled(docButtons && c.docPaste);
    BtnDocPrint->setEnabled(docButtons && c.docPrint);
    BtnContPrint->setEnabled(docButtons && c.contPrint);
    const IssueButton issue = IssueButtonFor(mDoc->header.tip, mDoc->LoadDocKey);
    // The caption follows the document type alone, while enabling also needs the issue forms
    // installed and the engine's consent. A greyed button can therefore still carry the caption of
    // its type.
    FacBtn->setText(issue.enabled ? issue.caption : IdleIssueCaption());
    FacBtn->setEnabled(issueInstalled && issue.enabled && c.facBtn);
    const EntryOptions &o = mDoc->options;
    // The actions are null until InstallMenus has run. setChecked emits toggled but not triggered,
    // and the handlers listen to triggered, so showing an option does not run its handler.
    for (auto [a, on] : {std::pair{AutoNumbMenu, o.autoNumb}, std::pair{ESmetWork, o.kodSort},
                         std::pair{AnalChk, o.analCheck}, std::pair{SortDefMenu, o.sortDocDef},
                         std::pair{AutoArcMenu, o.autoArcNumb}})
        if (a)
            a->setChecked(on);
    HintLbl->setText(mDoc->hint);
    mRefreshing = false;
}

// The engine asks for a focus change by setting mDoc->focus. The request is cleared once served,
// so a later call without a new one leaves the user where they are.
void TEntryForm::ApplyFocus()
{
    switch (mDoc->focus) {
    case Focus::Month: CBoxMesec->setFocus(); break;
    case Focus::Type: EditTipDoc->setFocus(); break;
    case Focus::Number: EditDocNumb->setFocus(); break;
    case Focus::DocDate: EditDocDate->setFocus(); break;
    case Focus::AccDate: AccDate->setFocus(); break;
    case Focus::Archive: EditArc->setFocus(); break;
    case Focus::ArcNumber: EditArcNumb->setFocus(); break;
    case Focus::Grid: GridSmet->setFocus(); break;
    case Focus::None: break;
    }
    mDoc->focus = Focus::None;
}

// The engine counts rows from 1 and the view from 0, while the columns agree. Column 0 holds the
// row number and is raised to 1: view cell (4, 0) becomes curRow 5, curCol 1. With no current cell
// the engine keeps its old position.
void TEntryForm::SyncFromView()
{
    const QModelIndex i = GridSmet->currentIndex();
    if (i.isValid()) {
        mDoc->curRow = i.row() + 1;
        mDoc->curCol = std::max(1, i.column());
    }
}

void TEntryForm::SyncToView()
{
    // The reverse mapping: curRow 5 is row 4 in the view.
    GridSmet->setCurrentIndex(mDoc->grid().index(mDoc->curRow - 1, mDoc->curCol));
}

// One grid key from start to end. The engine sees it first in GridSmetKeyDown and may take it
// whole; otherwise the default cursor move is made and GridSmetKeyUp follows. Return and the
// function keys have no default move here but still reach the key-up step.
void TEntryForm::GridKey(int key)
{
    SyncFromView();
    // Remembered before the engine sees the key, so that a move made by any of the steps below
    // counts as arriving in a new cell.
    const int row = mDoc->curRow, col = mDoc->curCol;
    const bool taken = mDoc->GridSmetKeyDown(key);
    if (!taken) {
        if (key == Qt::Key_Tab) {
            // Tab runs to the kind column and then wraps: from row 3 in that column it goes to row
            // 4, column 1. In the kind column of the last row it stays where it is.
            if (mDoc->curCol < kKindCol) {
                ++mDoc->curCol;
            } else if (mDoc->curRow < kGridRows) {
                ++mDoc->curRow;
                mDoc->curCol = 1;
            }
        } else if (key == Qt::Key_Up && mDoc->curRow > 1) {
            --mDoc->curRow;
        } else if (key == Qt::Key_Down && mDoc->curRow < kGridRows) {
            ++mDoc->curRow;
        }
        mDoc->GridSmetKeyUp(key);
        // The kind column's lines were opened by the key-up itself.
        if ((mDoc->curRow != row || mDoc->curCol != col) && mDoc->curCol != kKindCol)
            mDoc->GridSmetClick();
    }
    SyncToView();
    Refresh();
}

bool TEntryForm::CommitCellEditor() { return mCells->commit(); }

// Sees keys before the focused widget does. True means the key is used up, false lets it go on to
// its target.
bool TEntryForm::PreviewKey(int key, Qt::KeyboardModifiers modifiers, QWidget *target)
{
    // While a cell is edited the target is the editor and not the table, so descendants of the
    // grid count as the grid.
    const bool inGrid = target == GridSmet || GridSmet->isAncestorOf(target);
    if (modifiers == Qt::AltModifier && key == Qt::Key_F5) {
        // The copy of the last saved document.
        CommitCellEditor();
        if (BtnDocPaste->isEnabled())
            BtnDocPaste->click();
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
        // What is typed in an open cell counts before the form acts.
        CommitCellEditor();
        // The key is used up even when its button is disabled, so a refused command does not reach
        // the focused field as a plain key press.
        if (key == Qt::Key_F2) {
            if (BtnSaveDoc->isEnabled())
                BtnSaveDocClick();
            return true;
        }
        if (key == Qt::Key_F3) {
            if (BtnDelDoc->isEnabled())
                BtnDelDocClick();
            return true;
        }
        if (key == Qt::Key_F4) {
            if (BtnSlStatia->isEnabled())
                BtnSlStatiaClick();
            return true;
        }
        if (key == Qt::Key_F11) {
            // ESmetWork exists only after InstallMenus, hence the test for null.
            if (ESmetWork && ESmetWork->isEnabled())
                ESmetWorkClick();
            return true;
        }
        return FormKey(key, inGrid);
    case Qt::Key_F1:
        // In the grid F1 is the grid's chooser.
        if (target != EditTipDoc)
            return false;
        mDoc->ChooseType();
        Refresh();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_Up:
        return StepKey(key, target);
    default:
        return false;
    }
}

// Return, Enter and Down move to the next control, Up to the previous one. Inside the grid only Up
// on row 0, column 1 is handled; other keys return false and are left to the grid's own key
// handler.
bool TEntryForm::StepKey(int key, QWidget *target)
{
    const bool inGrid = target == GridSmet || GridSmet->isAncestorOf(target);
    if (inGrid) {
        // Up from the grid's first cell leaves it for the header.
        const QModelIndex i = GridSmet->currentIndex();
        if (key != Qt::Key_Up || i.row() != 0 || i.column() != 1)
            return false;
        if (!CommitCellEditor())
            return true;  // the cell refused its text: the cursor stays
        // focusNextPrevChild starts from the widget that has the focus. Giving it to the grid
        // first makes the step start there and not from the cell editor that was just committed.
        GridSmet->setFocus();
        mDoc->GridFocused = false;
    } else if (key != Qt::Key_Return && key != Qt::Key_Enter &&
               (qobject_cast<QComboBox *>(target) || qobject_cast<QComboBox *>(target->parent()))) {
        return false;  // a list's arrows choose its entry
    }
    focusNextPrevChild(key != Qt::Key_Up);
    return true;
}

// Only the double click on the type field is swallowed. Focus events are passed on after the
// engine has been told, so the widgets still react to them normally.
bool TEntryForm::eventFilter(QObject *o, QEvent *e)
{
    if (mDestroying)
        return false;
    if (e->type() == QEvent::MouseButtonDblClick && o == EditTipDoc) {
        mDoc->ChooseType();
        Refresh();
        return true;
    }
    if (e->type() == QEvent::FocusIn && o == GridSmet) {
        // Tab from the header enters the grid on its first account cell, as F7 does: the
        // cursor left on the row's number column took the typed account nowhere.
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        const QModelIndex i = GridSmet->currentIndex();
        // Entry by mouse is left out, because a click picks its own cell. A cursor already on an
        // editable cell is kept as well, so returning with Tab goes on where the user left off.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
            (!i.isValid() || !(i.flags() & Qt::ItemIsEditable))) {
            SyncFromView();
            mDoc->GridFocused = true;
            mDoc->curRow = 1;
            mDoc->curCol = 1;
            SyncToView();
        }
    } else if (e->type() == QEvent::FocusIn) {
        // The engine learns that a field is entered and may change header values in answer, so the
        // header is written again for these four fields.
        if (o == EditDocNumb) {
            mDoc->NumberEntered();
        } else if (o == EditDocDate) {
            mDoc->DocDateEntered();
        } else if (o == AccDate) {
            mDoc->AccDateEntered();
        } else if (o == EditArcNumb) {
            mDoc->ArcNumberEntered();
        }
        if (o == EditDocNumb || o == EditDocDate || o == AccDate || o == EditArcNumb) {
            mRefreshing = true;
            RefreshHeader();
            mRefreshing = false;
        }
    } else if (e->type() == QEvent::FocusOut && o == CBoxMesec) {
        mDoc->CBoxMesecExit();
        Refresh();
    }
    return QDialog::eventFilter(o, e);
}

// Together with RefreshState this brackets the actions that the Install functions connect from
// outside the class.
void TEntryForm::SyncState() { SyncFromView(); }

// Handles F7 to F10, which PreviewKey passes on after it has committed an open cell.
bool TEntryForm::FormKey(int key, bool inGrid)
{
    switch (key) {
    case Qt::Key_F7:
        // Between the header and the grid's first cell.
        SyncFromView();
        if (inGrid) {
            mDoc->GridFocused = false;
            EditTipDoc->setFocus();
        } else {
            // The engine's cursor and the view are set before the grid gets the focus, so it
            // arrives on row 1, column 1.
            mDoc->GridFocused = true;
            mDoc->curRow = 1;
            mDoc->curCol = 1;
            SyncToView();
            GridSmet->setFocus();
        }
        return true;
    case Qt::Key_F8:
        if (BtnNew->isEnabled())
            BtnNew->click();
        return true;
    case Qt::Key_F9:
        // Goes through click() because what these buttons do is connected in InstallDocButtons;
        // the form has no method of its own for the picker or the print.
        if (BtnSelect->isEnabled())
            BtnSelect->click();
        return true;
    case Qt::Key_F10:
        if (BtnDocPrint->isEnabled())
            BtnDocPrint->click();
        return true;
    default:
        return false;
    }
}

void TEntryForm::RefreshState()
{
    SyncToView();
    Refresh();
    ApplyFocus();
}

// With the document buttons attached the engine may refuse a new document, for which BtnNewClick
// returns false, and nothing here changes. Without them the fields are simply cleared.
void TEntryForm::BtnNewClick()
{
    if (docButtons) {
        SyncFromView();
        if (!docButtons->BtnNewClick())
            return;
    } else {
        mDoc->ClearAllFields();
    }
    if (DDSForm)
        DDSForm->data().Tag = 0;  // a new document keeps no VAT input
    // While PreparedDoc is set the lines in the compound form are kept.
    if (mSl && !mDoc->PreparedDoc)
        mSl->engine().ClearGrid();
    Refresh();
    ApplyFocus();
}

void TEntryForm::BtnAutoKontClick()
{
    SyncFromView();
    // The callback looks at docButtons only when it is called, so posting the quantities is
    // skipped if nothing is attached by then.
    RunAutoKont(*mDoc, CBoxOper->currentText(), [this] {
        if (docButtons)
            docButtons->ESmetKontClick();
    });
    SyncToView();
    Refresh();
}

// Hands the mode and the decimals over before the compound form opens, then takes the mode and the
// lines back in that order, so that the lines are applied only after both grids agree on the mode.
void TEntryForm::BtnSlStatiaClick()
{
    if (!mSl)
        return;
    mSl->engine().CodeWork = mDoc->options.kodSort;
    mSl->engine().totalDec = mDoc->params.totalDec;
    mSl->ShowModal();
    TEntrySlDoc &sl = mSl->engine();
    // A mode changed there changes here, cells and all; when this grid cannot follow, the
    // compound lines come back to its mode instead.
    if (sl.CodeWork != mDoc->options.kodSort && !mDoc->ESmetWorkClick()) {
        sl.GridOrder();
        sl.CellsByCode = sl.CodeWork;
    }
    // The engine's own Accepted flag decides, not the dialog's result. A change of mode made in
    // the compound form is therefore taken over even when its lines are not.
    if (sl.Accepted)
        mDoc->ApplyCompound(sl.Lines(), sl.RBtnSmet == 1);
    SyncToView();
    Refresh();
}

// The engine may refuse to switch, and the compound form then keeps its mode. Clicking the menu
// item has already flipped its check mark; Refresh sets it back to the mode really in force.
void TEntryForm::ESmetWorkClick()
{
    SyncFromView();
    if (mDoc->ESmetWorkClick() && mSl)
        mSl->engine().CodeWork = mDoc->options.kodSort;
    SyncToView();
    Refresh();
}

void TEntryForm::BtnCalcClick()
{
    // An open editor is committed before the calculator starts, otherwise its old text could later
    // be stored over the result.
    CommitCellEditor();
    SyncFromView();
    const std::optional<double> v = widgets::TCalculator::Ask(this);
    const int row = mDoc->curRow;
    // Cancel, a zero result and a cursor outside the amount column all leave the document as it
    // is, so the calculator can also be used just for a sum.
    if (!v || *v == 0 || mDoc->curCol != kAmountCol)
        return;
    // As if typed into the cell: the row stored and the total moved.
    mDoc->GridSmetGetEditText();
    mDoc->grid().setCell(row, kAmountCol,
                         mirt::Trim(mirt::RealToStr(20, mDoc->params.totalDec, true, *v)));
    if (docButtons)
        docButtons->GridSmetSetEditText(kAmountCol, row);
    Refresh();
}

void TEntryForm::btnFixClick()
{
    QStringList fixed;
    // Turns the engine's field numbers 1 to 5 into the names the dialog shows; number 1 is the
    // first name in FixItems(). The chosen names go back as they are, and a cancelled dialog
    // changes nothing.
    for (int f = 1; f <= 5; ++f)
        if (mDoc->Fixed(f))
            fixed << TEntryDoc::FixItems().at(f - 1);
    TwoListDialog d(QStringLiteral("Фиксиране на входни полета "),
                    QStringLiteral("&Нефиксирани полета"), QStringLiteral("&Фиксирани полета"),
                    TEntryDoc::FixItems(), fixed, this);
    if (d.exec() != QDialog::Accepted)
        return;
    mDoc->SetFixedFields(d.chosen());
    Refresh();
}

void TEntryForm::BtnExitClick()
{
    if (DDSForm)
        DDSForm->data().Tag = 0;
    reject();
}

void TEntryForm::ESmetMatInfoClick()
{
    if (MatForm)
        MatForm->ShowAsEditor();
}

void TEntryForm::ESmetValInfoClick()
{
    if (ValForm)
        ValForm->ShowAsEditor();
}

namespace {
// The VAT journal dialog and the save engine of the form.
void InstallDocSave(EntryFormSet &set, db::Database &db)
{
    // The dialog must exist first, because docSave is given a reference to its data.
    // FreeEntryForms releases the two in the opposite order for the same reason.
    set.ddsForm = std::make_unique<TDDSForm>(db);
    set.docSave = std::make_unique<TDocSave>(set.form->engine(), *set.dbProc, set.ddsForm->data());
    TDDSForm *dds = set.ddsForm.get();
    // The argument is not used: the dialog works on its own data(), the same object that docSave
    // was given above.
    set.docSave->ShowDDS = [dds](TDDSData &) { dds->ShowModal(); };
    set.docSave->AskYesNoCancel = [](const QString &text) {
        return shell::AskYesNoCancelNumber(text);
    };
    set.form->docSave = set.docSave.get();
    // The leave and close questions save through the engine: the form is closing or busy.
    TDocSave *save = set.docSave.get();
    TEntryDoc *doc = &set.form->engine();
    // This path does not pass through the form's BtnSaveDocClick, so the document has to be marked
    // as stored here too. The captured pointers belong to the set and must not be used after it is
    // freed.
    set.form->engine().saveDocument = [save, doc] {
        const bool saved = save->BtnSaveDocClick();
        if (saved)
            doc->MarkStored();
        return saved;
    };
    InstallLoadDoc(set.form->engine());
    DDSForm = dds;
}
// The document picker, the key help, the document actions and the two prints.
void InstallDocButtons(EntryFormSet &set, db::Database &db)
{
    // Must run after InstallDocSave, since it copies docSave's question function and lets the
    // picker report to it.
    TEntryForm *form = set.form.get();
    TEntryDoc &doc = form->engine();
    set.docForm = std::make_unique<TEntryDocForm>(db);
    set.kbdForm = std::make_unique<TKbdForm>();
    set.docButtons = std::make_unique<TDocButtons>(doc);
    TDocButtons *b = set.docButtons.get();
    form->docButtons = b;
    TEntryDocForm *picker = set.docForm.get();
    TKbdForm *kbd = set.kbdForm.get();
    TDocSave *save = set.docSave.get();
    b->AskYesNoCancel = set.docSave->AskYesNoCancel;
    // Loads the picker with the month, year and decimals of the open document, runs it and returns
    // the selected key. The result of exec() is not looked at: SelDocKey carries the preselected
    // key in and the answer out. deleted must not be null.
    b->ShowPicker = [picker, save, &doc](int preselect, bool numericSort, bool *deleted) {
        TEntryDocPick &p = picker->engine();
        p.PickMonth = doc.DocMonth;
        p.WorkYear = doc.params.workYear;
        p.TotalDec = doc.params.totalDec;
        p.NumericSort = numericSort;
        // Without numeric sorting all three sort settings are set to 'L'; with it they keep
        // whatever they had from the last use.
        if (!numericSort)
            p.NumbSort = p.ArcSort = p.ArcNSort = 'L';
        p.SelDocKey = preselect;
        picker->SetArchives(doc.archives);
        picker->exec();
        *deleted = p.ShowDeleted != 0;
        // A document saved again after it was taken from the archive leaves the archive.
        save->FromDeletedArchive = *deleted;
        return p.SelDocKey;
    };
    b->ResetDocInput = [] {
        if (DDSForm)
            DDSForm->data().Tag = 0;
    };
    // Wraps an action so that the engine has the view's cursor before it and the form shows the
    // result after it. form and f are captured by value because the returned function outlives
    // this one.
    auto run = [form](const std::function<void()> &f) {
        return [form, f] {
            form->SyncState();
            f();
            form->RefreshState();
        };
    };
    QObject::connect(form->BtnSelect, &QPushButton::clicked, form, run([b] { b->BtnSelectClick(); }));
    QObject::connect(form->BtnDocPaste, &QPushButton::clicked, form,
                     run([b] { b->BtnDocPasteClick(); }));
    // A false return from FillDocPrint means no report is opened. The report is a local object, so
    // ShowLayout has to be finished with it when it returns. doc refers to the form's engine and
    // stays valid after this function ends.
    auto printDoc = [b, &doc, form] {
        if (!b->FillDocPrint())
            return;
        TRptEDocForm rep;
        rep.labels.Set(HeadingOf(doc.header));
        rep.Open(doc.work().db());
        form->ShowLayout(rep);
    };
    auto printCont = [b, &doc, form] {
        if (!b->FillContPrint())
            return;
        TRepEContForm rep;
        rep.labels.Set(HeadingOf(doc.header));
        rep.Open(doc.work().db());
        form->ShowLayout(rep);
    };
    QObject::connect(form->BtnDocPrint, &QPushButton::clicked, form, run(printDoc));
    QObject::connect(form->BtnContPrint, &QPushButton::clicked, form, run(printCont));
    QObject::connect(form->ContPrintItem, &QAction::triggered, form, run(printCont));
    // These captions, like those in the form's constructor, are the keys by which InstallMenus
    // finds the items again.
    auto addItem = [form, run](const QString &caption, const std::function<void()> &f) {
        auto *a = new QAction(caption, form);
        form->GridSmet->addAction(a);
        QObject::connect(a, &QAction::triggered, form, run(f));
    };
    addItem(QStringLiteral("&Изтриване на контировка"), [b] { b->ESmetDelClick(); });
    addItem(QStringLiteral("К&онтиране на количества"), [b] { b->ESmetKontClick(); });
    addItem(QStringLiteral("К&лавиши за управление"), [kbd] { kbd->show(); });
}
// The grid's menu in its order, with the options it toggles.
void InstallMenus(EntryFormSet &set)
{
    // Has to run after the other steps that add to the grid's menu, because it takes the whole
    // menu apart and rebuilds it from a fixed list.
    TEntryForm *form = set.form.get();
    TEntryDoc &doc = form->engine();
    QMap<QString, QAction *> have;
    // actions() returns a copy of the list, so removing while looping is allowed. removeAction
    // only takes the item off the grid and does not delete it.
    for (QAction *a : form->GridSmet->actions()) {
        have.insert(a->text(), a);
        form->GridSmet->removeAction(a);
    }
    // Makes a checkable item bound to one bool of EntryOptions. The field is written before
    // after() runs, so that function already sees the new setting.
    auto option = [form](const QString &caption, bool EntryOptions::*field,
                         std::function<void()> after = {}) {
        auto *a = new QAction(caption, form);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, form, [form, field, after](bool on) {
            form->SyncState();
            form->engine().options.*field = on;
            if (after)
                after();
            form->RefreshState();
        });
        return a;
    };
    form->AutoNumbMenu = option(QStringLiteral("&Автоматично номериране на документи"),
                                &EntryOptions::autoNumb, [&doc] {
                                    // When numbering is switched on for a document without a
                                    // number, the engine is told the type again, as if it had just
                                    // been typed. A number already present is left alone.
                                    if (doc.options.autoNumb && doc.header.numb.isEmpty())
                                        doc.TypeChanged(doc.header.tip);
                                });
    // Not made with option(), because the engine can refuse this switch. The field must not be
    // written directly; ESmetWorkClick changes it through the engine.
    form->ESmetWork = new QAction(QStringLiteral("Ана&литични сметки по код"), form);
    form->ESmetWork->setCheckable(true);
    QObject::connect(form->ESmetWork, &QAction::triggered, form, [form] { form->ESmetWorkClick(); });
    form->AnalChk = option(QStringLiteral("Кон&трол на аналитичните сметки"), &EntryOptions::analCheck);
    form->SortDefMenu = option(QStringLiteral("&Цифрово сортиране на номера, архива и архивния "
                                              "номер на избраните документи"),
                               &EntryOptions::sortDocDef);
    form->AutoArcMenu = option(QStringLiteral("Авто&матично генериране на следващ пореден номер "
                                              "за архива"),
                               &EntryOptions::autoArcNumb);
    auto *delAll = new QAction(QStringLiteral("И&зтриване на всички контировки"), form);
    QObject::connect(delAll, &QAction::triggered, form, [form] {
        form->SyncState();
        if (shell::Ui().Ask(shell::Icon::Warning, QString::fromUtf8(kDelAllQuestion), QString(), false))
            form->engine().ESmetDelAll();
        form->RefreshState();
    });
    auto item = [form](const QString &caption, void (TEntryForm::*slot)()) {
        auto *a = new QAction(caption, form);
        QObject::connect(a, &QAction::triggered, form, [form, slot] {
            form->SyncState();
            (form->*slot)();
            form->RefreshState();
        });
        return a;
    };
    QAction *matInfo = item(QStringLiteral("&Наличности от материални запаси"),
                            &TEntryForm::ESmetMatInfoClick);
    QAction *valInfo = item(QStringLiteral("Н&аличности от валута"), &TEntryForm::ESmetValInfoClick);
    // A caption that is not found gives null, and the loop below leaves null entries out. Since
    // the old menu is already empty, an item missing from this list or spelled differently here
    // does not appear at all.
    auto find = [&have](const char *caption) { return have.value(QString::fromUtf8(caption)); };
    const QList<QAction *> order{form->AutoNumbMenu,
                                 form->ESmetWork,
                                 form->AnalChk,
                                 find("&Копиране на контировка"),
                                 find("&Вмъкване на контировка"),
                                 find("&Изтриване на контировка"),
                                 delAll,
                                 find("&Сложна статия"),
                                 find("К&онтиране на количества"),
                                 form->ContPrintItem,
                                 matInfo,
                                 valInfo,
                                 find("К&лавиши за управление"),
                                 form->SortDefMenu,
                                 form->AutoArcMenu};
    for (QAction *a : order)
        if (a)
            form->GridSmet->addAction(a);
}
} // namespace

// Defined here, where the member types are complete, as unique_ptr needs a complete type to delete
// its object.
EntryFormSet::~EntryFormSet() = default;

// Needs MirtDat to exist, and its databases must outlive the returned set, because the forms keep
// working on them. The choosers and the compound form are made before the entry form, which gets
// plain pointers to both.
std::unique_ptr<EntryFormSet> CreateEntryForms(QWidget *)
{
    auto set = std::make_unique<EntryFormSet>();
    db::Database &db = MirtDat->MirtDBDir();
    set->choosers = RegisterChoosers();
    set->dbProc = std::make_unique<TDBProc>(db);
    set->slDb = std::make_unique<EntryDb>(db);
    set->slForm = std::make_unique<TEntrySlForm>(*set->slDb, set->choosers.get());
    set->form = std::make_unique<TEntryForm>(db, MirtDat->MirtDir, set->choosers.get(),
                                             set->slForm.get());
    set->form->engine().reloadParams = [&db] { LoadSysParams(db); };
    // The order counts: InstallDocButtons uses docSave, and InstallMenus collects what the earlier
    // steps have put into the grid's menu.
    InstallDocSave(*set, db);
    InstallDocButtons(*set, db);
    InstallIssue(*set, db);
    InstallMenus(*set);
    // The kind column opens the row's currency or stock lines in their sub-form.
    TEntryForm *form = set->form.get();
    form->engine().showQuantForm = [form, &db](QuantProtocol &p) {
        TEntryDoc &doc = form->engine();
        // Another feature's opening prints no lines; a stored document named by the caller
        // prints from its own form.
        auto prints = [&doc](TQuantForm &f) {
            // The menu's state is only narrowed: an item the sub-form has disabled itself stays
            // disabled, whatever the document allows.
            f.PrintMenu->setEnabled(f.PrintMenu->isEnabled() && doc.controls.printItems);
            f.BtnPrint->setEnabled(doc.LoadDocKey == 0);
        };
        // QuantSet 1 opens the form on the val table, any other value the one on the mat table.
        // Both are local objects, so they last only for the duration of Run.
        if (p.QuantSet == 1) {
            TEntryVForm f(db, doc.work().db(), doc.work().tables().val, form);
            prints(f);
            f.Run(p);
        } else {
            TEntryMForm f(db, doc.work().db(), doc.work().tables().mat, form);
            prints(f);
            f.Run(p);
        }
    };
    // Published last, when the forms are wired up. DDSForm is the exception and was already set in
    // InstallDocSave.
    EntryForm = set->form.get();
    EntrySlForm = set->slForm.get();
    DBProc = set->dbProc.get();
    return set;
}

void FreeEntryForms(std::unique_ptr<EntryFormSet> &set)
{
    // The globals are cleared before anything is freed, so code that runs during the teardown and
    // tests them finds no form. An empty set is accepted and only the globals are cleared.
    EntryForm = nullptr;
    EntrySlForm = nullptr;
    DBProc = nullptr;
    DDSForm = nullptr;
    if (set) {
        // docSave refers to the data of ddsForm and therefore goes first.
        set->docSave.reset();
        set->ddsForm.reset();
        // The picker and the key help are the entry form's children: freed before it, so
        // that the form never deletes them a second time.
        set->kbdForm.reset();
        set->docForm.reset();
        set->form.reset();  // before the compound form it points at
        set->slForm.reset();
    }
    // Frees what is left, among it the choosers, slDb and dbProc, which the objects released above
    // had borrowed.
    set.reset();
}

} // namespace mirt::entry
