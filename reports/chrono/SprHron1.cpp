/*
 * Runs statement 1 on activation and serves its outputs. The composed query goes from the
 * accounting database into HR1DOC on the work connection, and the grid then reads that table
 * through mModel. The run leaves only columns and totals in memory, so print, PAGEVIEW, Excel and
 * Word get their rows through Result(), which loads them once per run. Each activation starts
 * over: table, run, grid, then the output buttons.
 */
#include "SprHron1.h"
#include "Database.h"

#include "Hron1Out.h"
#include "MainDat.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SysPar.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

mirt::chrono::TSprHron1Form *SprHron1Form = nullptr;

namespace mirt::chrono {

TSprHron1Form::TSprHron1Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent)
    : THronResultForm(parent), mDb(db), mWork(std::move(work)), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("Хронологична ведомост по синтетични сметки"));
    resize(900, 560);
    mModel = new THronSqlModel(this);
    Grid->setModel(mModel);
}

bool TSprHron1Form::CreateTblHron()
{
    QString err;
    if (CreateTblHron1(mWork, &err))
        return true;
    ShowMessage(
        MsgKind::Error,
        WorkTableMessage(QStringLiteral("Hr1Doc.Dat"),
                         QStringLiteral("Хронологичната ведомост не може да бъде подготвена.")));
    return false;
}

void TSprHron1Form::FormActivate()
{
    // HR1DOC is written by a thread of its own during the run: the grid holds no read of the
    // work connection until it is whole.
    mModel->clear();
    if (!CreateTblHron()) {
        // The close is queued so that it happens after this activation has returned to the event
        // loop, not in the middle of it.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    LoadSysParams(mDb);
    ResetOfficeExport();
    setWindowTitle("Хронологична ведомост по синтетични сметки " + PeriodText(Period()));
    QString err;
    // Dropped before the run, so that even after a failed run Result() cannot hand out the rows of
    // the previous one.
    mShownLoaded = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        THronProgress bar(QStringLiteral("Зареждане на данните"));
        const bool ran = RunHron1Into(mDb, QryDetHron1, SysTotalDec, mWork, &mRes, &err,
                                      [&](int pos, int max) { bar.Step(pos, max); });
        QApplication::restoreOverrideCursor();
        if (!ran) {
            // The form shows without rows.
            ShowMessage(MsgKind::Error, db::errorMessage(err));
            // After a failure the columns are still needed: they give the table its shape and the
            // loop below its count and captions. StoreHron1 writes that rowless result, so the
            // grid's query has a table to read.
            mRes = {};
            mRes.cols = QryDetHron1.cols;
            if (!StoreHron1(mWork, mRes, &err))
                ShowMessage(MsgKind::Error, db::errorMessage(err));
        }
    }
    const int n = int(mRes.cols.size());
    mModel->setQuery(Hron1TableSql(n), mWork);
    mModel->align.clear();
    const int cw = Grid->fontMetrics().horizontalAdvance('0');
    for (int i = 0; i < n; ++i) {
        const Hron1Column &c = mRes.cols[i];
        mModel->setHeaderData(i, Qt::Horizontal, c.caption);
        mModel->align << (c.align == 'R' ? Qt::AlignRight : Qt::AlignLeft);
        // Widths are counted in digits plus one spare: a column of width 10 with a 7 pixel digit
        // gets 77 pixels.
        Grid->setColumnWidth(i, (c.width + 1) * cw);
    }
    SetOutputsEnabled(mRes.rowCount > 0);
    Tag = 1;
}

// Copies the run's result and replaces its rows with those read from HR1DOC. The reference points
// at the cache, whose contents are replaced by the first call after another activation.
const Hron1Result &TSprHron1Form::Result() const
{
    if (!mShownLoaded) {
        mShown = mRes;
        mShown.rows = LoadHron1Rows(mWork, int(mRes.cols.size()));
        mShownLoaded = true;
    }
    return mShown;
}

void TSprHron1Form::PageView()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    THron1Out out(Result(), PeriodText(Period()), SysName, CurUserName);
    QApplication::restoreOverrideCursor();
    out.PageView(mWorkDir);
}

void TSprHron1Form::BtnPrintClick()
{
    const int row = Bookmark();
    const bool printed = PrintSelected(
        [this] {
            THron1Out out(Result(), PeriodText(Period()), SysName, CurUserName);
            if (auto rep = out.Layout())
                rep->Preview(this);
        },
        [this] { PageView(); });
    if (printed)
        GotoBookmark(row);
}

void TSprHron1Form::BtnExcelClick()
{
    THron1Out(Result(), PeriodText(Period()), SysName, CurUserName).ExportExcel(mWorkDir);
}

void TSprHron1Form::BtnWordClick()
{
    THron1Out(Result(), PeriodText(Period()), SysName, CurUserName).ExportWord(mWorkDir);
}

} // namespace mirt::chrono
