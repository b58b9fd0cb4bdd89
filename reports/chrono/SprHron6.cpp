#include "SprHron6.h"

#include "SprHron4.h"

#include "MainDat.h"
#include "Mask.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "SysPar.h"

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

mirt::chrono::TSprHron6Form *SprHron6Form = nullptr;

namespace mirt::chrono {
namespace {

QStandardItem *Num(const QString &t)
{
    auto *it = new QStandardItem(t);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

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
    auto *split = new QSplitter(Qt::Vertical, this);
    DtAnalGrid = MakeGrid(split);
    KtAnalGrid = MakeGrid(split);
    split->addWidget(DtAnalGrid);
    split->addWidget(KtAnalGrid);
    Hron6Pages->addTab(split, QStringLiteral("&Аналитичности"));
    DocGrid = MakeGrid(this);
    Hron6Pages->addTab(DocGrid, QStringLiteral("&Документи"));
    auto *par = new QWidget(this);
    auto *pv = new QVBoxLayout(par);
    pv->addWidget(new QLabel(
        QStringLiteral("Включване на допълнителни колони в справките за материалните запаси"),
        par));
    ParMat = CheckList(QStringLiteral("ДАННИ ЗА МАТЕРИАЛНИТЕ ЗАПАСИ"),
                       {"Количество", "Стойност", "Валутна стойност", "Доставна стойност",
                        "Отстъпка", "ДДС", "Акциз"},
                       par);
    pv->addWidget(ParMat);
    pv->addWidget(new QLabel(
        QStringLiteral("Включване на допълнителни колони в справките за валутата"), par));
    ParVal = CheckList(QStringLiteral("ДАННИ ЗА ВАЛУТАТА"),
                       {"Количество", "Стойност", "Доставна стойност", "Курс на БНБ", "Курс евро",
                        "Валутна разлика"},
                       par);
    pv->addWidget(ParVal);
    Hron6Pages->addTab(par, QStringLiteral("&Параметри"));
    mBody->addWidget(Hron6Pages);

    mHead = new QStandardItemModel(this);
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
    mDat = std::make_unique<THron2Dat>(mDb);
    mDat->decimals = SysTotalDec;
    mDat->euroRate = EuroRate;
    mDat->euroUnits = EuroUnits;
    Tag = 1;
    mHead->clear();
    mDt->clear();
    mKt->clear();
    mDoc->clear();
    mRes = {};
    Hron6Pages->setEnabled(false);
    if (mTablesOk)
        LoadHron6();
}

void TSprHron6Form::LoadHron6()
{
    QString err;
    bool ok;
    {
        THronProgress bar(QStringLiteral("Подготовка на данните"), DocCount);
        ok = FillHron6(mDb, *mDat, mWorkDir, Selector, Postings, &mRes, &err,
                       [&](int pos, int max) { bar.Step(pos, max); }) &&
             StoreHron6(mWork, mRes, &err);
    }
    if (!ok) {
        mRes = {};
        ShowMessage(MsgKind::Error, "Грешка: " + err);
    }
    FillHron4Heads(mHead, mRes.headers);
    // The statement's own caption of the credit column begins with a Latin K.
    mHead->setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("Kт сметка")));
    SmetGrid->setColumnWidth(0, 300);
    SmetGrid->setColumnWidth(1, 300);
    const bool any = !mRes.headers.isEmpty();
    Hron6Pages->setEnabled(any);
    SetOutputsEnabled(any && mTablesOk);
    if (any) {
        SmetGrid->setFocus();
        GotoBookmark(0);
    }
}

void TSprHron6Form::ShowCurrent()
{
    const int row = SmetGrid->currentIndex().row();
    mDt->clear();
    mKt->clear();
    mDoc->clear();
    mDoc->setHorizontalHeaderLabels({"Тип док.", "Наименование", "Номер", "Дата", "Архив",
                                     "Арх. No", "Описание", "Стойност", "Д Д С"});
    if (row < 0 || row >= mRes.headers.size())
        return;
    const Hron4Header &h = mRes.headers[row];
    QList<Hron4Detail> dt, kt;
    for (const Hron4Detail &d : mRes.dt)
        if (d.smetKey == h.key)
            dt << d;
    for (const Hron4Detail &d : mRes.kt)
        if (d.smetKey == h.key)
            kt << d;
    FillHron4Side(*mDat, DtAnalGrid, mDt, true, h.dt, dt, ParMat, ParVal);
    FillHron4Side(*mDat, KtAnalGrid, mKt, false, h.kt, kt, ParMat, ParVal);
    for (const Hron6Doc &d : mRes.docs)
        if (d.smet == h.key)
            mDoc->appendRow({new QStandardItem(d.tip), new QStandardItem(d.name),
                             new QStandardItem(d.nomer),
                             new QStandardItem(d.data.toString(QStringLiteral("dd.MM.yyyy"))),
                             new QStandardItem(d.arc), new QStandardItem(d.arcNumb),
                             new QStandardItem(d.opis), Num(Money(d.docS)), Num(Money(d.dds))});
}

} // namespace mirt::chrono

namespace mirt::chrono {

int TSprHron6Form::FilterKey() const
{
    // Every page but the accounts page follows the current header row.
    if (Hron6Pages->currentIndex() == SmetSheet)
        return 0;
    const int row = SmetGrid->currentIndex().row();
    return row >= 0 && row < mRes.headers.size() ? mRes.headers[row].key : 0;
}

Hron4OutParams TSprHron6Form::Params() const
{
    return Hron4Params(Period(), true, FilterKey());
}

void TSprHron6Form::BtnPrintClick()
{
    const int row = Bookmark();
    if (PrintWide(this, THron6Out(mRes, *mDat, Params()), mWorkDir))
        GotoBookmark(row);
}

void TSprHron6Form::BtnExcelClick()
{
    THron6Out(mRes, *mDat, Params()).ExportExcel(mWorkDir);
}

void TSprHron6Form::BtnWordClick()
{
    THron6Out(mRes, *mDat, Params()).ExportWord(mWorkDir);
}

} // namespace mirt::chrono
