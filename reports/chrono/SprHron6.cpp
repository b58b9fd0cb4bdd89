#include "SprHron6.h"
#include "Database.h"

#include "HronPages.h"
#include "SprHron4.h"

#include "MainDat.h"
#include "Mask.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "SysPar.h"

#include <QListWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

mirt::chrono::TSprHron6Form *SprHron6Form = nullptr;

namespace mirt::chrono {
namespace {

QString Money(double x)
{
    return report::FormatMask(Hron4MoneyMask(), x);
}

} // namespace

TSprHron6Form::TSprHron6Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent)
    : THronResultForm(parent), mDb(db), mWork(std::move(work)), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("Ведомост по аналитични сметки и документи"));
    resize(1000, 620);
    Hron6Pages = new QTabWidget(this);
    mBody->removeWidget(Grid);
    SmetGrid = Grid;
    Hron6Pages->addTab(SmetGrid, QStringLiteral("&Сметки"));
    Hron6Pages->addTab(SidesPage(this, &DtAnalGrid, &KtAnalGrid),
                       QStringLiteral("&Аналитичности"));
    DocGrid = MakeGrid(this);
    Hron6Pages->addTab(DocGrid, QStringLiteral("&Документи"));
    Hron6Pages->addTab(Hron4ParamsPage(this, &ParMat, &ParVal), QStringLiteral("&Параметри"));
    mBody->addWidget(Hron6Pages);

    mHead = Hron4HeadModel(true, this);
    mDt = new QStandardItemModel(this);
    mKt = new QStandardItemModel(this);
    mDoc = new QStandardItemModel(this);
    SmetGrid->setModel(mHead);
    DtAnalGrid->setModel(mDt);
    KtAnalGrid->setModel(mKt);
    DocGrid->setModel(mDoc);
    connect(Hron6Pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == AnalSheet || page == DocSheet)
            ShowCurrent();
    });
}

TSprHron6Form::~TSprHron6Form() = default;

bool TSprHron6Form::CreateWTables()
{
    QString failed, err;
    if (CreateHron6Tables(mWork, &failed, &err))
        return true;
    ShowMessage(MsgKind::Error, Hron6TableMessage(failed));
    return false;
}

void TSprHron6Form::FormActivate()
{
    LoadSysParams(mDb);
    setWindowTitle(Hron6Caption(Period()));
    mTablesOk = CreateWTables();
    SetOutputsEnabled(false);
    ResetOfficeExport();
    Hron6Pages->setCurrentIndex(SmetSheet);
    mDat = NewHron2Dat(mDb);
    Tag = 1;
    mHead->Clear();
    mDt->clear();
    mKt->clear();
    mDoc->clear();
    Hron6Pages->setEnabled(false);
    if (mTablesOk)
        LoadHron6();
}

void TSprHron6Form::LoadHron6()
{
    FillHron4Heads(mHead, mWork, true, [&](QString *e, const Progress &p) {
        return RunHron6(mDb, *mDat, mWorkDir, Selector, mWork, e, p);
    });
    SmetGrid->setColumnWidth(0, 300);
    SmetGrid->setColumnWidth(1, 300);
    const bool any = mHead->rowCount() > 0;
    Hron6Pages->setEnabled(any);
    SetOutputsEnabled(any && mTablesOk);
    if (any) {
        SmetGrid->setFocus();
        GotoBookmark(0);
    }
}

void TSprHron6Form::ShowCurrent()
{
    mDoc->clear();
    mDoc->setHorizontalHeaderLabels({"Тип док.", "Наименование", "Номер", "Дата", "Архив",
                                     "Арх. No", "Описание", "Стойност", "Д Д С"});
    const Hron4SideViews v{DtAnalGrid, KtAnalGrid, mDt, mKt, ParMat, ParVal};
    FillHron4Sides(*mDat, nullptr, {}, {}, v);
    const Hron4Header h = Header(SmetGrid->currentIndex().row());
    if (h.key <= 0)
        return;
    QString err;
    if (!THron4Reader(mWork, true).Each(
            h.key,
            [&](const Hron4Header &x, const QList<Hron4Detail> &dt, const QList<Hron4Detail> &kt,
                const QList<Hron6Doc> &docs) {
                FillHron4Sides(*mDat, &x, dt, kt, v);
                for (const Hron6Doc &d : docs)
                    mDoc->appendRow({new QStandardItem(d.tip), new QStandardItem(d.name),
                                     new QStandardItem(d.nomer),
                                     new QStandardItem(d.data.toString(QStringLiteral("dd.MM.yyyy"))),
                                     new QStandardItem(d.arc), new QStandardItem(d.arcNumb),
                                     new QStandardItem(d.opis), NumItem(Money(d.docS)),
                                     NumItem(Money(d.dds))});
            },
            &err))
        ShowMessage(MsgKind::Error, db::errorMessage(err));
}

} // namespace mirt::chrono

namespace mirt::chrono {

int TSprHron6Form::HeaderCount() const
{
    return mHead->rowCount();
}

Hron4Header TSprHron6Form::Header(int row) const
{
    return Hron4HeadAt(mHead, row);
}

int TSprHron6Form::FilterKey() const
{
    // Every page but the accounts page follows the current header row.
    if (Hron6Pages->currentIndex() == SmetSheet)
        return 0;
    return Header(SmetGrid->currentIndex().row()).key;
}

Hron4OutParams TSprHron6Form::Params() const
{
    return Hron4Params(Period(), true, FilterKey());
}

void TSprHron6Form::BtnPrintClick()
{
    const int row = Bookmark();
    const THron6Out out(mWork, *mDat, Params());
    const bool printed = PrintWide(this, out, mWorkDir);
    TellHron4Out(out);
    if (printed)
        GotoBookmark(row);
}

void TSprHron6Form::BtnExcelClick()
{
    const THron6Out out(mWork, *mDat, Params());
    out.ExportExcel(mWorkDir);
    TellHron4Out(out);
}

void TSprHron6Form::BtnWordClick()
{
    const THron6Out out(mWork, *mDat, Params());
    out.ExportWord(mWorkDir);
    TellHron4Out(out);
}

} // namespace mirt::chrono
