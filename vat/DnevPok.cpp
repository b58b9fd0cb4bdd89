#include "DnevPok.h"

#include "Dnev.h"
#include "DnevDos.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "Prompt.h"
#include "SysPar.h"
#include "ToolWindow.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace mirt::vat {

TDnevSumiForm::TDnevSumiForm(QWidget *parent) : QDialog(parent)
{
    auto *form = new QFormLayout(this);
    auto field = [this, form](const QString &label) {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        form->addRow(label, e);
        return e;
    };
    SumaFld = field(QStringLiteral("СУМА НА ДОСТАВКИТЕ"));
    DDSFld = field(QStringLiteral("НАЧИСЛЕН ДДС"));
    TotalFld = field(QStringLiteral("ОБЩО"));
}

TSortListForm::TSortListForm(QWidget *parent, const QString &excludedTitle,
                             const QString &includedTitle)
    : QDialog(parent)
{
    ExcludedList = new QListWidget(this);
    IncludedList = new QListWidget(this);
    auto *toIn = new QPushButton(QStringLiteral(">"), this);
    auto *toOut = new QPushButton(QStringLiteral("<"), this);
    auto move = [](QListWidget *from, QListWidget *to) {
        for (QListWidgetItem *item : from->selectedItems())
            to->addItem(from->takeItem(from->row(item)));
    };
    connect(toIn, &QPushButton::clicked, this, [this, move] { move(ExcludedList, IncludedList); });
    connect(toOut, &QPushButton::clicked, this, [this, move] { move(IncludedList, ExcludedList); });
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    ExcludedLbl = new QLabel(excludedTitle, this);
    ExcludedLbl->setBuddy(ExcludedList);
    left->addWidget(ExcludedLbl);
    left->addWidget(ExcludedList);
    auto *mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(toIn);
    mid->addWidget(toOut);
    mid->addStretch();
    auto *right = new QVBoxLayout;
    IncludedLbl = new QLabel(includedTitle, this);
    IncludedLbl->setBuddy(IncludedList);
    right->addWidget(IncludedLbl);
    right->addWidget(IncludedList);
    lists->addLayout(left);
    lists->addLayout(mid);
    lists->addLayout(right);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *top = new QVBoxLayout(this);
    top->addLayout(lists);
    top->addWidget(buttons);
}

void TSortListForm::SetLists(const QStringList &excluded, const QStringList &included)
{
    ExcludedList->clear();
    ExcludedList->addItems(excluded);
    IncludedList->clear();
    IncludedList->addItems(included);
}

namespace {
QStringList Items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
} // namespace

QStringList TSortListForm::Excluded() const { return Items(ExcludedList); }
QStringList TSortListForm::Included() const { return Items(IncludedList); }

TSprSelForm::TSprSelForm(QWidget *parent)
    : TPrintChoiceForm({QStringLiteral("Стандартен формат"), QStringLiteral("В текущия вид")}, parent)
{
    // The report kind is asked before the print target: its own caption, not "Печат под" twice.
    setWindowTitle(QStringLiteral("Вид справка"));
    PrintGroup->setTitle(QStringLiteral("  Вид справка  "));
}

TPokupForm::TPokupForm(TDDSDat &dat, Ledger ledger, QWidget *parent)
    : QDialog(parent), mDat(dat), mLedger(ledger)
{
    const bool pok = ledger == Ledger::Purchases;
    setWindowTitle(pok ? QStringLiteral("Дневник на покупките") : QStringLiteral("Дневник на продажбите"));
    Model = new LedgerModel(dat, ledger, this);
    DBGrid = new QTableView(this);
    DBGrid->setModel(Model);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->horizontalHeader()->setSectionsMovable(false);
    DBGrid->horizontalHeader()->setSectionsClickable(true);
    DBGrid->verticalHeader()->hide();
    if (pok)
        DBGrid->setColumnWidth(0, 25);
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TPokupForm::DBGridTitleBtnClick);

    auto button = [this](const QString &text) { return new QPushButton(text, this); };
    BtnPrint = button(QStringLiteral("&Печат (F11)"));
    BtnExit = button(QStringLiteral("&Изход (F12)"));
    BtnExcel = button(QStringLiteral("&Excel"));
    BtnWord = button(QStringLiteral("&Word"));
    SaveBtn = button(QStringLiteral("&Запис на дискета (F10)"));
    BtnSort = button(QStringLiteral("&Сортиране"));
    BtnFirst = button(QStringLiteral("|<"));
    BtnPrior = button(QStringLiteral("<"));
    BtnNext = button(QStringLiteral(">"));
    BtnLast = button(QStringLiteral(">|"));
    BtnFirst->setToolTip(QStringLiteral("Първи"));
    BtnPrior->setToolTip(QStringLiteral("Предходен"));
    BtnNext->setToolTip(QStringLiteral("Следващ"));
    BtnLast->setToolTip(QStringLiteral("Последен"));
    connect(BtnPrint, &QPushButton::clicked, this, &TPokupForm::BtnPrintClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TPokupForm::BtnExcelClick);
    connect(BtnWord, &QPushButton::clicked, this, &TPokupForm::BtnWordClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(SaveBtn, &QPushButton::clicked, this, &TPokupForm::SaveBtnClick);
    connect(BtnSort, &QPushButton::clicked, this, &TPokupForm::BtnSortClick);
    connect(BtnFirst, &QPushButton::clicked, this, [this] { Move(0); });
    connect(BtnPrior, &QPushButton::clicked, this,
            [this] { Move(DBGrid->currentIndex().row() - 1); });
    connect(BtnNext, &QPushButton::clicked, this,
            [this] { Move(DBGrid->currentIndex().row() + 1); });
    connect(BtnLast, &QPushButton::clicked, this, [this] { Move(Model->rowCount() - 1); });

    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {BtnPrint, BtnExit, BtnExcel, BtnWord})
        bottom->addWidget(b);
    for (QPushButton *b : {BtnFirst, BtnPrior, BtnNext, BtnLast})
        bottom->addWidget(b);
    bottom->addWidget(SaveBtn);
    bottom->addWidget(BtnSort);
    auto *top = new QVBoxLayout(this);
    top->addWidget(DBGrid);
    top->addLayout(bottom);
    resize(1000, 600);

    SumiForm = new TPokSumiForm(this);
    SumiForm->setModal(false);
    SortDialog = [this](QStringList &excluded, QStringList &included) {
        TSortListForm dlg(this);
        dlg.setWindowTitle(QStringLiteral("Сортиране"));
        dlg.SetLists(excluded, included);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        excluded = dlg.Excluded();
        included = dlg.Included();
        return true;
    };
    AskReportKind = [this](int *kind) {
        TSprSelForm dlg(this);
        if (dlg.ShowModal() != QDialog::Accepted)
            return false;
        *kind = dlg.PrintGroup->ItemIndex();
        return true;
    };
    AskPrintTarget = [this](int *target) {
        CreatePrintForms(this);
        return AskPrintSel(target);
    };
    ShowLayout = [this](report::Report &layout) { layout.Preview(this); };
}

TPokupForm::~TPokupForm() = default;

void TPokupForm::Move(int row)
{
    if (row < 0 || row >= Model->rowCount())
        return;
    DBGrid->setCurrentIndex(Model->index(row, 0));
}

void TPokupForm::Reopen(const QList<LedgerSort> &order)
{
    QString error;
    if (!Model->Reload(order, &error))
        prompt().message(PromptIcon::Error, {}, QStringLiteral("Грешка: ") + error);
}

void TPokupForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TPokupForm::FormActivate()
{
    if (Tag == 1)
        return;
    const bool pok = mLedger == Ledger::Purchases;
    QString error;
    LoadSysParams(mDat.mainDb(), &error);
    ResetOfficeExport();
    SortExcluded = {LedgerModel::SortKeyText(LedgerSort::Vid), LedgerModel::SortKeyText(LedgerSort::KontrIme)};
    SortIncluded = {LedgerModel::SortKeyText(LedgerSort::Data), LedgerModel::SortKeyText(LedgerSort::DocNumb),
                    LedgerModel::SortKeyText(LedgerSort::KontrIN)};
    Reopen({});
    setWindowTitle((pok ? QStringLiteral("Дневник на покупките: ") : QStringLiteral("Дневник на продажбите: ")) +
                   mirt::IntToStr(Model->rowCount()) + QStringLiteral(" документа."));
    SumiForm->setWindowTitle(pok ? QStringLiteral("СУМИ НА ПОКУПКИТЕ") : QStringLiteral("СУМИ НА ПРОДАЖБИТЕ"));
    auto text = [](long double v) { return mirt::RealToStr(20, mirt::SysTotalDec, true, double(v)).trimmed(); };
    SumiForm->TotalFld->setText(text(LedgerTotalBase + LedgerTotalDDS));
    SumiForm->SumaFld->setText(text(LedgerTotalBase));
    SumiForm->DDSFld->setText(text(LedgerTotalDDS));
    widgets::ShowAbove(SumiForm);
    ViewChanged = true;
    Tag = 1;
}

void TPokupForm::closeEvent(QCloseEvent *e)
{
    FormClose();
    QDialog::closeEvent(e);
}

void TPokupForm::FormClose()
{
    SumiForm->close();
    Tag = 0;
}

void TPokupForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10: SaveBtnClick(); return;
    case Qt::Key_F11:
        if (BtnPrint->isEnabled())
            BtnPrint->click();
        return;
    case Qt::Key_F12: close(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TPokupForm::SaveBtnClick()
{
    if (mLedger == Ledger::Purchases)
        mDat.SavePokupki();
    else
        mDat.SaveProdagbi();
}

void TPokupForm::DBGridTitleBtnClick(int column)
{
    LedgerSort key;
    if (!LedgerModel::SortKeyOfColumn(column, &key))
        return;
    Reopen({key});
    SortIncluded = {LedgerModel::SortKeyText(key)};
    SortExcluded.clear();
    for (int k = 1; k <= 5; ++k)
        if (LedgerSort(k) != key)
            SortExcluded << LedgerModel::SortKeyText(LedgerSort(k));
    ViewChanged = true;
}

void TPokupForm::BtnSortClick()
{
    QStringList excluded = SortExcluded, included = SortIncluded;
    for (;;) {
        if (!SortDialog || !SortDialog(excluded, included))
            return;
        if (!included.isEmpty())
            break;
        prompt().message(PromptIcon::Information, {},
                         QStringLiteral("Моля изберете поне едно поле за сортиране."));
    }
    QList<LedgerSort> order;
    for (const QString &item : included) {
        LedgerSort key;
        if (LedgerModel::SortKeyOfText(item, &key))
            order << key;
    }
    SortExcluded = excluded;
    SortIncluded = included;
    Reopen(order);
    ViewChanged = true;
}

QString TPokupForm::Period() const
{
    if (!mDat.DanPeriod.isEmpty())
        return mDat.DanPeriod;
    return Model->rows().isEmpty() ? QString() : Model->rows().first().DanPeriod;
}

bool TPokupForm::ReportRows(int kind, QList<LedgerRow> *rows)
{
    QString error;
    if (kind == TSprSelForm::CurrentView) {
        if (ViewChanged) {
            mViewCopy = CurrentViewCopy(mLedger, Model->rows());
            ViewChanged = false;
        }
        *rows = mViewCopy;
        return true;
    }
    if (mDat.ReadLedger(mLedger, rows, &error))
        return true;
    prompt().message(PromptIcon::Error, {}, QStringLiteral("Грешка: ") + error);
    return false;
}

std::unique_ptr<TRepPokForm> TPokupForm::MakeLayout(const QAbstractItemModel *model) const
{
    std::unique_ptr<TRepPokForm> rep;
    if (mLedger == Ledger::Purchases)
        rep = std::make_unique<TRepPokForm>();
    else
        rep = std::make_unique<TRepProForm>();
    rep->SetLabels(Period());
    rep->SetModel(model);
    return rep;
}

void TPokupForm::PageView(const QList<LedgerRow> &rows)
{
    LedgerPageView(mLedger, rows, Period(), mirt::BaseDir, mirt::WorkDir);
}

void TPokupForm::BtnPrintClick()
{
    int kind = 0, target = 0;
    if (!AskReportKind || !AskReportKind(&kind) || !AskPrintTarget || !AskPrintTarget(&target))
        return;
    QList<LedgerRow> rows;
    if (!ReportRows(kind, &rows))
        return;
    if (target == TPrintSelForm::Dos) {
        PageView(rows);
        return;
    }
    LedgerRowsModel model(mLedger, rows);
    std::unique_ptr<TRepPokForm> rep = MakeLayout(&model);
    if (ShowLayout)
        ShowLayout(*rep);
}

bool TPokupForm::BtnExcelClick()
{
    int kind = 0;
    if (!AskReportKind || !AskReportKind(&kind))
        return false;
    QList<LedgerRow> rows;
    if (!ReportRows(kind, &rows))
        return false;
    StartExcel(ExcelNewBook);
    ExcelNewBook = false;
    office::Worksheet &sheet =
        ExportSheet(mLedger == Ledger::Purchases ? QStringLiteral("Покупки") : QStringLiteral("Продажби"));
    WriteLedgerSheet(mLedger, rows, Period(), sheet);
    return FinishExcel(mirt::WorkDir);
}

bool TPokupForm::BtnWordClick()
{
    return ExportToWord(mirt::WorkDir, [this] { return BtnExcelClick(); });
}

void InstallTextFileViewer()
{
    TDDSDat::ShowTextFile = [](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
}

} // namespace mirt::vat
