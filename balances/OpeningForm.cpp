/*
 * Runs the editing dialog for one account's opening balances or opening turnovers. All data lives
 * in the TOpeningDoc; the grid models and the two amount boxes show it, and the handlers change
 * it, write it to the work tables with StoreWork and then redraw through Refresh or the line
 * model's Reload. An account goes through SmetStru, Load, FormEnables and Refresh, in that order,
 * because the visible widgets depend on its structure. mRefreshing keeps the form's own changes to
 * the combo boxes and grids from being taken for the user's, and Tag tells whether the form is
 * already activated. Open cell editors are committed before steps that read, replace or reorder
 * the rows.
 */
#include "OpeningForm.h"
#include "CellTyping.h"

#include "CloseGuard.h"

#include "BalCommon.h"
#include "Entry.h"
#include "GridKeys.h"
#include "MainDat.h"
#include "MatZap.h"
#include "MirtLibQt.h"
#include "OpeningGrid.h"
#include "OpeningRep.h"
#include "Prompt.h"
#include "SysPar.h"
#include "ValNom.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace mirt::bal {

namespace {

// Indexed by the account's QuantSet minus 2, so QuantSet 2 to 7 covers the six entries; QuantSet 4
// gives "Стоки". The order must match the kinds, because both the stock dialog's title and the
// tab's text are taken from here.
const char *const kStockTitles[] = {"Материали", "Продукция", "Стоки", "Амбалаж", "Млади животни",
                                    "Животни за угояване"};

// The chooser of every level and of the lines: the registers' dialogs as the entry form opens
// them, the currency and stock dialogs in their selection role.
class RegisterChoosersImpl : public TOpeningChoosers
{
public:
    RegisterChoosersImpl() : mEntry(entry::RegisterChoosers()) {}
    std::optional<QString> Item(int nom, const QString &caption, bool byCode, const QString &search) override
    {
        return mEntry->Item(nom, caption, byCode, search);
    }
    std::optional<entry::ItemPick> Pick(int nom, const QString &caption, bool byCode,
                                        const QString &search) override
    {
        return mEntry->Pick(nom, caption, byCode, search);
    }
    // Borrows the shared currency or stock dialog for one modal run and puts back the settings it
    // changed for that run. The list is empty when the user cancels, when the dialog does not
    // exist or when the account has no quantities, so the caller needs no separate cancel flag.
    QStringList Lines(int quantSet) override
    {
        QStringList codes;
        if (quantSet == 1 && ValForm) {
            // The exit button's state is remembered, not assumed, so that a button that was
            // already disabled stays so after the choice.
            const bool exit = ValForm->exitButton() && ValForm->exitButton()->isEnabled();
            if (ValForm->exitButton())
                ValForm->exitButton()->setEnabled(false);
            ValForm->setMultiSelect(true);
            if (ValForm->ShowModal() == QDialog::Accepted)
                codes = Chosen(*ValForm, QStringLiteral("VAL_CODE"));
            ValForm->setMultiSelect(false);
            if (ValForm->exitButton())
                ValForm->exitButton()->setEnabled(exit);
        } else if (quantSet >= 2 && quantSet <= 7 && MatForm) {
            // Two offsets are in use: quantSet 3 reads title 1, "Продукция", and sets MatKind to
            // 2. Both must move together if a kind is added.
            const QString kind = QString::fromUtf8(kStockTitles[quantSet - 2]);
            MatForm->setWindowTitle(kind);
            MatKind = quantSet - 1;
            if (MatForm->CBoxVid)
                MatForm->CBoxVid->setCurrentText(kind);
            MatForm->Tag = 2;
            MatForm->setMultiSelect(true);
            if (MatForm->ShowModal() == QDialog::Accepted)
                codes = Chosen(*MatForm, QStringLiteral("MAT_CODE"));
            // The dialog is shared with other callers, so multi-selection and Tag are put back
            // whether or not the choice was accepted.
            MatForm->setMultiSelect(false);
            MatForm->Tag = 0;
        }
        return codes;
    }

private:
    // With two or more selected records each gives a code. With one or none the current row
    // decides, so an item the user merely stands on counts as chosen; without a current row the
    // list is empty.
    static QStringList Chosen(const lookup::LookupDialog &d, const QString &field)
    {
        QStringList codes;
        const QList<QVariantMap> sel = d.selectedRecords();
        if (sel.size() > 1) {
            for (const QVariantMap &r : sel)
                codes << r.value(field).toString();
        } else if (d.currentRow() >= 0) {
            codes << d.currentValue(field).toString();
        }
        return codes;
    }
    std::unique_ptr<entry::EntryChoosers> mEntry;
};

// Makes the form's push buttons, which QDialog would otherwise treat as candidates for the Enter
// key.
QPushButton *Button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // Enter steps through the grids and the boxes; it never presses a button.
    b->setAutoDefault(false);
    return b;
}

const QString kReloadQuestion = QStringLiteral(
    "ВНИМАНИЕ!\rПрезареждането на сметката ще унищожи всички направени от вас до момента "
    "промени!\rЖелаете ли да презаредите сметката? ");

} // namespace

// Default for choosers that supply only Item: the one string goes into the half of ItemPick that
// matches the view and the other half stays empty. By code "12" becomes code "12" with no name; by
// name the code is empty, which callers test before relying on it.
std::optional<entry::ItemPick> TOpeningChoosers::Pick(int nom, const QString &caption, bool byCode,
                                                      const QString &search)
{
    const std::optional<QString> v = Item(nom, caption, byCode, search);
    if (!v)
        return std::nullopt;
    return byCode ? entry::ItemPick{*v, QString()} : entry::ItemPick{QString(), *v};
}

// The register dialogs are the form's default choosers; SetChoosers can replace them after
// construction.
std::unique_ptr<TOpeningChoosers> RegisterOpeningChoosers() { return std::make_unique<RegisterChoosersImpl>(); }

// ---- Key list ------------------------------------------------------------------------------

QStringList TKbdSaldaForm::Lines()
{
    // Each string is one display line; a long description continues in the next string behind
    // leading blanks, so entries must be added with their continuation lines.
    return {"Tab     - преместване по полетата на", "              входната форма",
            "F1       -  избор на елементи", "              от номенклатура",
            "F2       -  запис на начални салда (обороти) ", "              в базата  данни",
            "F3       -  изтриване на аналитична сметка", "              или ред от натури ",
            "F4       -  избор на елемент от номенклатура", "              след извикването й с F1",
            "F5       -  предходна сметка", "F6       -  следваща сметка",
            "F7       -  преход от таблицата за ", "              аналитичните сметки  в",
            "              таблицата за натури  и обратно", "F8       -  първа сметка",
            "F9       -  последна сметка", "F10     -  печат на началното състояние на ",
            "              сметката или начална салдова ", "              оборотна ведомост",
            "F11     -  превключване между работа с код", "              и наименование на елементите"};
}

TKbdSaldaForm::TKbdSaldaForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Клавиши за управление"));
    auto *l = new QVBoxLayout(this);
    auto *text = new QLabel(Lines().join('\n'), this);
    // The columns are lined up with blanks, which needs a fixed-pitch font.
    text->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    l->addWidget(text);
}

// ---- Form ----------------------------------------------------------------------------------

TOpeningForm::TOpeningForm(db::Database &db, const QSqlDatabase &work, OpeningMode mode, QWidget *parent)
    : QDialog(parent), mDoc(std::make_unique<TOpeningDoc>(db, work, mode)),
      mChoosers(RegisterOpeningChoosers())
{
    // Lets the document ask the user which of several items with the same name is meant. The
    // lambda reads mChoosers when called, so choosers set later through SetChoosers are used here
    // too.
    mDoc->chooseAmong = [this](int nom, const QString &caption,
                               const QString &name) -> std::optional<QString> {
        const std::optional<entry::ItemPick> p = mChoosers->Pick(nom, caption, false, name);
        if (!p)
            return std::nullopt;
        // A code identifies the item by itself, so it is taken before the name is considered.
        if (!p->code.trimmed().isEmpty())
            return p->code;
        // A name alone is accepted only if exactly one item bears it. With two items of that name
        // there are two codes, and the result is nullopt, the same as a cancelled choice.
        const QStringList codes = ItemCodes(mDoc->database(), nom, p->name.trimmed());
        return codes.size() == 1 ? std::optional<QString>(codes.first()) : std::nullopt;
    };
    const bool saldo = mode == OpeningMode::Saldo;
    setWindowTitle(OpeningCaption(mode));
    CBoxMesec = new QComboBox(this);
    CBoxSmet = new QComboBox(this);
    CBoxSmet->setEditable(true);
    CBoxSmet->setMinimumWidth(360);
    // Typed text must not become a list entry, since the list mirrors mAccounts, which MoveAccount
    // steps through.
    CBoxSmet->setInsertPolicy(QComboBox::NoInsert);
    EditDt = new QLineEdit(this);
    EditKt = new QLineEdit(this);
    BtnSave = Button(QStringLiteral("&Запис (F2)"), this);
    BtnDel = Button(QStringLiteral("&Трие (F3)"), this);
    BtnPrint = Button(QStringLiteral("&Печат (F10)"), this);
    BtnQuit = Button(QStringLiteral("&Изход"), this);
    BtnLoad = Button(QStringLiteral("За&реждане"), this);
    BtnCalc = Button(saldo ? QStringLiteral("&Равнение на салдата") : QStringLiteral("&Равнение на обороти"), this);

    mAnal = new TAnalGridModel(*mDoc, this);
    // One line model serves both the currency and the stock grid. FormEnables shows just one of
    // their tabs at a time, so the two views do not compete for it.
    mLines = new TLinesGridModel(*mDoc, this);
    GridAnal = new QTableView(this);
    GridVal = new QTableView(this);
    GridMat = new QTableView(this);
    GridAnal->setModel(mAnal);
    PageNaturi = new QTabWidget(this);
    PageNaturi->addTab(GridVal, QStringLiteral("Валута"));
    PageNaturi->addTab(GridMat, QStringLiteral("Материални запаси"));
    for (QTableView *g : {GridAnal, GridVal, GridMat}) {
        if (g != GridAnal)
            g->setModel(mLines);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->setDefaultSectionSize(20);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        widgets::SetEditTriggers(g, QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                        QAbstractItemView::SelectedClicked);
        // Tab and Enter, in both directions, go to Step instead of the view's own movement, so
        // that the analytic grid can pass over levels the account lacks.
        auto *keys = new widgets::GridKeys(g, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter},
                                           [this, g](int key, Qt::KeyboardModifiers m) {
                                               Step(g, key, m);
                                               return true;
                                           });
        // The cell's ellipsis opens the same choice as F1, for the cell it was clicked in.
        connect(keys, &widgets::GridKeys::ellipsisClicked, this, [this, g](const QModelIndex &i) { Choose(g, i); });
        (g == GridAnal ? mAnalKeys : g == GridVal ? mValKeys : mMatKeys) = keys;
    }
    GridAnal->horizontalHeader()->setSectionsClickable(true);
    connect(GridAnal->horizontalHeader(), &QHeaderView::sectionClicked, this, &TOpeningForm::TitleClick);
    // The connection has to follow setModel, because a view gets a new selection model with each
    // model it is given and the earlier one would no longer report moves.
    connect(GridAnal->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TOpeningForm::AnalCurrentChanged);

    // Must run before the layout below, which places the navigators made here. BuildMenus also
    // creates NomView, which F11 and FormActivate use.
    BuildNavigators();
    BuildMenus();

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Месец"), CBoxMesec);
    auto *acc = new QHBoxLayout;
    acc->addWidget(CBoxSmet, 1);
    acc->addWidget(BtnLoad);
    acc->addWidget(SmetNav);
    top->addRow(QStringLiteral("Сметка"), acc);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(saldo ? QStringLiteral("Дебитно салдо") : QStringLiteral("Дебит"), this));
    boxes->addWidget(EditDt);
    boxes->addWidget(new QLabel(saldo ? QStringLiteral("Кредитно салдо") : QStringLiteral("Кредит"), this));
    boxes->addWidget(EditKt);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtnSave, BtnDel, BtnCalc, BtnPrint, BtnQuit})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(boxes);
    main->addWidget(dbnAnal);
    main->addWidget(GridAnal, 2);
    main->addWidget(DBNav);
    main->addWidget(PageNaturi, 1);
    main->addLayout(buttons);
    resize(960, 640);

    // The form sees the function keys first, an open cell editor included.
    const std::pair<int, std::function<void()>> keys[] = {
        {Qt::Key_F1, [this] { KeyF1(); }},
        {Qt::Key_F2, [this] { if (BtnSave->isEnabled()) BtnSaveClick(); }},
        {Qt::Key_F3, [this] { KeyF3(); }},
        {Qt::Key_F5, [this] { MoveAccount(-1); }},
        {Qt::Key_F6, [this] { MoveAccount(1); }},
        {Qt::Key_F7, [this] { KeyF7(); }},
        {Qt::Key_F8, [this] { MoveAccount(0); }},
        {Qt::Key_F9, [this] { MoveAccount(9); }},
        {Qt::Key_F10, [this] { BtnPrintClick(); }},
        {Qt::Key_F11, [this] { NomView->trigger(); }},
    };
    // The shortcuts belong to the window and do not pass through the buttons, so a disabled button
    // does not stop its key. That is why the F2 entry tests BtnSave itself, and why KeyF3 tests
    // BtnDel.
    for (const auto &[key, fn] : keys) {
        auto *a = new QAction(this);
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, fn);
        addAction(a);
    }

    connect(CBoxMesec, &QComboBox::currentIndexChanged, this, &TOpeningForm::CBoxMesecChange);
    connect(CBoxSmet, &QComboBox::currentTextChanged, this, &TOpeningForm::CBoxSmetChange);
    connect(BtnLoad, &QPushButton::clicked, this, &TOpeningForm::BtnLoadClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnCalc, &QPushButton::clicked, this, &TOpeningForm::BtnCalcClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TOpeningForm::BtnPrintClick);
    connect(BtnQuit, &QPushButton::clicked, this, &QDialog::close);
    // editingFinished comes on Enter and on leaving the box, not on each keystroke, so a
    // half-typed amount is not rejected.
    for (QLineEdit *e : {EditDt, EditKt})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { TakeBox(e); });
}

// Checks the text of one amount box, writes it back with a decimal point and copies it to the
// document: "12,5" becomes "12.5". On an invalid amount the document keeps its old text, the focus
// returns to the box and the result is false, which stops done() from closing.
bool TOpeningForm::TakeBox(QLineEdit *e)
{
    QString t = e->text();
    if (!TOpeningDoc::ReadAmount(t)) {
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидна сума!"));
        e->setFocus();
        return false;
    }
    e->setText(t.replace(',', '.'));
    QString &box = e == EditDt ? mDoc->EditDt : mDoc->EditKt;
    // Texts are compared, not amounts. Passing through a box without typing leaves Modified alone,
    // while changing "12.5" to "12.50" counts as an edit.
    if (box != e->text()) {
        box = e->text();
        mDoc->Modified = true;
    }
    return true;
}

TOpeningForm::~TOpeningForm() = default;

void TOpeningForm::SetChoosers(std::unique_ptr<TOpeningChoosers> choosers) { mChoosers = std::move(choosers); }

// Builds the toolbars over the analytic and the line grids and the hidden one for the accounts.
// The grids must exist already.
void TOpeningForm::BuildNavigators()
{
    // First, prior, next, last over a grid, and the grid's own insert and delete.
    auto nav = [this](std::function<QTableView *()> grid, std::function<void()> insert,
                      std::function<void()> remove) {
        // The grid comes through a function, because the line navigator serves GridVal or GridMat
        // according to the account loaded when the button is pressed.
        auto *bar = new QToolBar(this);
        auto act = [this, bar](const QString &text, const QString &tip, std::function<void()> fn) {
            QAction *a = bar->addAction(text);
            a->setToolTip(tip);
            connect(a, &QAction::triggered, this, fn);
        };
        // 0 means first, 9 last, and -1 or 1 a step from the current row. In a grid of five rows,
        // 1 from row 4 is clamped back to 4. Without a current row the index is -1, so both steps
        // end on row 0.
        auto move = [grid](int how) {
            QTableView *g = grid();
            const int n = g ? g->model()->rowCount() : 0;
            if (n == 0)
                return;
            const int r = g->currentIndex().row();
            const int to = how == 0 ? 0 : how == 9 ? n - 1 : std::clamp(r + how, 0, n - 1);
            g->setCurrentIndex(g->model()->index(to, std::max(0, g->currentIndex().column())));
        };
        act(QStringLiteral("|<"), QStringLiteral("Първи"), [move] { move(0); });
        act(QStringLiteral("<"), QStringLiteral("Предходен"), [move] { move(-1); });
        act(QStringLiteral(">"), QStringLiteral("Следващ"), [move] { move(1); });
        act(QStringLiteral(">|"), QStringLiteral("Последен"), [move] { move(9); });
        if (insert)
            act(QStringLiteral("+"), QStringLiteral("Добавяне"), insert);
        if (remove)
            act(QStringLiteral("-"), QStringLiteral("Изтриване"), remove);
        return bar;
    };
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    // The empty question means that this button asks just the general confirmation inside
    // DeleteAnalRow; the menu and F3 put a question of their own in front of it.
    dbnAnal = nav([this] { return GridAnal; }, [this] { NewAnalRow(); }, [this] { DeleteAnalRow(QString()); });
    // The currency test and the kind word are read at the click. The navigator is built once,
    // before an account is chosen, so texts fixed here would be wrong for later accounts.
    DBNav = nav([this] { return GridLines(); }, [this] { NewLine(); }, [this, saldo] {
        const bool currency = mDoc->QuantSet == 1;
        const QString kind = mDoc->KindWord();
        if (saldo)
            DeleteLine(currency ? QStringLiteral("Изтриване на валутно салдо от аналитичната сметка за месеца! "
                                                 "Моля потвърдете.")
                                : QStringLiteral("Изтриване на ") + kind +
                                      QStringLiteral(" от салдата на аналитичната сметка! Моля потвърдете."));
        else
            DeleteLine(currency ? QStringLiteral("Изтриване на валутна аналитичност от оборотите на аналитичната "
                                                 "сметка за месеца! Моля потвърдете.")
                                : QStringLiteral("Изтриване на ") + kind +
                                      QStringLiteral(" от оборотите на аналитичната сметка! Моля потвърдете."));
    });
    // The chart's navigator: it is reached through F5, F6, F8 and F9.
    SmetNav = new QToolBar(this);
    const std::pair<const char *, int> moves[] = {{"Първи", 0}, {"Предходен", -1}, {"Следващ", 1}, {"Последен", 9}};
    // The same step codes as in the grid navigators, passed to MoveAccount. Each lambda takes its
    // own copy of how, since the loop variable is gone when the action fires.
    for (const auto &[tip, how] : moves) {
        QAction *a = SmetNav->addAction(QString::fromUtf8(tip));
        connect(a, &QAction::triggered, this, [this, how = how] { MoveAccount(how); });
    }
    SmetNav->hide();
}

// Builds the three context menus. The actions outlive this method, so their lambdas may hold
// copies, grid pointers and the form, but no references to locals.
void TOpeningForm::BuildMenus()
{
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    auto item = [this](QMenu *m, const QString &text, std::function<void()> fn) {
        QAction *a = m->addAction(text);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    auto moveTo = [](QTableView *g, bool last) {
        const int n = g->model()->rowCount();
        if (n > 0)
            g->setCurrentIndex(g->model()->index(last ? n - 1 : 0, std::max(0, g->currentIndex().column())));
    };
    // The key list is made at first use and kept. It is shown without blocking, so the user can
    // leave it open while working, and raise() brings it forward when it is already open.
    auto keys = [this] {
        if (!mKbd)
            mKbd = new TKbdSaldaForm(this);
        mKbd->show();
        mKbd->raise();
    };
    // Returns a handler rather than printing at once. The month is checked when the item is
    // clicked, so each print in these menus refuses a blank month in the same way.
    auto print = [this](OpeningPrint what) {
        return [this, what] {
            if (MonthChosen())
                Print(what);
        };
    };

    AnalMenu = new QMenu(this);
    item(AnalMenu, QStringLiteral("&Нова аналитична сметка"), [this] { NewAnalRow(); });
    // Deleting from the menu asks twice: this question first, then the general one in
    // DeleteAnalRow.
    item(AnalMenu, QStringLiteral("&Изтриване на аналитична сметка"), [this, saldo] {
        DeleteAnalRow(saldo ? QStringLiteral("Изтриване на аналитичност от началното салдо на сметката за месеца! "
                                             "Моля потвърдете.")
                            : QStringLiteral("Изтриване на аналитичност по обороти на сметката за месеца! Моля "
                                             "потвърдете."));
    });
    item(AnalMenu, QStringLiteral("Н&aчало на таблицата"), [this, moveTo] { moveTo(GridAnal, false); });
    item(AnalMenu, QStringLiteral("&Край на таблицата"), [this, moveTo] { moveTo(GridAnal, true); });
    item(AnalMenu, QStringLiteral("&Презареждане на сметката"), [this] { ReloadMenuClick(); });
    item(AnalMenu, QStringLiteral("&Отпечатване на аналитичните сметки"), print(OpeningPrint::AnalRows));
    item(AnalMenu, saldo ? QStringLiteral("&Салдова ведомост") : QStringLiteral("О&бороти по сметките"),
         print(OpeningPrint::MonthSheet));
    // A checkable action flips its mark before triggered is emitted, so NomViewClick can read the
    // new state. F11 triggers this same action, which keeps key and menu in step.
    NomView = item(AnalMenu, QStringLiteral("&Аналитични сметки по код"), [this] { NomViewClick(); });
    NomView->setCheckable(true);
    item(AnalMenu, QStringLiteral("К&лавиши за управление"), keys);

    // The line grids' menus, as each form and kind words them.
    struct LineTexts
    {
        // removeAsk is filled for currency only. The stock question contains the kind of goods,
        // which is not known until an account is chosen, so matAsk builds it at the click.
        QString insert, remove, removeAsk, removeAll, reload, print, sheet;
    };
    // Gives back a function that joins the texts around KindWord() when called, not when the menu
    // is built.
    auto kindAsk = [this](const QString &lead, const QString &tail) {
        return [this, lead, tail] { return lead + mDoc->KindWord() + tail; };
    };
    const LineTexts val =
        saldo ? LineTexts{QStringLiteral("&Ново валутно салдо на аналитична сметка"),
                          QStringLiteral("&Изтриване на валутно салдо от аналитична сметка"),
                          QStringLiteral("Изтриване на валутна аналитичност от началното салдо на сметката за "
                                         "месеца! Моля потвърдете."),
                          QStringLiteral("И&зтриване на всички въведени валутни салда към аналична сметка"),
                          QStringLiteral("&Презареждане на сметкаъа"),
                          QStringLiteral("&Отпечатване валутните салда за аналитична сметка"),
                          QStringLiteral("Н&ачална салдова ведомост")}
              : LineTexts{QStringLiteral("&Нов оборот във  валута за аналитичната сметка"),
                          QStringLiteral("&Изтриване на оборота във валута от аналитичната сметка"),
                          QStringLiteral("Изтриване на избрания валутен оборот от аналитичната сметка за "
                                         "месеца! Моля потвърдете."),
                          QStringLiteral("И&зтриване на всички валутни обороти за аналитична сметка "),
                          QStringLiteral("&Презареждане на сметкаъа"),
                          QStringLiteral("&Отпечатване на валутните обороти за аналитична сметка"),
                          QStringLiteral("О&бороти по сметките")};
    const LineTexts mat =
        saldo ? LineTexts{QStringLiteral("&Нова натурa за аналитична сметка"),
                          QStringLiteral("&Изтриване на натура за аналитична сметка"), QString(),
                          QStringLiteral("И&зтриване на всички въведени натури към аналитична сметка"),
                          QStringLiteral("&Презареждане на сметкаъа"),
                          QStringLiteral("&Отпечатване на начални салда на натурите за аналитична сметка"),
                          QStringLiteral("&Салдова ведомост")}
              : LineTexts{QStringLiteral("&Нов оборот в натура за аналитична сметка"),
                          QStringLiteral("&Изтриване на оборота на натура от аналитична сметка"), QString(),
                          QStringLiteral("И&зтриване на всички обороти за натури от аналитична сметкаа "),
                          QStringLiteral("&Презареждане на сметката"),
                          QStringLiteral("&Отпечатване на оборотите в натура за аналитична сметка"),
                          QStringLiteral("О&бороти по сметките")};
    const std::function<QString()> matAsk =
        saldo ? kindAsk(QStringLiteral("Изтриване на "), QStringLiteral(" от началното салдо на сметката! Моля потвърдете."))
              : kindAsk(QStringLiteral("Изтриване на оборота на "),
                        QStringLiteral(" от аналитичната сметка за месеца! Моля потвърдете."));
    for (bool currency : {true, false}) {
        const LineTexts &t = currency ? val : mat;
        QMenu *m = new QMenu(this);
        QTableView *g = currency ? GridVal : GridMat;
        item(m, t.insert, [this] { NewLine(); });
        // The question is copied into the lambda because t refers to a local that ends with this
        // method.
        item(m, t.remove, [this, currency, ask = t.removeAsk, matAsk] { DeleteLine(currency ? ask : matAsk()); });
        item(m, t.removeAll, [this] { DeleteAllLines(); });
        item(m, QStringLiteral("Н&aчало на таблицата"), [g, moveTo] { moveTo(g, false); });
        item(m, QStringLiteral("&Край на таблицата"), [g, moveTo] { moveTo(g, true); });
        item(m, t.reload, [this] { ReloadMenuClick(); });
        item(m, t.print, print(OpeningPrint::Lines));
        item(m, t.sheet, print(OpeningPrint::MonthSheet));
        item(m, QStringLiteral("К&лавиши за управление"), keys);
        (currency ? ValMenu : MatMenu) = m;
    }
    for (QTableView *g : {GridAnal, GridVal, GridMat}) {
        QMenu *m = g == GridAnal ? AnalMenu : g == GridVal ? ValMenu : MatMenu;
        // The position reported by a table view is relative to its viewport, so it is mapped from
        // there; mapping from the view itself would shift the menu by the headers.
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, m](const QPoint &p) { m->popup(g->viewport()->mapToGlobal(p)); });
    }
}

// QuantSet 2 and above means the stock grid; 1, and also 0 for an account without quantities,
// gives the currency grid. The result is therefore a usable grid even when no lines are shown.
QTableView *TOpeningForm::GridLines() const { return mDoc->QuantSet >= 2 ? GridMat : GridVal; }

// Position in mDoc->rows of the row the grid stands on, negative when there is none. The grid may
// be sorted, so its own row number must not be used as an index into rows.
int TOpeningForm::CurRow() const { return mAnal->RowOf(GridAnal->currentIndex().row()); }

void TOpeningForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Prepares the form once per opening. With Tag at 1 a repeated show event changes nothing; done()
// sets it back to 0.
void TOpeningForm::FormActivate()
{
    if (Tag == 1)
        return;
    // On failure Tag is not set, so the next time the form is shown the tables are tried again.
    if (!mDoc->CreateWTables())
        return;
    if (MirtDat)
        LoadSysParams();
    // Clearing and filling the boxes emits change signals. Without the flag CBoxMesecChange and
    // CBoxSmetChange would run on half-filled lists.
    mRefreshing = true;
    // SysNom 0 opens the grid by code, any other value by name. setChecked does not emit
    // triggered, so NomViewClick does not run and the model is told separately in the next line.
    NomView->setChecked(mirt::SysNom == 0);
    mAnal->SetByCode(NomView->isChecked());
    // Must precede the filling of the boxes, which show the month list, the month and the account
    // text held by the document.
    mDoc->FormActivate();
    mAccounts = mDoc->AccountItems();
    CBoxSmet->clear();
    CBoxSmet->addItems(mAccounts);
    CBoxMesec->clear();
    CBoxMesec->addItems(mDoc->monthList);
    // Months count from 1 and list entries from 0, so March, month 3, is entry 2.
    CBoxMesec->setCurrentIndex(mDoc->CurMesec - 1);
    CBoxSmet->setCurrentText(mDoc->SmetText);
    mRefreshing = false;
    Tag = 1;
    FormEnables();
    Refresh();
}

// The exit button, Esc and the window's close box all end here, so this is the one place that can
// keep the form open: it returns without calling QDialog::done.
void TOpeningForm::done(int r)
{
    CommitEditors();
    // An amount typed into a box and not yet left counts as typed.
    for (QLineEdit *e : {EditDt, EditKt})
        if (e->isEnabled() && e->hasFocus() && !TakeBox(e))
            return;
    shell::CloseGuard guard;
    guard.question = ChangesQuestion();
    // Changes that may not be saved, such as balances outside January, bring no question, because
    // a Yes could not be carried out.
    guard.unsaved = [this] { return mDoc->Modified && mDoc->CanSave(); };
    guard.save = [this] { return mDoc->Save(); };
    // The question with its own Yes and No, as on leaving an account.
    guard.ask = [](const QString &text) {
        // The question has two answers, so the guard receives Yes or No and no third choice.
        return prompt().ask(PromptIcon::Question, QString(), text, false)
                   ? shell::Choice::Yes
                   : shell::Choice::No;
    };
    if (!guard.MayClose())
        return;
    // Reached only after the guard has agreed. The rows still go to the work tables, and Tag drops
    // to 0 so that the next showing activates the form afresh.
    mDoc->Modified = false;
    mDoc->StoreWork();
    Tag = 0;
    QDialog::done(r);
}

// Closes the open cell editors of all three grids, stopping at the first that does not accept its
// text. Choosing, deleting and saving give up on false, since they would otherwise work on rows
// that lack what the user typed.
bool TOpeningForm::CommitEditors()
{
    for (widgets::GridKeys *k : {mAnalKeys, mValKeys, mMatKeys})
        if (!k->commit())
            return false;
    return true;
}

// Offers to save before another account or month takes the place of the current one. Nothing is
// asked when there is no edit or saving is not allowed.
void TOpeningForm::SaveChanges()
{
    if (!mDoc->Modified || !mDoc->CanSave())
        return;
    if (prompt().ask(PromptIcon::Question, QString(), ChangesQuestion(), false))
        mDoc->Save();
    // Cleared after a No as well. MoveAccount calls this and then BtnLoadClick, which calls it
    // again; the cleared mark keeps the second call from repeating the question.
    mDoc->Modified = false;
}

QString TOpeningForm::ChangesQuestion() const
{
    return mDoc->mode() == OpeningMode::Saldo
               ? QStringLiteral("Запис на направените промени в началното салдо на сметката "
                                "за месеца! Моля потвърдете.")
               : QStringLiteral("Запис на направените промени в оборотите на сметката за "
                                "месеца! Моля потвърдете.");
}

bool TOpeningForm::MonthChosen()
{
    // The text is tested, not the index: the list has twelve entries and those after the current
    // month are blank, so a valid index can still mean no month.
    if (!CBoxMesec->currentText().isEmpty())
        return true;
    prompt().message(PromptIcon::Information, QString(), QStringLiteral("Моля изберете месец за обработка."));
    CBoxMesec->setFocus();
    return false;
}

void TOpeningForm::CBoxMesecChange(int index)
{
    if (mRefreshing)
        return;
    // Saving has to come before SetMonth, while the document still stands on the month the edits
    // belong to.
    CommitEditors();
    SaveChanges();
    // A blank entry is refused, and the box goes back to the document's month. The flag keeps that
    // correction from entering this handler again.
    if (!mDoc->SetMonth(index + 1)) {
        mRefreshing = true;
        CBoxMesec->setCurrentIndex(mDoc->CurMesec - 1);
        mRefreshing = false;
        return;
    }
    // The account stays chosen and is loaded for the new month, but only after the reload question
    // has been answered.
    if (!mDoc->CurSmetka.isEmpty())
        ReloadMenuClick();
    FormEnables();
    Refresh();
}

// Runs on each change of the text. As soon as the box names another account than the loaded one,
// its grids and the save and delete buttons go, so that rows of one account cannot be saved while
// the box shows another. Loading brings them back through FormEnables.
void TOpeningForm::CBoxSmetChange(const QString &text)
{
    if (mRefreshing)
        return;
    // Entries read "code name", so the first word is the code: "401 Доставчици" gives "401".
    const QString code = text.trimmed().section(' ', 0, 0);
    if (code != mDoc->CurSmetka) {
        FormDisables();
        BtnSave->setEnabled(false);
        BtnDel->setEnabled(false);
    }
    BtnLoad->setEnabled(!code.isEmpty());
}

// Takes over the account named in the box. The old account's edits are settled first, because
// SmetStru replaces the structure they depend on.
void TOpeningForm::BtnLoadClick()
{
    CommitEditors();
    SaveChanges();
    if (mDoc->SmetStru(CBoxSmet->currentText()) != TOpeningDoc::Stru::Ok) {
        mRefreshing = true;
        CBoxSmet->setCurrentText(QString());
        mRefreshing = false;
        // A refused account leaves none chosen, so the rows of the previous one are dropped both
        // from memory and from the work tables.
        mDoc->rows.clear();
        mDoc->StoreWork();
        FormEnables();
        Refresh();
        return;
    }
    mRefreshing = true;
    // The box may hold a bare code; it now gets the full "code name". The tooltip is everything
    // after the first blank, that is the name alone.
    CBoxSmet->setCurrentText(mDoc->SmetText);
    CBoxSmet->setToolTip(mDoc->SmetText.section(' ', 1));
    mRefreshing = false;
    mDoc->Load();
    FormEnables();
    Refresh();
    // Row 0 here is a position in rows. In a sorted grid it need not be the top line.
    if (!mDoc->Plain())
        SelectRow(0, mAnal->LevelColumn(1));
}

// Hides the parts that belong to the loaded account. Only the widgets are emptied; the document
// keeps its amounts, and Refresh writes them back into the boxes.
void TOpeningForm::FormDisables()
{
    EditDt->clear();
    EditKt->clear();
    EditDt->setEnabled(false);
    EditKt->setEnabled(false);
    GridAnal->hide();
    dbnAnal->hide();
    DBNav->hide();
    PageNaturi->hide();
}

// Derives what is visible and enabled from the document alone, so it has to follow each change of
// account, month or structure. A plain account gets the two boxes, any other the analytic grid,
// with the line grid added when it has quantities. With no levels and QuantSet 3 the analytic grid
// is shown but disabled, beside a tab titled "Продукция".
void TOpeningForm::FormEnables()
{
    const bool chosen = !mDoc->CurSmetka.isEmpty();
    BtnSave->setEnabled(mDoc->CanSave());
    BtnDel->setEnabled(mDoc->CanSave());
    BtnLoad->setEnabled(!CBoxSmet->currentText().trimmed().isEmpty());
    EditDt->setEnabled(chosen && mDoc->Plain());
    EditKt->setEnabled(chosen && mDoc->Plain());
    const bool grids = chosen && !mDoc->Plain();
    GridAnal->setVisible(grids);
    dbnAnal->setVisible(grids);
    GridAnal->setEnabled(mDoc->AnalLevels > 0);
    const bool quant = chosen && mDoc->HasQuant();
    PageNaturi->setVisible(quant);
    DBNav->setVisible(quant);
    const bool stock = mDoc->QuantSet >= 2 && mDoc->QuantSet <= 7;
    // At most one tab is visible, the one whose grid GridLines() returns.
    PageNaturi->setTabVisible(0, quant && !stock);
    PageNaturi->setTabVisible(1, quant && stock);
    if (stock)
        PageNaturi->setTabText(1, QString::fromUtf8(kStockTitles[mDoc->QuantSet - 2]));
    PageNaturi->setCurrentIndex(stock ? 1 : 0);
    // A stock or currency account without levels works on one analytic row.
    if (grids && mDoc->AnalLevels == 0 && mDoc->rows.isEmpty()) {
        // The lines need a row to belong to. The new row is stored but not marked as an edit, so
        // opening and leaving such an account does not ask about saving.
        mDoc->rows << mDoc->NewRow();
        mDoc->StoreWork();
    }
    if (chosen && mDoc->Plain())
        EditDt->setFocus();
}

// Redraws the form from the document and keeps the user on the same data row, even when sorting or
// renaming has moved it in the grid.
void TOpeningForm::Refresh()
{
    // Taken before Reload, which may change the mapping from grid rows to positions in rows.
    const int row = CurRow();
    const int col = GridAnal->currentIndex().column();
    // Reloading changes the current cell. The flag stops AnalCurrentChanged from acting on that
    // until grid and boxes agree again.
    mRefreshing = true;
    mAnal->Reload();
    EditDt->setText(mDoc->EditDt);
    EditKt->setText(mDoc->EditKt);
    SizeColumns();
    mRefreshing = false;
    // If the row is no longer shown, the top line of the grid is taken in its place, translated
    // back to its position because SelectRow expects one.
    const int at = mAnal->GridRowOf(row);
    if (at >= 0)
        SelectRow(row, col);
    else if (mAnal->rowCount() > 0)
        SelectRow(mAnal->RowOf(0), std::max(0, col));
    // Called explicitly, since no signal comes when the current cell has not moved, while the
    // lines beneath it may have changed.
    RefreshLines();
}

// Widths count 8 pixels for each character plus 1, with a floor of 180. A text of 30 characters
// needs 241, while one of 20 would give 161 and so stays at 180. The texts measured are those of
// the current view, codes or names.
void TOpeningForm::SizeColumns()
{
    // A level the account has is wide enough for its texts; the others are narrow.
    for (int l = 1; l <= 6; ++l) {
        const int c = mAnal->LevelColumn(l);
        int w = 30;
        if (l <= mDoc->AnalLevels) {
            w = 180;
            for (const OpenRow &r : mDoc->rows)
                w = std::max(w, 8 * int((mAnal->ByCode() ? r.codes[l - 1] : r.names[l - 1]).size()) + 1);
        }
        GridAnal->setColumnWidth(c, w);
    }
    for (int c = mAnal->AmountColumn(); c < mAnal->columnCount(); ++c)
        GridAnal->setColumnWidth(c, 120);
    // A negative column means that the grid has no side column to size.
    if (mAnal->SideColumn() >= 0)
        GridAnal->setColumnWidth(mAnal->SideColumn(), 60);
}

// Points the line model at the current analytic row, or at none (-1) when the account has no
// quantities, and restores the place in the lines as far as the new row allows.
void TOpeningForm::RefreshLines()
{
    if (mRefreshing)
        return;
    const QModelIndex was = GridLines()->currentIndex();
    mLines->SetRow(mDoc->HasQuant() ? CurRow() : -1);
    for (QTableView *g : {GridVal, GridMat}) {
        g->setColumnWidth(0, 90);
        g->setColumnWidth(1, 220);
    }
    if (mLines->rowCount() > 0)
        GridLines()->setCurrentIndex(mLines->index(std::clamp(was.row(), 0, mLines->rowCount() - 1),
                                                   std::max(0, was.column())));
}

// Takes a position in rows, not a grid row, and does nothing if that row is not shown. The column
// is clamped, so -1 from a grid without a current cell means the first column.
void TOpeningForm::SelectRow(int row, int column)
{
    const int at = mAnal->GridRowOf(row);
    if (at < 0)
        return;
    GridAnal->setCurrentIndex(mAnal->index(at, std::clamp(column, 0, mAnal->columnCount() - 1)));
}

// One step of a grid: the next cell to the right (back with Shift+Tab), wrapping to the next
// (previous) row; the analytic grid's column rules apply when the cell is entered.
void TOpeningForm::Step(QTableView *grid, int key, Qt::KeyboardModifiers mods)
{
    const QAbstractItemModel *m = grid->model();
    if (m->rowCount() == 0 || m->columnCount() == 0)
        return;
    // Without a current cell the column starts at -1, so a forward step enters column 0 rather
    // than skipping it.
    QModelIndex i = grid->currentIndex();
    int r = std::max(0, i.row()), c = i.isValid() ? i.column() : -1;
    // Shift with Tab arrives as Backtab; the modifier is tested as well so that Shift+Enter also
    // goes back.
    const bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
    if (back) {
        if (c > 0)
            --c;
        else if (r > 0)
            --r, c = m->columnCount() - 1;
    } else {
        if (c < m->columnCount() - 1)
            ++c;
        else if (r < m->rowCount() - 1)
            ++r, c = 0;
    }
    if (grid == GridAnal && back) {
        // Going back from the amount over the levels the account does not have.
        const int l = mAnal->LevelOf(c);
        // With two levels, a step back into the column of level 5 goes straight to level 2.
        // Setting the missing column instead would let AnalCurrentChanged send the user forward to
        // the amount again.
        if (l > mDoc->AnalLevels && mDoc->AnalLevels > 0) {
            GridAnal->setCurrentIndex(m->index(r, mAnal->LevelColumn(mDoc->AnalLevels)));
            return;
        }
    }
    grid->setCurrentIndex(m->index(r, c));
}

// Reacts to each move in the analytic grid: it turns the user away from levels the account lacks
// and, on a change of row, brings up that row's lines.
void TOpeningForm::AnalCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (mRefreshing || !current.isValid())
        return;
    // The levels the account does not have are skipped: the sixth's column leads back to the
    // last level, any other to the amount.
    const int l = mAnal->LevelOf(current.column());
    if (l > mDoc->AnalLevels) {
        const int to = l == 6 && mDoc->AnalLevels > 0 ? mAnal->LevelColumn(mDoc->AnalLevels) : mAnal->AmountColumn();
        // The jump is queued because the selection model is still in the middle of reporting this
        // move. The row is copied as a number, so the lambda does not depend on an index that may
        // have become stale.
        QMetaObject::invokeMethod(
            this, [this, r = current.row(), to] { GridAnal->setCurrentIndex(mAnal->index(r, to)); },
            Qt::QueuedConnection);
        return;
    }
    // Moves within a row keep the same lines. At the first selection the previous row is -1, which
    // differs, so the lines are filled then too.
    if (current.row() != previous.row()) {
        // A row without a side takes the side of the account's group.
        const int row = mAnal->RowOf(current.row());
        if (mDoc->mode() == OpeningMode::Saldo && row >= 0 && mDoc->rows[row].vid.isEmpty()) {
            mDoc->rows[row].vid = mDoc->DebitGroup ? QStringLiteral("Dt") : QStringLiteral("Kt");
            mDoc->StoreWork();
        }
        RefreshLines();
    }
}

// Clicks on amounts and on levels the account does not have are ignored. The side column passes
// level 0, which restores entry order.
void TOpeningForm::TitleClick(int column)
{
    const int level = mAnal->LevelOf(column);
    if (column != mAnal->SideColumn() && (level < 1 || level > mDoc->AnalLevels))
        return;
    // The editor's text is taken while its cell is still in place; the new order may put another
    // row there.
    CommitEditors();
    mDoc->TitleClick(column == mAnal->SideColumn() ? 0 : level);
    Refresh();
}

// While a cell is being edited the focus is on the editor, a descendant of the grid, so ancestry
// is tested as well as the grid itself.
void TOpeningForm::KeyF1()
{
    QWidget *f = QApplication::focusWidget();
    for (QTableView *g : {GridAnal, GridVal, GridMat})
        if (f && (f == g || g->isAncestorOf(f)))
            Choose(g, g->currentIndex());
}

// Opens the chooser that fits the cell: a register for a level, the currency or stock dialog for a
// line grid. Typed text is committed first, so that the search starts from it and the editor
// cannot overwrite the choice later.
void TOpeningForm::Choose(QTableView *grid, const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (!CommitEditors())
        return;
    const int r = CurRow();
    if (grid != GridAnal) {
        // Currency lines open their chooser from the code column only, stock lines from any
        // column.
        if (r < 0 || (mDoc->QuantSet == 1 && index.column() != 0))
            return;
        FillLines(mChoosers->Lines(mDoc->QuantSet));
        return;
    }
    const int level = mAnal->LevelOf(index.column());
    const int row = mAnal->RowOf(index.row());
    if (row < 0 || level < 1 || level > mDoc->AnalLevels || FreeText(mDoc->levels[level - 1].nom))
        return;
    // w and lv refer directly into the document and are used again after the modal chooser.
    // Nothing that runs meanwhile may add or remove rows.
    OpenRow &w = mDoc->rows[row];
    const Level &lv = mDoc->levels[level - 1];
    const bool byCode = mAnal->ByCode();
    const std::optional<entry::ItemPick> p =
        mChoosers->Pick(lv.nom, lv.name, byCode, byCode ? w.codes[level - 1] : w.names[level - 1]);
    // The chosen item goes in by its code, so that a name two items share stays the one chosen.
    const bool withCode = p && !p->code.trimmed().isEmpty();
    if (p && mDoc->SetLevelText(w, level, withCode ? p->code : p->name, byCode || withCode)) {
        mDoc->StoreWork();
        Refresh();
        // The new text can move the row in a sorted grid, so it is found again by its position in
        // rows.
        SelectRow(row, index.column());
    }
}

// FillVal / FillMat: the chosen items become lines of the current analytic row.
void TOpeningForm::FillLines(const QStringList &codes)
{
    // An empty list, as after a cancelled choice, returns before the document is marked as
    // changed.
    const int r = CurRow();
    if (r < 0 || codes.isEmpty())
        return;
    OpenRow &row = mDoc->rows[r];
    QTableView *g = GridLines();
    const int current = g->currentIndex().row();
    int at = -1;
    // Replacing applies to balances in currency, one chosen code and an existing current line.
    // Turnovers, stock and multiple choices add new lines instead.
    if (codes.size() == 1 && mDoc->mode() == OpeningMode::Saldo && mDoc->QuantSet == 1 && current >= 0 &&
        current < row.lines.size()) {
        // One currency goes into the current line.
        if (mDoc->SetLineCode(row.lines[current], codes[0]))
            at = current;
    } else {
        // Codes the row already has are skipped. Of three codes with the second already present
        // two lines are added, and at ends on the later of them.
        for (const QString &code : codes)
            if (mDoc->AddChosenLine(row, code))
                at = int(row.lines.size()) - 1;
    }
    mDoc->Modified = true;
    mDoc->StoreWork();
    mLines->Reload();
    if (at >= 0) {
        g->setCurrentIndex(mLines->index(at, 0));
        g->setFocus();
    }
}

// Adds an empty analytic row and puts the user on its first column to fill in: the side for
// balances, the first level for turnovers. Plain accounts have no rows to add.
void TOpeningForm::NewAnalRow()
{
    if (mDoc->CurSmetka.isEmpty() || mDoc->Plain())
        return;
    CommitEditors();
    mDoc->rows << mDoc->NewRow();
    mDoc->Modified = true;
    mDoc->StoreWork();
    Refresh();
    // The new row is last in rows but may appear elsewhere in a sorted grid, so it is selected by
    // position.
    SelectRow(int(mDoc->rows.size()) - 1, mDoc->mode() == OpeningMode::Saldo ? mAnal->SideColumn() : mAnal->LevelColumn(1));
    GridAnal->setFocus();
}

// Removes the current analytic row together with its lines. An empty question skips the caller's
// confirmation; the general one is asked in either case.
void TOpeningForm::DeleteAnalRow(const QString &question)
{
    if (!CommitEditors())
        return;
    const int r = CurRow();
    if (r < 0)
        return;
    if (!question.isEmpty() && !prompt().ask(PromptIcon::Question, QString(), question, true))
        return;
    if (!prompt().ask(PromptIcon::Question, QString(), QStringLiteral("Изтриване на аналитичност. Сигурни ли сте ?"),
                      true))
        return;
    // The grid row is remembered so that the neighbour that moves up becomes current. Deleting row
    // 3 of four leaves three, and min(3, 2) selects row 2.
    const int gridRow = GridAnal->currentIndex().row();
    mDoc->rows.removeAt(r);
    mDoc->Modified = true;
    mDoc->StoreWork();
    Refresh();
    if (mAnal->rowCount() > 0)
        GridAnal->setCurrentIndex(mAnal->index(std::min(gridRow, mAnal->rowCount() - 1), 0));
}

// Appends a blank line to the current analytic row, which therefore has to exist, and the account
// must keep quantities.
void TOpeningForm::NewLine()
{
    const int r = CurRow();
    if (r < 0 || !mDoc->HasQuant())
        return;
    CommitEditors();
    mDoc->rows[r].lines << OpenLine{};
    mDoc->Modified = true;
    mDoc->StoreWork();
    mLines->Reload();
    GridLines()->setCurrentIndex(mLines->index(mLines->rowCount() - 1, 0));
    GridLines()->setFocus();
}

void TOpeningForm::DeleteLine(const QString &question)
{
    if (!CommitEditors())
        return;
    // The list is that of the row the line model shows, null when there is none. Removing from it
    // changes the document itself, so StoreWork and Reload must follow.
    QList<OpenLine> *lines = mLines->Lines();
    const int l = GridLines()->currentIndex().row();
    if (!lines || l < 0 || l >= lines->size())
        return;
    if (!prompt().ask(PromptIcon::Question, QString(), question, true))
        return;
    lines->removeAt(l);
    mDoc->Modified = true;
    mDoc->StoreWork();
    mLines->Reload();
    if (mLines->rowCount() > 0)
        GridLines()->setCurrentIndex(mLines->index(std::min(l, mLines->rowCount() - 1), 0));
}

// Empties the lines of the current analytic row; the row itself stays.
void TOpeningForm::DeleteAllLines()
{
    if (!CommitEditors())
        return;
    QList<OpenLine> *lines = mLines->Lines();
    if (!lines)
        return;
    const bool saldo = mDoc->mode() == OpeningMode::Saldo, currency = mDoc->QuantSet == 1;
    const QString q =
        currency ? (saldo ? QStringLiteral("ВНИМАНИЕ! Изтриване на всички въведени валутни салда за избраната "
                                           "аналитичната сметка ?Моля подтвърдете.")
                          : QStringLiteral("ВНИМАНИЕ! Изтриване на всички въведени валутни обороти за избраната "
                                           "аналитичната сметка ?Моля подтвърдете."))
                 : QStringLiteral("ВНИМАНИЕ! Изтриване на всички въведени салда за натурите от избраната "
                                  "аналитичната сметка ?Моля подтвърдете.");
    if (!prompt().ask(PromptIcon::Warning, QString(), q, true))
        return;
    lines->clear();
    mDoc->Modified = true;
    mDoc->StoreWork();
    mLines->Reload();
}

// For turnovers F3 first offers to delete the whole account's turnovers. If that is declined or
// fails, or the button is disabled, it goes on to the line or row under the focus, which is where
// balances begin.
void TOpeningForm::KeyF3()
{
    if (mDoc->mode() == OpeningMode::Oborot && BtnDel->isEnabled() && BtnDelClick())
        return;
    QWidget *f = QApplication::focusWidget();
    QTableView *lines = GridLines();
    if (f && (f == lines || lines->isAncestorOf(f))) {
        DeleteLine(mDoc->QuantSet == 1 ? QStringLiteral("Изтриване на текущия ред с валута ?")
                                       : QStringLiteral("Изтриване на текущия ред за ") + mDoc->KindWord() +
                                             QStringLiteral(" ?"));
        return;
    }
    if (f && (f == GridAnal || GridAnal->isAncestorOf(f)))
        DeleteAnalRow(QStringLiteral("Изтриване на текущия аналитичен ред ?"));
}

// From the line grid the focus goes to the first level of the current analytic row; from anywhere
// else on the form it goes to the lines. Nothing happens for an account without quantities.
void TOpeningForm::KeyF7()
{
    if (!mDoc->HasQuant())
        return;
    QWidget *f = QApplication::focusWidget();
    QTableView *lines = GridLines();
    if (f && (f == lines || lines->isAncestorOf(f))) {
        CommitEditors();
        GridAnal->setFocus();
        if (GridAnal->currentIndex().isValid())
            GridAnal->setCurrentIndex(mAnal->index(GridAnal->currentIndex().row(), mAnal->LevelColumn(1)));
    } else {
        CommitEditors();
        lines->setFocus();
        if (mLines->rowCount() > 0)
            lines->setCurrentIndex(mLines->index(std::max(0, lines->currentIndex().row()), 0));
    }
}

// Steps through the chart's accounts and loads the one reached. Entry 0 of mAccounts is the blank
// one, so 1 is the lowest target. F5 on the first account stays at 1 and reloads it; text that is
// no entry gives -1, from which F6 goes to 1.
void TOpeningForm::MoveAccount(int how)
{
    CommitEditors();
    SaveChanges();
    int i = int(mAccounts.indexOf(CBoxSmet->currentText()));
    if (how == 0)
        i = 1;
    else if (how == 9)
        i = int(mAccounts.size()) - 1;
    else
        i = std::clamp(i + how, 1, int(mAccounts.size()) - 1);
    if (i < 1 || i >= mAccounts.size())
        return;
    // Without the flag CBoxSmetChange would hide the grids just before BtnLoadClick fills them.
    mRefreshing = true;
    CBoxSmet->setCurrentText(mAccounts[i]);
    mRefreshing = false;
    BtnLoadClick();
}

void TOpeningForm::NomViewClick()
{
    CommitEditors();
    mAnal->SetByCode(NomView->isChecked());
    // The old order was by the other kind of text, so sorting starts again by the first level,
    // ascending.
    mDoc->ResetOrder();
    Refresh();
    if (mAnal->rowCount() > 0)
        GridAnal->setCurrentIndex(mAnal->index(0, mAnal->LevelColumn(1)));
}

// Loads the current account again and discards unsaved edits, hence the warning. The structure is
// not read again, which BtnLoadClick does. A change of month also comes through here.
void TOpeningForm::ReloadMenuClick()
{
    if (mDoc->CurSmetka.isEmpty())
        return;
    prompt().beep();
    if (!prompt().ask(PromptIcon::Warning, QString(), kReloadQuestion, true))
        return;
    // Open editors are closed before Load replaces the rows they belong to.
    CommitEditors();
    mDoc->Load();
    FormEnables();
    Refresh();
    if (!mDoc->Plain() && mAnal->rowCount() > 0)
        GridAnal->setCurrentIndex(mAnal->index(0, mAnal->LevelColumn(1)));
}

// Validate works on the document's rows and boxes, so typed text must be in before it and the
// result is stored and redrawn after it.
void TOpeningForm::BtnCalcClick()
{
    CommitEditors();
    mDoc->Validate();
    mDoc->StoreWork();
    Refresh();
}

// Saves the account and then empties the form for the next one. The result is true only when the
// document reports the account as written.
bool TOpeningForm::BtnSaveClick()
{
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    if (!MonthChosen())
        return false;
    if (!CommitEditors())
        return false;
    // F2 can be pressed while the cursor is still in a box, when editingFinished has not yet come,
    // so the texts are taken directly.
    mDoc->EditDt = EditDt->text();
    mDoc->EditKt = EditKt->text();
    for (QLineEdit *e : {EditDt, EditKt})
        if (!TOpeningDoc::ReadAmount(e->text())) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидна сума!"));
            e->setFocus();
            return false;
        }
    if (!prompt().ask(PromptIcon::Question, QString(),
                      saldo ? QStringLiteral("Запис на направените промени в началното салдо на сметката "
                                             "за месеца! Моля потвърдете.")
                            : QStringLiteral("Запис на направените промени в оборотите на сметката за "
                                             "месеца! Моля потвърдете."),
                      false))
        return false;
    if (!mDoc->Save()) {
        // The account stays loaded after a failure, and the form shows the document as Save left
        // it.
        Refresh();
        return false;
    }
    // ClearAll removes the chosen account, so it must precede FormEnables, which then hides the
    // grids and disables the boxes.
    mDoc->ClearAll();
    mRefreshing = true;
    CBoxSmet->setCurrentText(QString());
    mRefreshing = false;
    FormEnables();
    Refresh();
    CBoxSmet->setFocus();
    return true;
}

// True only after a completed deletion. KeyF3 relies on this: a false from a declined question
// lets it go on to a single line or row.
bool TOpeningForm::BtnDelClick()
{
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    if (!MonthChosen())
        return false;
    if (!prompt().ask(PromptIcon::Question, QString(),
                      saldo ? QStringLiteral("Изтриване на началното салдо на сметката за месеца! Моля "
                                             "потвърдете.")
                            : QStringLiteral("Изтриване на оборотите на сметката за месеца! Моля "
                                             "потвърдете."),
                      true))
        return false;
    if (!mDoc->Delete())
        return false;
    mDoc->ClearAll();
    mRefreshing = true;
    CBoxSmet->setCurrentText(QString());
    mRefreshing = false;
    FormEnables();
    Refresh();
    CBoxSmet->setFocus();
    return true;
}

// Picks the report that fits the account. No account or no analysis gives the month sheet, levels
// alone the analytic rows, quantities the grouped print. With no levels and QuantSet 3, balances
// print grouped, while turnovers, which need levels here, give the month sheet.
void TOpeningForm::BtnPrintClick()
{
    if (!MonthChosen())
        return;
    CommitEditors();
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    if (mDoc->CurSmetka.isEmpty() || (saldo ? mDoc->Plain() : mDoc->AnalLevels == 0))
        Print(OpeningPrint::MonthSheet);
    else if (!mDoc->HasQuant())
        Print(OpeningPrint::AnalRows);
    else
        Print(OpeningPrint::Grouped);
}

void TOpeningForm::Print(OpeningPrint what)
{
    // Returning from the preview does not activate the form again.
    Tag = 1;
    // The current row and the code or name view are passed along, so the print follows what the
    // user has on the screen.
    const TOpeningPrintData d =
        TOpeningPrintData::From(*mDoc, mAnal->ByCode(), CurRow(), what == OpeningPrint::MonthSheet);
    std::unique_ptr<TBalLayout> layout = OpeningLayout(d, what);
    layout->SysName = SysName;
    // A ShowLayout function, when set, receives the layout in place of the preview. The layout is
    // destroyed when this method returns, so the receiver must not keep the reference.
    if (ShowLayout)
        ShowLayout(*layout);
    else
        layout->Preview(this);
}

} // namespace mirt::bal
