/*
 * Lets the user choose a period, field order, filters, accounts and one of seven statements, then
 * composes that statement's query and opens its result form. Filter choices go to SprHronDat(),
 * whose answer ApplyView puts back on the screen, while mFilling keeps changes made by code from
 * being taken for the user's. Pick lists are kept in files located through mWorkDir, and
 * TCondBuilder is given the same directory. Input() snapshots the widgets and State() makes of
 * them the HronState that the PrepareHron methods compose from. Tag follows one opening of the
 * dialog and decides whether FormActivate sets default dates.
 */
#include "SprHron.h"
#include "DateCalendar.h"

#include "Database.h"
#include "AnalChooser.h"
#include "HelpNom.h"
#include "HelpSmet.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SprHron1.h"
#include "SprHron2.h"
#include "SprHron3.h"
#include "SprHron4.h"
#include "SprHron5.h"
#include "SprHron6.h"
#include "SprHron7.h"
#include "SysPar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

mirt::chrono::TSprHronForm *SprHronForm = nullptr;

namespace mirt::chrono {
namespace {

// Stands in an analytic cell whose values come from a pick list. AnalCellEdited tells a list from
// a typed value by comparing with exactly this text, so code that marks a cell must use this
// constant.
const QString kChoice = QStringLiteral("избор");

// Grey is set on Base without naming a colour group, so it holds for the disabled state too.
// Enabling takes the application's own Base again, which keeps the theme's colour instead of a
// fixed white.
void SetActive(QWidget *w, bool enabled)
{
    w->setEnabled(enabled);
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               enabled ? QApplication::palette().color(QPalette::Base) : QColor(192, 192, 192));
    w->setPalette(p);
}

// Only the colour follows (the operator lists are never disabled).
void SetColour(QWidget *w, bool active)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               active ? QApplication::palette().color(QPalette::Base) : QColor(192, 192, 192));
    w->setPalette(p);
}

QLabel *Label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

QPlainTextEdit *Memo(const QString &hint, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setToolTip(hint);
    return m;
}

// Splitting an empty memo yields one empty line, not an empty list, so the raw lines go through
// MemoLines before anyone saves them or tests them for emptiness.
QStringList MemoText(const QPlainTextEdit *m)
{
    QStringList lines = m->toPlainText().split('\n');
    return MemoLines(lines);
}

} // namespace

// The widgets are made, laid out and connected before their cells are filled, so the filling runs
// under mFilling. ResetParam comes last because it writes into SortPar's items, which must exist
// by then.
TSprHronForm::TSprHronForm(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent)
    : QDialog(parent), mDb(db), mWork(std::move(work)), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("Х р о н о л о г и ч н и   в е д о м о с т и"));

    PeriodGroup =
        new TRadioGroup(QStringLiteral("  Избор на период  "),
                        {QStringLiteral("месечен"), QStringLiteral("дата на осчет.")}, this);
    PeriodGroup->SetItemIndex(0);
    StartMes = new QSpinBox(this);
    EndMes = new QSpinBox(this);
    // These limits hold until the dialog is first shown with Tag 0; FormActivate then lowers the
    // maximum to the current month.
    for (QSpinBox *s : {StartMes, EndMes})
        s->setRange(1, 12);
    StartDate = new shell::TDateField(QStringLiteral("От дата"), this);
    EndDate = new shell::TDateField(QStringLiteral("До дата"), this);
    StartDate->setToolTip(QStringLiteral("Документи от дата"));
    EndDate->setToolTip(QStringLiteral("Документи до дата"));

    Param = new QTableWidget(FieldCount, 2, this);
    Param->setToolTip(QStringLiteral("Преместете желаното поле на желаното място"));
    Param->setSelectionBehavior(QAbstractItemView::SelectRows);
    Param->setSelectionMode(QAbstractItemView::SingleSelection);
    Param->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Param->horizontalHeader()->hide();
    // Dragging a row header changes only its visual position. The logical row, and the field
    // number in its column 0, stay together, which is how Input() reads the order chosen.
    Param->verticalHeader()->setSectionsMovable(true);
    Param->setColumnWidth(0, 20);
    Param->setColumnWidth(1, 134);
    SortPar = new QTableWidget(FieldCount, 1, this);
    SortPar->setToolTip(QStringLiteral("С мишката маркирайте или откажете полето за справката"));
    SortPar->horizontalHeader()->hide();
    SortPar->verticalHeader()->hide();
    SortPar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SortPar->setColumnWidth(0, 16);
    SortPar->setMaximumWidth(24);

    Oper1 = new QListWidget(this);
    Oper1->addItems(Oper1Texts());
    Oper1->setToolTip(QStringLiteral("Първо условие за филтъра на справката "));
    Oper2 = new QListWidget(this);
    Oper2->addItems(Oper2Texts());
    Mask1 = new QLineEdit(this);
    Mask1->setToolTip(QStringLiteral("Шаблон за търсене към първото условие"));
    Mask2 = new QLineEdit(this);
    Mask2->setToolTip(QStringLiteral("Шаблон за към второто условие "));
    ParList = Memo(QStringLiteral("Избрани елементи за филтър на справката"), this);

    LogGroup = new TRadioGroup(QStringLiteral("  Комбиниране на сметки  "),
                               {QStringLiteral("И"), QStringLiteral("ИЛИ")}, this);
    LogGroup->SetItemIndex(0);
    DtSmet = new QLineEdit(this);
    KtSmet = new QLineEdit(this);
    auto analGrid = [this](const QString &hint) {
        auto *g = new QTableWidget(7, 2, this);
        g->setToolTip(hint);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setColumnWidth(0, 240);
        g->setColumnWidth(1, 100);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        return g;
    };
    DtAnal = analGrid(QStringLiteral("Аналитичност към дебитната сметка"));
    KtAnal = analGrid(QStringLiteral("Аналитичност към кредитната сметка"));
    DtAnalList = Memo(
        QStringLiteral("Избрани елементи от съответната аналитичност за дебитната сметка"), this);
    KtAnalList = Memo(
        QStringLiteral("Избрани елементи от съответната аналитичност за кредитната сметка"), this);

    // The position of a text is the statement's index: Offered, SprGroupRule, the switch in
    // SprBtnClick and PresetHron6 all rely on it, so a text put in between would shift them.
    SprGroup = new TRadioGroup(
        QStringLiteral(" Избор на справка "),
        {QStringLiteral("Документи и синтет.сметки"), QStringLiteral("Документи и аналит.сметки"),
         QStringLiteral("Синтет. кореспонд. и дати"), QStringLiteral("Аналит. кореспонд. и дати"),
         QStringLiteral("Синтет.сметки и документи"), QStringLiteral("Аналит.сметки и документи"),
         QStringLiteral("Кръстосана ведомост")},
        this);
    for (int i = 0; i < SprGroup->Count(); ++i)
        SprGroup->Button(i)->setEnabled(Offered(i));
    SprGroup->SetItemIndex(0);
    SprBtn = new QPushButton(QStringLiteral("&Справка (F10)"), this);
    SQLBtn = new QPushButton(QStringLiteral("&SQL"), this);
    SQLBtn->setVisible(false);
    ExitBtn = new QPushButton(QStringLiteral("&Изход (F12)"), this);
    // In a QDialog push buttons are auto-default, so Enter in an edit field could press one.
    // Switching that off leaves starting a statement to a click or F10.
    for (QPushButton *b : {SprBtn, SQLBtn, ExitBtn})
        b->setAutoDefault(false);

    // Layout: period and filter on the left, accounts in the middle, statements on the right.
    auto *period = new QGridLayout;
    period->addWidget(PeriodGroup, 0, 0, 1, 4);
    period->addWidget(Label(QStringLiteral(" От месец"), this), 1, 0);
    period->addWidget(StartMes, 1, 1);
    period->addWidget(Label(QStringLiteral(" До месец"), this), 1, 2);
    period->addWidget(EndMes, 1, 3);
    period->addWidget(Label(QStringLiteral("О т   д а т а"), this), 2, 0);
    period->addWidget(StartDate, 2, 1);
    period->addWidget(Label(QStringLiteral("Д о   д а т а"), this), 2, 2);
    period->addWidget(EndDate, 2, 3);

    auto *filter = new QGridLayout;
    filter->addWidget(Label(QStringLiteral(" Параметри "), this), 0, 0, 1, 2);
    filter->addWidget(SortPar, 1, 0);
    filter->addWidget(Param, 1, 1);
    filter->addWidget(Label(QStringLiteral(" Операция "), this), 0, 2);
    filter->addWidget(Oper1, 1, 2);
    filter->addWidget(Oper2, 1, 3);
    filter->addWidget(Label(QStringLiteral(" Шаблон 1"), this), 2, 0, 1, 2);
    filter->addWidget(Mask1, 2, 2, 1, 2);
    filter->addWidget(Label(QStringLiteral(" Шаблон 2"), this), 3, 0, 1, 2);
    filter->addWidget(Mask2, 3, 2, 1, 2);
    filter->addWidget(ParList, 4, 0, 1, 4);

    auto *accounts = new QGridLayout;
    accounts->addWidget(LogGroup, 0, 0, 1, 3);
    auto smetRow = [&](int row, const QString &label, QLineEdit *edit, bool debit) {
        accounts->addWidget(Label(label, this), row, 0);
        accounts->addWidget(edit, row, 1);
        auto *b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        accounts->addWidget(b, row, 2);
        // The slot outlives this constructor, so it takes `debit` by value; a reference to
        // smetRow's parameter would dangle once the call returns.
        connect(b, &QToolButton::clicked, this, [this, debit] { SmetEllipsis(debit); });
    };
    smetRow(1, QStringLiteral(" Дебит сметка  "), DtSmet, true);
    accounts->addWidget(DtAnal, 2, 0, 1, 3);
    accounts->addWidget(Label(QStringLiteral("    Избор    "), this), 3, 0);
    accounts->addWidget(DtAnalList, 4, 0, 1, 3);
    smetRow(5, QStringLiteral(" Кредит сметка  "), KtSmet, false);
    accounts->addWidget(KtAnal, 6, 0, 1, 3);
    accounts->addWidget(Label(QStringLiteral("    Избор    "), this), 7, 0);
    accounts->addWidget(KtAnalList, 8, 0, 1, 3);

    auto *right = new QVBoxLayout;
    right->addWidget(SprGroup);
    right->addStretch(1);
    right->addWidget(SprBtn);
    right->addWidget(SQLBtn);
    right->addWidget(ExitBtn);

    auto *left = new QVBoxLayout;
    left->addLayout(period);
    left->addLayout(filter, 1);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(accounts, 1);
    main->addLayout(right);

    // Both signals are needed: currentCellChanged follows the keyboard, while cellClicked also
    // answers a click on the row that is already current.
    connect(Param, &QTableWidget::cellClicked, this, [this](int row, int) { ParamClicked(row); });
    connect(Param, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!mFilling && row >= 0)
            ParamClicked(row);
    });
    // A mark is the text "+" itself, and Input() tests for exactly that; a blank means not marked.
    // SortPar's rows do not move, so a mark belongs to a position in the order, not to a field.
    connect(SortPar, &QTableWidget::cellClicked, this, [this](int row, int) {
        QTableWidgetItem *it = SortPar->item(row, 0);
        it->setText(it->text() == QStringLiteral("+") ? QStringLiteral(" ") : QStringLiteral("+"));
    });
    connect(Oper1, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!mFilling)
            Oper1Chosen(r);
    });
    connect(Oper2, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!mFilling)
            Oper2Chosen(r);
    });
    // Masks are handed over at each keystroke, so nothing has to be collected from the edits when
    // the statement is started.
    connect(Mask1, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!mFilling)
            SprHronDat().SetMask1(t);
    });
    connect(Mask2, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!mFilling)
            SprHronDat().SetMask2(t);
    });
    connect(DtSmet, &QLineEdit::textChanged, this, [this] { AccountChanged(true); });
    connect(KtSmet, &QLineEdit::textChanged, this, [this] { AccountChanged(false); });
    for (bool debit : {true, false}) {
        QTableWidget *g = AnalGrid(debit);
        connect(g, &QTableWidget::cellClicked, this, [this, debit] { AnalClicked(debit); });
        connect(g, &QTableWidget::currentCellChanged, this, [this, debit](int row) {
            if (!mFilling && row >= 0)
                AnalClicked(debit);
        });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, debit] { AnalChoose(debit); });
        // setText and setItem raise cellChanged as well. Without the mFilling test, laying out the
        // rows of an account would count as typing and could empty a pick list.
        connect(g, &QTableWidget::cellChanged, this, [this, debit](int row, int col) {
            if (!mFilling)
                AnalCellEdited(debit, row, col);
        });
        g->installEventFilter(this);
        AnalList(debit)->installEventFilter(this);
    }
    ParList->installEventFilter(this);
    // Mouse events of a scroll area arrive at its viewport, focus events at the widget itself, so
    // ParList needs the filter on both.
    ParList->viewport()->installEventFilter(this);
    connect(SprGroup, &TRadioGroup::Clicked, this, [this] { SprGroupRule(); });
    connect(SprBtn, &QPushButton::clicked, this, [this] { SprBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);

    mFilling = true;
    for (int r = 0; r < 7; ++r)
        for (bool debit : {true, false})
            for (int c = 0; c < 2; ++c) {
                // Every cell gets an item here because AccountChanged, AnalClicked and Input() use
                // item(r, c) without a null test. Column 0 holds the level's name and is never
                // editable.
                auto *it = new QTableWidgetItem;
                if (c == 0)
                    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                AnalGrid(debit)->setItem(r, c, it);
            }
    for (int r = 0; r < FieldCount; ++r)
        SortPar->setItem(r, 0, new QTableWidgetItem(QStringLiteral("+")));
    mFilling = false;
    ResetParam();
}

bool TSprHronForm::Offered(int item)
{
    return item >= 0 && item <= 6;
}

// Grid rows count from 0 and list files from 1: row 0 of the debit grid uses number 1 with the
// debit stem. Each side and row thus has a list of its own.
QString TSprHronForm::ListPath(bool debit, int row) const
{
    return PickListPath(mWorkDir, AnalListStem(debit), row + 1);
}

void TSprHronForm::Warn(const QString &text) const
{
    ShowMessage(MsgKind::Error, text);
}

// Brings back the original field order with all positions marked. It needs SortPar's items to
// exist already, while Param's are created anew.
void TSprHronForm::ResetParam()
{
    mFilling = true;
    QHeaderView *h = Param->verticalHeader();
    // Positions before i are already settled, so each section only moves up. From the visual order
    // 2, 0, 1, step 0 gives 0, 2, 1 and step 1 gives 0, 1, 2.
    for (int i = 0; i < FieldCount; ++i)
        h->moveSection(h->visualIndex(i), i);
    for (int r = 0; r < FieldCount; ++r) {
        Param->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        Param->setItem(r, 1, new QTableWidgetItem(FieldNames().at(r)));
        SortPar->item(r, 0)->setText(QStringLiteral("+"));
    }
    mFilling = false;
}

void TSprHronForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Tag 0 is a fresh opening and becomes 1; Tag 2 is one prepared by PresetHron6 and becomes 3. With
// 1 or 3 the dialog is already set up, so a further show event leaves the user's choices as they
// are.
void TSprHronForm::FormActivate()
{
    if (Tag == 1 || Tag == 3)
        return;
    LoadSysParams(mDb);
    SprBtn->setEnabled(true);
    WYear = WorkYear;
    // Only a fresh opening gets the current month as its period; after PresetHron6 the dates set
    // there must survive.
    if (Tag == 0) {
        // The clamp keeps the month usable for the spin boxes and for FirstDay and LastDay: 0
        // becomes 1 and 13 becomes 12.
        const int mes = std::clamp(SysTekMes, 1, 12);
        for (QSpinBox *s : {StartMes, EndMes}) {
            s->setMaximum(mes);
            s->setValue(mes);
        }
        StartDate->setDate(FirstDay(WYear, mes));
        EndDate->setDate(LastDay(WYear, mes));
    }
    ResetParam();
    ClearFilters();
    // The choosers pick several rows, read-only, while the selector lives.
    if (HelpNomForm && !mNomOptions) {
        // The options are saved before the first change and only while none are held, since a
        // second save would store the selector's own settings and done() would then restore those.
        mNomOptions = HelpNomForm->saveOptions();
        HelpNomForm->setMode(lookup::LookupDialog::Mode::Chooser);
        HelpNomForm->setChooserEditable(false);
        HelpNomForm->setMultiSelect(true);
        HelpNomForm->navigator()->setVisible(false);
    }
    if (HelpSmetForm && !mSmetOptions) {
        mSmetOptions = HelpSmetForm->saveOptions();
        HelpSmetForm->setMultiSelect(true);
    }
    GetEuro(mDb);
    Tag = Tag == 0 ? 1 : 3;
    // Both flags make the first run of statements 4 and 6 after an opening take its query over
    // without comparing it with the one from before.
    SprHronDat().Hron4Change = true;
    SprHronDat().Hron6Change = true;
    SprGroupRule();
}

// The stored filters go first, then the edits are emptied under mFilling so that their textChanged
// does not write masks back. Both masks stay disabled until a view from SprHronDat() enables them.
void TSprHronForm::ClearFilters()
{
    SprHronDat().ClearFilters();
    mFilling = true;
    Mask1->clear();
    Mask2->clear();
    mFilling = false;
    SetActive(Mask1, false);
    SetActive(Mask2, false);
}

// Shows the state SprHronDat() answered with. Without mFilling, setCurrentRow would come back
// through Oper1Chosen or Oper2Chosen, which call ApplyView again, and setText would store the mask
// anew.
void TSprHronForm::ApplyView(const OperView &v)
{
    mFilling = true;
    Oper1->setCurrentRow(v.oper1);
    Oper2->setCurrentRow(v.oper2);
    Mask1->setText(v.mask1);
    Mask2->setText(v.mask2);
    mFilling = false;
    SetActive(Mask1, v.mask1Enabled);
    SetActive(Mask2, v.mask2Enabled);
    SetColour(Oper2, v.oper2Active);
    // The list is read by CurField, so SprHronDat() must already have moved to the new field. When
    // loadParList is false the memo keeps the text it had.
    if (v.loadParList)
        ParList->setPlainText(
            LoadListLines(PickListPath(mWorkDir, QStringLiteral("PARLIST"), SprHronDat().CurField))
                .join('\n'));
    SetActive(ParList, v.parListEnabled);
}

void TSprHronForm::ParamClicked(int row)
{
    const QTableWidgetItem *it = Param->item(row, 0);
    // The number comes from the cell, not from the row's place on the screen, so a dragged row
    // still selects its own field. A missing item or a text that is no number gives 0 and is
    // ignored.
    const int field = it ? it->text().toInt() : 0;
    if (field < 1 || field > FieldCount)
        return;
    ApplyView(SprHronDat().SelectField(field));
}

void TSprHronForm::Oper1Chosen(int index)
{
    // CurField 0 means that no field is selected yet, so there is no filter the operator could
    // belong to.
    if (SprHronDat().CurField == 0)
        return;
    ApplyView(SprHronDat().ChooseOper1(index));
}

void TSprHronForm::Oper2Chosen(int index)
{
    if (SprHronDat().CurField == 0)
        return;
    ApplyView(SprHronDat().ChooseOper2(index));
}

// False when the account is not found; an error is shown here as well, so callers need only the
// result. The text is trimmed for this lookup, while Input() passes the edit's text as it is.
bool TSprHronForm::GetSmetStru(bool debit)
{
    QString err;
    const bool found = SprHronDat().ChangeAccount(
        mDb, mWorkDir, debit, (debit ? DtSmet : KtSmet)->text().trimmed(), &err);
    if (!err.isEmpty())
        Warn(db::errorMessage(err));
    return found;
}

// Runs at each change of the account's text, typed or set by code. The cells are blanked before
// the lookup, so values entered for the previous account cannot stay beside the new one's levels.
void TSprHronForm::AccountChanged(bool debit)
{
    QTableWidget *g = AnalGrid(debit);
    mFilling = true;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 2; ++c)
            g->item(r, c)->setText(QString());
    mFilling = false;
    if (!GetSmetStru(debit))
        return;
    const AnalRows &rows = SprHronDat().Side(debit);
    mFilling = true;
    AnalList(debit)->clear();
    for (int r = 0; r < 7; ++r) {
        QTableWidgetItem *name = g->item(r, 0);
        QTableWidgetItem *cell = g->item(r, 1);
        // AnalRows counts from 1, the grid from 0: row 0 shows "1 " and name[1]. With count 2,
        // rows 0 and 1 take input and rows 2 to 6 stay blank and cannot be edited or selected.
        if (r < rows.count) {
            name->setText(QString::number(r + 1) + " " + rows.name[r + 1]);
            cell->setFlags(cell->flags() | Qt::ItemIsEditable | Qt::ItemIsSelectable |
                           Qt::ItemIsEnabled);
        } else {
            cell->setFlags(cell->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
        }
    }
    mFilling = false;
    const bool on = rows.count > 0;
    SetActive(g, on);
    SetActive(AnalList(debit), on);
}

void TSprHronForm::AnalClicked(bool debit)
{
    QTableWidget *g = AnalGrid(debit);
    const int row = g->currentRow();
    // A row without a name is no level of the account, so there is no list to show for it.
    if (row < 0 || g->item(row, 0)->text().isEmpty())
        return;
    mFilling = true;
    AnalList(debit)->setPlainText(LoadListLines(ListPath(debit, row)).join('\n'));
    mFilling = false;
}

// Opened by a double click or F1 on a level of the account. The chosen lines go to the row's file
// and then to the memo, and the cell is marked with kChoice.
void TSprHronForm::AnalChoose(bool debit)
{
    QTableWidget *g = AnalGrid(debit);
    const int row = g->currentRow();
    const AnalRows &rows = SprHronDat().Side(debit);
    if (row < 0 || row >= rows.count)
        return;
    // Contractors, currencies and stock items come from their own registers.
    const std::optional<QStringList> chosen =
        reg::ChooseLevelList(rows.code[row + 1], rows.name[row + 1], true, true);
    // No value means that nothing was chosen and the old list stays. An empty list is a choice
    // too: it is written and empties the file, but does not mark the cell.
    if (!chosen)
        return;
    const QStringList &lines = *chosen;
    QString err;
    if (!WritePickList(ListPath(debit, row), lines, &err))
        Warn(err);
    mFilling = true;
    AnalList(debit)->setPlainText(lines.join('\n'));
    if (!lines.isEmpty())
        g->item(row, 1)->setText(kChoice);
    mFilling = false;
}

// A value typed into the cell takes the place of the pick list, so the memo and the row's file are
// emptied. Text equal to kChoice stands for the list itself and leaves it alone.
void TSprHronForm::AnalCellEdited(bool debit, int row, int col)
{
    if (col != 1 || AnalGrid(debit)->item(row, 1)->text() == kChoice)
        return;
    // An empty memo means there is no shown list to drop, which spares a write for each edited
    // cell.
    if (AnalList(debit)->toPlainText().isEmpty())
        return;
    AnalList(debit)->clear();
    QString err;
    if (!WritePickList(ListPath(debit, row), {}, &err))
        Warn(err);
}

// Called when the memo loses the focus. The lines go to the file of the grid's current row, so
// this has to happen before another row becomes current, or they would land under the wrong level.
void TSprHronForm::SaveAnalList(bool debit)
{
    QTableWidget *g = AnalGrid(debit);
    const int row = g->currentRow();
    if (row < 0 || row >= SprHronDat().Side(debit).count)
        return;
    const QStringList lines = MemoText(AnalList(debit));
    QString err;
    if (!WritePickList(ListPath(debit, row), lines, &err))
        Warn(err);
    if (!lines.isEmpty()) {
        mFilling = true;
        g->item(row, 1)->setText(kChoice);
        mFilling = false;
    }
}

// Only the document type and the two account fields have a chooser; for others, or without the
// chooser's form, it returns before the write and the stored list stays. Accepting with no rows
// selected writes an empty list.
void TSprHronForm::ParListChoose()
{
    const int field = SprHronDat().CurField;
    QStringList lines;
    if (field == FldType && HelpNomForm) {
        QString caption = QStringLiteral("Тип документи");
        QSqlQuery q = mDb.query();
        // The window title is the name stored for code 2; if the query fails or finds no row, the
        // caption set above is used.
        if (mDb.exec(q, QStringLiteral("SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = 2")) &&
            q.next())
            caption = q.value(0).toString();
        HelpNomDef = 2;
        HelpNomForm->setWindowTitle(caption);
        HelpNomForm->WorkByCode = true;
        if (HelpNomForm->ShowModal() != QDialog::Accepted)
            return;
        for (const QVariantMap &rec : HelpNomForm->selectedRecords())
            lines << ListLine({rec.value("NOM_CODE").toString(), rec.value("NOM_NAME").toString(),
                               rec.value("NOM_INDEX").toString(), rec.value("NOMNAME").toString()});
        // The chooser is used again for later picks, so its selection is dropped once the records
        // are copied into lines.
        HelpNomForm->clearSelection();
    } else if ((field == FldDtSmet || field == FldKtSmet) && HelpSmetForm) {
        if (HelpSmetForm->ShowModal() != QDialog::Accepted)
            return;
        for (const QVariantMap &rec : HelpSmetForm->selectedRecords())
            lines << ListLine(
                {rec.value("SDEF_SMETKA").toString(), rec.value("SDEF_NAME").toString()});
        HelpSmetForm->clearSelection();
    } else {
        return;
    }
    QString err;
    if (!WritePickList(PickListPath(mWorkDir, QStringLiteral("PARLIST"), field), lines, &err))
        Warn(err);
    ParList->setPlainText(lines.join('\n'));
}

// CurField names the file, so the memo must be saved before another field is selected. A disabled
// memo is not written, which keeps text that is not open for editing from overwriting a list.
void TSprHronForm::SaveParList()
{
    const int field = SprHronDat().CurField;
    if (field < 1 || field > FieldCount || !ParList->isEnabled())
        return;
    QString err;
    if (!WritePickList(PickListPath(mWorkDir, QStringLiteral("PARLIST"), field), MemoText(ParList),
                       &err))
        Warn(err);
}

void TSprHronForm::SmetEllipsis(bool debit)
{
    if (!HelpSmetForm)
        return;
    QLineEdit *e = debit ? DtSmet : KtSmet;
    // The chooser starts from what is already typed. Setting the accepted account raises
    // textChanged, so AccountChanged lays out its levels without a call from here.
    HelpSmetForm->SearchText = e->text();
    if (HelpSmetForm->ShowModal() == QDialog::Accepted)
        e->setText(HelpSmetForm->GetSmetka());
    HelpSmetForm->clearSelection();
}

// Besides the radio group's signal, FormActivate and PresetHron6 call this directly after setting
// up, so that the enabled fields match the statement chosen.
void TSprHronForm::SprGroupRule()
{
    const int item = SprGroup->ItemIndex();
    const bool chosen = item >= 0 && Offered(item);
    SprBtn->setEnabled(chosen);
    SQLBtn->setEnabled(chosen);
    // Items 1, 3 and 5 are the statements by analytic accounts; only for them are the account
    // fields open. Their texts are kept when another statement is chosen.
    const bool accounts = item == 1 || item == 3 || item == 5;
    for (QWidget *w :
         std::initializer_list<QWidget *>{DtSmet, DtAnal, DtAnalList, KtSmet, KtAnal, KtAnalList})
        SetActive(w, accounts);
}

SelectorInput TSprHronForm::Input() const
{
    SelectorInput in;
    // Anything but item 1, also no choice at all, reads as the monthly period; the AND/OR group
    // below follows the same pattern, with AND as the fallback.
    in.periodGroup = PeriodGroup->ItemIndex() == 1 ? 1 : 0;
    in.year = WYear;
    in.startMes = StartMes->value();
    in.endMes = EndMes->value();
    in.startDate = StartDate->date();
    in.endDate = EndDate->date();
    const QHeaderView *h = Param->verticalHeader();
    for (int r = 0; r < FieldCount; ++r) {
        // Position r of the screen is turned into the logical row, whose cell holds the field
        // number. If field 5 is dragged to the top, order[0] becomes 5, while marked[0] is still
        // the mark of the first position.
        const QTableWidgetItem *it = Param->item(h->logicalIndex(r), 0);
        in.order[r] = it ? it->text().toInt() : 0;
        in.marked[r] = SortPar->item(r, 0)->text() == QStringLiteral("+");
    }
    in.logGroup = LogGroup->ItemIndex() == 1 ? 1 : 0;
    // Accounts and cells are copied whichever statement is chosen, even while their fields are
    // disabled; what to use is left to the composing code.
    in.dtSmet = DtSmet->text();
    in.ktSmet = KtSmet->text();
    for (int r = 0; r < 7; ++r) {
        // Shifted by one to match AnalRows: grid row 0 goes to element 1, row 6 to element 7, and
        // element 0 is not filled here.
        in.dtCells[r + 1] = DtAnal->item(r, 1)->text();
        in.ktCells[r + 1] = KtAnal->item(r, 1)->text();
    }
    return in;
}

HronState TSprHronForm::State() const
{
    return MakeHronState(SprHronDat(), Input());
}

void TSprHronForm::SprBtnClick()
{
    // F10 calls this directly and so passes by the button; the test makes the key obey the
    // button's state.
    if (!SprBtn->isEnabled())
        return;
    // A pattern still being typed counts.
    if (ParList->hasFocus())
        SaveParList();
    // An empty text means the dates are accepted. Otherwise the focus goes back to the field list
    // and no query is composed.
    const QString bad = SprHronDat().CheckDates();
    if (!bad.isEmpty()) {
        ShowMessage(MsgKind::Information, bad);
        Param->setFocus();
        return;
    }
    switch (SprGroup->ItemIndex()) {
    case 0:
        PrepareHron1(false);
        break;
    case 1:
        PrepareHron2(false);
        break;
    case 2:
        PrepareHron3(false);
        break;
    case 3:
        PrepareHron4(false);
        break;
    case 4:
        PrepareHron5(false);
        break;
    case 5:
        PrepareHron6(false);
        break;
    case 6:
        PrepareHron7(false);
        break;
    default:
        break;
    }
}

// The pattern most statements share: snapshot the selector, compose, show the builder's warnings,
// fill the form, then run it modally. A null form means the statement cannot be shown, and nothing
// happens.
void TSprHronForm::PrepareHron1(bool /*review*/)
{
    if (!SprHron1Form)
        return;
    // The sort setting is read afresh and stored before State() reads SprHronDat(), so the
    // snapshot and the composed query go by the same value.
    SprHronDat().numSort = CheckNumSort(mDb);
    const HronState st = State();
    TCondBuilder cond(mWorkDir);
    Hron1Sql q;
    QString err;
    if (!ComposeHron1(st, SprHronDat().numSort, cond, &q, &err)) {
        ShowMessage(MsgKind::Warning, err);
        return;
    }
    // Warnings are read after composing, when the builder has been through the filters. Unlike a
    // failed composition they do not stop the statement.
    for (const QString &w : cond.warnings())
        ShowMessage(MsgKind::Warning, w);
    SprHron1Form->SetPeriod(st.period);
    SprHron1Form->QryDetHron1 = q;
    SprHron1Form->Tag = 0;
    SprHron1Form->ShowModal();
}

void TSprHronForm::PrepareHron2(bool /*review*/)
{
    if (!SprHron2Form)
        return;
    SprHronDat().numSort = CheckNumSort(mDb);
    const HronState st = State();
    TCondBuilder cond(mWorkDir);
    SqlText q;
    QString err;
    if (!ComposeHron2(st, SprHronDat().numSort, cond, &q, &err)) {
        ShowMessage(MsgKind::Error, err);
        return;
    }
    for (const QString &w : cond.warnings())
        ShowMessage(MsgKind::Warning, w);
    SprHron2Form->SetPeriod(st.period);
    SprHron2Form->QryDoc = q;
    SprHron2Form->DocCount = 0; // counted while the form reads the documents
    SprHron2Form->Tag = 0;
    SprHron2Form->ShowModal();
}

// Unlike the other statements, this one runs its query here and hands finished rows to the form,
// so a failed read is told before any form opens.
void TSprHronForm::PrepareHron3(bool /*review*/)
{
    if (!SprHron3Form)
        return;
    const HronState st = State();
    TCondBuilder cond(mWorkDir);
    SqlText q;
    QString err;
    if (!ComposeHron3(st, cond, &q, &err)) {
        ShowMessage(MsgKind::Warning, err);
        return;
    }
    for (const QString &w : cond.warnings())
        ShowMessage(MsgKind::Warning, w);
    QList<Hron3Row> rows;
    {
        THronProgress bar(QStringLiteral("Подготовка на данните"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = RunHron3(mDb, q, SysTotalDec, &rows, &err);
        // The cursor is restored before the result is tested, so the error message does not appear
        // under a wait cursor. The block's end removes the progress bar before the form opens.
        QApplication::restoreOverrideCursor();
        if (!ok) {
            ShowMessage(MsgKind::Error, db::errorMessage(err));
            return;
        }
    }
    SprHron3Form->SetPeriod(st.period);
    SprHron3Form->QryHron3 = rows;
    SprHron3Form->Tag = 0;
    SprHron3Form->ShowModal();
}

// Hands the form a new query and its selector only when the flag is already set or the query
// differs from the form's. For an equal query both stay as they were; after a handover the flag is
// cleared, so the next run compares again.
void TSprHronForm::ReloadPostings(const SqlText &q, const HronState &st, bool &change,
                                  SqlText &formQuery, HronState &selector)
{
    if (!change)
        change = IsChange(q, formQuery);
    if (!change)
        return;
    formQuery = q;
    selector = st;
    change = false;
}

void TSprHronForm::PrepareHron4(bool /*review*/)
{
    if (!SprHron4Form)
        return;
    const HronState st = State();
    TCondBuilder cond(mWorkDir);
    SqlText q;
    QString err;
    if (!ComposeHron4(st, cond, &q, &err)) {
        ShowMessage(MsgKind::Error, err);
        return;
    }
    for (const QString &w : cond.warnings())
        ShowMessage(MsgKind::Warning, w);
    SprHron4Form->SetPeriod(st.period);
    // The flag is passed by reference and lives in SprHronDat(), so what this run decides is still
    // known at the next one.
    ReloadPostings(q, st, SprHronDat().Hron4Change, SprHron4Form->QrySmet,
                   SprHron4Form->Selector);
    SprHron4Form->Tag = 0;
    SprHron4Form->ShowModal();
}

void TSprHronForm::PrepareHron6(bool /*review*/)
{
    if (!SprHron6Form)
        return;
    const HronState st = State();
    TCondBuilder cond(mWorkDir);
    SqlText q;
    QString err;
    if (!ComposeHron6(st, cond, &q, &err)) {
        ShowMessage(MsgKind::Error, err);
        return;
    }
    for (const QString &w : cond.warnings())
        ShowMessage(MsgKind::Warning, w);
    SprHron6Form->SetPeriod(st.period);
    // Statement 6 has a flag of its own: running statement 4 in between does not affect whether
    // this query counts as changed.
    ReloadPostings(q, st, SprHronDat().Hron6Change, SprHron6Form->QrySmet,
                   SprHron6Form->Selector);
    SprHron6Form->Tag = 0;
    SprHron6Form->ShowModal();
}

void TSprHronForm::PrepareHron5(bool /*review*/)
{
    if (!SprHron5Form)
        return;
    SprHronDat().numSort = CheckNumSort(mDb);
    const HronState st = State();
    // An unsuitable field order only warns; the statement is still composed and shown.
    if (!Hron5OrderValid(st))
        ShowMessage(MsgKind::Warning, Hron5OrderWarning());
    TCondBuilder cond(mWorkDir);
    SqlText pairs, docs;
    QString err;
    // One builder serves both queries, so the pairs and their documents come from the same
    // snapshot and the warnings are shown once for both.
    if (!ComposeHron5(st, SprHronDat().numSort, cond, &pairs, &docs, &err)) {
        ShowMessage(MsgKind::Warning, err);
        return;
    }
    for (const QString &w : cond.warnings())
        ShowMessage(MsgKind::Warning, w);
    SprHron5Form->SetPeriod(st.period);
    SprHron5Form->QryHron5 = pairs;
    SprHron5Form->QryDoc5 = docs;
    SprHron5Form->Tag = 0;
    SprHron5Form->ShowModal();
}

// The query is handed over unread, and the row counter starts again from zero because the form may
// have been shown before.
void TSprHronForm::PrepareHron7(bool /*review*/)
{
    if (!SprHron7Form)
        return;
    const HronState st = State();
    TCondBuilder cond(mWorkDir);
    SqlText q;
    QString err;
    if (!ComposeHron7(st, cond, &q, &err)) {
        ShowMessage(MsgKind::Warning, err);
        return;
    }
    for (const QString &w : cond.warnings())
        ShowMessage(MsgKind::Warning, w);
    SprHron7Form->SetPeriod(st.period);
    SprHron7Form->QryHron7 = q;
    SprHron7Form->RowTotal = 0; // counted while the form reads the rows
    SprHron7Form->Tag = 0;
    SprHron7Form->ShowModal();
}

// Prepares statement 6 for given dates, accounts and cells before the dialog is shown. Tag 2 makes
// FormActivate keep these dates, though it still resets the field order and the filters.
void TSprHronForm::PresetHron6(const Hron6Preset &p)
{
    Tag = 2;
    StartDate->setDate(p.start);
    EndDate->setDate(p.end);
    StartMes->setValue(p.start.month());
    EndMes->setValue(p.end.month());
    // Setting an account lays out its rows afresh (also when it is the same account again).
    for (QLineEdit *e : {DtSmet, KtSmet}) {
        // textChanged comes only when the text differs, so clearing first makes sure that setting
        // a non-empty account is noticed.
        e->clear();
        e->setText(e == DtSmet ? p.dtSmet : p.ktSmet);
    }
    // The cells come after both accounts, since AccountChanged blanks them. A value is set only
    // where the account has a level with a name, so one for a missing level is dropped.
    QTableWidget *g = AnalGrid(p.debitCells);
    mFilling = true;
    for (int r = 0; r < 7; ++r)
        if (!p.cells[r].isEmpty() && !g->item(r, 0)->text().isEmpty())
            g->item(r, 1)->setText(p.cells[r]);
    mFilling = false;
    SprGroup->SetItemIndex(5);
    SprGroup->setEnabled(false);
    SQLBtn->setVisible(false);
    // The period goes by exact dates here, so a range such as the 5th to the 20th is not widened
    // to whole months.
    PeriodGroup->SetItemIndex(1);
    SprGroupRule();
}

void TSprHronForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F10) {
        SprBtnClick();
        return;
    }
    if (e->key() == Qt::Key_F12) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Saves a memo when it loses the focus and opens the choosers by double click or F1. Focus events
// are passed on, as the widgets need them too; the double click and F1 are consumed.
bool TSprHronForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == ParList)
            SaveParList();
        else if (o == DtAnalList)
            SaveAnalList(true);
        else if (o == KtAnalList)
            SaveAnalList(false);
    } else if (e->type() == QEvent::MouseButtonDblClick && o == ParList->viewport()) {
        ParListChoose();
        return true;
    } else if (e->type() == QEvent::KeyPress && (o == DtAnal || o == KtAnal)) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_F1) {
            AnalChoose(o == DtAnal);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Closing a shown QDialog ends here, whether by the button, F12 or Escape. The choosers get back
// the options they had, and the saved copies and Tag are reset so that the next opening starts
// afresh.
void TSprHronForm::done(int r)
{
    if (HelpNomForm && mNomOptions)
        HelpNomForm->restoreOptions(*mNomOptions);
    if (HelpSmetForm && mSmetOptions)
        HelpSmetForm->restoreOptions(*mSmetOptions);
    mNomOptions.reset();
    mSmetOptions.reset();
    Tag = 0;
    QDialog::done(r);
}

} // namespace mirt::chrono
