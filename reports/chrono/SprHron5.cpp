#include "SprHron5.h"
#include "Database.h"

#include "Hron5Out.h"
#include "MainDat.h"
#include "Mask.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SysPar.h"

#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

mirt::chrono::TSprHron5Form *SprHron5Form = nullptr;

namespace mirt::chrono {
namespace {

QStandardItem *Num(double x)
{
    auto *it = new QStandardItem(report::FormatMask(QStringLiteral("#,##0.00"), x));
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// Nothing is shown or written from documents that could not be read: the failure is told.
void OutputOf(const THron5Out &out, const std::function<void()> &run)
{
    if (TellOutputFailure(out.lastError()))
        return;
    run();
    TellOutputFailure(out.lastError());
}

} // namespace

TSprHron5Form::TSprHron5Form(db::Database &db, QSqlDatabase work, QString workDir,
                             QWidget *parent)
    : THronResultForm(parent), mDb(db), mWork(std::move(work)), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("Ведомост по сметки и документи"));
    resize(1000, 620);
    mBody->removeWidget(Grid);
    auto *split = new QSplitter(Qt::Vertical, this);
    GridSmet = Grid;
    split->addWidget(GridSmet);
    GridDoc = new QTableView(split);
    GridDoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDoc->setSelectionBehavior(QAbstractItemView::SelectRows);
    split->addWidget(GridDoc);
    mBody->addWidget(split);
    mPairModel = new QStandardItemModel(this);
    mDocModel = new local::WorkTableModel(this);
    GridSmet->setModel(mPairModel);
    GridDoc->setModel(mDocModel);
    connect(GridSmet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowDocs(); });
}

TSprHron5Form::~TSprHron5Form() = default;

void TSprHron5Form::FormActivate()
{
    LoadSysParams(mDb);
    ResetOfficeExport();
    setWindowTitle("Ведомост по сметки и документи " + PeriodText(Period()));
    LoadHron5();
    SetOutputsEnabled(!mPairs.isEmpty());
    Tag = 1;
}

void TSprHron5Form::LoadHron5()
{
    // HR5DOC is written by a thread of its own during the run: the grid reads nothing from the
    // work connection until it is whole.
    mDocModel->Clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString err;
    const bool ok = RunHron5Into(mDb, QryHron5, QryDoc5, SysTotalDec, mWork, &mPairs, &err);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        mPairs.clear();
        ShowMessage(MsgKind::Error, db::errorMessage(err));
    }
    mPairModel->clear();
    mPairModel->setHorizontalHeaderLabels(
        {"Дт сметка", "Наименование", "Кт сметка", "Наименование", "Стойност"});
    for (const Hron5Pair &p : mPairs)
        mPairModel->appendRow({new QStandardItem(p.dt), new QStandardItem(p.dtName),
                               new QStandardItem(p.kt), new QStandardItem(p.ktName), Num(p.suma)});
    GridSmet->setColumnWidth(1, 250);
    GridSmet->setColumnWidth(3, 250);
    GotoBookmark(0);
    ShowDocs();
}

void TSprHron5Form::ShowDocs()
{
    mDocModel->Clear();
    mDocModel->SetHeaders(
        {"Тип док.", "Описание на документа", "Номер", "Дата", "Архив", "Арх. No", "Стойност"});
    const int row = GridSmet->currentIndex().row();
    if (row < 0 || row >= mPairs.size())
        return;
    // The pair's documents are read from the work table a page at a time as the grid shows them.
    mDocModel->SetCell([](const QVariantList &line, int column, int role) -> QVariant {
        const Hron5Doc d = Hron5DocOf(line);
        if (role == Qt::TextAlignmentRole && column == 6)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const QString texts[] = {d.type, d.text, d.numb,
                                 d.date.toString(QStringLiteral("dd.MM.yyyy")), d.arc, d.arcn,
                                 report::FormatMask(QStringLiteral("#,##0.00"), d.suma)};
        return column >= 0 && column < 7 ? texts[column] : QString();
    });
    QString err;
    if (!mDocModel->SetQuery(mWork, QStringLiteral("HR5DOC"), Hron5DocColumns(),
                             QStringLiteral("PairNo = ?"), {mPairs[row].no}, 7, &err))
        ShowMessage(MsgKind::Error, db::errorMessage(err));
    GridDoc->setColumnWidth(1, 300);
}

THron5Out TSprHron5Form::Out() const
{
    return THron5Out(mPairs, mWork, PeriodText(Period()), SysName, CurUserName, SysTotalDec);
}

void TSprHron5Form::PageView()
{
    const int row = Bookmark();
    const THron5Out out = Out();
    OutputOf(out, [&] { out.PageView(mWorkDir); });
    GotoBookmark(row);
}

void TSprHron5Form::BtnPrintClick()
{
    const int row = Bookmark();
    const bool printed = PrintSelected(
        [this] {
            const THron5Out out = Out();
            const auto layout = out.Layout();
            OutputOf(out, [&] { layout->Preview(this); });
        },
        [this] { PageView(); });
    if (printed)
        GotoBookmark(row);
}

void TSprHron5Form::BtnExcelClick()
{
    const int row = Bookmark();
    const THron5Out out = Out();
    OutputOf(out, [&] { out.ExportExcel(mWorkDir); });
    GotoBookmark(row);
}

void TSprHron5Form::BtnWordClick()
{
    const THron5Out out = Out();
    OutputOf(out, [&] { out.ExportWord(mWorkDir); });
}

} // namespace mirt::chrono
