/*
 * Runs the selection dialog for the stock and currency reports. The handlers write the filters and
 * the account's structure into mSel as the user works, while the dates, report number and ordering
 * are collected only at the run. RunSelected then checks the selection, prepares the data and
 * hands the result to ShowResult, which opens the view. Pick lists live in files, written when a
 * list box loses the focus and read back when a parameter or level is chosen. mLoading is raised
 * while code fills widgets, so that their signals are not taken for user input.
 */
#include "SprMat.h"

#include "DateCalendar.h"
#include "DateEdit.h"

#include "StockView.h"

#include "AnalChooser.h"
#include "BarForm.h"
#include "HelpNom.h"
#include "HelpSmet.h"
#include "MainDat.h"
#include "MatZap.h"
#include "RowOrderGrid.h"
#include "SysPar.h"
#include "ValNom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::stock {

namespace {
// The row in this list is the report number used in SprGroupClick and stored in the state, so the
// order is fixed. The stock reports run from 0 to 13 and the currency ones from 0 to 9; the two
// agree in the first five only by subject.
const QStringList kStockReports = {
    "Текущи наличности", "Оборотна ведомост (сумарна)", "Оборотна ведомост (подробна)",
    "Наличности без разход за период", "Наличности под минимални запаси",
    "Доставки на материални запаси", "Доставки по документи", "Разход на материални запаси",
    "Разход по документи", "Отчет за продажбите", "Отчет за продажбите по документи",
    "Продажби на материални запаси", "Продажби по документи", "Инвентаризационен опис"};
const QStringList kValReports = {
    "Валутни  наличности", "Оборотна ведомост (сумарна)", "Оборотна ведомост (подробна)",
    "Валута без разход за период", "Валута под миниманлни запаси", "Приход на валута",
    "Приход по документи", "Разход на валута", "Разход по документи",
    "Преоценка на валутата по фиксинга"};
// The positions are the operator codes kept in the filters: 2, 3 and 7 open a range that the
// second operator can close, and 10 takes its values from a pick list. Code 0 means no condition.
const QStringList kOper1 = {"не", "=", ">", ">=", "<", "<=", "<>", "от", "започва с", "съдържа", "избор"};
const QStringList kOper2 = {"не", "<", "<=", "до"};

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The program's own date field: dd.mm.yyyy typed over the mask, the Bulgarian calendar.
QLineEdit *DateField(const QString &caption, QWidget *parent)
{
    QLineEdit *d = widgets::DateEdit(parent);
    shell::AddDateCalendar(d, caption);
    return d;
}

// Text that is no date, such as 31.02.2024, gives an invalid QDate; RunSelected tests for that
// before anything is run.
QDate DateOf(const QLineEdit *d) { return QDate::fromString(d->text(), kDateFormat); }

QListWidget *List(const QStringList &items, QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->addItems(items);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QGroupBox *Framed(const QString &caption, QWidget *w, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    auto *l = new QVBoxLayout(g);
    l->addWidget(w);
    return g;
}

// A file that cannot be opened counts as an empty list. Carriage returns are removed and empty
// lines dropped, so "A", an empty line and "B" give two entries; a line holding only spaces is
// kept.
QStringList FileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder dec("windows-1251");
    QStringList out;
    for (const QString &l : QString(dec(f.readAll())).split('\n'))
        if (!QString(l).remove('\r').isEmpty())
            out << QString(l).remove('\r');
    return out;
}

// The selected rows of a chooser as "code name" lines.
QStringList Picked(const QList<QVariantMap> &rows, const char *code, const char *name)
{
    // Both parts are trimmed, so padded register fields give one space between code and name.
    QStringList out;
    for (const QVariantMap &r : rows)
        out << r.value(code).toString().trimmed() + ' ' + r.value(name).toString().trimmed();
    return out;
}
} // namespace

// The dialog keeps a reference to dat, which must outlive it. mSel is built before the body runs,
// because the parameter list is filled from it.
TSprMatForm::TSprMatForm(Family family, TMatDat &dat, QWidget *parent)
    : QDialog(parent), mFamily(family), mDat(dat), mSel(family, dat, WorkDir)
{
    const bool cur = family == Family::Currency;
    setWindowTitle(cur ? QStringLiteral("С п р а в к и   з а   в а л у т а т а")
                       : QStringLiteral("Справки за материалните запаси"));
    auto *grid = new QGridLayout(this);
    int col = 0;
    auto *left = new QVBoxLayout;
    if (!cur) {
        CBoxVid = new QComboBox(this);
        for (int k = 1; k <= 6; ++k)
            CBoxVid->addItem(KindName(k));
        left->addWidget(Framed(QStringLiteral("&Вид на материалния запас"), CBoxVid, this));
        // Connected after the items are added: the first addItem makes row 0 current and emits the
        // signal, at a time when Param and SortGrid do not exist yet. Kinds count from 1, so index
        // 0 is kind 1. The third parameter is named after the kind, and its shown picks belong to
        // the former one, so both are refreshed.
        connect(CBoxVid, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (mLoading)
                return;
            mSel.SetKind(i + 1);
            Param->item(2)->setText(mSel.ParamNames().at(2));
            if (mFilterParam == 3)
                ParList->clear();
            ParBoxClick();
        });
    }
    SprGroup = List(cur ? kValReports : kStockReports, this);
    left->addWidget(Framed(QStringLiteral("И&збор на справка"), SprGroup, this), 1);
    auto *dates = new QGridLayout;
    // A label's mnemonic shows as an underline and moves the focus only with a buddy.
    const auto Buddy = [this](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, this);
        label->setBuddy(field);
        return label;
    };
    FromDate = DateField(QStringLiteral("От дата"), this);
    ToDate = DateField(QStringLiteral("До дата"), this);
    StartDate = DateField(QStringLiteral("Начална дата"), this);
    EndDate = DateField(QStringLiteral("Крайна дата"), this);
    dates->addWidget(Buddy(QStringLiteral(" &От дата"), FromDate), 0, 0);
    dates->addWidget(FromDate, 0, 1);
    dates->addWidget(Buddy(QStringLiteral(" &До дата"), ToDate), 0, 2);
    dates->addWidget(ToDate, 0, 3);
    dates->addWidget(Buddy(QStringLiteral("&Начална дата"), StartDate), 1, 0);
    dates->addWidget(StartDate, 1, 1);
    dates->addWidget(Buddy(QStringLiteral("&Крайна дата"), EndDate), 1, 2);
    dates->addWidget(EndDate, 1, 3);
    left->addLayout(dates);
    grid->addLayout(left, 0, col++);

    auto *mid = new QVBoxLayout;
    Param = List(mSel.ParamNames(), this);
    mid->addWidget(Framed(QStringLiteral(" П&араметри"), Param, this));
    Oper1 = List(kOper1, this);
    mid->addWidget(Framed(QStringLiteral(" Оп&ерация 1 "), Oper1, this));
    Oper2 = List(kOper2, this);
    mid->addWidget(Framed(QStringLiteral("Опе&рация2"), Oper2, this));
    Mask1 = new QLineEdit(this);
    Mask2 = new QLineEdit(this);
    mid->addWidget(Framed(QStringLiteral(" &Шаблон 1"), Mask1, this));
    mid->addWidget(Framed(QStringLiteral(" Ша&блон 2"), Mask2, this));
    ParList = new QPlainTextEdit(this);
    ParList->setToolTip(QStringLiteral("Избрани елементи за филтър на справката"));
    // The text box has no signal for losing the focus, so the dialog watches its events to save
    // the list.
    ParList->installEventFilter(this);
    mid->addWidget(ParList);
    grid->addLayout(mid, 0, col++);

    auto *right = new QVBoxLayout;
    auto *smet = new QHBoxLayout;
    DtSmet = new QLineEdit(this);
    DtSmetBtn = new QPushButton(QStringLiteral("..."), this);
    smet->addWidget(Buddy(QStringLiteral("С&МЕТКА"), DtSmet));
    smet->addWidget(DtSmet);
    smet->addWidget(DtSmetBtn);
    right->addLayout(smet);
    // Seven rows, one for each level an account can have; the loops from 1 to 7 below rely on that
    // number. Column 0 names the level and column 1 takes its condition.
    DtAnal = new QTableWidget(7, 2, this);
    DtAnal->horizontalHeader()->hide();
    DtAnal->verticalHeader()->hide();
    DtAnal->setColumnWidth(0, 240);
    DtAnal->setColumnWidth(1, 100);
    right->addWidget(DtAnal);
    DtAnalList = new QPlainTextEdit(this);
    right->addWidget(Framed(QStringLiteral("    И&збор    "), DtAnalList, this));
    ByAccounts = new QCheckBox(QStringLiteral("По сметки"), this);
    ByObjects = new QCheckBox(cur ? QStringLiteral("По банки") : QStringLiteral("По обекти"), this);
    auto *par = new QGroupBox(QStringLiteral(" Доп&ълнителни данни  "), this);
    auto *parLay = new QVBoxLayout(par);
    parLay->addWidget(ByAccounts);
    parLay->addWidget(ByObjects);
    right->addWidget(par);
    SortGrid = new widgets::RowOrderGrid(this);
    right->addWidget(Framed(QStringLiteral(" &Подреждане "), SortGrid, this));
    NameBox = new QCheckBox(cur ? QStringLiteral(" Сор&тиране на валутата по код ")
                                : QStringLiteral(" Сор&тиране по код "),
                            this);
    NameBox->setChecked(true);
    right->addWidget(NameBox);
    grid->addLayout(right, 0, col++);

    auto *bottom = new QHBoxLayout;
    SprBtn = new QPushButton(QStringLiteral("&Справка (F10)"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Изход (F12)"), this);
    bottom->addStretch(1);
    bottom->addWidget(SprBtn);
    bottom->addWidget(ExitBtn);
    // col has been advanced once per column, so by now it is 3 and the buttons span the whole
    // width.
    grid->addLayout(bottom, 1, 0, 1, col);

    connect(SprGroup, &QListWidget::currentRowChanged, this, [this] { SprGroupClick(); });
    connect(Param, &QListWidget::currentRowChanged, this, [this](int r) { ParamClick(r); });
    // A mFilterParam of 0 means that no parameter has been chosen yet, and then there is no filter
    // to write to. Choosing operator 10 brings the parameter's saved list into the box.
    connect(Oper1, &QListWidget::currentRowChanged, this, [this](int r) {
        if (mLoading || mFilterParam == 0)
            return;
        mSel.SetOper1(mFilterParam, r);
        if (r == 10) {
            mLoading = true;
            ParList->setPlainText(FileLines(mSel.ParListPath(mFilterParam)).join('\n'));
            mLoading = false;
        }
        ApplyOperUi();
    });
    connect(Oper2, &QListWidget::currentRowChanged, this, [this](int r) {
        if (mLoading || mFilterParam == 0)
            return;
        mSel.SetOper2(mFilterParam, r);
        ApplyOperUi();
    });
    // textEdited reports typing only, not setText, so showing another parameter's masks does not
    // write them back into a filter.
    connect(Mask1, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (mFilterParam)
            mSel.st.filters[mFilterParam].mask1 = t;
    });
    connect(Mask2, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (mFilterParam)
            mSel.st.filters[mFilterParam].mask2 = t;
    });
    connect(DtSmetBtn, &QPushButton::clicked, this, [this] { DtSmetButtonClick(); });
    // textChanged fires for typing and for setText alike, so an account picked from the register
    // takes the same path as a typed one.
    connect(DtSmet, &QLineEdit::textChanged, this, [this] { DtSmetChange(); });
    connect(DtAnal, &QTableWidget::cellClicked, this, [this] { DtAnalClick(); });
    connect(DtAnal, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) { DtAnalSetEditText(it); });
    connect(DtAnal, &QTableWidget::cellDoubleClicked, this, [this] { DtAnalDblClick(); });
    connect(ByAccounts, &QCheckBox::toggled, this, [this] { ParBoxClick(); });
    connect(ByObjects, &QCheckBox::toggled, this, [this] { ParBoxClick(); });
    connect(SprBtn, &QPushButton::clicked, this, [this] { SprBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    DtAnalList->installEventFilter(this);
}

void TSprMatForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// showEvent calls this at each showing, but mTag lets the set-up run once, so a dialog shown again
// keeps the user's choices.
void TSprMatForm::FormActivate()
{
    if (mTag == 1)
        return;
    // The system parameters must be loaded first, since the year, month and decimals passed on
    // come from them. The decimals are listed by kind from 1 to 6, with a 0 filling the unused
    // place 0. If the activation fails, the user is warned and the dialog still opens.
    LoadSysParams();
    QString err;
    if (!mSel.FirstActivation(WorkYear, SysTekMes, SysTotalDec, SysValDec,
                              {0, SysMatDec, SysProdDec, SysStokiDec, SysAmbalDec, SysMladiDec, SysUgoDec}, &err))
        Warn(err);
    if (mFamily == Family::Currency)
        mDat.RelabelForCurrency();
    mLoading = true;
    FromDate->setText(mSel.st.fromDate.toString(kDateFormat));
    ToDate->setText(mSel.st.toDate.toString(kDateFormat));
    StartDate->setText(mSel.st.startDate.toString(kDateFormat));
    EndDate->setText(mSel.st.endDate.toString(kDateFormat));
    // The kind box exists only for the stock family. Resetting it under mLoading keeps its handler
    // from running.
    if (CBoxVid)
        CBoxVid->setCurrentIndex(0);
    Param->item(2)->setText(mSel.ParamNames().at(2));
    Mask1->clear();
    Mask2->clear();
    Mask1->setEnabled(false);
    Mask2->setEnabled(false);
    DtAnal->setEnabled(false);
    DtAnalList->setEnabled(false);
    mLoading = false;
    SprGroup->setCurrentRow(0);
    // Called directly as well, because setCurrentRow emits nothing if row 0 is already current,
    // and the enabled states must be set in either case.
    SprGroupClick();
    mTag = 1;
}

void TSprMatForm::SprGroupClick()
{
    const int r = SprGroup->currentRow();
    SprBtn->setEnabled(r >= 0);
    const bool cur = mFamily == Family::Currency;
    // Rows 0, 3 and 4, and 13 for stock, take no from and to dates. Report 9 of the currency
    // family takes only the to date.
    const bool noPeriod = r == 0 || r == 3 || r == 4 || (!cur && r == 13);
    FromDate->setEnabled(!noPeriod && !(cur && r == 9));
    ToDate->setEnabled(!noPeriod);
    const bool special = r == 3 || r == 4;
    StartDate->setEnabled(true);
    EndDate->setEnabled(true);
    // Reports 3 and 4 do not use accounts, objects or an ordering. The two boxes are cleared under
    // mLoading, and ParBoxClick is then called once, so the sort grid is rebuilt a single time for
    // both.
    if (special) {
        mLoading = true;
        ByAccounts->setChecked(false);
        ByObjects->setChecked(false);
        mLoading = false;
        ParBoxClick();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{ByAccounts, ByObjects, SortGrid, DtSmet, DtSmetBtn})
        w->setEnabled(!special);
    // The level conditions need an account with levels, so with no known account the grid stays
    // disabled for any report.
    DtAnal->setEnabled(!special && mSel.stru.analCount > 0);
    DtAnalList->setEnabled(!special && mSel.stru.analCount > 0);
}

void TSprMatForm::ParamClick(int row)
{
    if (row < 0)
        return;
    // Filters count from 1, so row 0 edits filter 1.
    mFilterParam = row + 1;
    const FilterParam &f = mSel.st.filters[mFilterParam];
    // Selecting the stored operators would otherwise run their handlers and write to the filter
    // while it is being shown. The pick list is read from its file only for operator 10; for the
    // others the box is empty.
    mLoading = true;
    Oper1->setCurrentRow(f.oper1);
    Oper2->setCurrentRow(f.oper2);
    ParList->setPlainText(f.oper1 == 10 ? FileLines(mSel.ParListPath(mFilterParam)).join('\n') : QString());
    mLoading = false;
    ApplyOperUi();
}

// Brings the masks and the enabled states in line with the stored filter. With 7 as the first
// operator and 3 as the second, both masks are open; with 0 as the second, only the first. For 0
// and 10 both are closed, and for 10 the pick list is open instead.
void TSprMatForm::ApplyOperUi()
{
    if (mFilterParam == 0)
        return;
    const FilterParam &f = mSel.st.filters[mFilterParam];
    mLoading = true;
    Mask1->setText(f.mask1);
    Mask2->setText(f.mask2);
    Oper2->setCurrentRow(f.oper2);
    mLoading = false;
    const bool none = f.oper1 == 0 || f.oper1 == 10;
    const bool two = f.oper1 == 2 || f.oper1 == 3 || f.oper1 == 7;
    Mask1->setEnabled(!none);
    Mask2->setEnabled(two && f.oper2 != 0);
    Oper2->setEnabled(two);
    ParList->setEnabled(f.oper1 == 10);
}

// Fills the pick list of the current parameter from its register: accounts for 1, objects for 2,
// and stock items or currencies for 3. A cancelled chooser, or a register form that does not
// exist, leaves ok false and the present list untouched.
void TSprMatForm::ParListDblClick()
{
    if (mFilterParam == 0)
        return;
    QStringList lines;
    bool ok = false;
    if (mFilterParam == 1 && HelpSmetForm) {
        // The register form is shared with the rest of the program, so the multiple selection is
        // switched on just for this call, and the picks are read before the selection is cleared.
        HelpSmetForm->setMultiSelect(true);
        ok = HelpSmetForm->ShowModal() == QDialog::Accepted;
        if (ok)
            lines = Picked(HelpSmetForm->selectedRecords(), "SDEF_SMETKA", "SDEF_NAME");
        HelpSmetForm->clearSelection();
        HelpSmetForm->setMultiSelect(false);
    } else if (mFilterParam == 2) {
        const std::optional<QStringList> chosen =
            reg::ChooseLevelList(mSel.ObjectNom(), mSel.ObjectChooserCaption(), true, true);
        ok = chosen.has_value();
        if (ok)
            lines = *chosen;
    } else if (mFilterParam == 3 && mFamily == Family::Stock && MatForm) {
        // The register must show the kind chosen in this dialog, so the kind, title and kind box
        // are all set before it opens.
        MatKind = mSel.st.stockKind;
        MatForm->setWindowTitle(KindName(mSel.st.stockKind));
        MatForm->CBoxVid->setCurrentText(KindName(mSel.st.stockKind));
        MatForm->Tag = 2;
        MatForm->setMultiSelect(true);
        ok = MatForm->ShowModal() == QDialog::Accepted;
        if (ok)
            lines = Picked(MatForm->selectedRecords(), "MAT_CODE", "MAT_NAME");
        MatForm->clearSelection();
        MatForm->setMultiSelect(false);
    } else if (mFilterParam == 3 && ValForm) {
        ValForm->setMultiSelect(true);
        ok = ValForm->ShowModal() == QDialog::Accepted;
        if (ok)
            lines = Picked(ValForm->selectedRecords(), "VAL_CODE", "VAL_NAME");
        ValForm->clearSelection();
        ValForm->setMultiSelect(false);
    }
    if (!ok)
        return;
    QString err;
    // A failed write only warns; the box then shows the chosen lines although the file does not
    // hold them.
    if (!mSel.WriteList(mSel.ParListPath(mFilterParam), lines, &err))
        Warn(err);
    ParList->setPlainText(lines.join('\n'));
}

// Saves the edited list to the parameter's file. The focus leaves the box before a click on
// another parameter changes mFilterParam, so the text goes to the parameter it was typed for.
void TSprMatForm::ParListExit()
{
    if (mFilterParam == 0)
        return;
    QString err;
    if (!mSel.WriteList(mSel.ParListPath(mFilterParam), ParList->toPlainText().split('\n'), &err))
        Warn(err);
}

void TSprMatForm::DtSmetButtonClick()
{
    if (!HelpSmetForm)
        return;
    HelpSmetForm->SearchText = DtSmet->text();
    if (HelpSmetForm->ShowModal() == QDialog::Accepted)
        DtSmet->setText(HelpSmetForm->GetSmetka());
}

// Rebuilds the level grid for the account typed so far, at every change of the text. An unknown
// account gives an empty structure with no levels, which disables the grid and its list.
void TSprMatForm::DtSmetChange()
{
    mLoading = true;
    DtAnal->clearContents();
    SmetStru s;
    const bool known = mSel.GetSmetStru(DtSmet->text().trimmed(), &s);
    if (!known)
        s = {}; // an unknown account only clears the grid
    mSel.stru = s;
    if (known) {
        // The saved lists were picked for the levels of the former account and would filter the
        // wrong ones, so all seven are emptied. For an unknown, perhaps half-typed account they
        // are left alone.
        DtAnalList->clear();
        for (int i = 1; i <= 7; ++i)
            mSel.EmptyList(mSel.DtListPath(i), nullptr);
    }
    // DtAnalSelectCell: only the condition of a row that names a level can be chosen.
    for (int i = 1; i <= 7; ++i) {
        // With two levels, rows 1 and 2 get a number, a name and an editable condition, and rows 3
        // to 7 are blank and inert. setItem takes over the new item and deletes the one it
        // replaces.
        const bool level = i <= s.analCount;
        auto *name = new QTableWidgetItem(level ? QString::number(i) + ' ' + s.nomName[i] : QString());
        name->setFlags(level ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        auto *cond = new QTableWidgetItem;
        cond->setFlags(level ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags);
        DtAnal->setItem(i - 1, 0, name);
        DtAnal->setItem(i - 1, 1, cond);
    }
    mLoading = false;
    DtAnal->setEnabled(s.analCount > 0);
    DtAnalList->setEnabled(s.analCount > 0);
}

void TSprMatForm::DtAnalSetEditText(QTableWidgetItem *it)
{
    // itemChanged also fires for cells set by code, hence the mLoading test. The word "избор"
    // stands for the pick list itself, so entering it must not empty that list.
    if (mLoading || !it || it->column() != 1 || it->text().trimmed() == QStringLiteral("избор"))
        return;
    // A typed condition replaces the level's pick list.
    if (DtAnalList->toPlainText().trimmed().isEmpty())
        return;
    DtAnalList->clear();
    QString err;
    if (!mSel.EmptyList(mSel.DtListPath(it->row() + 1), &err))
        Warn(err);
}

// Shows the saved list of the clicked level; row 0 belongs to list file 1.
void TSprMatForm::DtAnalClick()
{
    const int r = DtAnal->currentRow();
    DtAnalList->setPlainText(FileLines(mSel.DtListPath(r + 1)).join('\n'));
}

void TSprMatForm::DtAnalDblClick()
{
    const int r = DtAnal->currentRow();
    // Rows beyond the account's levels have no register to choose from.
    if (r < 0 || r >= mSel.stru.analCount)
        return;
    // Contractors, currencies and stock items come from their own registers.
    const std::optional<QStringList> lines =
        reg::ChooseLevelList(mSel.stru.nomCode[r + 1], mSel.stru.nomName[r + 1], true, true);
    // No value means that the chooser was cancelled, and nothing changes. An accepted but empty
    // choice is written and so empties the level's list, but the condition is not marked as a
    // choice.
    if (!lines)
        return;
    QString err;
    if (!mSel.WriteList(mSel.DtListPath(r + 1), *lines, &err))
        Warn(err);
    DtAnalList->setPlainText(lines->join('\n'));
    if (!lines->isEmpty())
        SetChoice(r);
}

// Runs when the list box loses the focus, which is before a click in the grid changes the current
// row, so the lines are saved for the level they were shown for.
void TSprMatForm::DtAnalListExit()
{
    const int r = DtAnal->currentRow();
    if (r < 0)
        return;
    const QStringList lines = chrono::MemoLines(DtAnalList->toPlainText().split('\n'));
    QString err;
    if (!mSel.WriteList(mSel.DtListPath(r + 1), lines, &err))
        Warn(err);
    if (!lines.isEmpty())
        SetChoice(r);
}

void TSprMatForm::SetChoice(int row)
{
    // Marks the level as filtered by its list. Raised mLoading keeps the change from being handled
    // as a typed condition.
    mLoading = true;
    if (QTableWidgetItem *it = DtAnal->item(row, 1))
        it->setText(QStringLiteral("избор"));
    mLoading = false;
}

void TSprMatForm::ParBoxClick()
{
    if (mLoading)
        return;
    // The flags must be stored before the rebuild, which works from the state and not from the
    // check boxes. The new captions replace the order shown in the grid.
    mSel.st.byAccounts = ByAccounts->isChecked();
    mSel.st.byObjects = ByObjects->isChecked();
    mSel.RebuildSortGrid();
    SortGrid->SetCaptions(mSel.st.sortGrid);
}

// Copies the remaining widgets into the state just before a run. The account is taken as empty
// while its field is disabled, as for reports 3 and 4, so text left there does not narrow them.
// Level conditions are stored from 1 to 7.
void TSprMatForm::CollectState()
{
    SelState &st = mSel.st;
    st.report = SprGroup->currentRow();
    st.fromDate = DateOf(FromDate);
    st.toDate = DateOf(ToDate);
    st.startDate = DateOf(StartDate);
    st.endDate = DateOf(EndDate);
    st.dtSmet = DtSmet->isEnabled() ? DtSmet->text().trimmed() : QString();
    for (int i = 1; i <= 7; ++i) {
        const QTableWidgetItem *it = DtAnal->item(i - 1, 1);
        st.dtAnal[i] = it ? it->text().trimmed() : QString();
    }
    st.byAccounts = ByAccounts->isChecked();
    st.byObjects = ByObjects->isChecked();
    st.sortGrid.clear();
    st.sortGrid = SortGrid->Captions();
    st.nameBox = NameBox->isChecked();
}

// ran becomes true only after the preparation has been run. It lets the caller tell a selection
// that was stopped, and already reported to the user, from a result that has to be shown. Disabled
// date fields are not checked, because the report does not use them.
PrepResult TSprMatForm::RunSelected(bool *ran)
{
    *ran = false;
    // A typed date that is no date stops the run, on its field.
    for (QLineEdit *d : {FromDate, ToDate, StartDate, EndDate})
        if (d->isEnabled() && !DateOf(d).isValid()) {
            QApplication::beep();
            Warn(QStringLiteral("Невалидна дата! Моля използвайте формат: дд.мм.гггг"));
            d->setFocus();
            return {};
        }
    CollectState();
    QStringList warnings;
    QString err;
    // An error stops the run, while warnings are shown and the run goes on.
    if (!mSel.CheckRun(&warnings, &err)) {
        QApplication::beep();
        Warn(err);
        return {};
    }
    for (const QString &w : warnings)
        Warn(w);
    // The check can switch off the grouping by objects in the state. The box and the sort grid
    // then follow it, under mLoading, so that ParBoxClick does not rebuild the grid again.
    if (!mSel.st.byObjects && ByObjects->isChecked()) {
        mLoading = true;
        ByObjects->setChecked(false);
        mLoading = false;
        SortGrid->SetCaptions(mSel.st.sortGrid);
    }
    TStockPrep prep(mSel);
    // The progress window is optional; without it the preparation runs with no callback.
    if (BarForm) {
        prep.progress = [](const QString &caption, int pos, int max) {
            BarForm->setWindowTitle(caption);
            BarForm->BarFld->setMaximum(max);
            BarForm->BarFld->setValue(pos);
            BarForm->Show();
        };
    }
    // Override cursors stack up, so each set needs its restore, and no return may be put between
    // the two.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrepResult r = prep.Run();
    QApplication::restoreOverrideCursor();
    if (BarForm)
        BarForm->close();
    // Shows the lines of the last composed statement in the SQL window, replacing what stood
    // there.
    if (SQLForm && !prep.composed.isEmpty()) {
        SQLForm->Clear();
        for (const QString &l : prep.composed.last().lines)
            SQLForm->Add(l);
    }
    *ran = true;
    return r;
}

void TSprMatForm::SprBtnClick()
{
    bool ran = false;
    const PrepResult r = RunSelected(&ran);
    if (ran)
        ShowResult(r);
}

void TSprMatForm::ShowResult(const PrepResult &r)
{
    // A failed run and a run without rows both end in a message, the first as an error and the
    // second as plain information; only a result with rows opens the view.
    if (!r.ok) {
        QMessageBox::critical(this, QStringLiteral("Грешка"), r.message);
        return;
    }
    if (!r.hasRows) {
        QMessageBox::information(this, windowTitle(), r.message);
        return;
    }
    const bool cur = mFamily == Family::Currency;
    OutDecimals dec;
    dec.total = SysTotalDec;
    dec.val = SysValDec;
    // Stock quantities use the decimals of the chosen kind and currency ones those of the
    // currency. The clamp keeps the index within 1 to 6. The view is modal, so r stays valid while
    // it is open.
    dec.quant = cur ? SysValDec : mSel.KindDec[std::clamp(mSel.st.stockKind, 1, 6)];
    TStockViewForm view(mDat, cur, r, dec, this);
    view.ShowModal();
}

void TSprMatForm::Warn(const QString &text)
{
    QMessageBox::warning(this, QStringLiteral("ВНИМАНИЕ!"), text);
}

bool TSprMatForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == ParList && e->type() == QEvent::MouseButtonDblClick && ParList->isEnabled()) {
        ParListDblClick();
        return true;
    }
    // The focus events are acted on but not consumed: they go on to the base class, and the text
    // boxes still handle losing the focus themselves.
    if (o == ParList && e->type() == QEvent::FocusOut)
        ParListExit();
    if (o == DtAnalList && e->type() == QEvent::FocusOut)
        DtAnalListExit();
    return QDialog::eventFilter(o, e);
}

// The dialog gets the keys its focused child did not use. F1 opens the level's register only while
// the focus is in the grid; elsewhere it passes to the base class.
void TSprMatForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F10) {
        SprBtnClick();
        return;
    }
    if (e->key() == Qt::Key_F12) {
        reject();
        return;
    }
    if (e->key() == Qt::Key_F1 && DtAnal->hasFocus()) {
        DtAnalDblClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace mirt::stock
