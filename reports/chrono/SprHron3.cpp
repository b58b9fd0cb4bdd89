#include "SprHron3.h"

#include "Hron3Out.h"
#include "MainDat.h"
#include "Mask.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SysPar.h"

#include <QStandardItemModel>
#include <QTableView>

mirt::chrono::TSprHron3Form *SprHron3Form = nullptr;

namespace mirt::chrono {

TSprHron3Form::TSprHron3Form(db::Database &db, QString workDir, QWidget *parent)
    : THronResultForm(parent), mDb(db), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("Хронологична ведомост по дати и синтетични сметки"));
    resize(900, 560);
    mModel = new QStandardItemModel(this);
    Grid->setModel(mModel);
}

TSprHron3Form::~TSprHron3Form() = default;

void TSprHron3Form::FormActivate()
{
    LoadSysParams(mDb);
    ResetOfficeExport();
    setWindowTitle("Хронологична ведомост по дати и синтетични сметки " + PeriodText(Period()));
    mModel->clear();
    mModel->setHorizontalHeaderLabels(
        {"Дт сметка", "Наименование", "Кт сметка", "Наименование", "Дата", "Сума"});
    for (const Hron3Row &r : QryHron3) {
        auto *sum = new QStandardItem(report::FormatMask(QStringLiteral("#,##0.00"), r.suma));
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mModel->appendRow({new QStandardItem(r.dt), new QStandardItem(r.dtName),
                           new QStandardItem(r.kt), new QStandardItem(r.ktName),
                           new QStandardItem(r.date.toString(QStringLiteral("dd.MM.yyyy"))), sum});
    }
    Grid->setColumnWidth(1, 200);
    Grid->setColumnWidth(3, 200);
    SetOutputsEnabled(!QryHron3.isEmpty());
    GotoBookmark(0);
    Tag = 1;
}

void TSprHron3Form::PageView()
{
    THron3Out(QryHron3, PeriodText(Period()), SysName, CurUserName, SysTotalDec).PageView(mWorkDir);
}

void TSprHron3Form::BtnPrintClick()
{
    const int row = Bookmark();
    const bool printed = PrintSelected(
        [this] {
            THron3Out(QryHron3, PeriodText(Period()), SysName, CurUserName, SysTotalDec)
                .Layout()
                ->Preview(this);
        },
        [this] { PageView(); });
    if (printed)
        GotoBookmark(row);
}

void TSprHron3Form::BtnExcelClick()
{
    const int row = Bookmark();
    THron3Out(QryHron3, PeriodText(Period()), SysName, CurUserName, SysTotalDec)
        .ExportExcel(mWorkDir);
    GotoBookmark(row);
}

void TSprHron3Form::BtnWordClick()
{
    THron3Out(QryHron3, PeriodText(Period()), SysName, CurUserName, SysTotalDec)
        .ExportWord(mWorkDir);
}

} // namespace mirt::chrono
