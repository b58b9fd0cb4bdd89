/*
 * Runs the dialog that turns a period, an account and an options grid into a sheet and the
 * documents behind its current row. BtnProcessClick copies the fields into the engine's parameters
 * and runs it; the run fills the work tables, and ShowSheet then queries SPRANAL. A change of the
 * current sheet row leads to ShowDocs, which binds that row's level codes into a query of SPRANALD
 * in the order held by mOrder. Edits of the inputs just mark the engine through Requery, so the
 * ledger is read at the next run. The print and export handlers all start from Output, which takes
 * the engine's parameters and not the input fields.
 */
#include "DateCalendar.h"
#include "SprAnDateForm.h"

#include "AnDocOut.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SheetGrid.h"
#include "SheetRun.h"
#include "Database.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::accounts {

// One set of hooks is shared by the whole program and filled in through the returned reference.
// The form's constructor looks at the view hook once to enable its menu item, so the hook has to
// be installed before a form is made.
DocHooks &SprAnDateHooks()
{
    static DocHooks hooks;
    return hooks;
}

namespace {

// The sheet's model: total rows captioned, amounts at the value decimals.
class SheetModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex &idx, int role) const override
    {
        // The base class is asked for the raw value first; amounts are then formatted from the
        // number, and the first column's total keys are replaced by their captions.
        const QVariant v = QSqlQueryModel::data(idx, Qt::DisplayRole);
        if (role == Qt::DisplayRole) {
            if (idx.column() == 0)
                return TotalCaption(v.toString());
            if (idx.column() >= 7 && idx.column() <= 12)
                return Trim(RealToStr(20, SysTotalDec, true, v.toDouble()));
            if (idx.column() >= 17 && idx.column() <= 18)
                return Trim(RealToStr(20, SysTotalDec, true, v.toDouble()));
        }
        if (role == Qt::TextAlignmentRole &&
            ((idx.column() >= 7 && idx.column() <= 12) || idx.column() == 16 || idx.column() == 17))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // After clear() the model has no fields, so the colouring is tied to Anal1 really being
        // the first column.
        if (role == Qt::BackgroundRole && record().indexOf("Anal1") == 0) {
            // This goes to the base class on purpose: data() of this class would return the
            // caption, which is not what TotalKey() and SaldoKey() are compared with.
            const QString a = QSqlQueryModel::data(index(idx.row(), 0)).toString();
            if (a == TotalKey())
                return QColor(0xff, 0xff, 0xe1);
            if (a == SaldoKey())
                return QColor(Qt::cyan);
        }
        return QSqlQueryModel::data(idx, role);
    }
};

} // namespace

TSprAnDateForm::TSprAnDateForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                               QWidget *parent)
    : TAnalSheetForm(db, workDir, parent),
      // SPRANALD: the accounting and document dates, the amounts and the journal's running
      // balance.
      mDocs(new TDocsModel({16, 17}, {7, 11}, {QStringLiteral("Saldo")}, this)),
      mOrder(DefaultDocOrder()),
      mDat(std::make_unique<TSprAnDateDat>(db, work, workDir)), mSheet(new SheetModel(this))
{
    setWindowTitle(QStringLiteral("Аналитична ведомост за сметка по документи"));
    AddDatePeriod(this, mTop, &StartDate, &EndDate, [this] { Requery(); });
    BtnSort = new QPushButton(QStringLiteral("&Сортиране"));
    BtnSort->setAutoDefault(false);
    // Inserting at count - 1 puts the button before the last item of the button row instead of
    // after it.
    mButtons->insertWidget(mButtons->count() - 1, BtnSort);

    GridAnal = new QTableView;
    GridAnal->setModel(mSheet);
    GridAnDoc = new QTableView;
    GridAnDoc->setModel(mDocs);
    for (QTableView *v : {GridAnal, GridAnDoc})
        SetupSheetGrid(v);
    AnalView = new QAction(QStringLiteral("&Аналитичност за документа"), this);
    SmetFldsIn =
        new QAction(QStringLiteral("&Включване на кореспондиращите сметки в справката"), this);
    SmetFldsIn->setCheckable(true);
    EditDocMenu = new QAction(QStringLiteral("&Редактиране на документа"), this);
    // The document view belongs to the chronological statements; without it the item is off.
    AnalView->setEnabled(bool(SprAnDateHooks().view));
    // Both grids share the same action objects, so a check mark or a disabled state set once holds
    // for both.
    for (QTableView *v : {GridAnal, GridAnDoc})
        v->addActions({AnalView, SmetFldsIn, KontCodeItem, KontBulstatItem, EditDocMenu});
    mLay->addWidget(GridAnal, 3);
    mLay->addWidget(GridAnDoc, 2);
    resize(1000, 700);

    connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcelClick(); });
    connect(BtnWord, &QPushButton::clicked, this, [this] { BtnWordClick(); });
    connect(BtnSort, &QPushButton::clicked, this, &TSprAnDateForm::BtnSortClick);
    connect(AnalView, &QAction::triggered, this, &TSprAnDateForm::AnalViewClick);
    connect(EditDocMenu, &QAction::triggered, this, &TSprAnDateForm::EditDocMenuClick);
    connect(SmetFldsIn, &QAction::triggered, this, &TSprAnDateForm::SmetFldsInClick);
    connect(GridAnDoc->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TSprAnDateForm::GridAnDocTitleBtnClick);
    // Has to come after BtnSort is created, since SetOutputEnabled touches it. The outputs stay
    // off until a run succeeds.
    SetOutputEnabled(false);
}

void TSprAnDateForm::Preset(const QString &start, const QString &end, const QString &smetka,
                            const OptGrid &grid)
{
    // Tag 2 tells FormActivate to keep these values: with Tag 0 it would overwrite the dates with
    // the current month and empty the lists. Preset therefore belongs before the activation.
    Tag = 2;
    StartDate->setText(start);
    EndDate->setText(end);
    AnalList->clear();
    Smetka->setText(smetka);
    SetGrid(grid);
    Requery();
}

void TSprAnDateForm::Requery()
{
    // Nothing is read here. The mark makes the next Process go to the ledger again instead of
    // regrouping the rows it already holds.
    if (mDat)
        mDat->NeedRequery = true;
}

TSprAnDateForm::~TSprAnDateForm() = default;

AnDocOutput TSprAnDateForm::Output() const
{
    AnDocOutput o;
    const SprAnDateParams &p = mDat->params;
    o.work = mDat->Work();
    o.start = p.startText;
    o.end = p.endText;
    o.smetka = p.smetka;
    o.smetName = mDat->Stru().name;
    o.company = SysName;
    o.user = CurUserName;
    // ShowRow holds 1-based grid rows: when ShowRow[1] is 2, the first title comes from p.grid[1].
    // The titles follow the shown levels, not the rows of the grid.
    const ShownLevels &sh = mDat->Shown();
    for (int i = 1; i <= sh.ShowCount; ++i)
        o.levelTitles << RightStr(p.grid[sh.ShowRow[i] - 1].label, 3);
    o.saldaOnly = p.saldaOnly;
    o.smetFldsIn = p.smetFldsIn;
    o.order = mOrder;
    o.decimals = p.decimals;
    return o;
}

void TSprAnDateForm::SetOutputEnabled(bool on)
{
    TAnalSheetForm::SetOutputEnabled(on);
    BtnSort->setEnabled(on);
}

void TSprAnDateForm::FormActivate()
{
    if (!ActivationStarts())
        return;
    // Tag is 0 for a fresh opening, 2 after Preset and 1 once activation is complete. A fresh
    // opening gets the current month as its period.
    if (Tag == 0) {
        StartDate->setText(MonthStart(SysTekMes, WorkYear));
        EndDate->setText(MonthEnd(SysTekMes, WorkYear));
        mLists.EmptyRange(1, 6);
    }
    // Tag must still hold its incoming value here, because the options start enabled just for a
    // preset. It becomes 1 further down, after the work tables are ready, so a failed activation
    // leaves it at 0 or 2.
    EnableOptions(Tag == 2);
    SetOutputEnabled(false);
    QString err;
    if (!WorkTablesReady(CreateWTables(mDat->Work(), &err), err))
        return;
    Requery();
    Tag = 1;
    StartDate->setFocus();
}

void TSprAnDateForm::done(int r)
{
    // QDialog's accept and reject both end in done(), so the cleanup placed here covers either way
    // of closing.
    FormClose();
    QDialog::done(r);
}

void TSprAnDateForm::FormClose()
{
    ClearViews();
    // Back to 0, so that the next activation starts from the current month again, unless Preset
    // sets 2 first.
    Tag = 0;
}

void TSprAnDateForm::ClearViews()
{
    // Clearing the model drops its result set, so the sheet does not keep a query on the work
    // table while a run replaces the rows. RunProcess and EditDocMenuClick call this before they
    // start for that reason.
    mSheet->clear();
    mDocs->Reset();
}

bool TSprAnDateForm::BtnProcessClick()
{
    TSprAnDateDat &d = *mDat;
    d.params.startText = StartDate->text();
    d.params.endText = EndDate->text();
    d.params.smetka = Smetka->text();
    d.params.grid = Grid();
    d.params.byCode = ByCode();
    d.params.saldaOnly = SaldaOnly();
    d.params.smetFldsIn = SmetFldsIn->isChecked();
    d.params.kontByCode = KontCodeItem->isChecked();
    d.params.workYear = WorkYear;
    d.params.decimals = SysTotalDec;
    // When the run fails, the views stay empty as RunProcess left them and mOrder keeps its value.
    // The false result also tells EditDocMenuClick to show the tables itself.
    if (!RunProcess([&d](const Progress &pr) { return d.Process(pr); }))
        return false;
    mOrder = DefaultDocOrder();
    ShowSheet();
    SetOutputEnabled(true);
    GridAnal->setFocus();
    return true;
}

bool TSprAnDateForm::RunProcess(const std::function<RunResult(const Progress &)> &run)
{
    ClearViews();
    const RunResult r = RunWithBar(run);
    if (r.ok)
        return true;
    // The last argument is null because this form has no debit or credit choice to move the focus
    // to.
    FocusFailedField(r.focus, StartDate, EndDate, Smetka, nullptr);
    return false;
}

void TSprAnDateForm::ShowSheet()
{
    const SprAnDateParams &p = mDat->params;
    mSheet->setQuery(SheetSql(QStringLiteral("SPRANAL"), p.saldaOnly), mDat->Work());
    ShowLevelHeaders(mSheet, GridAnal, p.grid, mDat->Shown());
    GridAnal->resizeColumnsToContents();
    // ShowSheet runs after each successful run on the same selection model. Without
    // UniqueConnection every run would add another connection, and one row change would query the
    // documents several times.
    connect(GridAnal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSprAnDateForm::ShowDocs, Qt::UniqueConnection);
    if (mSheet->rowCount() > 0)
        GridAnal->selectRow(0);
    // Selecting the first row may already have led here through the signal, but an empty sheet
    // selects nothing. The direct call makes sure the documents grid is refreshed in that case
    // too.
    ShowDocs();
}

QStringList TSprAnDateForm::CurrentKeys() const
{
    // With no current row the first one is taken. On an empty sheet row 0 is not below rowCount()
    // 0, so the list comes back empty and DocsQuery reports that there is nothing to show.
    const int row = GridAnal->currentIndex().isValid() ? GridAnal->currentIndex().row() : 0;
    QStringList keys;
    if (row >= mSheet->rowCount())
        return keys;
    const QSqlRecord rec = mSheet->record(row);
    for (int i = 1; i <= MaxLevels; ++i)
        keys << rec.value(QStringLiteral("AnalCode%1").arg(i)).toString();
    return keys;
}

bool TSprAnDateForm::DocsQuery(QString *sql, QVariantList *values) const
{
    const QStringList keys = CurrentKeys();
    if (keys.isEmpty())
        return false;
    *sql = DocsSql(mOrder);
    values->clear();
    // The values go in level order, AnalCode1 first, to match the bound keys of DocsSql. The list
    // is cleared beforehand, so a reused one cannot shift them.
    for (int i = 0; i < MaxLevels; ++i)
        *values << keys.value(i);
    return true;
}

QString TSprAnDateForm::DocTitle(int k) const
{
    return DocFieldLabel(k);
}

void TSprAnDateForm::ShowDocs()
{
    QString sql, error;
    QVariantList values;
    if (!DocsQuery(&sql, &values)) {
        mDocs->Reset();
        return;
    }
    if (!mDocs->SetSelect(mDat->Work(), sql, values, &error)) {
        shell::Ui().Message(shell::Icon::Error, db::errorMessage(error));
        return;
    }
    // Field k stands in column 6 + k, after the seven key columns 0 to 6. With 11 fields the
    // visible ones are columns 7 to 17, and the keys and whatever follows column 17 are hidden.
    const int n = DocFields();
    for (int k = 1; k <= n; ++k)
        mDocs->setHeaderData(6 + k, Qt::Horizontal, DocTitle(k));
    for (int c = 0; c < mDocs->columnCount(); ++c)
        GridAnDoc->setColumnHidden(c, c < 7 || c > 6 + n);
    // Columns 14 and 15 are fields 8 and 9, DtSmet and KtSmet. This must follow the loop above,
    // which would otherwise show them again.
    GridAnDoc->setColumnHidden(14, !SmetFldsIn->isChecked());
    GridAnDoc->setColumnHidden(15, !SmetFldsIn->isChecked());
    GridAnDoc->resizeColumnsToContents();
}

int TSprAnDateForm::CurrentDocKey() const
{
    const QModelIndex i = GridAnDoc->currentIndex();
    // The row is also checked against the model, so an index past its end gives 0, which the
    // callers treat as no document.
    if (!i.isValid() || i.row() >= mDocs->rowCount())
        return 0;
    return mDocs->Record(i.row()).value(QStringLiteral("DocKey")).toInt();
}

QString TSprAnDateForm::CurrentAccDate() const
{
    const QModelIndex i = GridAnDoc->currentIndex();
    if (!i.isValid() || i.row() >= mDocs->rowCount())
        return {};
    return mDocs->Record(i.row()).value(QStringLiteral("AccDate")).toString();
}

void TSprAnDateForm::AnalViewClick()
{
    const int key = CurrentDocKey();
    if (key == 0 || !SprAnDateHooks().view)
        return;
    SprAnDateHooks().view(key, StartDate->text(), EndDate->text());
}

void TSprAnDateForm::EditDocMenuClick()
{
    const int key = CurrentDocKey();
    if (!MayEditDocument(mDat->Db(), key, mDocs->Record(GridAnDoc->currentIndex().row())))
        return;
    // The month is taken from the documents row, so this has to happen before ClearViews empties
    // that model. An accounting date of 2024-03-15 gives month 3.
    const int month = QDate::fromString(CurrentAccDate(), Qt::ISODate).month();
    ClearViews();
    const bool changed = SprAnDateHooks().edit(WorkYear, month, key);
    Requery();
    // A saved or deleted document: the sheet is rebuilt from the ledger, so balances, totals
    // and the documents of the period follow the edit whatever it changed.
    if (changed && BtnProcessClick())
        return;
    ShowSheet();
}

void TSprAnDateForm::SmetFldsInClick()
{
    // A checkable action has already changed its state when triggered is emitted, so the run picks
    // up the new setting. The accounts are part of what separates document lines, hence a new run
    // and not just two more columns.
    BtnProcessClick();
}

void TSprAnDateForm::GridAnDocTitleBtnClick(int col)
{
    // The reverse of the layout in ShowDocs: a click on column 7 gives field 1, the accounting
    // date. Key columns and columns beyond the fields fall outside the range and are ignored.
    const int k = col - 6;
    if (k < 1 || k > DocFields())
        return;
    QStringList labels;
    for (int f = 1; f <= 11; ++f)
        labels << DocFieldLabel(f);
    mOrder = mSort.TitleClicked(k, labels);
    ShowDocs();
}

void TSprAnDateForm::BtnSortClick()
{
    QList<int> order;
    // A cancelled choice leaves mOrder untouched. A new order needs just another query of
    // SPRANALD, not a run.
    if (!mSort.Choose(this, &order))
        return;
    shell::BusyScope busy;
    mOrder = order;
    ShowDocs();
}

void TSprAnDateForm::BtnPrintClick()
{
    // Output() is called inside the lambdas, so its contents are gathered when the chosen output
    // starts.
    PrintChoice([this] { return AnDocDos(Output()); }, [this] { AnDocPreview(Output(), this); });
}

void TSprAnDateForm::BtnExcelClick()
{
    AnDocExcel(Output(), WorkDir);
}

void TSprAnDateForm::BtnWordClick()
{
    // The Word export is built on the Excel output, which WordExport gets as a function to call.
    WordExport([this] { return AnDocExcel(Output(), WorkDir); });
}

} // namespace mirt::accounts
