#include "DnevForm.h"
#include "Database.h"
#include "DateCalendar.h"

#include "Dnev.h"
#include "DnevRep.h"
#include "MainDat.h"
#include "Mask.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "ShellUi.h"
#include "SysPar.h"
#include "DateEdit.h"
#include "ToolWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mirt::vat {

// --- DnevModel -------------------------------------------------------------------------------

void DnevModel::Reset(QList<DnevRow> rows, QList<DnevCol> columns)
{
    beginResetModel();
    mRows = std::move(rows);
    mColumns = std::move(columns);
    endResetModel();
}

int DnevModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

int DnevModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mColumns.size());
}

QVariant DnevModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size() || index.column() >= mColumns.size())
        return {};
    const DnevCol c = mColumns[index.column()];
    if (role == Qt::TextAlignmentRole)
        return c >= DnevCol::Suma ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    return DnevCellText(mRows[index.row()], c);
}

QVariant DnevModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= mColumns.size())
        return QAbstractTableModel::headerData(section, o, role);
    return DnevColTitle(mColumns[section]);
}

// --- TRepDnevForm ----------------------------------------------------------------------------

TRepDnevForm::TRepDnevForm(const QList<DnevCol> &columns, const QString &selection,
                           const DnevSums &sums)
{
    using namespace report;
    SetPage(PaperSize::A4, Orientation::Landscape);
    SetTitle(QStringLiteral("Дневници по ДДС"));
    const qreal bw = BandWidth();
    // The selection line wraps when the filters fill more than one line.
    const Style selStyle = Style().Size(8).Wrap();
    const qreal selH = std::max<qreal>(16, FitHeight(selStyle, selection, bw) + 2);
    auto &head = AddBand(BandKind::Title, 40 + selH);
    FirmaLbl = &head.Label({0, 0, bw, 16}, QString(), Bold().Size(9));
    head.Label({0, 16, bw, 20}, QStringLiteral("ДНЕВНИЦИ ПО ДДС"), Bold().Size(11).Centre());
    head.Label({0, 38, bw, selH}, selection, selStyle);

    // Columns of fixed length are as wide as their longest value and their title; the name
    // and the goods share what is left and wrap, their row growing.
    const Style cs = Bold().Size(7), vs = Style().Size(7);
    const QString amount = QStringLiteral("-999 999 999.99");
    auto longest = [&](DnevCol c) -> QStringList {
        switch (c) {
        case DnevCol::DocType: return {QStringLiteral("ДДС-МД"), QStringLiteral("ДДС-ДФ")};
        case DnevCol::DocNumb: return {QStringLiteral("0000000000")};
        case DnevCol::DocDate: return {QStringLiteral("31.12.2024")};
        case DnevCol::DocArc: return {report::kLongestArchive};
        case DnevCol::DocArcN: return {QStringLiteral("9999999999")};
        case DnevCol::DanNumb: return {QStringLiteral("BG9999999999999")};
        case DnevCol::Sdelka: return {QStringLiteral("999")};
        case DnevCol::Suma:
        case DnevCol::DDS:
        case DnevCol::Total: return {amount};
        case DnevCol::Name:
        case DnevCol::Predmet: return {};
        }
        return {};
    };
    auto wraps = [](DnevCol c) { return c == DnevCol::Name || c == DnevCol::Predmet; };
    QList<FitColumn> cols;
    bool wrapping = false;
    for (DnevCol c : columns) {
        FitColumn f;
        f.style = vs;
        f.captionStyle = cs;
        if (wraps(c)) {
            f.share = 1;
            wrapping = true;
        } else {
            f.values = longest(c);
            f.captions = {DnevColTitle(c)};
        }
        cols << f;
    }
    // What is left goes to the wrapping columns, or to every column by its width when none wraps.
    if (!wrapping)
        for (FitColumn &f : cols)
            f.share = f.Width();
    QList<qreal> widths;
    for (const Placed &p : FitColumns(cols, bw))
        widths << p.width;
    auto &ch = AddBand(BandKind::ColumnHeader, 16);
    auto &d = AddBand(BandKind::Detail, 14);
    d.grow = true;
    qreal x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const DnevCol c = columns[i];
        const qreal w = widths[i];
        const bool amount = c >= DnevCol::Suma;
        ch.Label({x, 0, w, 16}, DnevColTitle(c), Style(cs).Centre()).borders = Border::All;
        Style s = vs;
        if (amount)
            s.Right();
        s.Wrap(wraps(c));
        d.Expr({x, 0, w, 14}, [i](const Row &r) { return r.Text(i); }, s).borders =
            Border::Left | Border::Right | Border::Bottom;
        x += w;
    }
    auto &sum = AddBand(BandKind::Summary, 60);
    const QString mask = QStringLiteral("#,##0.00");
    const QList<QPair<QString, double>> lines = {{QStringLiteral("СТОЙНОСТ НА ДОСТАВКИТЕ: "), sums.suma},
                                                 {QStringLiteral("ДДС ОТ ДОСТАВКИЕТ: "), sums.dds},
                                                 {QStringLiteral("СТОЙНОСТ + ДДС: "), sums.total()}};
    qreal y = 6;
    for (const auto &[label, value] : lines) {
        sum.Label({bw - 400, y, 250, 16}, label, Bold().Size(8).Right());
        sum.Label({bw - 150, y, 150, 16}, report::FormatMask(mask, value), Bold().Size(8).Right());
        y += 17;
    }
    AddBand(BandKind::PageFooter, 16).Label({0, 0, bw, 16}, QStringLiteral("Стр. {page}"),
                                            Style().Size(7).Right());
}

void TRepDnevForm::BeforePrint() { FirmaLbl->text = mirt::SysName; }

// --- TDnevViewForm ---------------------------------------------------------------------------

TDnevViewForm::TDnevViewForm(TDDSDat &dat, Ledger ledger, QWidget *parent)
    : QDialog(parent), mDat(dat), mLedger(ledger)
{
    setWindowTitle(ledger == Ledger::Purchases
                       ? QStringLiteral("Преглед на данните записани на дискетите за покупки по ДДС")
                       : QStringLiteral("Преглед на данните записани на дискетите за продажби по ДДС"));
    QList<LedgerRow> rows;
    QString error;
    if (!dat.ReadLedger(ledger, &rows, &error))
        prompt().message(PromptIcon::Error, {}, mirt::db::errorMessage(error));
    mModel = new LedgerRowsModel(ledger, rows, this);
    mModel->printNumbers = false;
    Grid = new QTableView(this);
    Grid->setModel(mModel);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    NRed = new QSpinBox(this);
    NRed->setRange(0, 999999);
    BtnFind = new QPushButton(QStringLiteral("&Намери по номер на реда"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход"), this);
    connect(BtnFind, &QPushButton::clicked, this, &TDnevViewForm::BtnFindClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(NRed);
    bottom->addWidget(BtnFind);
    bottom->addStretch();
    bottom->addWidget(BtnExit);
    auto *top = new QVBoxLayout(this);
    top->addWidget(Grid);
    top->addLayout(bottom);
    resize(1000, 560);
}

bool TDnevViewForm::BtnFindClick()
{
    const int n = NRed->value();
    if (n <= 0)
        return false;
    for (int r = 0; r < mModel->rows().size(); ++r)
        if (mModel->rows()[r].RedNumb == n) {
            Grid->setCurrentIndex(mModel->index(r, 0));
            return true;
        }
    return false;
}

// --- TDnevForm -------------------------------------------------------------------------------

namespace {

QComboBox *Months(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (int m = 1; m <= 12; ++m)
        box->addItem(mirt::MonthString(m));
    return box;
}

QStringList Items(const QListWidget *list, bool checkedOnly)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!checkedOnly || list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

} // namespace

TDnevForm::TDnevForm(TDDSDat &dat, QWidget *parent) : QDialog(parent), mDat(dat)
{
    setWindowTitle(QStringLiteral("Дневници по ДДС"));
    TipDoc = new QComboBox(this);
    TipDoc->addItems({QString(), QStringLiteral("ДДС-ДФ"), QStringLiteral("ДДС-ДИ"), QStringLiteral("ДДС-КИ"),
                      QStringLiteral("ДДС-МД"), QStringLiteral("ДДС-ПР"), QStringLiteral("ДДС-КА"),
                      QStringLiteral("ДДС-КС")});
    auto edit = [this] { return new QLineEdit(this); };
    FromNumb = edit();
    ToNumb = edit();
    FromDate = edit();
    ToDate = edit();
    for (QLineEdit *e : {FromDate, ToDate})
        widgets::UseDateMask(e);
    shell::AddDateCalendar(FromDate, QStringLiteral("От дата"));
    shell::AddDateCalendar(ToDate, QStringLiteral("До дата"));
    FromDate->setToolTip(QStringLiteral("Документи от дата"));
    ToDate->setToolTip(QStringLiteral("Документи до дата"));
    Arc = edit();
    DanNumb = edit();
    Bulstat = edit();
    OutDrive = edit();
    OutDrive->setText(mDat.OutDrive);
    DanNumbBtn = new QPushButton(QStringLiteral("..."), this);
    BulstatBtn = new QPushButton(QStringLiteral("..."), this);
    OutDriveBtn = new QPushButton(QStringLiteral("..."), this);
    FromMes = Months(this);
    ToMes = Months(this);
    FmtOut = new QComboBox(this);
    FmtOut->addItems({QStringLiteral("Windows"), QStringLiteral("MS-DOS")});
    FmtOut->setCurrentIndex(1);

    Sdelki = new QListWidget(this);
    Sdelki->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sdelki, &QListWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        auto all = [this](Qt::CheckState s) {
            for (int i = 0; i < Sdelki->count(); ++i)
                Sdelki->item(i)->setCheckState(s);
        };
        menu.addAction(QStringLiteral("&Избери всички"), this, [all] { all(Qt::Checked); });
        menu.addAction(QStringLiteral("&Бвз избор"), this, [all] { all(Qt::Unchecked); });
        menu.exec(Sdelki->viewport()->mapToGlobal(p));
    });

    Model = new DnevModel(this);
    GridDnev = new QTableView(this);
    GridDnev->setModel(Model);
    GridDnev->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDnev->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDnev->horizontalHeader()->setSectionsClickable(true);
    connect(GridDnev->horizontalHeader(), &QHeaderView::sectionClicked, this, &TDnevForm::GridTitleClick);
    GridDnev->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridDnev, &QTableView::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Преглед на данните записани на дискетите за покупки по ДДС"), this,
                       [this] { if (ShowDnevView) ShowDnevView(Ledger::Purchases); });
        menu.addAction(QStringLiteral("Преглед на данните записани на дискетите за продажбите по ДДС"), this,
                       [this] { if (ShowDnevView) ShowDnevView(Ledger::Sales); });
        menu.exec(GridDnev->viewport()->mapToGlobal(p));
    });

    auto button = [this](const QString &text) { return new QPushButton(text, this); };
    BtnFilter = button(QStringLiteral("&Филтър"));
    BtnFields = button(QStringLiteral("&Полета"));
    BtnExit = button(QStringLiteral("&Изход"));
    BtnPok = button(QStringLiteral("П&окупки"));
    BtnProd = button(QStringLiteral("П&родажби"));
    BtnDisk = button(QStringLiteral("&Дискети"));
    BtnSumi = button(QStringLiteral("&Контролни суми"));
    BtnPrint = button(QStringLiteral("Пе&чат"));
    connect(BtnFilter, &QPushButton::clicked, this, &TDnevForm::BtnFilterClick);
    connect(BtnFields, &QPushButton::clicked, this, [this] { BtnFieldsClick(true); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(BtnPok, &QPushButton::clicked, this, &TDnevForm::BtnPokClick);
    connect(BtnProd, &QPushButton::clicked, this, &TDnevForm::BtnProdClick);
    connect(BtnDisk, &QPushButton::clicked, this, &TDnevForm::BtnDiskClick);
    connect(BtnSumi, &QPushButton::clicked, this, &TDnevForm::BtnSumiClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TDnevForm::BtnPrintClick);
    connect(DanNumbBtn, &QPushButton::clicked, this, &TDnevForm::ChooseDanNumb);
    connect(BulstatBtn, &QPushButton::clicked, this, &TDnevForm::ChooseBulstat);
    connect(OutDrive, &QLineEdit::editingFinished, this, &TDnevForm::OutDriveExit);
    connect(OutDrive, &QLineEdit::textChanged, this,
            [this](const QString &t) { mDat.OutDrive = NormalizeOutDrive(t); });
    connect(OutDriveBtn, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QString(), OutDrive->text());
        if (!dir.isEmpty())
            OutDrive->setText(dir);
    });
    connect(FmtOut, &QComboBox::currentIndexChanged, this, [this](int i) { mDat.OutFormat = i; });
    connect(FromMes, &QComboBox::activated, this, [this] { MonthChanged(); });
    connect(ToMes, &QComboBox::activated, this, [this] { MonthChanged(); });

    auto *filters = new QGridLayout;
    auto row = [filters, this](int r, const QString &label, QWidget *a, QWidget *b = nullptr) {
        filters->addWidget(new QLabel(label, this), r, 0);
        filters->addWidget(a, r, 1);
        if (b)
            filters->addWidget(b, r, 2);
    };
    row(0, QStringLiteral("Тип документ"), TipDoc);
    row(1, QStringLiteral("От номер"), FromNumb);
    row(2, QStringLiteral("До номер"), ToNumb);
    row(3, QStringLiteral("От дата"), FromDate);
    row(4, QStringLiteral("До дата"), ToDate);
    row(5, QStringLiteral("Архив"), Arc);
    row(6, QStringLiteral("ИН по ДДС"), DanNumb, DanNumbBtn);
    row(7, QStringLiteral("Идент. номер"), Bulstat, BulstatBtn);
    row(8, QStringLiteral("От месец"), FromMes);
    row(9, QStringLiteral("До месец"), ToMes);
    row(10, QStringLiteral("Изходно устройство"), OutDrive, OutDriveBtn);
    row(11, QStringLiteral("Формат"), FmtOut);
    auto *left = new QVBoxLayout;
    left->addLayout(filters);
    left->addWidget(new QLabel(QStringLiteral("Видове доставки"), this));
    left->addWidget(Sdelki);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(GridDnev, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtnFilter, BtnFields, BtnPok, BtnProd, BtnDisk, BtnSumi, BtnPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    auto *top = new QVBoxLayout(this);
    top->addLayout(middle);
    top->addLayout(buttons);
    resize(1200, 700);

    SumiForm = new TDnevSumiForm(this);
    SumiForm->setModal(false);
    SumiForm->setWindowTitle(QStringLiteral("КОНТРОЛНИ СУМИ"));

    for (const QString &item : DnevChooserItems()) {
        if (item.trimmed().isEmpty())
            continue;
        mChosen << item;
    }
    ChooseColumns = [this](QStringList &hidden, QStringList &chosen) {
        TSortListForm dlg(this, QStringLiteral("&Скрити колони"), QStringLiteral("&Избрани колони"));
        dlg.setWindowTitle(QStringLiteral("Избор на полета за таблицата"));
        dlg.SetLists(hidden, chosen);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        hidden = dlg.Excluded();
        chosen = dlg.Included();
        return true;
    };
    ShowLedgerView = [this](Ledger ledger) {
        std::unique_ptr<TPokupForm> view;
        if (ledger == Ledger::Purchases)
            view = std::make_unique<TPokupForm>(mDat, this);
        else
            view = std::make_unique<TProdForm>(mDat, this);
        widgets::ToolAbove sums(SumiForm, view.get());
        view->exec();
    };
    ShowDnevView = [this](Ledger ledger) {
        TDnevViewForm view(mDat, ledger, this);
        widgets::ToolAbove sums(SumiForm, &view);
        view.exec();
    };
    ShowLayout = [this](report::Report &layout) { layout.Preview(this); };
    ReloadParams = [this] { LoadSysParams(mDat.mainDb()); };
}

TDnevForm::~TDnevForm() = default;

void TDnevForm::SetButtons(bool on)
{
    for (QPushButton *b : {BtnPok, BtnProd, BtnDisk, BtnSumi, BtnPrint, BtnFields, BtnFilter})
        b->setEnabled(on);
}

void TDnevForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TDnevForm::FormActivate()
{
    if (Tag == 1)
        return;
    Tag = 1;
    if (ReloadParams)
        ReloadParams();
    QString error;
    FmtOut->setCurrentIndex(1);
    mDat.OutFormat = 1;
    Sdelki->clear();
    for (const QString &item : DealItems(mDat.mainDb(), &error)) {
        auto *it = new QListWidgetItem(item, Sdelki);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    WTables = mDat.CreateWTables();
    SetButtons(WTables);
    mYear = mirt::WorkYear;
    mFromMes = mToMes = std::clamp(int(mirt::SysTekMes), 1, 12);
    FromMes->setCurrentIndex(mFromMes - 1);
    ToMes->setCurrentIndex(mToMes - 1);
    mMax = QryMaxArc(mDat.mainDb(), mYear, mFromMes, mToMes);
    mOrder = StandardDnevOrder(mMax);
    mDat.DanPeriod = DanPeriodOf(mYear, mToMes);
    mDat.OutDrive = NormalizeOutDrive(OutDrive->text());
    widgets::ShowAbove(SumiForm);
    {
        shell::BusyScope busy;
        DoSetFilters();
        Reload();
        CalcSumi();
    }
    mActivated = true;
}

DnevControls TDnevForm::Controls() const
{
    DnevControls c;
    c.year = mYear;
    c.fromMes = mFromMes;
    c.toMes = mToMes;
    c.tipDoc = TipDoc->currentText();
    c.fromNumb = FromNumb->text();
    c.toNumb = ToNumb->text();
    c.fromDate = FromDate->text();
    c.toDate = ToDate->text();
    c.arc = Arc->text();
    c.danNumb = DanNumb->text();
    c.bulstat = Bulstat->text();
    c.checkedDeals = Items(Sdelki, true);
    return c;
}

void TDnevForm::DoSetFilters() { SetFilters(mDat, Controls()); }

bool TDnevForm::Reload()
{
    QList<DnevRow> rows;
    QString error;
    if (!mDat.SelectDnev(&rows, &error, false)) {
        prompt().message(PromptIcon::Error, {}, mirt::db::errorMessage(error));
        return false;
    }
    SortDnev(rows, mOrder);
    QList<DnevCol> visible;
    for (const QString &item : mChosen) {
        DnevCol c;
        if (DnevColOfItem(item, &c))
            visible << c;
    }
    Model->Reset(rows, visible);
    return true;
}

void TDnevForm::CalcSumi()
{
    {
        ProgressScope progress(QStringLiteral("Обработка на дневниците"), {}, Model->rowCount());
        Sums = vat::CalcSumi(Model->rows());
        for (int i = 0; i < Model->rowCount(); ++i)
            prompt().progressStep();
    }
    GridDnev->resizeColumnsToContents();
    SumiForm->SumaFld->setText(SumText(Sums.suma));
    SumiForm->DDSFld->setText(SumText(Sums.dds));
    SumiForm->TotalFld->setText(SumText(Sums.total()));
}

void TDnevForm::BtnFilterClick()
{
    DoSetFilters();
    Reload();
    CalcSumi();
}

void TDnevForm::BtnSumiClick()
{
    widgets::ShowAbove(SumiForm);
    CalcSumi();
}

void TDnevForm::BtnFieldsClick(bool showChooser)
{
    if (showChooser && mActivated && ChooseColumns) {
        QStringList hidden = mHidden, chosen = mChosen;
        if (!ChooseColumns(hidden, chosen))
            return;
        QStringList named;
        for (const QString &item : chosen) {
            DnevCol c;
            if (DnevColOfItem(item, &c))
                named << item;
        }
        if (named.isEmpty()) {
            prompt().message(PromptIcon::Information, {},
                             QStringLiteral("Не сте избрали нито една колона.") + "\n" +
                                 QStringLiteral("Преоформянето на таблицата се отхвърля."));
            return;
        }
        mHidden = hidden;
        mChosen = named;
    }
    mMax = QryMaxArc(mDat.mainDb(), mYear, mFromMes, mToMes);
    QList<DnevCol> cols;
    for (const QString &item : mChosen) {
        DnevCol c;
        if (DnevColOfItem(item, &c))
            cols << c;
    }
    mOrder = ChosenDnevOrder(cols, mMax);
    DoSetFilters();
    Reload();
}

void TDnevForm::GridTitleClick(int section)
{
    if (section < 0 || section >= Model->columns().size())
        return;
    mOrder = ChosenDnevOrder({Model->columns()[section]}, mMax);
    Reload();
}

void TDnevForm::MonthChanged()
{
    const int from = FromMes->currentIndex() + 1, to = ToMes->currentIndex() + 1;
    if (from == mFromMes && to == mToMes)
        return;
    mFromMes = from;
    mToMes = to;
    mDat.DanPeriod = DanPeriodOf(mYear, mToMes);
    BtnFieldsClick(false);
}

void TDnevForm::OutDriveExit()
{
    mDat.OutDrive = NormalizeOutDrive(OutDrive->text());
    if (OutDrive->text().isEmpty()) {
        prompt().message(PromptIcon::Warning, {},
                         QStringLiteral("ВНИМАНИЕ! Моля изберете изходното устройство за запис на файлове по ДДС."));
        OutDrive->setFocus();
    }
}

bool TDnevForm::OutDriveOk()
{
    if (!OutDrive->text().isEmpty())
        return true;
    prompt().message(PromptIcon::Warning, {},
                     QStringLiteral("ВНИМАНИЕ! Моля изберете изходното устройство за запис на файлове по ДДС."));
    return false;
}

bool TDnevForm::PrepareLedger(Ledger ledger)
{
    DnevLedgers prep(mDat);
    prep.Year = mYear;
    prep.FromMes = mFromMes;
    prep.ToMes = mToMes;
    return prep.Prepare(ledger);
}

void TDnevForm::BtnPokClick()
{
    if (!OutDriveOk() || !PrepareLedger(Ledger::Purchases))
        return;
    if (ShowLedgerView)
        ShowLedgerView(Ledger::Purchases);
}

void TDnevForm::BtnProdClick()
{
    if (!OutDriveOk() || !PrepareLedger(Ledger::Sales))
        return;
    if (ShowLedgerView)
        ShowLedgerView(Ledger::Sales);
}

void TDnevForm::BtnDiskClick()
{
    if (!OutDriveOk() || !PrepareLedger(Ledger::Purchases) || !PrepareLedger(Ledger::Sales))
        return;
    if (mDat.SavePokupki())
        mDat.SaveProdagbi();
}

std::unique_ptr<TRepDnevForm> TDnevForm::MakeLayout() const
{
    auto rep = std::make_unique<TRepDnevForm>(Model->columns(), SelectionLine(Controls()), Sums);
    rep->SetModel(Model);
    return rep;
}

void TDnevForm::BtnPrintClick()
{
    std::unique_ptr<TRepDnevForm> rep = MakeLayout();
    if (ShowLayout)
        ShowLayout(*rep);
}

void TDnevForm::ChooseDanNumb()
{
    if (!ChooseKontr)
        return;
    if (auto k = ChooseKontr(3, DanNumb->text())) {
        DanNumb->setText(k->danNomer);
        DanNumb->setToolTip(k->name);
    }
}

void TDnevForm::ChooseBulstat()
{
    if (!ChooseKontr)
        return;
    if (auto k = ChooseKontr(2, Bulstat->text())) {
        Bulstat->setText(k->bulstat);
        Bulstat->setToolTip(k->name);
    }
}

void TDnevForm::closeEvent(QCloseEvent *e)
{
    FormClose();
    QDialog::closeEvent(e);
}

void TDnevForm::FormClose()
{
    if (WTables)
        mDat.DeleteWTables();
    WTables = false;
    SumiForm->close();
    Model->Reset({}, Model->columns());
    Tag = 0;
    mActivated = false;
}

} // namespace mirt::vat
