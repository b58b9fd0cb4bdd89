/*
 * Lets the user choose a period, an account, its levels and a side, and shows the account's
 * analytic correspondences. BtnProcessClick copies the widgets into the engine's params and runs
 * it; ShowSheet then loads the lines of SPRANAL into the grid's own model and lays out its
 * columns. The preview, the text report, Excel and Word share Output(), which is built from the
 * params of the engine, and the drill-down turns the current line into a preset for the
 * chronological form.
 */
#include "SprRefForm.h"
#include "DateCalendar.h"

#include "SheetGrid.h"

#include "HelpAnal.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "ShellUi.h"
#include "SprHron.h"
#include "SysPar.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace mirt::accounts {

// The lines of SPRANAL as the grid shows them: "ОБЩО" for the total, a zero sum as nothing,
// lines without a correspondent account in bold red.
class TSprRefForm::LinesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetLines(const QList<RefLine> &lines, int decimals)
    {
        // The number of lines may change, so the views are told to start afresh; ShowSheet selects
        // a row again afterwards.
        beginResetModel();
        mLines = lines;
        mDec = decimals;
        endResetModel();
    }
    const QList<RefLine> &Lines() const { return mLines; }
    void SetTitles(const QStringList &titles)
    {
        mTitles = titles;
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(mLines.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex &idx, int role) const override
    {
        if (!idx.isValid() || idx.row() >= mLines.size())
            return {};
        const RefLine &l = mLines[idx.row()];
        switch (role) {
        case Qt::DisplayRole:
            return RefCellText(l, idx.column(), mDec);
        case Qt::TextAlignmentRole:
            // Column 7 holds the sum; the seven before it are texts.
            return idx.column() == 7 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        case Qt::ForegroundRole:
            return l.Detail() ? QColor(Qt::black) : QColor(Qt::red);
        case Qt::FontRole: {
            QFont f;
            f.setBold(!l.Detail());
            return f;
        }
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // value() gives an empty title while no titles are set, as before the first run.
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return mTitles.value(section);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    QList<RefLine> mLines;
    QStringList mTitles;
    int mDec = 2;
};

TSprRefForm::TSprRefForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                         QWidget *parent)
    : TAnalSheetForm(db, workDir, parent),
      mDat(std::make_unique<TSprRefDat>(db, work, workDir)), mSheet(new LinesModel(this))
{
    setWindowTitle(QStringLiteral("Аналитични кореспонденции на сметка"));
    StartDate = new shell::TDateField(QStringLiteral("От дата"));
    EndDate = new shell::TDateField(QStringLiteral("До дата"));
    StartDate->setToolTip(QStringLiteral("От дата"));
    EndDate->setToolTip(QStringLiteral("До дата"));
    mTop->addWidget(new QLabel(QStringLiteral("От дата")), 0, 0);
    mTop->addWidget(StartDate, 0, 1);
    mTop->addWidget(new QLabel(QStringLiteral("До дата")), 1, 0);
    mTop->addWidget(EndDate, 1, 1);
    // Six levels: the quantity row of the other sheets has no column in the postings.
    GridOpt->setRowHidden(MaxLevels - 1, true);
    SaldaBox->hide();
    mSaldaLbl->hide();
    VidGroup = new TRadioGroup(QStringLiteral("Дт или Кт"),
                               {QStringLiteral("по дебита"), QStringLiteral("по кредита")});
    // Neither side is preselected; Process refuses to run until one is chosen.
    VidGroup->SetItemIndex(-1);
    mTop->addWidget(VidGroup, 2, 4, 2, 1);
    BtnPrint->setText(QStringLiteral("&Печат"));
    BtnExit->setText(QStringLiteral("&Изход"));

    GridRef = new QTableView;
    GridRef->setModel(mSheet);
    GridRef->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRef->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridRef->setSelectionMode(QAbstractItemView::SingleSelection);
    GridRef->verticalHeader()->hide();
    ColourGridTitles(GridRef);
    GridRef->setContextMenuPolicy(Qt::ActionsContextMenu);
    AnalDocView = new QAction(QStringLiteral("&Документи за избрана аналитичност"), this);
    // The two contractor items come from the base form and are offered here in the grid's context
    // menu, next to the drill-down.
    GridRef->addActions({AnalDocView, KontCodeItem, KontBulstatItem});
    mLay->addWidget(GridRef, 1);
    setTabOrder(StartDate, EndDate);
    setTabOrder(EndDate, Smetka);
    resize(1000, 650);

    connect(BtnExcel, &QPushButton::clicked, this, &TSprRefForm::BtnExcelClick);
    connect(BtnWord, &QPushButton::clicked, this, &TSprRefForm::BtnWordClick);
    connect(AnalDocView, &QAction::triggered, this, &TSprRefForm::AnalDocViewClick);
    SetOutputEnabled(false);
}

TSprRefForm::~TSprRefForm() = default;

bool TSprRefForm::ReadStru(const QString &smetka, SmetStru *s)
{
    // The same reading as in Process, so the levels offered in the options match those the engine
    // accepts, without a quantity level.
    return GetRefStru(mDb, smetka, s);
}

reg::THelpSmetForm *TSprRefForm::SmetChooser() const
{
    return HelpAnalForm;
}

void TSprRefForm::FormActivate()
{
    if (!ActivationStarts())
        return;
    // Tag is 0 for a newly opened form: the period becomes the whole current month and the pick
    // lists of an earlier use are emptied.
    if (Tag == 0) {
        const QString format = QStringLiteral("dd.MM.yyyy");
        StartDate->setDate(QDate::fromString(MonthStart(SysTekMes, WorkYear), format));
        EndDate->setDate(QDate::fromString(MonthEnd(SysTekMes, WorkYear), format));
        mLists.EmptyRange(1, MaxLevels);
    }
    EnableOptions(false);
    SetOutputEnabled(false);
    StartDate->setFocus();
    QString err;
    if (!WorkTablesReady(CreateWTables(mDat->Work(), &err), err))
        return;
    // Forces a fresh read of the postings even if the account, dates and side equal those of the
    // last run.
    mDat->NeedRequery = true;
    // Set last, so a failure with the work tables leaves the form to be set up again at its next
    // activation.
    Tag = 1;
}

void TSprRefForm::done(int r)
{
    // Lets the next opening start from the default period and empty pick lists.
    Tag = 0;
    QDialog::done(r);
}

bool TSprRefForm::BtnProcessClick()
{
    // The method can also be called directly, so the button's state is checked here as well.
    if (!BtnProcess->isEnabled())
        return false;
    SprRefParams &p = mDat->params;
    p.startText = StartDate->text();
    p.endText = EndDate->text();
    p.smetka = Smetka->text();
    const int vid = VidGroup->ItemIndex();
    // Index 0 is debit and 1 is credit. No choice, -1, becomes None, which Process rejects with
    // the focus on the side.
    p.side = vid == 0 ? RefSide::Debit : vid == 1 ? RefSide::Credit : RefSide::None;
    p.grid = Grid();
    p.byCode = ByCode();
    p.kontByCode = KontCodeItem->isChecked();
    p.decimals = SysTotalDec;
    const RunResult r = RunWithBar([this](const Progress &progress) { return mDat->Process(progress); });
    if (!r.ok) {
        // The engine names the parameter it refused and the cursor goes to its field. Focus::None
        // means that no field is to blame, as with a database error.
        switch (r.focus) {
        case Focus::StartDate:
            StartDate->setFocus();
            break;
        case Focus::EndDate:
            EndDate->setFocus();
            break;
        case Focus::Smetka:
            Smetka->setFocus();
            break;
        case Focus::Side:
            VidGroup->Button(0)->setFocus();
            break;
        case Focus::None:
            break;
        }
        return false;
    }
    ShowSheet();
    SetOutputEnabled(true);
    GridRef->setFocus();
    return true;
}

RefOutput TSprRefForm::Output() const
{
    RefOutput o;
    const SprRefParams &p = mDat->params;
    o.work = mDat->Work();
    o.start = p.startText;
    o.end = p.endText;
    o.smetka = p.smetka;
    o.smetName = mDat->Stru().name;
    // Process never succeeds with None, so after a good run "not credit" means debit.
    o.debit = p.side != RefSide::Credit;
    const ShownLevels &sh = mDat->Shown();
    // One title per shown level in display order. ShowRow counts from 1, the grid's rows from 0.
    for (int k = 1; k <= sh.ShowCount; ++k)
        o.levelTitles << RightStr(p.grid[sh.ShowRow[k] - 1].label, 3);
    o.company = SysName;
    o.user = CurUserName;
    o.decimals = p.decimals;
    return o;
}

void TSprRefForm::ShowSheet()
{
    const RefOutput o = Output();
    mSheet->SetLines(ReadRefLines(o.work), o.decimals);
    const QList<RefColumn> cols = RefColumns(o, mSheet->Lines());
    QStringList titles(8, QStringLiteral(" "));
    // Every column is hidden first, so those used by an earlier run with more levels do not
    // linger; the loop below brings back the ones RefColumns lists.
    for (int c = 0; c < 8; ++c) {
        GridRef->setColumnHidden(c, true);
        GridRef->setColumnWidth(c, 30);
    }
    for (const RefColumn &c : cols) {
        titles[c.field] = c.title;
        GridRef->setColumnHidden(c.field, false);
    }
    // The titles must be in place before the widths are measured, since the header's size hint
    // depends on them.
    mSheet->SetTitles(titles);
    // The outputs' widths, or what the screen's font needs when that is more.
    const QAbstractItemView *view = GridRef;
    // For an output width of 80, cells needing 95 and a title needing 60, the column gets 95. The
    // base class pointer is needed because QTableView makes sizeHintForColumn() protected.
    for (const RefColumn &c : cols)
        GridRef->setColumnWidth(c.field,
                                std::max({c.width, view->sizeHintForColumn(c.field),
                                          GridRef->horizontalHeader()->sectionSizeHint(c.field)}));
    // Gives the drill-down a current line straight after a run.
    if (mSheet->rowCount() > 0)
        GridRef->selectRow(0);
}

void TSprRefForm::BtnPrintClick()
{
    PrintSelected([this] { RefPreview(Output(), this); }, [this] { PageView(); });
}

void TSprRefForm::PageView()
{
    // Called on the spot so that the busy state ends with the building of the report and does not
    // last while its pages are viewed.
    const TDosReport rep = [this] {
        shell::BusyScope busy;
        return RefDos(Output());
    }();
    rep.PageView(WorkDir, ToolDir);
}

bool TSprRefForm::BtnExcelClick()
{
    return RefExcel(Output(), WorkDir);
}

void TSprRefForm::BtnWordClick()
{
    shell::BusyScope busy;
    // The Word document is made by way of the Excel export, whose success or failure is handed on
    // through the callback.
    ExportToWord(
        WorkDir, [this] { return BtnExcelClick(); },
        QStringLiteral("Microsoft Word не може да бъде стартиран."));
}

bool TSprRefForm::DrillPreset(chrono::Hron6Preset *p) const
{
    const QModelIndex idx = GridRef->currentIndex();
    // Without a current line there is nothing to preset, and the caller must not open the form.
    if (!idx.isValid() || idx.row() >= mSheet->rowCount())
        return false;
    const RefLine &l = mSheet->Lines()[idx.row()];
    const SprRefParams &params = mDat->params;
    const QString format = QStringLiteral("dd.MM.yyyy");
    *p = {};
    p->start = QDate::fromString(params.startText, format);
    p->end = QDate::fromString(params.endText, format);
    // The account goes to the chosen side and the line's correspondent to the other. On the debit
    // side, account 411 with correspondent 702 gives dtSmet 411 and ktSmet 702; on the credit side
    // they change places. Subtotals and the total leave the other account blank.
    p->debitCells = params.side != RefSide::Credit;
    (p->debitCells ? p->dtSmet : p->ktSmet) = params.smetka;
    (p->debitCells ? p->ktSmet : p->dtSmet) = l.anal[6];
    // Must come before the cells are filled, as the first text of this line is the total's key and
    // not an item.
    if (l.total)
        return true; // every document of the account
    const ShownLevels &sh = mDat->Shown();
    for (int k = 1; k <= sh.ShowCount; ++k) {
        const int level = sh.ShowLevel[k];
        const int nom = mDat->AnalNom(level);
        // Cells go by the account's level, the line's fields by display position: with levels 1
        // and 3 shown, k = 2 fills cells[2] from index 1. Nomenclatures 9000 to 9999 have no item
        // list, so the shown text serves as the code. On a subtotal the cleared levels stay blank
        // and do not narrow the preset.
        p->cells[size_t(level - 1)] =
            RemoveSpace(nom >= 9000 && nom <= 9999 ? l.anal[size_t(k - 1)] : l.code[size_t(k - 1)]);
    }
    return true;
}

void TSprRefForm::AnalDocViewClick()
{
    chrono::Hron6Preset p;
    // The chronological form is optional. The preset is handed over before the form opens, and the
    // focus returns to the same grid afterwards.
    if (!HronForm || !DrillPreset(&p))
        return;
    HronForm->PresetHron6(p);
    HronForm->ShowModal();
    GridRef->setFocus();
}

} // namespace mirt::accounts
