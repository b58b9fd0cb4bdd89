/*
 * Runs the dialog for the turnover sheet by months. FormActivate creates the work table behind the
 * grid and done() drops it, with Tag telling whether the table is in place. BtnProcessClick copies
 * the widgets into the engine's params, lets the engine run and points the grid's model at the
 * result. The printed and exported outputs then describe the sheet from those same params, while
 * the drill-downs turn the current grid row into an account and a span of months.
 */
#include "SprOborMForm.h"

#include "MainDat.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SheetRun.h"
#include "ShellUi.h"
#include "SprAnalForm.h"
#include "SysPar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace mirt::accounts {

namespace {

// Indexed by the model's column number, so the order must follow the columns of MemOborSql().
// Entry 0 is blank because ShowSheet hides that column.
const char *const kCaps[] = {"",          "Сметка",    "Наименование", "Месец",   "Дт начало",
                             "Кт начало", "Дт оборот", "Кт оборот",    "Дт край", "Кт край"};

// A block's first row, the one that names its account.
QColor FirstRowBackground(const TAmountModel &m, int row)
{
    // An invalid QColor means no colour of its own for the row.
    return m.Text(row, 2).isEmpty() ? QColor() : QColor(0xff, 0xff, 0xe1);
}

} // namespace

TSprOborMForm::TSprOborMForm(db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : TOborSheetForm(parent), mDat(std::make_unique<TSprOborMDat>(db, work))
{
    setWindowTitle(QStringLiteral("Оборотна ведомост по месеци"));
    Panel->setTitle(QStringLiteral("ПАРАМЕТРИ"));
    // Columns 4 to 9 are the six amounts, from "Дт начало" to "Кт край" in kCaps.
    mObor->first = 4;
    mObor->last = 9;
    mObor->background = &FirstRowBackground;
    AddMonthRange();
    AddGrouping();
    resize(900, 600);
    connect(DocView, &QAction::triggered, this, &TSprOborMForm::DocViewClick);
    connect(AnalView, &QAction::triggered, this, &TSprOborMForm::AnalViewClick);
}

TSprOborMForm::~TSprOborMForm() = default;

void TSprOborMForm::Requery()
{
    if (mDat)
        mDat->NeedRequery = true;
}

void TSprOborMForm::FormActivate()
{
    if (Tag == 1)
        return;
    StartActivation(mDat->Db());
    QString err;
    if (!CreateMemObor(mDat->Work(), &err)) {
        QApplication::beep();
        shell::Ui().Message(shell::Icon::Error, err);
        return;
    }
    // Reached only once the table exists, so after a failure the next activation tries again.
    Tag = 1;
    Requery();
}

void TSprOborMForm::done(int r)
{
    // The model lets go of its query before the table under it is dropped.
    mObor->clear();
    DropMemObor(mDat->Work());
    mChosen.clear();
    Tag = 0;
    QDialog::done(r);
}

bool TSprOborMForm::BtnProcessClick()
{
    // A run without a change of the parameters leaves the sheet as it is.
    if (!mDat->NeedRequery)
        return true;
    SprOborMParams &p = mDat->params;
    p.startMes = StartMes->value();
    p.endMes = EndMes->value();
    p.smetka = Smetka->text();
    // The word "избор" in the account field stands for the list in mChosen; with other text the
    // list stays empty and the text itself is the selection.
    p.chosen = p.smetka == QStringLiteral("избор") ? mChosen : QStringList();
    p.maskChk = MaskChk->isChecked();
    p.group = GroupCheck->isChecked();
    p.brZnak = BrZnak->value();
    p.workYear = WorkYear;
    p.decimals = SysTotalDec;
    // Emptied before the run, so a failed run leaves no rows of the previous result on screen.
    mObor->clear();
    RunResult r;
    RunProgress([this](const Progress &pr) { return mDat->Process(pr); }, &r);
    if (!r.ok) {
        EndMes->setFocus();
        return false;
    }
    ShowSheet();
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint})
        b->setEnabled(true);
    GridObor->setFocus();
    return true;
}

void TSprOborMForm::ShowSheet()
{
    // The query comes first because a query model takes header texts only for columns it already
    // has.
    mObor->setQuery(MemOborSql(), mDat->Work());
    for (int c = 1; c < 10; ++c)
        mObor->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kCaps[c]));
    GridObor->setColumnHidden(0, true);
    GridObor->resizeColumnsToContents();
    if (mObor->rowCount() > 0)
        GridObor->selectRow(0);
}

bool TSprOborMForm::CurrentTarget(MonthTarget *t) const
{
    const QModelIndex i = GridObor->currentIndex();
    // The grid's row number goes to the engine unchanged, so the sheet must show the rows in the
    // engine's order.
    return !GroupCheck->isChecked() && i.isValid() && mDat->Target(i.row(), t);
}

void TSprOborMForm::DocViewClick()
{
    MonthTarget t;
    if (!CurrentTarget(&t))
        return;
    // Whole months become dates: 2 to 3 gives the first of February to the end of March of
    // WorkYear.
    OpenDocSheet(MonthStart(t.from, WorkYear), MonthEnd(t.to, WorkYear), t.smetka);
}

void TSprOborMForm::AnalViewClick()
{
    MonthTarget t;
    if (!AnalForm || !CurrentTarget(&t) || !AnalyticAccount(mDat->Db(), t.smetka))
        return;
    AnalForm->PresetMonths(t.from, t.to, t.smetka);
    AnalForm->ShowModal();
    // Makes the next BtnProcessClick run again even when no parameter was changed.
    Requery();
}

OborMOutput TSprOborMForm::Output() const
{
    OborMOutput o;
    // Read from the engine's params and not from the widgets, which may have been edited since the
    // run.
    const SprOborMParams &p = mDat->params;
    o.work = mDat->Work();
    o.period = MonthPeriodTexts(p.startMes, p.endMes, p.workYear);
    o.smetka = p.smetka;
    o.chosen = p.chosen;
    o.company = SysName;
    o.user = CurUserName;
    o.decimals = p.decimals;
    return o;
}

void TSprOborMForm::BtnPrintClick()
{
    PrintChoice([this] { return OborMDos(Output()); },
                [this] {
                    TRepOborMForm rep(Output());
                    rep.Preview(this);
                });
}

void TSprOborMForm::BtnExcelClick()
{
    OborMExcel(Output(), WorkDir);
}

void TSprOborMForm::BtnWordClick()
{
    WordExport([this] { return OborMExcel(Output(), WorkDir); });
}

} // namespace mirt::accounts
