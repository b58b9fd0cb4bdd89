/*
 * Builds and drives the windows of the turnover sheets: one by documents, with a second grid for
 * the documents of the current account, and one by month range or by two dates. A common frame
 * owns the account field, the buttons and the main grid, and each window adds its period fields
 * and actions to it. Processing copies the fields into the parameters of the data object, runs it,
 * and then queries the resulting work table into the grid. Every show of a window reaches
 * FormActivate, where Tag tells a window already active (1) from a fresh one (0) or one preset by
 * its caller (2). Requery only marks the data as stale; the reading waits for the next processing.
 */
#include "DateCalendar.h"
#include "SprOborForm.h"

#include "AnalFrame.h"
#include "BarForm.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SelSmet.h"
#include "Database.h"
#include "SheetGrid.h"
#include "SheetRun.h"
#include "ShellUi.h"
#include "SprAnDateForm.h"
#include "SprAnalForm.h"
#include "SysPar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::accounts {

namespace {

// In the column order of the sheet query: code, name, then the six amounts that the model formats
// as columns 2 to 7.
const char *const kGridCaps[] = {"Сметка",    "Наименование", "Дт начало ", "Кт начало",
                                 "Дт оборот", "Кт оборот",    "Дт край",    "Кт край"};
// Entry k - 1 belongs to field k of the documents query, because column 0 of that query is hidden
// and has no caption.
const char *const kDocLabels[] = {"Осчетоводен", "Тип",     "Описание",   "Номер",
                                  "Дата",        "Архив",   "Архивен No", "Дт сметка",
                                  "Кт сметка",   "Дт сума", "Кт сума"};

// "ОБЩО" and the summary rows of accounts with sub-accounts coloured.
QColor OborBackground(const TAmountModel &m, int row)
{
    // Column 0 holds the account code. The totals row is tested first, then any code with an
    // asterisk; an invalid colour leaves the row with its default background.
    const QString s = m.Text(row, 0);
    if (s == QStringLiteral("ОБЩО"))
        return QColor(0xff, 0xff, 0xe1);
    if (s.contains('*'))
        return QColor(Qt::cyan);
    return {};
}

// Must follow setQuery: the Qt model refuses header data for columns it does not have yet.
void Headers(QSqlQueryModel *m)
{
    for (int c = 0; c < 8; ++c)
        m->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kGridCaps[c]));
}

} // namespace

// ---- the shared frame

TAmountModel::TAmountModel(int first, int last, Background background, QObject *parent)
    : QSqlQueryModel(parent), first(first), last(last), background(std::move(background))
{
}

// Reads through the base class, so a background function gets the stored value and not the
// formatted amount, and does not come back into data() below.
QString TAmountModel::Text(int row, int col) const
{
    return QSqlQueryModel::data(index(row, col)).toString();
}

// Formats only what is displayed. Callers that need the stored value, such as the account code
// bound in ShowDocs, take it from record(), which does not pass through here.
QVariant TAmountModel::data(const QModelIndex &idx, int role) const
{
    const bool amount = idx.column() >= first && idx.column() <= last;
    if (role == Qt::DisplayRole && amount)
        return Trim(RealToStr(20, SysTotalDec, true, QSqlQueryModel::data(idx).toDouble()));
    if (role == Qt::TextAlignmentRole && amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The background function is asked once per cell but judges by the row, so the whole row gets
    // one colour. Without a colour the base class answers.
    if (role == Qt::BackgroundRole && background) {
        const QColor c = background(*this, idx.row());
        if (c.isValid())
            return c;
    }
    return QSqlQueryModel::data(idx, role);
}

// Builds the part common to all the sheets. Derived constructors go on filling mTop and mButtons
// afterwards, so both are kept as members.
TOborSheetForm::TOborSheetForm(QWidget *parent)
    : QDialog(parent), mObor(new TAmountModel(2, 7, &OborBackground, this))
{
    mTop = new QGridLayout;
    Smetka = new QLineEdit;
    auto *smetBtn = new QToolButton;
    smetBtn->setText(QStringLiteral("..."));
    MaskChk = new QCheckBox(QStringLiteral("Шаблон"));
    mTop->addWidget(new QLabel(QStringLiteral("Сметка")), 0, 2);
    mTop->addWidget(Smetka, 0, 3);
    mTop->addWidget(smetBtn, 0, 4);
    mTop->addWidget(MaskChk, 1, 3);
    mButtons = new QHBoxLayout;
    AddSheetButtons(mButtons, &BtnProcess, &BtnPrint, &BtnExcel, &BtnWord, &BtnExit);
    GridObor = new QTableView;
    GridObor->setModel(mObor);
    SetupSheetGrid(GridObor);
    auto *lay = new QVBoxLayout(this);
    Panel = ParamPanel(mTop);
    lay->addWidget(Panel);
    lay->addLayout(mButtons);
    lay->addWidget(GridObor, 3);
    connect(smetBtn, &QToolButton::clicked, this, &TOborSheetForm::SmetkaButtonClick);
    // textChanged also fires when code sets the text, while clicked of the check box fires only
    // for the user. Code that calls setChecked therefore has to call Requery itself, as Preset
    // does.
    connect(Smetka, &QLineEdit::textChanged, this, [this] { Requery(); });
    connect(MaskChk, &QCheckBox::clicked, this, [this] { Requery(); });
    connect(BtnProcess, &QPushButton::clicked, this, [this] { BtnProcessClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcelClick(); });
    connect(BtnWord, &QPushButton::clicked, this, [this] { BtnWordClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The outputs wait for a processing run.
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint})
        b->setEnabled(false);
}

// Qt also sends a show event when a minimised window is restored, so FormActivate must leave an
// already active window alone.
void TOborSheetForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TOborSheetForm::SmetkaButtonClick()
{
    // The list of chosen accounts can change while the text in Smetka stays the same; textChanged
    // is then silent, hence the explicit Requery. A cancelled choice leaves the data valid.
    if (ChooseAccounts(Smetka, &mChosen))
        Requery();
}

// The sheet keys are tried first; what SheetKey does not take goes to QDialog, which closes the
// window on Escape.
void TOborSheetForm::keyPressEvent(QKeyEvent *e)
{
    if (!SheetKey(this, e, BtnPrint, [this] { return BtnProcessClick(); }, [this] { BtnPrintClick(); }))
        QDialog::keyPressEvent(e);
}

void TOborSheetForm::AddMonthRange()
{
    AddMonthPeriod(this, mTop, &StartMes, &EndMes, [this] { Requery(); });
}

void TOborSheetForm::AddDateRange(QLineEdit **start, QLineEdit **end)
{
    AddDatePeriod(this, mTop, start, end, [this] { Requery(); });
}

// Adds the grouping fields and the two actions on the main grid. The derived constructor connects
// DocView and AnalView, so it has to call this first.
void TOborSheetForm::AddGrouping()
{
    GroupCheck = new QCheckBox(QStringLiteral("Групиране"));
    BrZnak = new QSpinBox;
    BrZnak->setRange(1, 10);
    // Set before valueChanged is connected, so the default does not call Requery during
    // construction.
    BrZnak->setValue(3);
    BrZnak->setEnabled(false);
    mTop->addWidget(GroupCheck, 0, 5);
    mTop->addWidget(new QLabel(QStringLiteral("до знак")), 1, 5);
    mTop->addWidget(BrZnak, 1, 6);
    DocView = new QAction(QStringLiteral("&Документи по сметката"), this);
    AnalView = new QAction(QStringLiteral("&Аналитичност по сметката"), this);
    GridObor->addActions({DocView, AnalView});
    connect(BrZnak, &QSpinBox::valueChanged, this, [this] { Requery(); });
    connect(GroupCheck, &QCheckBox::clicked, this, [this] {
        // A grouped row stands for several accounts, so the actions that open a single account are
        // switched off while grouping is checked, and the number of characters is editable only
        // then.
        BrZnak->setEnabled(GroupCheck->isChecked());
        DocView->setEnabled(!GroupCheck->isChecked());
        AnalView->setEnabled(!GroupCheck->isChecked());
        Requery();
    });
}

// The system parameters are loaded first, because the callers derive their default period from
// SysTekMes right after this.
void TOborSheetForm::StartActivation(db::Database &db)
{
    LoadSysParams(db);
    ResetOfficeExport();
    // The month fields exist only in a window that called AddMonthRange.
    if (StartMes && EndMes)
        StartMonthRange(StartMes, EndMes);
    mChosen.clear();
}

// Opens the sheet by documents for one account and returns when it is closed. Preset has to come
// before ShowModal, since showing the window runs FormActivate, which would otherwise fill in the
// default dates.
void TOborSheetForm::OpenDocSheet(const QString &start, const QString &end, const QString &smetka)
{
    if (!ObDateForm)
        return;
    ObDateForm->Preset(start, end, smetka, MaskChk->isChecked());
    ObDateForm->ShowModal();
    // Documents can be edited in the window just closed, so the amounts read earlier may no longer
    // hold.
    Requery();
}

// Tells whether the account has analytic levels and shows the warning itself if not. One level is
// discounted when QuantKind is above 0: LevelCount 1 with QuantKind 1 gives 0 and is refused,
// LevelCount 2 gives 1 and passes. An account whose structure cannot be read is let through
// without a message.
bool TOborSheetForm::AnalyticAccount(db::Database &db, const QString &smetka)
{
    SmetStru s;
    if (GetSmetStru(db, smetka, &s) && s.LevelCount - (s.QuantKind > 0 ? 1 : 0) == 0) {
        shell::Ui().Message(shell::Icon::Warning, QStringLiteral("Сметката не е аналитична!"),
                            QStringLiteral("МИРТ-УЗА ПРОВЕРКА..."));
        return false;
    }
    return true;
}

void TOborSheetForm::RunProgress(const std::function<RunResult(const Progress &)> &run,
                                 RunResult *r)
{
    *r = RunWithProgress(run);
}

// ---- by documents

TSprObDateForm::TSprObDateForm(db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : TOborSheetForm(parent), mDat(std::make_unique<TSprObDateDat>(db, work)),
      // SPROBDOC: the accounting and document dates, the debit and credit amounts.
      mDocs(new TDocsModel({10, 11}, {1, 5}, {}, this))
{
    setWindowTitle(QStringLiteral("Оборотна ведомост по документи"));
    AddDateRange(&StartDate, &EndDate);
    BtnSort = new QPushButton(QStringLiteral("&Сортиране"));
    // Otherwise Enter in a field of the dialog could press this button.
    BtnSort->setAutoDefault(false);
    // Goes in before the last item of the button row.
    mButtons->insertWidget(mButtons->count() - 1, BtnSort);
    GridObDoc = new QTableView;
    GridObDoc->setModel(mDocs);
    SetupSheetGrid(GridObDoc);
    // The cast relies on the frame constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addWidget(GridObDoc, 2);
    AnalView = new QAction(QStringLiteral("&Аналитичност за документа"), this);
    // The hook is looked up once here, so it must be set before the window is created for the
    // action to be enabled.
    AnalView->setEnabled(bool(SprAnDateHooks().view));
    SmetFldsIn =
        new QAction(QStringLiteral("&Включване на кореспондиращите сметки в справката"), this);
    SmetFldsIn->setCheckable(true);
    DocEditMenu = new QAction(QStringLiteral("&Редактиране на документа"), this);
    GridObDoc->addActions({AnalView, SmetFldsIn, DocEditMenu});
    resize(1000, 700);
    connect(BtnSort, &QPushButton::clicked, this, &TSprObDateForm::BtnSortClick);
    // Showing the correspondent accounts takes a new processing and not just a column change,
    // because SPROBDOC is stored either with them or without.
    connect(SmetFldsIn, &QAction::triggered, this, [this] { BtnProcessClick(); });
    connect(DocEditMenu, &QAction::triggered, this, &TSprObDateForm::DocEditMenuClick);
    connect(AnalView, &QAction::triggered, this, &TSprObDateForm::AnalViewClick);
    connect(GridObDoc, &QTableView::doubleClicked, this, &TSprObDateForm::AnalViewClick);
    connect(GridObDoc->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TSprObDateForm::GridObDocTitleBtnClick);
    BtnSort->setEnabled(false);
}

TSprObDateForm::~TSprObDateForm() = default;

// Called through the signals of the frame, so it tolerates a window that has no data object.
void TSprObDateForm::Requery()
{
    if (mDat)
        mDat->NeedRequery = true;
}

// Prepares the window for a caller before it is shown. Tag 2 makes FormActivate keep these dates
// instead of setting the current month.
void TSprObDateForm::Preset(const QString &start, const QString &end, const QString &smetka,
                            bool mask)
{
    Tag = 2;
    StartDate->setText(start);
    EndDate->setText(end);
    Smetka->setText(smetka);
    MaskChk->setChecked(mask);
    Requery();
}

// Prepares a newly shown window: parameters, dates, buttons and the documents table. Tag becomes 1
// only at the end, so after a failure to create the table the next show tries again.
void TSprObDateForm::FormActivate()
{
    if (Tag == 1)
        return;
    LoadSysParams(mDat->Db());
    ResetOfficeExport();
    if (Tag == 0) {
        StartDate->setText(MonthStart(SysTekMes, WorkYear));
        EndDate->setText(MonthEnd(SysTekMes, WorkYear));
    }
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint, BtnSort})
        b->setEnabled(false);
    QString err;
    if (!CreateSprObDoc(mDat->Work(), &err)) {
        shell::Ui().Message(shell::Icon::Error, err);
        return;
    }
    Requery();
    Tag = 1;
}

// QDialog routes accepting, rejecting and closing through here. Tag goes back to 0 so that the
// next show starts with fresh dates, unless Preset sets it to 2 first.
void TSprObDateForm::done(int r)
{
    mObor->clear();
    mDocs->Reset();
    mChosen.clear();
    Tag = 0;
    QDialog::done(r);
}

// Returns false when the run failed, with the grids left empty and the focus on the field to
// correct; DocEditMenuClick depends on this result.
bool TSprObDateForm::BtnProcessClick()
{
    SprObDateParams &p = mDat->params;
    p.startText = StartDate->text();
    p.endText = EndDate->text();
    p.smetka = Smetka->text();
    // The chosen list counts only while the field says "избор". If the user then types 411 over
    // it, the list is passed empty and the typed text applies.
    p.chosen = p.smetka == QStringLiteral("избор") ? mChosen : QStringList();
    p.maskChk = MaskChk->isChecked();
    p.smetFldsIn = SmetFldsIn->isChecked();
    p.workYear = WorkYear;
    p.decimals = SysTotalDec;
    // Both models let go of their queries before Process may rewrite the tables they read.
    mObor->clear();
    mDocs->Reset();
    RunResult r;
    RunProgress([this](const Progress &pr) { return mDat->Process(pr); }, &r);
    if (!r.ok) {
        FocusFailedField(r.focus, StartDate, EndDate, nullptr, EndDate);
        return false;
    }
    // A new sheet starts without the sort order picked for the previous one.
    mOrder = {};
    ShowSheet();
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint, BtnSort})
        b->setEnabled(true);
    GridObor->setFocus();
    return true;
}

void TSprObDateForm::ShowSheet()
{
    mObor->setQuery(OborSql(QStringLiteral("SPROBOR")), mDat->Work());
    Headers(mObor);
    GridObor->resizeColumnsToContents();
    // ShowSheet runs after each processing and edit; the unique connection keeps ShowDocs from
    // being called several times for one move of the row.
    connect(GridObor->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSprObDateForm::ShowDocs, Qt::UniqueConnection);
    if (mObor->rowCount() > 0)
        GridObor->selectRow(0);
    // Needed for an empty sheet, where no row gets selected and the documents of the previous
    // account have to be cleared.
    ShowDocs();
}

// Fills the lower grid with the documents of the current account, or of the first row when none is
// current. It only queries SPROBDOC, so moving between accounts or sorting needs no new
// processing.
void TSprObDateForm::ShowDocs()
{
    const QModelIndex i = GridObor->currentIndex();
    const int row = i.isValid() ? i.row() : 0;
    if (row >= mObor->rowCount()) {
        mDocs->Reset();
        return;
    }
    QString error;
    if (!mDocs->SetSelect(mDat->Work(), ObDocsSql(mOrder), {mObor->record(row).value(0).toString()},
                          &error)) {
        shell::Ui().Message(shell::Icon::Error, db::errorMessage(error));
        return;
    }
    // Column 1 takes the first label, "Осчетоводен", and column 11 the last, "Кт сума".
    for (int k = 1; k <= 11; ++k)
        mDocs->setHeaderData(k, Qt::Horizontal, QString::fromUtf8(kDocLabels[k - 1]));
    // Columns 0 and 12 have no caption and are hidden, yet their values stay available through
    // Record. Columns 8 and 9 are the debit and credit accounts, shown only when the
    // correspondents were asked for.
    GridObDoc->setColumnHidden(0, true);
    GridObDoc->setColumnHidden(12, true);
    GridObDoc->setColumnHidden(8, !SmetFldsIn->isChecked());
    GridObDoc->setColumnHidden(9, !SmetFldsIn->isChecked());
    GridObDoc->resizeColumnsToContents();
}

void TSprObDateForm::GridObDocTitleBtnClick(int col)
{
    // Only columns 1 to 11 are fields the documents can be ordered by.
    if (col < 1 || col > 11)
        return;
    QStringList labels;
    for (const char *l : kDocLabels)
        labels << QString::fromUtf8(l);
    mOrder = mSort.TitleClicked(col, labels);
    ShowDocs();
}

void TSprObDateForm::BtnSortClick()
{
    // A separate list, so that cancelling the dialog leaves the order in use untouched.
    QList<int> order;
    if (!mSort.Choose(this, &order))
        return;
    mOrder = order;
    ShowDocs();
}

// Returns 0 when no document is current; AnalViewClick takes 0 as nothing to open.
int TSprObDateForm::CurrentDocKey() const
{
    const QModelIndex i = GridObDoc->currentIndex();
    if (!i.isValid() || i.row() >= mDocs->rowCount())
        return 0;
    return mDocs->Record(i.row()).value(QStringLiteral("DocKey")).toInt();
}

void TSprObDateForm::AnalViewClick()
{
    const int key = CurrentDocKey();
    // The hook is tested again because a double click gets here even when the menu action is
    // disabled.
    if (key != 0 && SprAnDateHooks().view)
        SprAnDateHooks().view(key, StartDate->text(), EndDate->text());
}

void TSprObDateForm::DocEditMenuClick()
{
    const int key = CurrentDocKey();
    if (!MayEditDocument(mDat->Db(), key, mDocs->Record(GridObDoc->currentIndex().row())))
        return;
    // The accounting date has to be taken before the models are cleared below. It is ISO text, so
    // "2024-03-15" gives month 3 for the editor.
    const QString acc = mDocs->Record(GridObDoc->currentIndex().row()).value(1).toString();
    const int month = QDate::fromString(acc, Qt::ISODate).month();
    // Both grids release the work tables while the editor is open.
    mObor->clear();
    mDocs->Reset();
    const bool changed = SprAnDateHooks().edit(WorkYear, month, key);
    Requery();
    // The sheet is rebuilt from the ledger so that balances, totals and documents follow the edit.
    if (changed && BtnProcessClick())
        return;
    // Reached when nothing was changed or the new run failed: the grids were emptied above and are
    // filled again from the tables as they stand.
    ShowSheet();
}

// Gathers what print, Excel and Word need. Period and accounts come from the parameters of the
// last processing and not from the fields, which the user may have changed since.
ObOutput TSprObDateForm::Output() const
{
    ObOutput o;
    const SprObDateParams &p = mDat->params;
    o.work = mDat->Work();
    o.period = PeriodText(p.startText, p.endText);
    o.excelPeriod = o.period;
    // For one day the text is the same as the period; for 01.03.2024 and 31.03.2024 it reads
    // "периода от 01.03.2024 до 31.03.2024 год."
    o.layoutPeriod = p.startText == p.endText
                         ? o.period
                         : QStringLiteral("периода от ") + p.startText + QStringLiteral(" до ") +
                               p.endText + QStringLiteral(" год.");
    o.smetka = p.smetka;
    o.chosen = p.chosen;
    o.company = SysName;
    o.user = CurUserName;
    o.smetFldsIn = p.smetFldsIn;
    o.order = mOrder;
    o.decimals = p.decimals;
    return o;
}

void TSprObDateForm::BtnPrintClick()
{
    PrintChoice([this] { return ObDocDos(Output()); }, [this] { ObDocPreview(Output(), this); });
}

void TSprObDateForm::BtnExcelClick()
{
    ObDocExcel(Output(), WorkDir);
}

void TSprObDateForm::BtnWordClick()
{
    // The Word output is built on the Excel export, handed over as a function for WordExport to
    // call.
    WordExport([this] { return ObDocExcel(Output(), WorkDir); });
}

// ---- by month range

TSprOborForm::TSprOborForm(db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : TSprOborForm(db, work, false, parent)
{
}

// The consolidated sheet is the same window with byDates set, which swaps the month fields for two
// dates.
TSprOborDForm::TSprOborDForm(db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : TSprOborForm(db, work, true, parent)
{
}

TSprOborForm::TSprOborForm(db::Database &db, const QSqlDatabase &work, bool byDates,
                           QWidget *parent)
    : TOborSheetForm(parent), mByDates(byDates), mDat(std::make_unique<TSprOborDat>(db, work))
{
    // The consolidated sheet's caption writes its first "o" in Latin.
    setWindowTitle(byDates ? QStringLiteral("Сборна oборотна ведомост")
                           : QStringLiteral("Оборотна  ведомост за месечни периоди"));
    // Only one pair of period fields is created, so every later use of StartDate or StartMes has
    // to be under the matching mByDates branch.
    if (byDates) {
        Panel->setTitle(QStringLiteral("ПАРАМЕТРИ"));
        AddDateRange(&StartDate, &EndDate);
    } else {
        AddMonthRange();
    }
    AddGrouping();
    resize(900, 600);
    connect(GridObor, &QTableView::doubleClicked, this, &TSprOborForm::GridOborDblClick);
    connect(DocView, &QAction::triggered, this, &TSprOborForm::GridOborDblClick);
    connect(AnalView, &QAction::triggered, this, &TSprOborForm::AnalViewClick);
}

TSprOborForm::~TSprOborForm() = default;

void TSprOborForm::Requery()
{
    if (mDat)
        mDat->NeedRequery = true;
}

// Works as in the sheet by documents, but has no preset state. StartActivation comes first because
// the default dates need SysTekMes; Tag stays 0 if the table cannot be created.
void TSprOborForm::FormActivate()
{
    if (Tag == 1)
        return;
    StartActivation(mDat->Db());
    if (mByDates) {
        StartDate->setText(MonthStart(SysTekMes, WorkYear));
        EndDate->setText(MonthEnd(SysTekMes, WorkYear));
    }
    QString err;
    if (!CreateSprObor(mDat->Work(), &err)) {
        shell::Ui().Message(shell::Icon::Error, err);
        return;
    }
    Tag = 1;
    Requery();
}

void TSprOborForm::done(int r)
{
    // The model has to drop its query before the table it reads is dropped.
    mObor->clear();
    DropMainObor(mDat->Work());
    mChosen.clear();
    Tag = 0;
    QDialog::done(r);
}

// Takes over the fields, runs the data object and shows the result; false means the run failed and
// the grid is left empty.
bool TSprOborForm::BtnProcessClick()
{
    SprOborParams &p = mDat->params;
    p.byDates = mByDates;
    if (mByDates) {
        p.startText = StartDate->text();
        p.endText = EndDate->text();
    } else {
        p.startMes = StartMes->value();
        p.endMes = EndMes->value();
    }
    p.smetka = Smetka->text();
    p.chosen = p.smetka == QStringLiteral("избор") ? mChosen : QStringList();
    p.maskChk = MaskChk->isChecked();
    p.group = GroupCheck->isChecked();
    p.brZnak = BrZnak->value();
    p.workYear = WorkYear;
    p.decimals = SysTotalDec;
    mObor->clear();
    RunResult r;
    RunProgress([this](const Progress &pr) { return mDat->Process(pr); }, &r);
    // The window by dates goes to the field named by the result; the one by months always returns
    // to the end month.
    if (!r.ok) {
        if (mByDates)
            FocusFailedField(r.focus, StartDate, EndDate, nullptr, EndDate);
        else
            EndMes->setFocus();
        return false;
    }
    ShowSheet();
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint})
        b->setEnabled(true);
    GridObor->setFocus();
    return true;
}

// Reads MAINOBOR afresh and goes to the first row, so a caller that wants to keep its position
// must restore it.
void TSprOborForm::ShowSheet()
{
    mObor->setQuery(OborSql(QStringLiteral("MAINOBOR")), mDat->Work());
    Headers(mObor);
    GridObor->resizeColumnsToContents();
    if (mObor->rowCount() > 0)
        GridObor->selectRow(0);
}

// The code as stored in the current row, or an empty string when no row is current, which both
// callers treat as nothing to open.
QString TSprOborForm::CurrentSmetka() const
{
    const QModelIndex i = GridObor->currentIndex();
    return i.isValid() && i.row() < mObor->rowCount() ? mObor->record(i.row()).value(0).toString()
                                                      : QString();
}

// Opens the documents of the current account for the processed period. A code with an asterisk
// marks a summary row and is passed over.
void TSprOborForm::GridOborDblClick()
{
    const QString smetka = CurrentSmetka();
    if (!ObDateForm || smetka.isEmpty() || smetka.contains('*'))
        return;
    const int row = GridObor->currentIndex().row();
    const SprOborParams &p = mDat->params;
    if (mByDates)
        OpenDocSheet(p.startText, p.endText, smetka);
    else
        OpenDocSheet(MonthStart(p.startMes, p.workYear), MonthEnd(p.endMes, p.workYear), smetka);
    // Only the stored table is shown again here. OpenDocSheet has marked the data as stale, so
    // changes made to documents appear with the next processing.
    ShowSheet();
    if (row >= 0 && row < mObor->rowCount())
        GridObor->selectRow(row);
}

// Opens the analytic sheet for the same account and period. AnalyticAccount is asked last, so its
// warning appears only when there is a window and an account to open.
void TSprOborForm::AnalViewClick()
{
    const QString smetka = CurrentSmetka();
    if (!AnalForm || smetka.isEmpty() || !AnalyticAccount(mDat->Db(), smetka))
        return;
    if (mByDates)
        AnalForm->PresetDates(mDat->params.startText, mDat->params.endText, smetka);
    else
        AnalForm->PresetMonths(mDat->params.startMes, mDat->params.endMes, smetka);
    AnalForm->ShowModal();
    Requery();
}

// The sheet by dates uses one period text for all outputs and sets the consolidated mark; the
// sheet by months has separate wordings for the DOS print, the preview layout and Excel.
ObOutput TSprOborForm::Output() const
{
    ObOutput o;
    const SprOborParams &p = mDat->params;
    o.work = mDat->Work();
    if (mByDates) {
        o.period = o.excelPeriod = o.layoutPeriod = PeriodText(p.startText, p.endText);
        o.consolidated = true;
        o.smetka = p.smetka;
        o.chosen = p.chosen;
        o.company = SysName;
        o.user = CurUserName;
        o.decimals = p.decimals;
        return o;
    }
    const PeriodTexts t = MonthPeriodTexts(p.startMes, p.endMes, p.workYear);
    o.period = t.dos;
    o.layoutPeriod = t.print;
    o.excelPeriod = t.excel;
    o.smetka = p.smetka;
    o.chosen = p.chosen;
    o.company = SysName;
    o.user = CurUserName;
    o.decimals = p.decimals;
    return o;
}

void TSprOborForm::BtnPrintClick()
{
    // Output() is called inside each function, so the data is gathered only for the kind of print
    // that is chosen.
    PrintChoice([this] { return OborDos(Output()); }, [this] { OborPreview(Output(), this); });
}

void TSprOborForm::BtnExcelClick()
{
    OborExcel(Output(), WorkDir);
}

void TSprOborForm::BtnWordClick()
{
    WordExport([this] { return OborExcel(Output(), WorkDir); });
}

} // namespace mirt::accounts
