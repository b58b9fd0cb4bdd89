#include "StockView.h"

#include "RptMat1.h"
#include "RptMat3.h"
#include "RptMat6.h"
#include "RptMat8.h"
#include "SortList.h"

#include "MainDat.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SysPar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::stock {

namespace {
QTableView *MakeGrid(QWidget *parent, QAbstractItemModel *model, const QColor &title)
{
    auto *g = new QTableView(parent);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(18);
    g->horizontalHeader()->setStyleSheet(
        QStringLiteral(
            "QHeaderView::section { color: white; font-weight: bold; background-color: %1; }")
            .arg(title.name()));
    return g;
}

void FillModel(QStandardItemModel *m, const QList<OutField> &cols, const QList<OutRow> &rows,
               bool colour, int subtotalMode)
{
    m->clear();
    QStringList labels;
    for (const OutField &c : cols)
        labels << c.label;
    m->setHorizontalHeaderLabels(labels);
    for (const OutRow &r : rows) {
        QList<QStandardItem *> items;
        for (const OutField &c : cols) {
            auto *it = new QStandardItem(CellText(c, r.cells.value(c.index)));
            if (c.numeric)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (colour && subtotalMode != 0 && r.rowKind == Group1)
                it->setBackground(QColor(255, 255, 225));
            else if (colour && subtotalMode == 3 && r.rowKind == Group2)
                it->setBackground(QColor(0, 255, 255));
            items << it;
        }
        m->appendRow(items);
    }
}

int BaseCode(int reportNo)
{
    return reportNo % 2 ? reportNo - 1 : reportNo;
}

QToolButton *NavButton(QWidget *parent, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus); // the grid in use keeps the focus
    return b;
}
} // namespace

TStockViewForm::TStockViewForm(TMatDat &dat, bool currency, const PrepResult &res,
                               const OutDecimals &dec, QWidget *parent)
    : QDialog(parent), mDat(dat), mCurrency(currency), mRes(res), mDec(dec)
{
    setWindowTitle(res.view.caption);
    mRazh = res.viewKind == 6 || res.viewKind == 7;
    mTwoGrids = res.viewKind == 3 || res.viewKind == 7;
    mSort.razh = mRazh;
    mModel = new QStandardItemModel(this);
    auto *lay = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    GridMat = MakeGrid(split, mModel, mTwoGrids ? QColor(0, 64, 128) : QColor(0, 128, 192));
    GridMat->installEventFilter(this);
    mNavGrid = GridMat;
    if (mTwoGrids) {
        mDocModel = new QStandardItemModel(this);
        GridDoc = MakeGrid(split, mDocModel, QColor(0, 128, 192));
        GridDoc->installEventFilter(this);
        connect(GridDoc->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int c) { GridDocTitleBtnClick(c); });
    }
    lay->addWidget(split, 1);
    auto *bottom = new QHBoxLayout;
    BtnPrint = new QPushButton(QStringLiteral("&Печат (F11)"), this);
    BtnExcel = new QPushButton(QStringLiteral("&Excel"), this);
    BtnWord = new QPushButton(QStringLiteral("&Word"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход (F12)"), this);
    NavFirst = NavButton(this, QStringLiteral("|<"), QStringLiteral("Първи"));
    NavPrior = NavButton(this, QStringLiteral("<"), QStringLiteral("Предходен"));
    NavNext = NavButton(this, QStringLiteral(">"), QStringLiteral("Следващ"));
    NavLast = NavButton(this, QStringLiteral(">|"), QStringLiteral("Последен"));
    for (QToolButton *b : {NavFirst, NavPrior, NavNext, NavLast})
        bottom->addWidget(b);
    bottom->addSpacing(12);
    for (QPushButton *b : {BtnPrint, BtnExcel, BtnWord})
        bottom->addWidget(b);
    if (mTwoGrids) {
        BtnSort = new QPushButton(QStringLiteral("&Сортиране"), this);
        bottom->addWidget(BtnSort);
        connect(BtnSort, &QPushButton::clicked, this, [this] { BtnSortClick(); });
        SortList = new TSortList(this);
        SortList->SetLists({}, mSort.Initial());
    }
    bottom->addStretch(1);
    bottom->addWidget(BtnExit);
    lay->addLayout(bottom);
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcelClick(); });
    connect(BtnWord, &QPushButton::clicked, this, [this] { BtnWordClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(NavFirst, &QToolButton::clicked, this, [this] { Navigate(-2); });
    connect(NavPrior, &QToolButton::clicked, this, [this] { Navigate(-1); });
    connect(NavNext, &QToolButton::clicked, this, [this] { Navigate(1); });
    connect(NavLast, &QToolButton::clicked, this, [this] { Navigate(2); });
    resize(1000, 600);

    // FormActivate: the parameters, the Office state and the columns measured once.
    LoadSysParams();
    ResetOfficeExport();
    const int base = BaseCode(res.view.reportNo);
    if (mRazh && !mCurrency && base != 10) {
        ValView = new QAction(QStringLiteral("Колони за валута"), this);
        ValView->setCheckable(true);
        ValView->setChecked(SysExUseVal);
        GridMat->setContextMenuPolicy(Qt::ActionsContextMenu);
        GridMat->addAction(ValView);
        if (GridDoc) {
            GridDoc->setContextMenuPolicy(Qt::ActionsContextMenu);
            GridDoc->addAction(ValView);
        }
        connect(ValView, &QAction::toggled, this, [this] { ValViewClick(); });
    }
    if (mRazh && !mCurrency) {
        // The currency columns follow the menu; the sales report has none.
        const bool val = ValView && ValView->isChecked();
        for (const char *n : {"VALKEY", "ValCena", "VALST"})
            TMatDat::Field(mDat.RazhFields, n)->visible = val;
        for (const char *n : {"Val", "ValCena", "ValS"})
            TMatDat::Field(mDat.RazhDocFields, n)->visible = val;
    }
    FillMain();
    if (mTwoGrids) {
        connect(GridMat->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &cur) { FillDocs(cur.row()); });
    }
    if (!mRows.isEmpty())
        GridMat->selectRow(0);
}

TStockViewForm::~TStockViewForm() = default;

void TStockViewForm::FillMain()
{
    if (mRazh) {
        WidenToLabels(mDat.RazhFields);
        mCols = RazhOutFields(mDat.RazhFields, mCurrency, mDec);
        for (const RazhRow &r : mDat.ReadRazh())
            mRows << RazhOutRow(r, mDat.ValueDec);
        if (mTwoGrids) {
            WidenToLabels(mDat.RazhDocQryFields);
            for (int i = 0; i < mDat.RazhDocFields.size(); ++i)
                mDat.RazhDocQryFields[i].visible = mDat.RazhDocFields[i].visible;
            mDocCols = RazhDocOutFields(mDat.RazhDocQryFields, mDec);
        }
    } else {
        WidenToLabels(mDat.NalFields);
        mCols = NalOutFields(mDat.NalFields, mCurrency, mDec);
        // The inventory list shows every row; the other views hide the all-zero ones.
        for (const NalRow &r : mDat.ReadNal(mRes.viewKind != 8))
            mRows << NalOutRow(r, mDat.ValueDec);
        if (mTwoGrids) {
            WidenToLabels(mDat.NalDocFields);
            mDocCols = NalDocOutFields(mDat.NalDocFields, mDec);
        }
    }
    FillModel(mModel, mCols, mRows, true, mRes.view.subtotalMode);
}

void TStockViewForm::ValViewClick()
{
    const bool val = ValView->isChecked();
    for (const char *n : {"VALKEY", "ValCena", "VALST"})
        TMatDat::Field(mDat.RazhFields, n)->visible = val;
    for (const char *n : {"Val", "ValCena", "ValS"})
        TMatDat::Field(mDat.RazhDocFields, n)->visible = val;
    const int row = GridMat->currentIndex().row();
    mRows.clear();
    FillMain();
    if (row >= 0)
        GridMat->selectRow(row);
    if (mTwoGrids)
        FillDocs(row);
}

QList<OutRow> TStockViewForm::DocRows(int row) const
{
    QList<OutRow> out;
    if (!mTwoGrids || row < 0 || row >= mRows.size())
        return out;
    const OutRow &r = mRows[row];
    if (mRazh) {
        for (const RazhDocLine &l : mDat.ReadRazhDoc(r.key, r.valKey, mDocOrder))
            out << RazhDocOutRow(l);
    } else {
        for (const NalDocLine &l : mDat.ReadNalDoc(r.key, mDocOrder))
            out << NalDocOutRow(l);
    }
    return out;
}

void TStockViewForm::FillDocs(int row)
{
    if (mDocModel)
        FillModel(mDocModel, mDocCols, DocRows(row), false, 0);
}

void TStockViewForm::GridDocTitleBtnClick(int column)
{
    if (column < 0 || column >= mDocCols.size())
        return;
    const int field = mDocCols[column].index;
    const QString order = mSort.Column(field);
    if (order.isEmpty())
        return; // a calculated price orders nothing
    mDocOrder = order;
    const FieldList &fields = mRazh ? mDat.RazhDocQryFields : mDat.NalDocFields;
    QStringList left = mSort.Entries(fields);
    const QString clicked = mSort.Entry(fields, field);
    left.removeAll(clicked);
    SortList->SetLists(left, {clicked});
    FillDocs(GridMat->currentIndex().row());
}

void TStockViewForm::BtnSortClick()
{
    if (!SortList)
        return;
    if (SortList->ShowModal() != QDialog::Accepted)
        return;
    const QStringList chosen = SortList->Right();
    if (chosen.isEmpty()) {
        ShowMessage(MsgKind::Warning, QStringLiteral("Не сте избрали нито една колона.\n"
                                                     "Сортирането на документите се отхвърля."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mDocOrder = mSort.OrderBy(chosen);
    FillDocs(GridMat->currentIndex().row());
    QApplication::restoreOverrideCursor();
}

void TStockViewForm::Navigate(int step)
{
    QTableView *g = mNavGrid ? mNavGrid : GridMat;
    const int n = g->model()->rowCount();
    if (n == 0)
        return;
    const int cur = std::max(0, g->currentIndex().row());
    const int row = step == -2 ? 0 : step == 2 ? n - 1 : std::clamp(cur + step, 0, n - 1);
    g->selectRow(row);
}

QString TStockViewForm::SheetName() const
{
    const int b = BaseCode(mRes.view.reportNo);
    switch (mRes.viewKind) {
    case 2:
        return QStringLiteral("Обор.сум");
    case 3:
        return QStringLiteral("Вед.подр");
    case 6:
        return b == 6   ? QStringLiteral("Дост.")
               : b == 8 ? QStringLiteral("Разх.")
                        : QStringLiteral("Прод.");
    case 7:
        return b == 6   ? QStringLiteral("Дост.док.")
               : b == 8 ? QStringLiteral("Разх.док.")
                        : QStringLiteral("Прод.док.");
    case 8:
        return QStringLiteral("Инв.опис");
    default:
        return QStringLiteral("Наличности");
    }
}

bool TStockViewForm::PageView()
{
    if (mRes.viewKind == 8)
        return InventoryDos(windowTitle(), SysName, mCols, mRows).PageView(WorkDir, ToolDir, true);
    if (mTwoGrids) {
        QList<QList<OutRow>> docs;
        for (int i = 0; i < mRows.size(); ++i)
            docs << DocRows(i);
        if (mRazh)
            return RazhDetailDos(windowTitle(), SysName, mCols, mDocCols, mRows, docs,
                                 mRes.view.reportNo)
                .PageView(WorkDir, ToolDir, true);
        return DetailDos(windowTitle(), SysName, mCols, mDocCols, mRows, docs)
            .PageView(WorkDir, ToolDir, true);
    }
    return FamilyDos(windowTitle(), SysName, mCols, mRows).PageView(WorkDir, ToolDir, true);
}

void TStockViewForm::WriteSheet(office::Worksheet &sh)
{
    QList<QList<OutRow>> docs;
    if (mTwoGrids)
        for (int i = 0; i < mRows.size(); ++i)
            docs << DocRows(i);
    switch (mRes.viewKind) {
    case 8:
        InventorySheet(sh, CurUserName, windowTitle(), mCols, mRows);
        break;
    case 3:
        DetailSheet(sh, CurUserName, windowTitle(), mCols, mDocCols, mRows, docs);
        break;
    case 7:
        RazhDetailSheet(sh, CurUserName, windowTitle(), mCols, mDocCols, mRows, docs,
                        mRes.view.reportNo);
        break;
    // The movement views show every number with the value decimals.
    case 6:
        FamilySheet(sh, CurUserName, windowTitle(), mCols, mRows, mDec.total);
        break;
    default:
        FamilySheet(sh, CurUserName, windowTitle(), mCols, mRows);
        break;
    }
}

bool TStockViewForm::BtnExcelClick()
{
    StartExcel();
    WriteSheet(ExportSheet(SheetName()));
    return FinishExcel(WorkDir);
}

void TStockViewForm::BtnWordClick()
{
    ExportToWord(WorkDir, [this] { return BtnExcelClick(); });
}

std::unique_ptr<TStockLayout> TStockViewForm::Layout()
{
    LayoutInput in;
    in.spec = mRes.layout;
    in.subtotalMode = mRes.view.subtotalMode;
    in.reportNo = mRes.view.reportNo;
    in.valView = ValView && ValView->isChecked();
    in.company = SysName;
    in.valueDec = mDat.ValueDec;
    in.quantDec = mDec.quant;
    in.rows = mRows;
    if (mTwoGrids)
        for (int i = 0; i < mRows.size(); ++i)
            in.docs << DocRows(i);
    TMatDat *dat = &mDat;
    in.accountName = [dat](const QString &smetka) { return dat->AccountName(smetka); };
    switch (mRes.viewKind) {
    case 2:
    case 3:
        return mCurrency ? std::unique_ptr<TStockLayout>(new TRepVal3Form(in))
                         : std::make_unique<TRepMat3Form>(in);
    case 6:
    case 7: {
        if (mCurrency)
            return std::make_unique<TRepVal6Form>(in);
        const int b = BaseCode(in.reportNo);
        if (b == 10)
            return std::make_unique<TRepMat6SForm>(in);
        if (b == 12)
            return std::make_unique<TRepMat6VForm>(in);
        return std::make_unique<TRepMat6Form>(in);
    }
    case 8:
        return std::make_unique<TRepMat8Form>(in);
    default:
        return mCurrency ? std::unique_ptr<TStockLayout>(new TRepVal1Form(in))
                         : std::make_unique<TRepMat1Form>(in);
    }
}

void TStockViewForm::BtnPrintClick()
{
    PrintSelected(
        [this] {
            const int row = GridMat->currentIndex().row();
            Layout()->Preview(this);
            if (row >= 0)
                GridMat->selectRow(row);
        },
        [this] { PageView(); });
}

bool TStockViewForm::eventFilter(QObject *o, QEvent *e)
{
    // GridMatEnter, GridDocEnter: the navigator follows the grid in use.
    if (e->type() == QEvent::FocusIn && (o == GridMat || (GridDoc && o == GridDoc)))
        mNavGrid = static_cast<QTableView *>(o);
    return QDialog::eventFilter(o, e);
}

void TStockViewForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F11) {
        BtnPrintClick();
        return;
    }
    if (e->key() == Qt::Key_F12) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace mirt::stock
