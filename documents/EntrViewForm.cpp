/*
 * Builds the batch editor's dialog and turns its clicks, keys and menus into calls on a
 * TEntryViewDoc, which holds the working state. After a command Refresh reloads both grid models
 * and the controls from that state, with mRefreshing silencing the signals this raises. Commands
 * that read the working tables call PostWorkFiles first, so that a cell still being edited is
 * counted. Saving and deleting go through docSave, which CreateEntryViewForms attaches once the
 * form exists. Closing runs through done, which offers to save the documents not yet stored.
 */
#include "EntrViewForm.h"

#include "CloseGuard.h"

#include "EntrViewAutoCont.h"
#include "EntrViewModels.h"
#include "EntrViewSave.h"
#include "KbdMulti.h"
#include "RptDocA.h"

#include "DBUnit.h"
#include "DDSForm.h"
#include "DocPrint.h"
#include "GridKeys.h"
#include "IssueForms.h"
#include "MatZap.h"
#include "MirtLibQt.h"
#include "QuantForms.h"
#include "ShellUi.h"
#include "ValNom.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::documents {

namespace {

// In a Qt input mask "0" allows a digit without demanding one, and the blank after the semicolon
// fills the empty places. An untouched field still returns its two points as text, so it does not
// read as an empty string.
const char *const kDateMask = "00.00.0000; ";

// True for the area itself and for its descendants, such as a grid's viewport or an open cell
// editor. A null widget, as when nothing has the focus, gives false; the area must not be null.
bool Inside(const QWidget *w, const QWidget *area)
{
    return w && (w == area || area->isAncestorOf(w));
}

// Takes a comma or a point as the decimal sign: "12,50" gives 12.5. Text that is no number, an
// empty one included, gives 0.
double AmountOf(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

QPushButton *Button(const QString &caption, QWidget *parent, QBoxLayout *layout)
{
    auto *b = new QPushButton(caption, parent);
    // Inside a dialog push buttons are auto-default, and Enter could then press one of them, while
    // here Enter moves through the grid cells.
    b->setAutoDefault(false);
    // A click keeps the focus in the grid it acts on.
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
    return b;
}

QTableView *Grid(QWidget *parent)
{
    auto *g = new QTableView(parent);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    g->verticalHeader()->setDefaultSectionSize(18);
    g->verticalHeader()->hide();
    // The actions that Item adds to a grid become its right-click menu through this policy.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    return g;
}

// A register form shown to look at its holdings: no choice to make, only its exit.
void ViewRegister(reg::TRegisterForm *f, int tag)
{
    if (!f)
        return;
    // The form is shared with other uses, so its button states are noted and put back afterwards.
    // isVisibleTo is asked because plain isVisible is false for the buttons of a form that is not
    // on the screen.
    const bool ok = f->okButton()->isVisibleTo(f), cancel = f->cancelButton()->isVisibleTo(f),
               exit = f->exitButton()->isVisibleTo(f);
    f->okButton()->hide();
    f->cancelButton()->hide();
    f->exitButton()->show();
    f->Tag = tag;
    f->ShowModal();
    f->Tag = 0;
    f->okButton()->setVisible(ok);
    f->cancelButton()->setVisible(cancel);
    f->exitButton()->setVisible(exit);
}

} // namespace

// A small table of the five sort keys under a heading row. The user drags captions up and down,
// the numbers in the second column stay in place, and Order reads the result from the captions.
TSortGrid::TSortGrid(QWidget *parent) : QTableWidget(6, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setItem(0, 0, new QTableWidgetItem(QStringLiteral("СОРТИРАНЕ")));
    item(0, 0)->setBackground(palette().button());
    for (int r = 1; r <= 5; ++r) {
        setItem(r, 0, new QTableWidgetItem(SortCaptions().at(r - 1)));
        setItem(r, 1, new QTableWidgetItem(QString::number(r)));
    }
    verticalHeader()->setDefaultSectionSize(18);
    setColumnWidth(0, 110);
    setColumnWidth(1, 24);
    // Six rows of 18 pixels and 4 for the frame make 112, so the table shows whole and needs no
    // scrolling.
    setFixedSize(140, 6 * 18 + 4);
}

// Gives, from the first sort place to the last, the index of the caption in SortCaptions.
// Untouched it is 0, 1, 2, 3, 4; after the third caption is dragged to the top it is 2, 0, 1, 3,
// 4.
std::array<int, 5> TSortGrid::Order() const
{
    std::array<int, 5> order{};
    for (int r = 1; r <= 5; ++r)
        order[r - 1] = int(SortCaptions().indexOf(item(r, 0)->text()));
    return order;
}

void TSortGrid::mousePressEvent(QMouseEvent *e)
{
    // Row 0 is the heading and rowAt gives -1 beside the rows; neither can be dragged.
    const int r = rowAt(e->position().toPoint().y());
    mDragRow = r >= 1 ? r : -1;
}

void TSortGrid::mouseMoveEvent(QMouseEvent *e)
{
    const int r = rowAt(e->position().toPoint().y());
    if (mDragRow < 1 || r < 1 || r == mDragRow)
        return;
    // The dragged caption takes the row under the pointer; those between move up or down.
    const QString caption = item(mDragRow, 0)->text();
    // Dragging row 2 to row 4 moves the texts of rows 3 and 4 up by one and then writes the
    // dragged caption into row 4. Shifting a row at a time keeps the list complete even when a
    // fast pointer skips rows.
    const int step = r > mDragRow ? 1 : -1;
    for (int i = mDragRow; i != r; i += step)
        item(i, 0)->setText(item(i + step, 0)->text());
    item(r, 0)->setText(caption);
    // The caption now lives in this row, so the next move has to start from here.
    mDragRow = r;
}

void TSortGrid::mouseReleaseEvent(QMouseEvent *)
{
    mDragRow = -1;
}

// The engine is made in the initializer list because the body already needs it: the filter panel
// reads its month names and both models keep a reference to it.
TEntryViewForm::TEntryViewForm(db::Database &db, const QSqlDatabase &work,
                               entry::EntryChoosers *choosers, QWidget *parent)
    : QDialog(parent), mDoc(std::make_unique<TEntryViewDoc>(db, work, choosers))
{
    setWindowTitle(QStringLiteral("Въвеждане и корекции на партиди от документи"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *panel = new QGridLayout;
    BuildFilterPanel(panel);
    top->addLayout(panel, 1);
    SortGrid = new TSortGrid(this);
    top->addWidget(SortGrid, 0, Qt::AlignTop);
    layout->addLayout(top);

    auto *buttons = new QHBoxLayout;
    BtnFilter = Button(QStringLiteral("&Избор  (F9)"), this, buttons);
    BtnNew = Button(QStringLiteral("&Нови (F8)"), this, buttons);
    BtnSaveDoc = Button(QStringLiteral("&Запис (F2)"), this, buttons);
    BtnDelDoc = Button(QStringLiteral("Из&триване (F3)"), this, buttons);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(QStringLiteral("ОПЕРАЦИЯ"), this));
    CBoxOper = new QComboBox(this);
    CBoxOper->setMinimumContentsLength(24);
    buttons->addWidget(CBoxOper);
    BtnAutoCont = Button(QStringLiteral("К&онтиране"), this, buttons);
    layout->addLayout(buttons);

    mDocModel = new BatchDocModel(*mDoc, this);
    mLineModel = new BatchLineModel(*mDoc, this);
    GridDoc = Grid(this);
    GridDoc->setModel(mDocModel);
    // One width per column, in the order of the column constants. A column added without a width
    // here would get 0 and not be seen.
    static const int docWidths[DocCols] = {80, 85, 75, 80, 90, 80, 80, 60, 75, 200, 85, 75};
    for (int c = 0; c < DocCols; ++c)
        GridDoc->setColumnWidth(c, docWidths[c]);
    GridCont = Grid(this);
    GridCont->setModel(mLineModel);
    static const int lineWidths[LineCols] = {50, 45, 70, 90, 90, 90, 90, 90, 90, 90, 60};
    for (int c = 0; c < LineCols; ++c)
        GridCont->setColumnWidth(c, lineWidths[c]);
    layout->addWidget(GridDoc, 1);
    layout->addWidget(GridCont, 1);
    HintLbl = new QLabel(this);
    HintLbl->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(HintLbl);

    KbdMultiForm = new TKbdMultiForm(this);
    // Keys and menus attach to the two grids, so they can only be built after these.
    BuildKeys();
    BuildMenus();
    ShowLayout = [this](report::Report &r) { r.Preview(this); };
    // The sub-form lives while it is shown: the stack frees it, before its parent could.
    ShowQuantForm = [this](entry::QuantProtocol &p) {
        // The form is chosen by QuantSet, 1 for currency and otherwise stock. The protocol is
        // passed by reference: NaturiClosed reads the sub-form's result from the same object.
        db::Database &db = mDoc->db().database();
        const QSqlDatabase work = mDoc->work().db();
        if (p.QuantSet == 1) {
            entry::TEntryVForm f(db, work, QString::fromLatin1(kEDocVal), this);
            f.Run(p);
        } else {
            entry::TEntryMForm f(db, work, QString::fromLatin1(kEDocMat), this);
            f.Run(p);
        }
    };

    connect(BtnFilter, &QPushButton::clicked, this, &TEntryViewForm::BtnFilterClick);
    connect(BtnNew, &QPushButton::clicked, this, &TEntryViewForm::BtnNewClick);
    connect(BtnSaveDoc, &QPushButton::clicked, this, &TEntryViewForm::BtnSaveDocClick);
    connect(BtnDelDoc, &QPushButton::clicked, this, &TEntryViewForm::BtnDelDocClick);
    connect(BtnAutoCont, &QPushButton::clicked, this, &TEntryViewForm::BtnAutoContClick);
    // The selection model belongs to the model set on the view, so connecting before setModel
    // would listen to one that is no longer used.
    connect(GridDoc->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TEntryViewForm::DocCurrentChanged);
    connect(GridCont->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TEntryViewForm::LineCurrentChanged);
    // The signal reports focus changes in the whole application; FocusChanged itself drops those
    // outside this window.
    connect(qApp, &QApplication::focusChanged, this, &TEntryViewForm::FocusChanged);
    // Key presses arrive at the grid and double clicks at its viewport, so the filter sits on
    // both.
    for (QTableView *g : {GridDoc, GridCont}) {
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    resize(1000, 640);
}

TEntryViewForm::~TEntryViewForm()
{
    // The base class deletes the child widgets after this class's members are gone, and the focus
    // may move while it does. The handler uses mDoc, so it is detached before that.
    disconnect(qApp, &QApplication::focusChanged, this, &TEntryViewForm::FocusChanged);
}

// Lays out the filter fields in four rows of eight columns and links the boxes which the engine
// must follow at once. The other fields are read only when the filter is run, by ReadFilter.
void TEntryViewForm::BuildFilterPanel(QGridLayout *panel)
{
    auto label = [&](const QString &t, int row, int col) {
        panel->addWidget(new QLabel(t, this), row, col);
    };
    auto line = [&](int row, int col, bool date) {
        auto *e = new QLineEdit(this);
        if (date)
            e->setInputMask(QString::fromLatin1(kDateMask));
        panel->addWidget(e, row, col);
        return e;
    };
    auto combo = [&](int row, int col, bool editable, int span = 1) {
        auto *c = new QComboBox(this);
        c->setEditable(editable);
        // Typed text stays a filter value and is not added to the list on Enter.
        if (editable)
            c->setInsertPolicy(QComboBox::NoInsert);
        panel->addWidget(c, row, col, 1, span);
        return c;
    };
    label(QStringLiteral("Месец"), 0, 0);
    CBoxMesec = combo(0, 1, false);
    CBoxMesec->addItems(mDoc->monthList);
    label(QStringLiteral("Текуща дата"), 0, 2);
    EditDate = line(0, 3, false);
    EditDate->setReadOnly(true);
    // The order matters: the index is stored as ShowDeleted, 0 for the existing documents and 1
    // for the deleted ones.
    VidDoc = combo(0, 4, false);
    VidDoc->addItems({QStringLiteral("Налични"), QStringLiteral("Изтрити")});
    label(QStringLiteral("Тип документ"), 0, 5);
    TipDoc = combo(0, 6, true, 2);
    label(QStringLiteral("От номер"), 1, 0);
    FromNumb = line(1, 1, false);
    label(QStringLiteral("до номер"), 1, 2);
    ToNumb = line(1, 3, false);
    label(QStringLiteral("Документи от"), 1, 4);
    DocDateFrom = line(1, 5, true);
    label(QStringLiteral("до дата"), 1, 6);
    DocDateTo = line(1, 7, true);
    label(QStringLiteral("Осчетов. от"), 2, 0);
    FromDate = line(2, 1, true);
    label(QStringLiteral("до дата"), 2, 2);
    ToDate = line(2, 3, true);
    label(QStringLiteral("Архив"), 2, 4);
    Arc = combo(2, 5, true);
    label(QStringLiteral("Арх. номер"), 2, 6);
    ArcNumb = line(2, 7, false);
    label(QStringLiteral("Дт сметка"), 3, 0);
    DtSmet = combo(3, 1, true);
    label(QStringLiteral("Кт сметка"), 3, 2);
    KtSmet = combo(3, 3, true);
    label(QStringLiteral("Начална сума"), 3, 4);
    Suma1 = line(3, 5, false);
    label(QStringLiteral("Крайна сума"), 3, 6);
    Suma2 = line(3, 7, false);
    for (int c = 1; c < 8; c += 2)
        panel->setColumnStretch(c, 1);
    for (QLineEdit *s : {Suma1, Suma2}) {
        // Allows an optional minus, up to 15 digits and up to two decimals after a comma or a
        // point: "-1234,50" can be typed, "1.234" cannot. AmountOf reads the same forms.
        s->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?\\d{0,15}([.,]\\d{0,2})?")), s));
        s->setText(QStringLiteral("0.00"));
    }

    // The activated signal comes from the user's choice and not from setCurrentIndex. If the
    // engine refuses the month, Refresh puts the box back to BatchMonth.
    connect(CBoxMesec, &QComboBox::activated, this, [this] {
        if (mRefreshing)
            return;
        if (!mDoc->CBoxMesecChange(CBoxMesec->currentText()))
            CBoxMesec->setFocus();
        Refresh();
    });
    connect(VidDoc, &QComboBox::activated, this,
            [this](int index) { mDoc->ShowDeleted = short(index); });
    // This signal also fires when the list is filled by code, hence the test of mRefreshing, which
    // showEvent sets while it fills the box.
    connect(TipDoc, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (mRefreshing)
            return;
        mDoc->TipDocChange(t);
        TipDoc->setToolTip(mDoc->typeHint);
    });
    connect(DtSmet, &QComboBox::editTextChanged, this, [this](const QString &t) {
        mDoc->DtSmetChange(t);
        DtSmet->setToolTip(mDoc->dtSmetHint);
    });
    connect(KtSmet, &QComboBox::editTextChanged, this, [this](const QString &t) {
        mDoc->KtSmetChange(t);
        KtSmet->setToolTip(mDoc->ktSmetHint);
    });
}

void TEntryViewForm::BuildKeys()
{
    // These keys are offered to the handlers of the grids. DocKey and LineKey return false for
    // those they do not use, F12 in the document grid for one.
    const QList<int> keys{Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F1,
                          Qt::Key_F3,  Qt::Key_F5,      Qt::Key_F6,     Qt::Key_F12};
    mDocKeys = new widgets::GridKeys(
        GridDoc, keys, [this](int key, Qt::KeyboardModifiers) { return DocKey(key); });
    mLineKeys = new widgets::GridKeys(
        GridCont, keys, [this](int key, Qt::KeyboardModifiers) { return LineKey(key); });
    // A written cell may change the document's state, the order of the lines and the hint.
    mDocKeys->committed = [this] { Refresh(); };
    mLineKeys->committed = [this] { Refresh(); };

    // These shortcuts work wherever the focus is in the window, unlike the grid keys above, whose
    // meaning depends on the grid.
    auto key = [this](QKeySequence k, const std::function<void()> &f) {
        auto *s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, f);
    };
    key(Qt::Key_F2, [this] { BtnSaveDocClick(); });
    key(Qt::Key_F7, [this] { SwitchGrids(); });
    key(Qt::Key_F8, [this] { BtnNewClick(); });
    key(Qt::Key_F9, [this] { BtnFilterClick(); });
    key(Qt::Key_F10, [this] { PrintDoc(); });
    key(QKeySequence(Qt::ALT | Qt::Key_F10), [this] { PrintAllDocMenuClick(); });
    key(Qt::Key_F11, [this] { UsedCodeMenuClick(); });
}

// Adds a menu entry to a grid. A given function is wrapped between PostWorkFiles and Refresh, so
// it works on written cells and its effect is shown. With an empty function the entry is left
// unconnected for the caller, as the check entries need their new state passed on.
QAction *TEntryViewForm::Item(QWidget *grid, const QString &caption, const std::function<void()> &f)
{
    auto *a = new QAction(caption, this);
    grid->addAction(a);
    if (f)
        connect(a, &QAction::triggered, this, [this, f] {
            PostWorkFiles();
            f();
            Refresh();
        });
    return a;
}

void TEntryViewForm::BuildMenus()
{
    auto separator = [this](QWidget *grid) {
        auto *s = new QAction(this);
        s->setSeparator(true);
        grid->addAction(s);
    };
    // A check entry is created without a function, because its handlers want the checked state or
    // belong to two menus.
    auto option = [this](QWidget *grid, const QString &caption) {
        QAction *a = Item(grid, caption, {});
        a->setCheckable(true);
        return a;
    };
    // The document grid's menu.
    AutoNumbMenu = option(GridDoc, QStringLiteral("&Автоматично номериране "));
    // Connected to triggered and not to toggled: setChecked in Refresh does not raise it, so
    // showing the state does not change it.
    connect(AutoNumbMenu, &QAction::triggered, this, [this](bool on) {
        PostWorkFiles();
        mDoc->AutoNumbMenuClick(on);
        Refresh();
    });
    UsedCodeMenu = option(GridDoc, QStringLiteral("Ана&литични сметки по код"));
    connect(UsedCodeMenu, &QAction::triggered, this, &TEntryViewForm::UsedCodeMenuClick);
    separator(GridDoc);
    Item(GridDoc, QStringLiteral("&Нов работен документ"), [this] {
        GridDoc->setFocus();
        mDoc->NewDocMenuClick();
        // Set before the Refresh that Item runs after this function, which then places the cursor
        // in this column.
        mDocCol = DcNewMesec;
    });
    Item(GridDoc, QStringLiteral("&Изтриване на работен документ"),
         [this] { mDoc->DelDocMenuClick(true); });
    Item(GridDoc, QStringLiteral("&Преход към първия работен  документ"), [this] {
        if (mDocModel->rowCount() > 0)
            mDoc->SetCurrentDoc(mDocModel->keyAt(0));
    });
    Item(GridDoc, QStringLiteral("П&реход към последния работен документ"), [this] {
        if (mDocModel->rowCount() > 0)
            mDoc->SetCurrentDoc(mDocModel->keyAt(mDocModel->rowCount() - 1));
    });
    separator(GridDoc);
    SortDefMenu = option(GridDoc, QStringLiteral("&Цифрово сортиране на номера, архива и "
                                                 "архивния номер на избраните документи"));
    connect(SortDefMenu, &QAction::triggered, this, [this](bool on) {
        mDoc->SortDefMenuClick(on);
        Refresh();
    });
    AutoArcMenu = option(GridDoc, QStringLiteral("Авто&матично генериране на следващ пореден "
                                                 "номер за архива"));
    connect(AutoArcMenu, &QAction::triggered, this, [this](bool on) {
        mDoc->options.autoArcNumb = on;
        Refresh();
    });
    separator(GridDoc);
    CopyDocMenu =
        Item(GridDoc, QStringLiteral("&Копиране на документ"), [this] { CopyDocMenuClick(); });
    PastDocMenu = Item(GridDoc, QStringLiteral("&Вмъкване на копиран документ"),
                       [this] { PastDocMenuClick(); });
    CopyPastDocMenu = Item(GridDoc, QStringLiteral("Ко&пие на текущия документ"),
                           [this] { CopyPastDocMenuClick(); });
    separator(GridDoc);
    Item(GridDoc, QStringLiteral("&Отпечатване на работния документ"), [this] { PrintDoc(); });
    Item(GridDoc, QStringLiteral("П&ечат на всички работни документи"),
         [this] { PrintAllDocMenuClick(); });
    Item(GridDoc, QStringLiteral("&Фактуриране и ДДС-протоколи"), [this] { FacMenuClick(); });
    separator(GridDoc);
    Item(GridDoc, QStringLiteral("Клави&ши за управление"), [this] { KbdMultiForm->show(); });

    // The line grid's menu.
    ESmetCopy = Item(GridCont, QStringLiteral("&Копиране на работна контировка"),
                     [this] { ESmetCopyClick(); });
    ESmetPaste = Item(GridCont, QStringLiteral("&Вмъкване на копирана контировка"),
                      [this] { ESmetPasteClick(); });
    ESmetCopyPast = Item(GridCont, QStringLiteral("К&опие на текущата работна контировка"),
                         [this] { ESmetCopyPastClick(); });
    separator(GridCont);
    Item(GridCont, QStringLiteral("&Изтриване на работна контировка"), [this] {
        // After the deletion curLine names the line to go on with; passing it through
        // SetCurrentLine brings the rest of the line state in step with it.
        mDoc->ESmetDelClick();
        mDoc->SetCurrentLine(mDoc->curLine);
    });
    Item(GridCont, QStringLiteral("И&зтриване на всички работните контировки от документа"),
         [this] {
             shell::BusyScope busy;
             mDoc->ESmetDelAllClick();
         });
    Item(GridCont, QStringLiteral("К&онтиране на количества"), [this] { ESmetKontClick(); });
    separator(GridCont);
    // A second entry for the same option as in the document grid's menu. Both call
    // UsedCodeMenuClick, and Refresh sets both checks from kodSort.
    ESmetWork = option(GridCont, QStringLiteral("Аналитични сметки по код"));
    connect(ESmetWork, &QAction::triggered, this, &TEntryViewForm::UsedCodeMenuClick);
    separator(GridCont);
    Item(GridCont, QStringLiteral("&Наличности от материални запаси"),
         [this] { ShowHoldings(true); });
    Item(GridCont, QStringLiteral("Н&аличности от валута"), [this] { ShowHoldings(false); });
    Item(GridCont, QStringLiteral("К&лавиши за управление"), [this] { KbdMultiForm->show(); });
}

void TEntryViewForm::ShowHoldings(bool stock)
{
    // Both registers are global forms that may not exist: ViewRegister returns at once for a null
    // stock form, and the currency form is tested here because it is connected to first.
    if (stock) {
        ViewRegister(MatForm, 2);
    } else if (ValForm) {
        // The currencies open in their grid.
        const QMetaObject::Connection c = connect(ValForm, &lookup::LookupDialog::activated,
                                                  ValForm, [] { ValForm->grid()->setFocus(); });
        ViewRegister(ValForm, 0);
        // The form outlives this call, so a connection left on it would add one more focus change
        // at each opening and also act in its other uses.
        disconnect(c);
    }
    // The structure of the current line's account, as the register forms leave the chart.
    mDoc->SetCurrentLine(mDoc->curLine);
}

// ---- Lifecycle --------------------------------------------------------------------------------

void TEntryViewForm::showEvent(QShowEvent *e)
{
    // Fills the controls each time the dialog is shown, unless the engine's Tag is 1, when they
    // are left as they are.
    QDialog::showEvent(e);
    if (mDoc->Tag == 1)
        return;
    const bool active = mDoc->FormActivate();
    // Clearing and filling the boxes raises their change signals; the flag keeps the document type
    // handler from taking them for typing.
    mRefreshing = true;
    EditDate->setText(mDoc->editDate);
    // The lists are renewed only when FormActivate returns true; otherwise the boxes keep their
    // entries and texts.
    if (active) {
        TipDoc->clear();
        TipDoc->addItems(mDoc->typeNames);
        Arc->clear();
        Arc->addItems(mDoc->archives);
        DtSmet->clear();
        DtSmet->addItems(mDoc->accounts);
        KtSmet->clear();
        KtSmet->addItems(mDoc->accounts);
        CBoxOper->clear();
        CBoxOper->addItems(mDoc->operations);
        FromDate->clear();
        ToDate->clear();
    }
    VidDoc->setCurrentIndex(mDoc->ShowDeleted);
    mRefreshing = false;
    TipDoc->setToolTip(QString());
    GridDoc->setFocus();
    // Called directly because FocusChanged does so only when the focus comes from another widget
    // of this window, which is not the case on opening.
    GridDocEnter();
}

// A document counts as unsaved when it is new, changed, copied or moved and has at least one line.
// A header without lines therefore raises no question on closing.
QList<qint64> TEntryViewForm::UnsavedDocs()
{
    QList<qint64> keys;
    for (const BatchDoc &d : mDoc->work().Docs())
        if ((d.Status == StNew || d.Status == StChanged || d.Status == StCopied ||
             d.Status == StMoved) &&
            !mDoc->work().Lines(d.WKey).isEmpty())
            keys << d.WKey;
    return keys;
}

bool TEntryViewForm::SaveUnsavedDocs()
{
    // One by one as "&Запис (F2)" saves them; the first refused stays current with its message.
    for (const qint64 key : UnsavedDocs()) {
        // The save works on the current document, so each one is made current and shown before its
        // turn. This also leaves a refused one on the screen.
        mDoc->curDoc = key;
        Refresh();
        if (!BtnSaveDocClick())
            return false;
    }
    return true;
}

// Accepting, rejecting and closing the window all end here in a QDialog, so the question cannot be
// passed by.
void TEntryViewForm::done(int r)
{
    // The open cell is written first, as it may turn a stored document into a changed one, which
    // UnsavedDocs must see.
    PostWorkFiles();
    shell::CloseGuard guard;
    guard.unsaved = [this] { return !UnsavedDocs().isEmpty(); };
    guard.save = [this] { return SaveUnsavedDocs(); };
    // The batch keeps its documents for the next opening: nothing is lost by leaving them.
    guard.question = QStringLiteral("В пакета има документи, които не са записани в базата данни: ") +
                     QString::number(UnsavedDocs().size()) + "\n" +
                     QStringLiteral("Запис на документите в БД ?");
    // When closing is not allowed the base class is not called, and the dialog stays open with its
    // state.
    if (!guard.MayClose())
        return;
    mDoc->FormClose();
    QDialog::done(r);
}

// ---- The state on the screen ------------------------------------------------------------------

void TEntryViewForm::Refresh()
{
    // Brings the whole screen in line with the engine. The flag keeps the current-cell handlers
    // from writing the positions set here back into the engine. It is a plain flag and not a
    // counter: a Refresh inside another would clear it too early.
    mRefreshing = true;
    mDoc->Hints();
    mDocModel->reload();
    // A key that is not in the model gives -1, and the invalid index then leaves the grid without
    // a current cell.
    const int r = mDocModel->rowOf(mDoc->curDoc);
    GridDoc->setCurrentIndex(r >= 0 ? mDocModel->index(r, mDocCol) : QModelIndex());
    mLineModel->reload();
    const int l = mLineModel->rowOf(mDoc->curLine);
    GridCont->setCurrentIndex(l >= 0 ? mLineModel->index(l, mDoc->lineCol) : QModelIndex());
    for (int m = 0; m < 12; ++m)
        CBoxMesec->setItemText(m, mDoc->monthList[m]);
    // Months run from 1 and box entries from 0: March is BatchMonth 3 and index 2.
    CBoxMesec->setCurrentIndex(mDoc->BatchMonth - 1);
    VidDoc->setCurrentIndex(mDoc->ShowDeleted);
    HintLbl->setText(mDoc->hint);
    // Until docSave is attached, saving and deleting are switched off.
    BtnSaveDoc->setEnabled(docSave != nullptr);
    BtnDelDoc->setEnabled(docSave != nullptr && mDoc->DelEnabled);
    const entry::EntryOptions &o = mDoc->options;
    AutoNumbMenu->setChecked(o.autoNumb);
    UsedCodeMenu->setChecked(o.kodSort);
    ESmetWork->setChecked(o.kodSort);
    SortDefMenu->setChecked(o.sortDocDef);
    AutoArcMenu->setChecked(o.autoArcNumb);
    for (QAction *a :
         {CopyDocMenu, PastDocMenu, CopyPastDocMenu, ESmetCopy, ESmetPaste, ESmetCopyPast})
        a->setEnabled(mDoc->MemTablesOk);
    mRefreshing = false;
}

void TEntryViewForm::DocCurrentChanged()
{
    // Follows the cursor in the document grid. Moving within a row changes only the column; a new
    // row also switches the engine's document and reloads the lines.
    if (mRefreshing)
        return;
    const QModelIndex i = GridDoc->currentIndex();
    if (!i.isValid())
        return;
    mDocCol = i.column();
    const qint64 key = mDocModel->keyAt(i.row());
    if (key != mDoc->curDoc) {
        mDoc->SetCurrentDoc(key);
        mDocModel->refreshRow(key);
        mLineModel->reload();
    }
    // Entering the archive number column gives the engine the chance to act on that field, and the
    // row is drawn again if it did.
    if (mDocCol == DcArcN && mDoc->ArcNumberEntered())
        mDocModel->refreshRow(key);
    HintLbl->setText(mDoc->hint);
}

void TEntryViewForm::LineCurrentChanged()
{
    if (mRefreshing)
        return;
    const QModelIndex i = GridCont->currentIndex();
    if (!i.isValid())
        return;
    // The column goes to the engine before the line does, since its hint depends on both and is
    // read at the end.
    mDoc->lineCol = i.column();
    const qint64 key = mLineModel->keyAt(i.row());
    if (key != mDoc->curLine) {
        mDoc->SetCurrentLine(key);
        // The headings of the analytic columns belong to the line's account, so they may differ
        // from line to line.
        mLineModel->titlesChanged();
    } else {
        mDoc->Hints();
    }
    HintLbl->setText(mDoc->hint);
}

void TEntryViewForm::FocusChanged(QWidget *old, QWidget *now)
{
    // A message box or a chooser over the form changes nothing.
    if (!now || now->window() != this || mRefreshing)
        return;
    // GridFocused remembers on which side the engine believes the cursor to be, so GridContEnter
    // and GridContExit run only on a real crossing and not when a cell editor inside the grid
    // takes the focus.
    const bool inLines = Inside(now, GridCont);
    if (inLines && !mDoc->GridFocused) {
        // When the engine refuses the entry the focus goes back to the documents.
        if (!mDoc->GridContEnter()) {
            GridDoc->setFocus();
            return;
        }
        Refresh();
    } else if (!inLines && mDoc->GridFocused) {
        mDoc->GridContExit();
        mLineModel->titlesChanged();
        HintLbl->setText(mDoc->hint);
    }
    // Coming back from another window does not count as entering the grid, so the cursor keeps its
    // column.
    if (Inside(now, GridDoc) && old && old->window() == this && !Inside(old, GridDoc))
        GridDocEnter();
}

void TEntryViewForm::GridDocEnter()
{
    mDoc->GridDocEnter();
    mDocCol = DcNewMesec;
    Refresh();
}

// Writes the open cell editors of both grids to the working tables. The engine reads those tables
// and not the editors, so without this a command would work on the value before the edit.
void TEntryViewForm::PostWorkFiles()
{
    mDocKeys->commit();
    mLineKeys->commit();
}

void TEntryViewForm::ExitFromDBProc()
{
    GridDoc->setFocus();
    // If the focus was already in the grid, setFocus raises no change, so the entry is carried out
    // here in any case.
    GridDocEnter();
}

void TEntryViewForm::FocusLine(qint64 contKey, int col)
{
    // Into the line grid without entering it anew: the cursor stays on this line.
    mDoc->GridFocused = true;
    // GridFocused, set just above, makes FocusChanged skip GridContEnter when the focus arrives;
    // otherwise that call could move the cursor away from contKey.
    mDoc->CheckStatiaOrder();
    mDoc->SetCurrentLine(contKey);
    mDoc->lineCol = col;
    GridCont->setFocus();
    Refresh();
}

void TEntryViewForm::FocusDocField(int col)
{
    GridDoc->setFocus();
    // The column is set after setFocus, because the focus change can run GridDocEnter, which puts
    // the cursor in DcNewMesec.
    mDocCol = col;
    Refresh();
}

// ---- Commands ---------------------------------------------------------------------------------

void TEntryViewForm::ReadFilter()
{
    // Copies the panel into the engine's filter. The document type is not among these fields; it
    // is handed over by TipDocChange at the end, as when it is typed.
    BatchFilter &f = mDoc->filter;
    f.fromNumb = FromNumb->text();
    f.toNumb = ToNumb->text();
    f.docDateFrom = DocDateFrom->text();
    f.docDateTo = DocDateTo->text();
    f.accDateFrom = FromDate->text();
    f.accDateTo = ToDate->text();
    f.arc = Arc->currentText();
    f.arcNumb = ArcNumb->text();
    f.dtSmet = DtSmet->currentText();
    f.ktSmet = KtSmet->currentText();
    f.suma1 = AmountOf(Suma1->text());
    f.suma2 = AmountOf(Suma2->text());
    f.order = SortGrid->Order();
    mDoc->ShowDeleted = short(VidDoc->currentIndex());
    mDoc->TipDocChange(TipDoc->currentText());
}

void TEntryViewForm::BtnFilterClick()
{
    PostWorkFiles();
    ReadFilter();
    {
        // The busy state ends with this block, before the focus moves and the grids are drawn.
        shell::BusyScope busy;
        mDoc->BtnFilterClick();
    }
    GridDoc->setFocus();
    mDoc->GridDocEnter();
    // GridDocEnter is meant to come first: the result of a filter is shown from the document type
    // column, whatever column the entry chose.
    mDocCol = DcType;
    Refresh();
}

void TEntryViewForm::BtnNewClick()
{
    PostWorkFiles();
    mDoc->BtnNewClick();
    GridDoc->setFocus();
    mDocCol = DcType;
    Refresh();
}

// Saves the current document and puts the cursor where the user must go on. After a refusal a
// named line comes first, then a named header field; after success, or a refusal that names
// neither, it returns to the document grid. SaveUnsavedDocs relies on the result to stop at the
// first refusal.
bool TEntryViewForm::BtnSaveDocClick()
{
    if (!docSave)
        return false;
    PostWorkFiles();
    const bool saved = docSave->BtnSaveDocClick();
    Refresh();
    if (!saved && docSave->focusLine) {
        FocusLine(docSave->focusLine, docSave->focusCol);
    } else if (!saved && !docSave->focusField.isEmpty()) {
        FocusDocField(DocColOf(docSave->focusField));
    } else {
        ExitFromDBProc();
    }
    return saved;
}

// Without docSave or with DelEnabled off it does nothing. The F3 key comes here too, so the
// disabled button alone would not be enough.
bool TEntryViewForm::BtnDelDocClick()
{
    if (!docSave || !mDoc->DelEnabled)
        return false;
    PostWorkFiles();
    const bool done = docSave->BtnDelDocClick();
    ExitFromDBProc();
    return done;
}

void TEntryViewForm::BtnAutoContClick()
{
    PostWorkFiles();
    if (!mDoc->CurrentDoc())
        return;
    // Without an operation the button posts the quantities, as "К&онтиране на количества".
    bool quantities = false;
    // The callback only sets a flag. The posting then runs through the form's own ESmetKontClick,
    // which shows the busy state and places the cursor itself.
    documents::BtnAutoContClick(*mDoc, CBoxOper->currentText(), [&] { quantities = true; });
    if (quantities) {
        ESmetKontClick();
        return;
    }
    // The last line current in the line grid.
    if (mDoc->curLine)
        FocusLine(mDoc->curLine, LcSmetka);
    else
        Refresh();
}

void TEntryViewForm::SwitchGrids()
{
    PostWorkFiles();
    // The focus widget may be an open editor inside the grid, so the test is made with Inside and
    // not by comparing with the grid.
    if (Inside(QApplication::focusWidget(), GridCont)) {
        GridDoc->setFocus();
    } else {
        // Entering starts at the first line's first column.
        mDoc->GridFocused = false;
        // With GridFocused cleared FocusChanged treats this as a new entry and runs GridContEnter.
        GridCont->setFocus();
    }
}

// Serves both menus and F11. It takes no state from the check entry: the engine switches its own
// mode, and Refresh sets the checks from that.
void TEntryViewForm::UsedCodeMenuClick()
{
    PostWorkFiles();
    mDoc->SwitchWorkByCode();
    Refresh();
}

void TEntryViewForm::CopyDocMenuClick()
{
    PostWorkFiles();
    mDoc->CopyDocMenuClick();
}

void TEntryViewForm::PastDocMenuClick()
{
    PostWorkFiles();
    if (!mDoc->PastDocMenuClick())
        return;
    // The new document, its number to be given.
    FocusDocField(DcNumb);
}

void TEntryViewForm::CopyPastDocMenuClick()
{
    PostWorkFiles();
    if (mDoc->CopyPastDocMenuClick())
        FocusDocField(DcNumb);
}

void TEntryViewForm::ESmetCopyClick()
{
    PostWorkFiles();
    mDoc->ESmetCopyClick();
}

void TEntryViewForm::ESmetPasteClick()
{
    PostWorkFiles();
    // The cursor stays in the column where the paste was asked for, while a doubled line starts in
    // LcStatia.
    if (mDoc->ESmetPasteClick())
        FocusLine(mDoc->curLine, mDoc->lineCol);
}

void TEntryViewForm::ESmetCopyPastClick()
{
    PostWorkFiles();
    if (mDoc->ESmetCopyPastClick())
        FocusLine(mDoc->curLine, LcStatia);
}

void TEntryViewForm::ESmetKontClick()
{
    PostWorkFiles();
    {
        shell::BusyScope busy;
        mDoc->ESmetKontClick();
    }
    // The engine leaves the document's last line current; a document without lines has curLine 0
    // and is only redrawn.
    if (mDoc->curLine)
        FocusLine(mDoc->curLine, LcStatia);
    else
        Refresh();
}

// Runs the quantity sub-form in three steps: NaturiProtocol prepares the data, ShowQuantForm edits
// them, and NaturiClosed takes the total back into the line. Without a protocol nothing opens, and
// the reason, where there is one to tell, has been shown by the engine.
void TEntryViewForm::ShowNaturiForm()
{
    PostWorkFiles();
    std::optional<entry::QuantProtocol> p = mDoc->NaturiProtocol();
    if (p) {
        ShowQuantForm(*p);
        mDoc->NaturiClosed(*p);
    }
    Refresh();
}

void TEntryViewForm::PrintDoc()
{
    PostWorkFiles();
    // The report reads print tables in the working database, so they have to be filled before it
    // is opened.
    if (!mDoc->FillDocPrint())
        return;
    entry::TRptEDocForm rep;
    rep.labels.Set(mDoc->DocHeading());
    rep.Open(mDoc->work().db());
    // The report lives on the stack, so ShowLayout must have finished with it when it returns; a
    // replacement for this function has to keep to that.
    ShowLayout(rep);
}

void TEntryViewForm::PrintAllDocMenuClick()
{
    PostWorkFiles();
    TRepDocAForm rep;
    rep.Open(mDoc->work());
    ShowLayout(rep);
}

void TEntryViewForm::FacMenuClick()
{
    PostWorkFiles();
    const std::optional<BatchDoc> d = mDoc->CurrentDoc();
    // HeaderComplete also returns false without a document but names no field then, so this case
    // is settled first.
    if (!d)
        return;
    QString empty;
    if (!mDoc->HeaderComplete(&empty)) {
        FocusDocField(DocColOf(empty));
        return;
    }
    const std::optional<entry::Partner> partner = mDoc->GetDostavCode();
    entry::IssueFields f;
    f.type = d->DocType;
    f.numb = d->DocNumb;
    f.date = entry::DateText(d->DocDate);
    // Without a partner in the lines the code is passed empty and the issue goes on.
    f.kontrCode = partner ? partner->code : QString();
    f.caption = entry::IssueCaption(mDoc->NomName(2, d->DocType), d->DocType, f.numb, f.date);
    f.stockTable = QString::fromLatin1(kEDocMat);
    entry::IssueInvoiceOrProtocol(mDoc->db().database(), mDoc->work().db(), f, this);
    Refresh();
}

// ---- Grid keys --------------------------------------------------------------------------------

void TEntryViewForm::DocStep(int direction)
{
    const QModelIndex i = GridDoc->currentIndex();
    if (!i.isValid())
        return;
    int row = i.row();
    // The column may step one place outside the range from DcNewMesec to DcText, and that place
    // decides the change of row. From DcText a step forward goes to DcNewMesec of the next row; on
    // the last row it stays. From DcNewMesec a step back goes to DcText of the row above, and on
    // the first row it stays.
    int col = std::clamp(i.column() + direction, int(DcNewMesec) - 1, int(DcText) + 1);
    if (col > DcText) {
        if (row + 1 < mDocModel->rowCount()) {
            ++row;
            col = DcNewMesec;
        } else {
            col = DcText;
        }
    } else if (col < DcNewMesec) {
        // Stepping forward from a column before the range also ends here; the direction test keeps
        // it in its row and puts it on DcNewMesec.
        if (direction < 0 && row > 0) {
            --row;
            col = DcText;
        } else {
            col = DcNewMesec;
        }
    }
    GridDoc->setCurrentIndex(mDocModel->index(row, col));
}

// DcType is the one column here with a chooser. False means that nothing was chosen, and the
// screen is then left as it is.
bool TEntryViewForm::DocButton()
{
    const QModelIndex i = GridDoc->currentIndex();
    if (!i.isValid() || i.column() != DcType || !mDoc->ChooseDocType())
        return false;
    Refresh();
    return true;
}

bool TEntryViewForm::DocKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DocStep(1);
        return true;
    case Qt::Key_Backtab:
        DocStep(-1);
        return true;
    case Qt::Key_F1:
        // F1 counts as handled even where no chooser opens, so the grid does not react to it.
        DocButton();
        return true;
    case Qt::Key_F3:
        BtnDelDocClick();
        return true;
    case Qt::Key_F5:
        CopyDocMenuClick();
        return true;
    case Qt::Key_F6:
        PastDocMenuClick();
        return true;
    default:
        return false;
    }
}

// Opens what belongs to the current cell: the chart for the account, the nomenclature of the level
// for an analytic column, the sub-form for the quantities. Levels are counted from 1, so LcAnal1
// asks for level 1 and LcAnal6 for level 6.
bool TEntryViewForm::LineButton()
{
    const QModelIndex i = GridCont->currentIndex();
    if (!i.isValid())
        return false;
    mDoc->lineCol = i.column();
    bool done = false;
    if (i.column() == LcSmetka)
        done = mDoc->ChooseAccount();
    else if (i.column() >= LcAnal1 && i.column() <= LcAnal6)
        done = mDoc->HelpActivate(i.column() - LcAnal1 + 1);
    else if (i.column() == LcNaturi) {
        // ShowNaturiForm moves to the next line and refreshes by itself, so this branch leaves
        // early.
        ShowNaturiForm();
        return true;
    }
    Refresh();
    return done;
}

bool TEntryViewForm::LineKey(int key)
{
    // The engine moves from its own column, so it is told the grid's column before TabLine is
    // called.
    const QModelIndex i = GridCont->currentIndex();
    if (i.isValid())
        mDoc->lineCol = i.column();
    // Keys that break out share the Refresh at the end, while those that return at once call
    // commands which refresh for themselves.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        mDoc->TabLine(false);
        break;
    case Qt::Key_Backtab:
        mDoc->TabLine(true);
        break;
    case Qt::Key_F1:
        LineButton();
        return true;
    case Qt::Key_F3:
        mDoc->DeleteCont();
        mDoc->SetCurrentLine(mDoc->curLine);
        break;
    case Qt::Key_F5:
        ESmetCopyClick();
        return true;
    case Qt::Key_F6:
        ESmetPasteClick();
        return true;
    case Qt::Key_F12:
        ShowNaturiForm();
        return true;
    default:
        return false;
    }
    Refresh();
    return true;
}

bool TEntryViewForm::eventFilter(QObject *o, QEvent *e)
{
    // Typing into an empty batch starts its first document, as in a new table.
    if (o == GridDoc && e->type() == QEvent::KeyPress && mDocModel->rowCount() == 0) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Only a printable character or F1 starts a document; Enter, Escape and a lone space do
        // not.
        if ((!k->text().trimmed().isEmpty() && k->text().at(0).isPrint()) ||
            k->key() == Qt::Key_F1) {
            mDoc->NewDocMenuClick();
            mDocCol = DcType;
            Refresh();
        }
        // The key is passed on, so the typed character opens the editor in the row just made and
        // is not lost.
        return false;
    }
    // A double click on a column with a chooser opens it, as its button does.
    if (e->type() == QEvent::MouseButtonDblClick) {
        // Returning true stops the view from opening its own cell editor over the chooser.
        if (o == GridDoc->viewport() && GridDoc->currentIndex().column() == DcType) {
            DocButton();
            return true;
        }
        if (o == GridCont->viewport()) {
            const int c = GridCont->currentIndex().column();
            // The level is compared with LineLevels before it indexes the nomenclature codes.
            // Levels in free text and levels the account lacks fall through to the ordinary
            // handling of the view.
            if (c == LcSmetka || c == LcNaturi ||
                (c >= LcAnal1 && c - LcAnal1 < mDoc->LineLevels &&
                 !entry::FreeTextNom(mDoc->LevelNomCode[c - LcAnal1]))) {
                LineButton();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- The form set -------------------------------------------------------------------------------

EntryViewFormSet::~EntryViewFormSet()
{
    // The save engine refers to the editor's state and its VAT dialog.
    save.reset();
    form.reset();
}

std::unique_ptr<EntryViewFormSet>
CreateEntryViewForms(db::Database &db, const QSqlDatabase &work,
                     std::unique_ptr<entry::EntryChoosers> choosers)
{
    auto set = std::make_unique<EntryViewFormSet>();
    // The set keeps the choosers because the form gets only a bare pointer to them; they have to
    // live at least as long as it does.
    set->choosers = std::move(choosers);
    // The editor's activation reloads the parameters (the feature installs it).
    set->dbProc = std::make_unique<entry::TDBProc>(db, false);
    set->form = std::make_unique<TEntryViewForm>(db, work, set->choosers.get());
    TEntryViewForm *form = set->form.get();
    // The VAT dialog has the form as its parent, and the set holds just a pointer to it. The save
    // engine works on this dialog's data, so it is made after the dialog.
    set->ddsForm = new entry::TDDSForm(db, form);
    entry::TDDSForm *dds = set->ddsForm;
    set->save = std::make_unique<TEntryViewSave>(form->engine(), *set->dbProc, dds->data());
    set->save->ShowDDS = [dds](entry::TDDSData &) { dds->ShowModal(); };
    set->save->AskYesNoCancel = [form](const QString &text) {
        QString t = text;
        // The texts part their lines with a carriage return, which the message box needs as a line
        // feed.
        t.replace('\r', '\n');
        const auto b = QMessageBox::question(
            form, QString(), t, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The save engine expects 1 for yes, 2 for cancel and 0 for no. Closing the box with
        // Escape counts as cancel.
        return b == QMessageBox::Yes ? 1 : (b == QMessageBox::Cancel ? 2 : 0);
    };
    form->engine().resetDocInput = [dds] { dds->data().Tag = 0; };
    // The form does not own the engine. From here on Refresh enables the save button.
    form->docSave = set->save.get();
    return set;
}

} // namespace mirt::documents
