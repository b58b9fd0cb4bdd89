#include "StockView.h"

#include "MainDat.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SysPar.h"
#include "TableReport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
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
        QStringLiteral("QHeaderView::section { color: white; font-weight: bold; background-color: %1; }")
            .arg(title.name()));
    return g;
}

void FillModel(QStandardItemModel *m, const QList<OutField> &cols, const QList<OutRow> &rows, bool colour,
               int subtotalMode)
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
} // namespace

TStockViewForm::TStockViewForm(TMatDat &dat, bool currency, const PrepResult &res,
                               const OutDecimals &dec, QWidget *parent)
    : QDialog(parent), mDat(dat), mCurrency(currency), mRes(res), mDec(dec)
{
    setWindowTitle(res.view.caption);
    mRazh = res.viewKind == 6 || res.viewKind == 7;
    mTwoGrids = res.viewKind == 3 || res.viewKind == 7;
    mModel = new QStandardItemModel(this);
    auto *lay = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    GridMat = MakeGrid(split, mModel, mTwoGrids ? QColor(0, 64, 128) : QColor(0, 128, 192));
    if (mTwoGrids) {
        mDocModel = new QStandardItemModel(this);
        GridDoc = MakeGrid(split, mDocModel, QColor(0, 128, 192));
        connect(GridDoc->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int c) { GridDocTitleBtnClick(c); });
    }
    lay->addWidget(split, 1);
    auto *bottom = new QHBoxLayout;
    BtnPrint = new QPushButton(QStringLiteral("&Печат (F11)"), this);
    BtnExcel = new QPushButton(QStringLiteral("&Excel"), this);
    BtnWord = new QPushButton(QStringLiteral("&Word"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход (F12)"), this);
    for (QPushButton *b : {BtnPrint, BtnExcel, BtnWord})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(BtnExit);
    lay->addLayout(bottom);
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcelClick(); });
    connect(BtnWord, &QPushButton::clicked, this, [this] { BtnWordClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 600);

    // FormActivate: the parameters, the Office state and the columns measured once.
    LoadSysParams();
    ResetOfficeExport();
    const int base = res.view.reportNo % 2 ? res.view.reportNo - 1 : res.view.reportNo;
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
        if (!mRows.isEmpty())
            GridMat->selectRow(0);
    }
}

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
    if (mTwoGrids)
        FillDocs(row);
}

QList<OutRow> TStockViewForm::DocRows(int row) const
{
    QList<OutRow> out;
    if (row < 0 || row >= mRows.size())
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
    // Only the document table's own fields can order it.
    const QString name = mDocCols[column].name;
    static const QStringList nal = {"Tip", "Nomer", "Data", "Arc", "ArcNumb", "DtSmet", "KtSmet"};
    static const QStringList razh = {"Tip", "Nomer", "Data", "Arc", "ArcN"};
    if (!(mRazh ? razh : nal).contains(name))
        return;
    if (name == QLatin1String("Data"))
        mDocOrder = mRazh ? QStringLiteral("substr(Data, 7, 4) || substr(Data, 4, 2) || substr(Data, 1, 2)")
                          : QStringLiteral("SortDate");
    else
        mDocOrder = name;
    FillDocs(GridMat->currentIndex().row());
}

QString TStockViewForm::SheetName() const
{
    switch (mRes.viewKind) {
    case 2: return QStringLiteral("Обор.сум");
    case 3: return QStringLiteral("Вед.подр");
    case 6:
    case 7: {
        const int b = mRes.view.reportNo % 2 ? mRes.view.reportNo - 1 : mRes.view.reportNo;
        return b == 6 ? QStringLiteral("Дост.") : b == 8 ? QStringLiteral("Разх.") : QStringLiteral("Прод.");
    }
    case 8: return QStringLiteral("Инв.опис");
    default: return QStringLiteral("Наличности");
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
            return RazhDetailDos(windowTitle(), SysName, mCols, mDocCols, mRows, docs, mRes.view.reportNo)
                .PageView(WorkDir, ToolDir, true);
        return DetailDos(windowTitle(), SysName, mCols, mDocCols, mRows, docs).PageView(WorkDir, ToolDir, true);
    }
    return FamilyDos(windowTitle(), SysName, mCols, mRows).PageView(WorkDir, ToolDir, true);
}

bool TStockViewForm::BtnExcelClick()
{
    StartExcel();
    office::Worksheet &sh = ExportSheet(SheetName());
    if (mRes.viewKind == 8)
        InventorySheet(sh, CurUserName, windowTitle(), mCols, mRows);
    else
        FamilySheet(sh, CurUserName, windowTitle(), mCols, mRows);
    return FinishExcel(WorkDir);
}

void TStockViewForm::BtnWordClick()
{
    ExportToWord(WorkDir, [this] { return BtnExcelClick(); });
}

void TStockViewForm::BtnPrintClick()
{
    if (!PrintSelForm || PrintSelForm->ShowModal() != QDialog::Accepted)
        return;
    if (PrintSelForm->PrintGroup->ItemIndex() == TPrintSelForm::Dos) {
        PageView();
        return;
    }
    TTableReport rep;
    rep.titles = {mRes.layout.title.isEmpty() ? windowTitle() : mRes.layout.title};
    rep.period = mRes.layout.period;
    rep.company = SysName;
    rep.model = mModel;
    rep.totalCaption = QStringLiteral("О Б Щ О   З А   С П Р А В К А Т А");
    for (int i = 0; i < mCols.size(); ++i) {
        const OutField &c = mCols[i];
        TOutColumn col{c.label, c.width, i, c.numeric ? TOutColumn::Number : TOutColumn::Text, c.decimals, false};
        rep.columns << col;
    }
    rep.Layout(mRes.layout.landscape ? report::Orientation::Landscape : report::Orientation::Portrait)->Preview(this);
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
