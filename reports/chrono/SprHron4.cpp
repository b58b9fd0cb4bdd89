#include "SprHron4.h"
#include "Database.h"

#include "BarForm.h"
#include "HronPages.h"
#include "MainDat.h"
#include "Mask.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SysPar.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

mirt::chrono::TSprHron4Form *SprHron4Form = nullptr;

namespace mirt::chrono {

QWidget *Hron4ParamsPage(QWidget *parent, QListWidget **parMat, QListWidget **parVal)
{
    return ParamsPage(parent,
                      {"Количество", "Стойност", "Валутна стойност", "Доставна стойност",
                       "Отстъпка", "ДДС", "Акциз"},
                      {true, true}, parMat, parVal);
}

TSprHron4Form::TSprHron4Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent)
    : THronResultForm(parent), mDb(db), mWork(std::move(work)), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("Хронологична ведомост по дати и аналитични сметки"));
    resize(1000, 620);
    Hron4Pages = new QTabWidget(this);
    mBody->removeWidget(Grid);
    SmetGrid = Grid;
    Hron4Pages->addTab(SmetGrid, QStringLiteral("&Сметки"));
    Hron4Pages->addTab(SidesPage(this, &DtAnalGrid, &KtAnalGrid), QStringLiteral("&Аналитичност"));
    Hron4Pages->addTab(Hron4ParamsPage(this, &ParMat, &ParVal), QStringLiteral("&Параметри"));
    mBody->addWidget(Hron4Pages);
    cbDate = new QCheckBox(QStringLiteral("По дати"), this);
    cbDate->setChecked(true);
    mButtons->insertWidget(4, cbDate);

    mHead = Hron4HeadModel(false, this);
    mDt = new QStandardItemModel(this);
    mKt = new QStandardItemModel(this);
    SmetGrid->setModel(mHead);
    DtAnalGrid->setModel(mDt);
    KtAnalGrid->setModel(mKt);
    connect(cbDate, &QCheckBox::clicked, this, [this] { cbDateClick(); });
    connect(Hron4Pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == AnalSheet)
            ShowDetails();
    });
}

TSprHron4Form::~TSprHron4Form() = default;

bool TSprHron4Form::CreateWTables()
{
    QString failed, err;
    if (CreateHron4Tables(mWork, &failed, &err))
        return true;
    ShowMessage(MsgKind::Error, Hron2TableMessage(failed));
    return false;
}

void TSprHron4Form::FormActivate()
{
    LoadSysParams(mDb);
    setWindowTitle("Хронологична ведомост по дати и аналитични сметки " + PeriodText(Period()));
    mTablesOk = CreateWTables();
    SetOutputsEnabled(false);
    ResetOfficeExport();
    Hron4Pages->setCurrentIndex(SmetSheet);
    mByDates = cbDate->isChecked();
    mDat = NewHron2Dat(mDb);
    Tag = 1;
    mHead->Clear();
    mDt->clear();
    mKt->clear();
    if (mTablesOk)
        LoadHron4();
}

void TSprHron4Form::LoadHron4()
{
    FillHron4Heads(mHead, mWork, false, [&](QString *e, const Progress &p) {
        return RunHron4(mDb, *mDat, mWorkDir, Selector, mByDates, mWork, e, p);
    });
    SmetGrid->setColumnHidden(2, !mByDates);
    SmetGrid->setColumnWidth(0, 300);
    SmetGrid->setColumnWidth(1, 300);
    const bool any = mHead->rowCount() > 0;
    Hron4Pages->setEnabled(any);
    SetOutputsEnabled(any && mTablesOk);
    if (any) {
        SmetGrid->setFocus();
        GotoBookmark(0);
    }
}

void TSprHron4Form::cbDateClick()
{
    if (cbDate->isChecked() == mByDates)
        return;
    mByDates = cbDate->isChecked();
    Hron4Pages->setCurrentIndex(SmetSheet);
    if (mTablesOk)
        LoadHron4();
}


QString Hron4MoneyMask()
{
    return SysTotalDec > 0 ? "### ### ##0." + QString(SysTotalDec, '0')
                           : QStringLiteral("### ### ##0");
}

QString Hron4QuantMask(int decimals)
{
    return decimals > 0 ? "### ### ###." + QString(decimals, '#') : QStringLiteral("### ### ###");
}

void FillHron4Heads(local::WorkTableModel *head, const QSqlDatabase &work, bool six,
                    const std::function<bool(QString *error, const Progress &progress)> &fill)
{
    QString err;
    bool ok;
    // The tables are written by a thread of their own during the fill: the grid reads nothing
    // from the work connection until they are whole.
    head->Clear();
    {
        // Counted while the postings are read: a busy bar until the end.
        THronProgress bar(QStringLiteral("Подготовка на данните"), 0);
        ok = fill(&err, [&](int pos, int max) { bar.Step(pos, max); });
    }
    if (ok)
        ok = head->SetQuery(work, six ? QStringLiteral("HR4SMET") : QStringLiteral("HR6SMET"),
                            {"Hr4Key", "DtSmet", "DtName", "KtSmet", "KtName", "RefDate", "Suma"},
                            {}, {}, 4, &err);
    if (!ok)
        ShowMessage(MsgKind::Error, db::errorMessage(err));
}

QVariant Hron4HeadCell(const Hron4Header &h, int column, int role)
{
    if (role == Qt::TextAlignmentRole)
        return column == 3 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case 0:
        return h.dt + " " + h.dtName;
    case 1:
        return h.kt + " " + h.ktName;
    case 2:
        return h.refDate.toString(QStringLiteral("dd.MM.yyyy"));
    case 3:
        return report::FormatMask(Hron4MoneyMask(), h.suma);
    }
    return {};
}

namespace {

Hron4Header HeadOf(const QVariantList &row)
{
    if (row.size() < 7)
        return {};
    return {row[0].toInt(),
            row[1].toString(),
            row[2].toString(),
            row[3].toString(),
            row[4].toString(),
            QDate::fromString(row[5].toString(), Qt::ISODate),
            row[6].toDouble()};
}

} // namespace

local::WorkTableModel *Hron4HeadModel(bool six, QObject *parent)
{
    auto *m = new local::WorkTableModel(parent);
    // Statement 6's headers come by their key (the rowid), statement 4's by accounts and date.
    if (!six)
        m->SetOrder({"DtSmet", "KtSmet", "RefDate"});
    // The statement 6 caption of the credit column begins with a Latin K.
    m->SetHeaders({"Дт сметка", six ? "Kт сметка" : "Кт сметка", "Дата", "Стойност"});
    m->SetCell([](const QVariantList &row, int column, int role) {
        return Hron4HeadCell(HeadOf(row), column, role);
    });
    return m;
}

Hron4Header Hron4HeadAt(const local::WorkTableModel *model, int row)
{
    return HeadOf(model->Line(row));
}

void FillHron4Side(THron2Dat &dat, QTableView *grid, QStandardItemModel *model, bool debit,
                   const QString &smet, const QList<Hron4Detail> &rows, const QListWidget *ParMat,
                   const QListWidget *ParVal)
{
    model->clear();
    const Hron2Smet acc = dat.Smet(smet);
    const int kind = acc.found ? acc.quant : 0;
    QStringList labels{debit ? QStringLiteral("Дт сметка") : QStringLiteral("Кт сметка")};
    for (int i = 0; i < acc.anals; ++i)
        labels << acc.nomNames[i];
    // The columns the parameters page asks for, by the side's kind.
    struct Col
    {
        QString title;
        std::function<QString(const Hron4Detail &)> text;
        bool number = false; // an amount or a quantity: right-aligned
    };
    const QString moneyMask = Hron4MoneyMask();
    const QString quantMask = Hron4QuantMask(SysQuantDec(kind, 2));
    auto money = [moneyMask](double x) { return report::FormatMask(moneyMask, x); };
    auto qty = [quantMask](double x) { return report::FormatMask(quantMask, x); };
    QList<Col> cols;
    if (kind == 0) {
        cols << Col{"Стойност", [=](const Hron4Detail &d) { return money(d.docS); }, true};
    } else if (kind == 1) {
        cols << Col{"Валута", [](const Hron4Detail &d) { return d.matName; }}
             << Col{"Мярка", [](const Hron4Detail &d) { return d.me; }};
        const QList<Col> opt = {
            {"Количество", [=](const Hron4Detail &d) { return qty(d.quant); }, true},
            {"Стойност", [=](const Hron4Detail &d) { return money(d.docS); }, true},
            {"Отч.стойн.", [=](const Hron4Detail &d) { return money(d.dostS); }, true},
            {"По фиксинга", [=](const Hron4Detail &d) { return money(d.otsS); }, true},
            {"В Евро", [=](const Hron4Detail &d) { return money(d.dds); }, true},
            {"Вал.разлика", [=](const Hron4Detail &d) { return money(d.akciz); }, true}};
        for (int i = 0; i < opt.size(); ++i)
            if (Checked(ParVal, i + 1))
                cols << opt[i];
    } else {
        static const char *const kinds[] = {"Материали", "Продукция",     "Стоки",
                                            "Амбалаж",   "Млади животни", "Животни за угояване"};
        cols << Col{QString::fromUtf8(kinds[std::clamp(kind, 2, 7) - 2]),
                    [](const Hron4Detail &d) { return d.matName; }}
             << Col{"Мярка", [](const Hron4Detail &d) { return d.me; }};
        const QList<std::pair<int, Col>> opt = {
            {1, {"Количество", [=](const Hron4Detail &d) { return qty(d.quant); }, true}},
            {2, {"Стойност", [=](const Hron4Detail &d) { return money(d.docS); }, true}},
            {3, {"Валута", [](const Hron4Detail &d) { return d.valCode; }}},
            {3, {"Вал.стойн.", [=](const Hron4Detail &d) { return money(d.valS); }, true}},
            {4, {"Отч.стойн.", [=](const Hron4Detail &d) { return money(d.dostS); }, true}},
            {5, {"Отстъпка", [=](const Hron4Detail &d) { return money(d.otsS); }, true}},
            {6, {"Д Д С", [=](const Hron4Detail &d) { return money(d.dds); }, true}},
            {7, {"Акциз", [=](const Hron4Detail &d) { return money(d.akciz); }, true}}};
        for (const auto &[item, c] : opt)
            if (Checked(ParMat, item))
                cols << c;
    }
    for (const Col &c : cols)
        labels << c.title;
    model->setHorizontalHeaderLabels(labels);
    for (const Hron4Detail &d : rows) {
        QList<QStandardItem *> row{new QStandardItem(d.smet)};
        for (int i = 0; i < acc.anals; ++i)
            row << new QStandardItem(d.anal[i]);
        for (const Col &c : cols) {
            auto *it = new QStandardItem(c.text(d));
            if (c.number)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << it;
        }
        model->appendRow(row);
    }
    for (int i = 1; i <= acc.anals; ++i)
        grid->setColumnWidth(i, 180);
}

void FillHron4Sides(THron2Dat &dat, const Hron4Header *h, const QList<Hron4Detail> &dt,
                    const QList<Hron4Detail> &kt, const Hron4SideViews &v)
{
    v.dt->clear();
    v.kt->clear();
    if (!h)
        return;
    FillHron4Side(dat, v.dtGrid, v.dt, true, h->dt, dt, v.parMat, v.parVal);
    FillHron4Side(dat, v.ktGrid, v.kt, false, h->kt, kt, v.parMat, v.parVal);
}

void TSprHron4Form::ShowDetails()
{
    const Hron4SideViews v{DtAnalGrid, KtAnalGrid, mDt, mKt, ParMat, ParVal};
    const Hron4Header h = Header(SmetGrid->currentIndex().row());
    FillHron4Sides(*mDat, nullptr, {}, {}, v);
    if (h.key <= 0)
        return;
    QString err;
    if (!THron4Reader(mWork, false).Each(
            h.key,
            [&](const Hron4Header &x, const QList<Hron4Detail> &dt, const QList<Hron4Detail> &kt,
                const QList<Hron6Doc> &) { FillHron4Sides(*mDat, &x, dt, kt, v); },
            &err))
        ShowMessage(MsgKind::Error, db::errorMessage(err));
}

int TSprHron4Form::HeaderCount() const
{
    return mHead->rowCount();
}

Hron4Header TSprHron4Form::Header(int row) const
{
    return Hron4HeadAt(mHead, row);
}

int TSprHron4Form::FilterKey() const
{
    if (Hron4Pages->currentIndex() != AnalSheet)
        return 0;
    return Header(SmetGrid->currentIndex().row()).key;
}

Hron4OutParams Hron4Params(const HronPeriod &period, bool byDates, int filterKey)
{
    Hron4OutParams p;
    p.period = period;
    p.company = SysName;
    p.user = CurUserName;
    p.decimals = SysTotalDec;
    p.valDec = SysValDec;
    for (int k = 0; k < 8; ++k)
        p.quantDec[size_t(k)] = SysQuantDec(k, 2);
    p.byDates = byDates;
    p.filterKey = filterKey;
    return p;
}

void TellHron4Out(const THron4Out &out)
{
    TellOutputFailure(out.lastError());
}

bool PrintWide(QWidget *parent, const THron4Out &out, const QString &workDir)
{
    return PrintWideSelected([&](bool landscape) { out.Layout(landscape)->Preview(parent); },
                             [&](bool a3) {
                                 BarProgress bar(QStringLiteral("Подготовка за печат под ДОС"));
                                 out.PageView(workDir, a3, bar.Fn());
                             });
}

Hron4OutParams TSprHron4Form::Params() const
{
    return Hron4Params(Period(), mByDates, FilterKey());
}

void TSprHron4Form::BtnPrintClick()
{
    const int row = Bookmark();
    const THron4Out out(mWork, *mDat, Params());
    const bool printed = PrintWide(this, out, mWorkDir);
    TellHron4Out(out);
    if (printed)
        GotoBookmark(row);
}

void TSprHron4Form::BtnExcelClick()
{
    const THron4Out out(mWork, *mDat, Params());
    out.ExportExcel(mWorkDir);
    TellHron4Out(out);
}

void TSprHron4Form::BtnWordClick()
{
    const THron4Out out(mWork, *mDat, Params());
    out.ExportWord(mWorkDir);
    TellHron4Out(out);
}

} // namespace mirt::chrono
