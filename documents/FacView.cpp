#include "FacView.h"

#include "CashBookDat.h"
#include "FacIView.h"
#include "MainDat.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "ShellUi.h"
#include "SysPar.h"
#include "DateEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::docs {

using shell::Icon;
using shell::Ui;

TFacViewForm::TFacViewForm(db::Database &db, const QSqlDatabase &work, const FacParams &params,
                           QWidget *parent)
    : QDialog(parent), mDb(db), mWork(work), mParams(params), mDat(db),
      mModel(new QStandardItemModel(this))
{
    setWindowTitle(QStringLiteral("Справка за издадените фактури"));
    auto *kontr = new QHBoxLayout;
    cbKontr = new QComboBox;
    cbKontr->setEditable(true);
    cbKontr->setMinimumWidth(320);
    btnSearch = new QPushButton(QStringLiteral("..."));
    btnSearch->setToolTip(QStringLiteral("Търсене на контрагент по име"));
    kontr->addWidget(new QLabel(QStringLiteral("Контрагент")));
    kontr->addWidget(cbKontr, 1);
    kontr->addWidget(btnSearch);

    auto *period = new QGroupBox(QStringLiteral("ПЕРИОД"));
    auto *pl = new QHBoxLayout(period);
    SDate = new QLineEdit;
    EDate = new QLineEdit;
    for (QLineEdit *e : {SDate, EDate})
        widgets::UseDateMask(e);
    pl->addWidget(new QLabel(QStringLiteral("от: ")));
    pl->addWidget(SDate);
    pl->addWidget(new QLabel(QStringLiteral("до:")));
    pl->addWidget(EDate);
    kontr->addWidget(period);

    auto *buttons = new QHBoxLayout;
    btnProcess = new QPushButton(QStringLiteral("&Обработка"));
    btnWord = new QPushButton(QStringLiteral("&Word"));
    btnExcel = new QPushButton(QStringLiteral("&Excel"));
    btnPrint = new QPushButton(QStringLiteral("&Печат"));
    btnFacView = new QPushButton(QStringLiteral("П&реглед на фактура"));
    btnExit = new QPushButton(QStringLiteral("&Изход"));
    for (QPushButton *b : {btnSearch, btnProcess, btnWord, btnExcel, btnPrint, btnFacView, btnExit})
        b->setAutoDefault(false);
    for (QPushButton *b : {btnProcess, btnWord, btnExcel, btnPrint, btnFacView, btnExit})
        buttons->addWidget(b);

    FacGrid = new QTableView;
    FacGrid->setModel(mModel);
    FacGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FacGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FacGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FacGrid->verticalHeader()->hide();
    FacGrid->horizontalHeader()->setSectionsClickable(true);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(kontr);
    lay->addLayout(buttons);
    lay->addWidget(FacGrid, 1);
    resize(900, 600);

    AskFragment = [this](QString *fragment) {
        bool ok = false;
        *fragment = QInputDialog::getText(this, QStringLiteral("Търсене на контрагент..."),
                                          QStringLiteral("Моля въведете име: "), QLineEdit::Normal,
                                          QString(), &ok);
        return ok;
    };
    ShowPreview = [](TFacIViewForm &f) { f.exec(); };

    connect(btnSearch, &QPushButton::clicked, this, &TFacViewForm::btnSearchClick);
    connect(btnProcess, &QPushButton::clicked, this, [this] { btnProcessClick(); });
    connect(btnWord, &QPushButton::clicked, this, &TFacViewForm::btnWordClick);
    connect(btnExcel, &QPushButton::clicked, this, &TFacViewForm::btnExcelClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFacViewForm::btnPrintClick);
    connect(btnFacView, &QPushButton::clicked, this, [this] { btnFacViewClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(FacGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFacViewForm::FacGridTitleBtnClick);
    SetOutputEnabled(false);
}

TFacViewForm::~TFacViewForm() = default;

void TFacViewForm::SetOutputEnabled(bool on)
{
    for (QPushButton *b : {btnFacView, btnWord, btnExcel, btnPrint})
        b->setEnabled(on);
}

void TFacViewForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFacViewForm::done(int r)
{
    Tag = 0;
    mModel->clear();
    mRows.clear();
    QDialog::done(r);
}

void TFacViewForm::FormActivate()
{
    if (Tag == 1)
        return;
    LoadSysParams(mDb);
    ResetOfficeExport();
    cbKontr->clear();
    cbKontr->addItem(QString());
    const QStringList clients = mDat.Clients();
    if (!mDat.lastError().isEmpty())
        Ui().Message(Icon::Error, mDat.lastError());
    cbKontr->addItems(clients);
    cbKontr->setCurrentIndex(0);
    ClientPattern.clear();
    const int month = qBound(1, SysTekMes, 12);
    SDate->setText(MonthStartText(month, WorkYear));
    EDate->setText(MonthEndText(month, WorkYear));
    SetOutputEnabled(false);
    Tag = 1;
}

bool TFacViewForm::Query(int orderColumn)
{
    FacListQuery q;
    q.combo = cbKontr->currentText();
    q.clientPattern = ClientPattern;
    q.sDate = SDate->text();
    q.eDate = EDate->text();
    q.orderColumn = orderColumn;
    bool ok;
    {
        shell::BusyScope busy;
        ok = mDat.Run(q, &mRows);
    }
    ClientPattern = q.clientPattern;
    mModel->clear();
    QStringList heads;
    for (int c = 0; c < FacListColumns; ++c)
        heads << FacListCaption(c);
    mModel->setHorizontalHeaderLabels(heads);
    if (!ok) {
        SetOutputEnabled(false);
        Ui().Message(Icon::Error, mDat.lastError());
        return false;
    }
    for (const FacListRow &r : mRows) {
        QList<QStandardItem *> items;
        for (int c = 0; c < FacListColumns; ++c) {
            auto *it = new QStandardItem(FacListText(r, c));
            if (c == ColSuma)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << it;
        }
        mModel->appendRow(items);
    }
    const int charW = FacGrid->fontMetrics().horizontalAdvance(QChar('0'));
    for (int c = 0; c < FacListColumns; ++c)
        FacGrid->setColumnWidth(c, (qMin(FacListWidth(c), 40) + 2) * charW);
    if (mModel->rowCount() > 0)
        FacGrid->setCurrentIndex(mModel->index(0, 0));
    SetOutputEnabled(true);
    return true;
}

bool TFacViewForm::btnProcessClick()
{
    return Query(-1);
}

void TFacViewForm::FacGridTitleBtnClick(int column)
{
    Query(column);
}

void TFacViewForm::btnSearchClick()
{
    QString fragment;
    if (!AskFragment || !AskFragment(&fragment))
        return;
    const QString pattern = ClientPatternOf(fragment);
    if (pattern.isEmpty())
        return;
    cbKontr->setEditText(PatternComboText(fragment));
    ClientPattern = pattern;
    btnProcessClick();
}

bool TFacViewForm::btnFacViewClick()
{
    const int row = FacGrid->currentIndex().isValid() ? FacGrid->currentIndex().row() : -1;
    if (row < 0 || row >= mRows.size())
        return false;
    const FacListRow &r = mRows[row];
    FacParams p = mParams;
    TFacIViewForm view(mDb, mWork, p, this);
    view.EuRatesPath = EuRatesPath;
    view.LogoUser = CurUserID;
    view.Preset(r.docType, r.facNumb, r.facDate.toString(QStringLiteral("dd.MM.yyyy")));
    if (ShowPreview)
        ShowPreview(view);
    return true;
}

FacListOutput TFacViewForm::Output() const
{
    FacListOutput o;
    o.rows = mRows;
    o.combo = cbKontr->currentText();
    o.sDate = FacDateEmpty(SDate->text()) ? QString() : SDate->text();
    o.eDate = FacDateEmpty(EDate->text()) ? QString() : EDate->text();
    o.company = SysName;
    o.user = CurUserName;
    return o;
}

void TFacViewForm::btnPrintClick()
{
    PrintSelected(
        [this] {
            TRepFViewForm rep;
            rep.Fill(Output());
            rep.Preview(this);
        },
        [this] { PageView(); });
}

void TFacViewForm::PageView()
{
    shell::BusyScope busy;
    FacListDos(Output()).PageView(WorkDir, ToolDir);
}

void TFacViewForm::btnExcelClick()
{
    shell::BusyScope busy;
    FacListExcel(Output(), WorkDir);
}

void TFacViewForm::btnWordClick()
{
    shell::BusyScope busy;
    ExportToWord(
        WorkDir, [this] { return FacListExcel(Output(), WorkDir); },
        QStringLiteral("Microsoft Word не може да бъде стартиран."));
}

} // namespace mirt::docs
