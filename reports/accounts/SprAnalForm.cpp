/*
 * Collects a period, an account and its level options in a dialog, runs the sheet engine over them
 * and shows the work table MAINANAL in a grid. One class serves both the month-range and the
 * two-date variant: the flag of the protected constructor decides which pair of period fields is
 * created, and the other pair stays null. Activation creates the table, processing copies the
 * fields into the engine's parameters and loads the grid, and closing drops the table. Output
 * texts come from the stored parameters and the engine, not from the fields.
 */
#include "DateCalendar.h"
#include "SprAnalForm.h"

#include "MainDat.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SheetGrid.h"
#include "SheetRun.h"
#include "ShellUi.h"
#include "SprAnDateForm.h"
#include "SysPar.h"

#include <QAction>
#include <QGroupBox>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace mirt::accounts {

namespace {

// MAINANAL as the grid shows it: total captions, "яяя" empty, the row kinds' colours.
class MainAnalModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex &idx, int role) const override
    {
        // Read under the display role whatever role was asked, because the base model returns an
        // empty value for roles such as alignment or background.
        const QVariant v = QSqlQueryModel::data(idx, Qt::DisplayRole);
        const bool amount = idx.column() >= 7 && idx.column() <= 12;
        if (role == Qt::DisplayRole) {
            if (idx.column() < 7) {
                const QString t = v.toString();
                return t == SubtotalMark() ? QString() : TotalCaption(t);
            }
            if (amount)
                return Trim(RealToStr(20, SysTotalDec, true, v.toDouble()));
        }
        if (role == Qt::TextAlignmentRole && amount)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::BackgroundRole) {
            // Goes through the base class: data() of this model blanks the subtotal mark and
            // rewrites total captions, so the comparisons below would miss them.
            auto at = [&](int c) { return QSqlQueryModel::data(index(idx.row(), c)).toString(); };
            QVariant colour;
            if (at(2) == SubtotalMark())
                colour = QColor(0xb1, 0xda, 0xda);
            else if (at(6) == SubtotalMark())
                colour = QColor(0xce, 0xff, 0xff);
            // The later tests overwrite the earlier ones, so a total or balance row keeps its own
            // colour even when one of its level columns holds the subtotal mark.
            if (at(0) == TotalKey())
                colour = QColor(0xff, 0xff, 0xe1);
            if (at(0) == SaldoKey())
                colour = QColor(Qt::cyan);
            return colour;
        }
        return QSqlQueryModel::data(idx, role);
    }
};

} // namespace

TSprAnalForm::TSprAnalForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                           QWidget *parent)
    : TSprAnalForm(db, work, workDir, false, parent)
{
}

TSprAnalForm::TSprAnalForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                           bool byDates, QWidget *parent)
    : TAnalSheetForm(db, workDir, parent), mByDates(byDates),
      mDat(std::make_unique<TSprAnalDat>(db, work, workDir)), mSheet(new MainAnalModel(this))
{
    setWindowTitle(byDates ? QStringLiteral("Аналитична ведомост за сметка")
                           : QStringLiteral("Аналитична ведомост за сметка за месечни периоди"));
    if (byDates) {
        AddDatePeriod(this, mTop, &StartDate, &EndDate, [this] { Requery(); });
    } else {
        AddMonthPeriod(this, mTop, &StartMes, &EndMes, [this] { Requery(); });
        for (QSpinBox *b : {StartMes, EndMes})
            b->setRange(1, 12);
    }
    SumLevel = new QSpinBox;
    // Stays at 0, no subtotals, until an account is chosen and AccountChanged raises the limit.
    SumLevel->setRange(0, 0);
    mTop->addWidget(new QLabel(QStringLiteral("Ниво за меж-\nдинни суми")), 3, 0);
    mTop->addWidget(SumLevel, 3, 1);

    GridAnal = new QTableView;
    GridAnal->setModel(mSheet);
    SetupSheetGrid(GridAnal);
    AnalDocView = new QAction(QStringLiteral("&Документи за избрана аналитичност"), this);
    GridAnal->addActions({AnalDocView, KontCodeItem, KontBulstatItem});
    mLay->addWidget(GridAnal, 1);
    resize(1000, 650);

    connect(BtnExcel, &QPushButton::clicked, this, &TSprAnalForm::BtnExcelClick);
    connect(BtnWord, &QPushButton::clicked, this, &TSprAnalForm::BtnWordClick);
    connect(AnalDocView, &QAction::triggered, this, &TSprAnalForm::AnalDocViewClick);
    SetOutputEnabled(false);
}

TSprAnalForm::~TSprAnalForm() = default;

TSprAnalDForm::TSprAnalDForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                             QWidget *parent)
    : TSprAnalForm(db, work, workDir, true, parent)
{
    Panel->setTitle(QStringLiteral("ПАРАМЕТРИ"));
}

void TSprAnalForm::PresetMonths(int from, int to, const QString &smetka)
{
    // The month fields do not exist in the date-period variant, so the call does nothing there.
    if (!StartMes)
        return;
    // Tag 2 makes FormActivate keep these values instead of filling in the current month, so a
    // preset has to come before the activation.
    Tag = 2;
    StartMes->setValue(from);
    EndMes->setValue(to);
    Smetka->setText(smetka);
    // Setting a spin box to the value it already has emits no change signal, so the flag is raised
    // here explicitly.
    Requery();
}

void TSprAnalForm::PresetDates(const QString &start, const QString &end, const QString &smetka)
{
    // Counterpart of the test in PresetMonths: the month-range variant has no date fields. The
    // texts are then stored as given, without a date check here.
    if (!StartDate)
        return;
    Tag = 2;
    StartDate->setText(start);
    EndDate->setText(end);
    Smetka->setText(smetka);
    Requery();
}

void TSprAnalForm::Requery()
{
    // Nothing is read at this point; the flag waits for the next run of the process button.
    if (mDat)
        mDat->NeedRequery = true;
}

void TSprAnalForm::AccountChanged(const SmetStru &s)
{
    // The deepest level gets no subtotals of its own: 4 levels allow 0 to 3. An account without
    // levels gives 0 instead of -1, which would also pull the minimum below zero.
    SumLevel->setMaximum(qMax(0, s.LevelCount - 1));
}

void TSprAnalForm::FormActivate()
{
    if (!ActivationStarts())
        return;
    // Tag is 0 on a fresh opening, 2 after a preset and 1 once activated; defaults are filled in
    // for 0 alone, so a preset survives.
    if (Tag == 0) {
        if (mByDates) {
            StartDate->setText(MonthStart(SysTekMes, WorkYear));
            EndDate->setText(MonthEnd(SysTekMes, WorkYear));
        } else {
            StartMes->setValue(SysTekMes);
            EndMes->setValue(SysTekMes);
        }
        mLists.EmptyRange(1, 6);
    }
    // The preset state must be read before Tag changes to 1 below.
    EnableOptions(Tag == 2);
    SetOutputEnabled(false);
    QString err;
    // Leaving here keeps Tag as it was, so the form still counts as fresh or preset.
    if (!WorkTablesReady(CreateMainAnal(mDat->Work(), &err), err))
        return;
    Requery();
    Tag = 1;
}

void TSprAnalForm::done(int r)
{
    // The model lets go of its query before the table is dropped, since an open SELECT can keep a
    // table locked. Resetting Tag then makes the next opening start from the defaults.
    mSheet->clear();
    DropMainAnal(mDat->Work());
    Tag = 0;
    QDialog::done(r);
}

bool TSprAnalForm::BtnProcessClick()
{
    SprAnalParams &p = mDat->params;
    p.byDates = mByDates;
    if (mByDates) {
        p.startText = StartDate->text();
        p.endText = EndDate->text();
    } else {
        p.startMes = StartMes->value();
        p.endMes = EndMes->value();
    }
    p.smetka = Smetka->text();
    p.grid = Grid();
    p.byCode = ByCode();
    p.saldaOnly = SaldaOnly();
    p.kontByCode = KontCodeItem->isChecked();
    p.sumLevel = SumLevel->value();
    p.workYear = WorkYear;
    p.decimals = SysTotalDec;
    // The run refills the table that the model reads, so the model is emptied first; after a
    // failed run the grid therefore stays empty.
    mSheet->clear();
    const RunResult r = RunWithBar([this](const Progress &progress) { return mDat->Process(progress); });
    if (!r.ok) {
        if (mByDates)
            FocusFailedField(r.focus, StartDate, EndDate, Smetka, nullptr);
        else
            FocusFailedField(r.focus, EndMes, EndMes, Smetka, nullptr);
        return false;
    }
    ShowSheet();
    SetOutputEnabled(true);
    GridAnal->setFocus();
    return true;
}

void TSprAnalForm::ShowSheet()
{
    // Queries the table again without recalculating, so it can be repeated after the drill-down.
    // Column widths are fitted after the headers are set because they depend on them too.
    mSheet->setQuery(SheetSql(QStringLiteral("MAINANAL"), mDat->params.saldaOnly), mDat->Work());
    ShowLevelHeaders(mSheet, GridAnal, mDat->params.grid, mDat->Shown());
    GridAnal->resizeColumnsToContents();
    if (mSheet->rowCount() > 0)
        GridAnal->selectRow(0);
}

AnalOutput TSprAnalForm::Output() const
{
    AnalOutput o;
    const SprAnalParams &p = mDat->params;
    o.work = mDat->Work();
    if (mByDates)
        o.period = PeriodText(p.startText, p.endText);
    else
        o.period = MonthPeriodText(mDat->MesFrom(), mDat->MesTo(), p.workYear);
    o.smetka = p.smetka;
    o.smetName = mDat->Stru().name;
    o.company = SysName;
    o.user = CurUserName;
    const ShownLevels &sh = mDat->Shown();
    // ShowRow holds row numbers counted from 1 while the grid is indexed from 0: a value of 3
    // reads p.grid[2].
    for (int i = 1; i <= sh.ShowCount; ++i)
        o.levelTitles << RightStr(p.grid[sh.ShowRow[i] - 1].label, 3);
    o.saldaOnly = p.saldaOnly;
    o.sheetBase = mByDates ? QStringLiteral("Ан.вед. по дати") : QStringLiteral("Ан.ведoмост ");
    o.decimals = p.decimals;
    return o;
}

void TSprAnalForm::BtnPrintClick()
{
    PrintChoice([this] { return AnalDos(Output()); },
                [this] {
                    // Changes a local copy, so the text-mode route keeps the wording of
                    // PeriodText. Dates 01.03.2024 and 15.03.2024 give "периода от 01.03.2024 до
                    // 15.03.2024 год."; equal dates keep the original text.
                    AnalOutput o = Output();
                    // The layout's period label reads "периода от ..." for two dates.
                    if (mByDates && mDat->params.startText != mDat->params.endText)
                        o.period = QStringLiteral("периода от ") + mDat->params.startText +
                                   QStringLiteral(" до ") + mDat->params.endText +
                                   QStringLiteral(" год.");
                    AnalPreview(o, this);
                });
}

void TSprAnalForm::BtnExcelClick()
{
    AnalExcel(Output(), WorkDir);
}

void TSprAnalForm::BtnWordClick()
{
    WordExport([this] { return AnalExcel(Output(), WorkDir); });
}

bool TSprAnalForm::DrillPreset(QString *start, QString *end, OptGrid *grid) const
{
    // Both refusals come before the output arguments are written, so the caller's values stay
    // untouched when the result is false.
    const QModelIndex idx = GridAnal->currentIndex();
    if (!idx.isValid() || idx.row() >= mSheet->rowCount())
        return false;
    const QSqlRecord rec = mSheet->record(idx.row());
    if (rec.value(0).toString() == TotalKey())
        return false;
    const SprAnalParams &p = mDat->params;
    if (mByDates) {
        *start = p.startText;
        *end = p.endText;
    } else {
        *start = MonthStart(mDat->MesFrom(), p.workYear);
        *end = MonthEnd(mDat->MesTo(), p.workYear);
    }
    const OptGrid mine = Grid();
    // The AnalCode columns are numbered by shown levels, not by grid rows, so next advances on
    // shown levels alone. With levels 1 and 3 shown and 2 hidden, AnalCode1 goes to row 0 and
    // AnalCode2 to row 2, while row 1 keeps its own filter.
    int next = 1;
    for (int r = 0; r < MaxLevels; ++r) {
        (*grid)[r].label = mine[r].label;
        if (!IsNotShown(mine[r].filter))
            (*grid)[r].filter =
                RemoveSpace(rec.value(QStringLiteral("AnalCode%1").arg(next++)).toString());
        else
            (*grid)[r].filter = RemoveSpace(mine[r].filter);
    }
    return true;
}

void TSprAnalForm::AnalDocViewClick()
{
    QString start, end;
    OptGrid grid;
    if (!DocForm || !DrillPreset(&start, &end, &grid))
        return;
    // Remembered before the dialog opens, because ShowSheet moves the selection to the first row.
    const int row = GridAnal->currentIndex().row();
    DocForm->Preset(start, end, mDat->params.smetka, grid);
    DocForm->ShowModal();
    // Postings may have changed while the dialog was open, so the next run must read them again;
    // the table itself is not refilled here.
    Requery();
    ShowSheet();
    if (row >= 0 && row < mSheet->rowCount())
        GridAnal->selectRow(row);
}

} // namespace mirt::accounts
