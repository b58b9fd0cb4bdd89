#include "SprHron7.h"

#include "Hron7Out.h"
#include "MainDat.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SysPar.h"

#include <QApplication>
#include <QHeaderView>
#include <QSqlRecord>
#include <QTableView>

mirt::chrono::TSprHron7Form *SprHron7Form = nullptr;

namespace mirt::chrono {

TSprHron7Form::TSprHron7Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent)
    : THronResultForm(parent), mDb(db), mWork(std::move(work)), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("К р ъ с т о с а н а   в е д о м о с т"));
    resize(900, 560);
    mModel = new THronSqlModel(this);
    mModel->moneyCols = {4, 5};
    mModel->highlight = [this](int row) {
        return mModel->record(row).value(2).toString().isEmpty() &&
               mModel->record(row).value(3).toString().isEmpty();
    };
    Grid->setModel(mModel);
}

TSprHron7Form::~TSprHron7Form() = default;

bool TSprHron7Form::CreateWTables()
{
    QString err;
    if (CreateTblHron7(mWork, &err))
        return true;
    ShowMessage(
        MsgKind::Error,
        WorkTableMessage(QStringLiteral("Hr7Smet.Dat"),
                         QStringLiteral("Кръстосаната ведомост не може да бъде подготвена.")));
    return false;
}

void TSprHron7Form::FormActivate()
{
    mModel->clear();
    if (!CreateWTables()) {
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    LoadSysParams(mDb);
    ResetOfficeExport();
    setWindowTitle("Кръстосана ведомост " + Hron7PeriodText(Period()));
    Tag = 1;
    FillTable();
    SetOutputsEnabled(!mRows.isEmpty());
}

void TSprHron7Form::FillTable()
{
    Grid->setEnabled(false);
    QString err;
    {
        THronProgress bar(QStringLiteral("Подготовка за печат"), RowTotal);
        if (!RunHron7(mDb, QryHron7, SysTotalDec, &mRows, &err, [&](int pos, int max) {
                bar.Step(pos, max);
                if (max > 0)
                    RowTotal = max;
            })) {
            mRows.clear();
            ShowMessage(MsgKind::Error, "Грешка: " + err);
        }
    }
    if (!StoreHron7(mWork, mRows, &err))
        ShowMessage(MsgKind::Error, "Грешка: " + err);
    mModel->setQuery(Hron7TableSql(), mWork);
    const QStringList labels = {QStringLiteral("Сметка"),    QStringLiteral("Наименование"),
                                QStringLiteral("Дт сметка"), QStringLiteral("Кт сметка"),
                                QStringLiteral("Дт оборот"), QStringLiteral("Кт оборот")};
    for (int i = 0; i < labels.size(); ++i)
        mModel->setHeaderData(i, Qt::Horizontal, labels[i]);
    const int cw = Grid->fontMetrics().horizontalAdvance('0');
    Grid->setColumnWidth(1, 41 * cw);
    Grid->setColumnWidth(4, 15 * cw);
    Grid->setColumnWidth(5, 15 * cw);
    Grid->setEnabled(true);
}

THron7Out TSprHron7Form::Out() const
{
    return THron7Out(mRows, AccountNames(mDb), Hron7PeriodText(Period()), SysName, CurUserName,
                     SysTotalDec);
}

void TSprHron7Form::PageView()
{
    Out().PageView(mWorkDir);
}

void TSprHron7Form::BtnPrintClick()
{
    PrintSelected(
        [this] {
            const THron7Out out = Out();
            out.Layout()->Preview(this);
            GotoBookmark(0);
        },
        [this] {
            PageView();
            GotoBookmark(mModel->rowCount() - 1);
        });
}

void TSprHron7Form::BtnExcelClick()
{
    const int row = Bookmark();
    Out().ExportExcel(mWorkDir);
    GotoBookmark(row);
}

void TSprHron7Form::BtnWordClick()
{
    Out().ExportWord(mWorkDir);
}

} // namespace mirt::chrono
