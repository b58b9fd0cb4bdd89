#include "AnalDDSForm.h"

#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace mirt::vat {

namespace {

const QStringList kTitles = {QStringLiteral("Тип док."),  QStringLiteral("Номер док"),
                             QStringLiteral("Дата"),      QStringLiteral("Архив"),
                             QStringLiteral("Архивен No"), QStringLiteral("Описание на документа"),
                             QStringLiteral("Описание на проблема")};

QString Cell(const AnalRow &r, int c)
{
    switch (c) {
    case 0: return r.DocType;
    case 1: return r.DocNumb;
    case 2: return r.DocDate.isValid() ? r.DocDate.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case 3: return r.DocArc;
    case 4: return r.DocArcN;
    case 5: return r.DocText;
    default: return r.Problem;
    }
}

} // namespace

void AnalModel::Reset(QList<AnalRow> rows)
{
    beginResetModel();
    mRows = std::move(rows);
    endResetModel();
}

int AnalModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(mRows.size()); }
int AnalModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(kTitles.size()); }

QVariant AnalModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const AnalRow &r = mRows[index.row()];
    const AnalColour colour = AnalColourOf(r.Problem);
    switch (role) {
    case Qt::DisplayRole: return Cell(r, index.column());
    case Qt::BackgroundRole:
        switch (colour) {
        case AnalColour::Annulled: return QColor(0x80, 0xFF, 0xFF); // light aqua
        case AnalColour::Missing: return QColor(Qt::red);
        case AnalColour::NotFound: return QColor(0x80, 0, 0); // maroon
        case AnalColour::Yellow: return QColor(Qt::yellow);
        case AnalColour::Info: return QColor(0xC0, 0xC0, 0xC0); // the inactive caption text

        case AnalColour::Other: return QApplication::palette().color(QPalette::ToolTipBase);
        }
        return {};
    case Qt::ForegroundRole:
        return colour == AnalColour::Missing || colour == AnalColour::NotFound ? QColor(Qt::white) : QColor(Qt::black);
    default: return {};
    }
}

QVariant AnalModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return kTitles.value(section);
    return QAbstractTableModel::headerData(section, o, role);
}

TRepAnDDSForm::TRepAnDDSForm()
{
    using namespace report;
    SetPage(PaperSize::A4, Orientation::Landscape);
    SetTitle(QStringLiteral("Анализ на дневниците по ДДС"));
    const qreal bw = BandWidth();
    auto &ph = AddBand(BandKind::PageHeader, 40);
    FirmaLbl = &ph.Label({0, 0, bw / 2, 16}, QString(), Bold().Size(9));
    ph.Label({bw / 2, 0, bw / 2, 16}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                                          QStringLiteral("   Стр. {page}"),
             Style().Size(8).Right());
    ph.Label({0, 18, bw, 20}, QStringLiteral("РАЗЛИКИ Е ДАННИТЕ ИЛИ НЕВАЛИДНИ ДАННИ ПО ДДС"),
             Bold().Size(11).Centre());
    // The document's columns as wide as their longest values and titles; its description and
    // the problem (up to 160 letters) share what is left and wrap, their row growing.
    const Style cs = Bold().Size(7), vs = Style().Size(7);
    const QList<QStringList> longest = {{QStringLiteral("ДДС-МД"), QStringLiteral("ДДС-ДФ")},
                                        {QStringLiteral("0000000000")},
                                        {QStringLiteral("31.12.2024")},
                                        {report::kLongestArchive},
                                        {QStringLiteral("9999999999")}};
    QList<FitColumn> cols;
    for (int c = 0; c < longest.size() + 2; ++c) {
        FitColumn f;
        f.style = vs;
        f.captionStyle = cs;
        if (c < longest.size()) {
            f.values = longest[c];
            f.captions = {kTitles[c]};
        } else {
            f.share = c == longest.size() ? 1 : 2;
        }
        cols << f;
    }
    QList<qreal> widths;
    for (const Placed &p : FitColumns(cols, bw))
        widths << p.width;
    auto &ch = AddBand(BandKind::ColumnHeader, 16);
    auto &d = AddBand(BandKind::Detail, 14);
    d.grow = true;
    qreal x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        ch.Label({x, 0, widths[c], 16}, kTitles[c], Style(cs).Centre()).borders = Border::All;
        d.Field({x, 0, widths[c], 14}, c, Style(vs).Wrap(c >= 5)).borders =
            Border::Left | Border::Right | Border::Bottom;
        x += widths[c];
    }
}

void TRepAnDDSForm::BeforePrint() { FirmaLbl->text = mirt::SysName; }

TAnalDDSForm::TAnalDDSForm(db::Database &db, QSqlDatabase work, QWidget *parent)
    : QDialog(parent), mDb(db), mDat(db, work)
{
    setWindowTitle(QStringLiteral("Анализ на дневниците по ДДС"));
    auto *panel = new QLabel(QStringLiteral("РАЗЛИКИ В ДАННИТЕ И НЕВАЛИДНИ ДАННИ ПО ДДС"), this);
    panel->setAlignment(Qt::AlignCenter);
    QFont f = panel->font();
    f.setBold(true);
    panel->setFont(f);
    Mesec = new QComboBox(this);
    for (int m = 1; m <= 12; ++m)
        Mesec->addItem(mirt::MonthString(m));
    BtnProcess = new QPushButton(QStringLiteral("&Обработка"), this);
    BtnPrint = new QPushButton(QStringLiteral("&Печат"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход"), this);
    Model = new AnalModel(this);
    Grid = new QTableView(this);
    Grid->setModel(Model);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->horizontalHeader()->setStretchLastSection(true);
    connect(BtnProcess, &QPushButton::clicked, this, &TAnalDDSForm::BtnProcessClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TAnalDDSForm::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Месец:"), this));
    top->addWidget(Mesec);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnProcess);
    buttons->addWidget(BtnPrint);
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(panel);
    lay->addLayout(top);
    lay->addWidget(Grid);
    lay->addLayout(buttons);
    resize(1100, 600);
    ReloadParams = [this] { LoadSysParams(mDb); };
    ShowLayout = [this](report::Report &layout) { layout.Preview(this); };
}

TAnalDDSForm::~TAnalDDSForm() = default;

void TAnalDDSForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TAnalDDSForm::FormActivate()
{
    if (Tag == 1)
        return;
    Tag = 1;
    if (ReloadParams)
        ReloadParams();
    mDat.LoadSpecSmet();
    mTable = mDat.CreateWTable();
    BtnProcess->setEnabled(mTable);
    Mesec->setCurrentIndex(std::clamp(int(mirt::SysTekMes), 1, 12) - 1);
    QString error;
    if (mTable)
        mDat.EmptyWTable(&error);
    Model->Reset({});
    BtnPrint->setEnabled(false);
}

void TAnalDDSForm::BtnProcessClick()
{
    if (!mTable)
        return;
    QList<AnalRow> rows;
    const bool ok = mDat.Process(mirt::WorkYear, Mesec->currentIndex() + 1, &rows);
    Model->Reset(rows);
    Grid->resizeColumnsToContents();
    BtnPrint->setEnabled(ok && !rows.isEmpty());
    if (ok && rows.isEmpty())
        prompt().message(PromptIcon::Information, {},
                         QStringLiteral("Не са намерени разлики между дневниците по ДДС и документите за месеца"));
}

std::unique_ptr<TRepAnDDSForm> TAnalDDSForm::MakeLayout() const
{
    auto rep = std::make_unique<TRepAnDDSForm>();
    rep->SetModel(Model);
    return rep;
}

void TAnalDDSForm::BtnPrintClick()
{
    std::unique_ptr<TRepAnDDSForm> rep = MakeLayout();
    if (ShowLayout)
        ShowLayout(*rep);
}

void TAnalDDSForm::closeEvent(QCloseEvent *e)
{
    Tag = 0;
    QDialog::closeEvent(e);
}

} // namespace mirt::vat
