#include "CashBook.h"
#include "DateCalendar.h"

#include "CashBookOut.h"
#include "MainDat.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "RptKasa.h"
#include "ShellUi.h"
#include "SysPar.h"
#include "DateEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::docs {

using shell::Icon;
using shell::Ui;

TCashBookForm::TCashBookForm(db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : QDialog(parent), mDat(std::make_unique<TCashBookDat>(db, work)),
      mModel(new QStandardItemModel(this))
{
    setWindowTitle(QStringLiteral("Касова книга"));
    auto *period = new QGroupBox(QStringLiteral("ПЕРИОД"));
    auto *pl = new QHBoxLayout(period);
    SDate = new QLineEdit;
    EDate = new QLineEdit;
    pl->addWidget(new QLabel(QStringLiteral("от: ")));
    pl->addWidget(SDate);
    pl->addWidget(new QLabel(QStringLiteral("до:")));
    pl->addWidget(EDate);
    for (QLineEdit *e : {SDate, EDate})
        widgets::UseDateMask(e);
    shell::AddDateCalendar(SDate, QStringLiteral("От дата"));
    shell::AddDateCalendar(EDate, QStringLiteral("До дата"));

    auto *buttons = new QHBoxLayout;
    btnProcess = new QPushButton(QStringLiteral("&Обработка"));
    btnPrint = new QPushButton(QStringLiteral("&Печат"));
    btnExcel = new QPushButton(QStringLiteral("&Excel"));
    btnWord = new QPushButton(QStringLiteral("&Word"));
    btnExit = new QPushButton(QStringLiteral("&Изход"));
    for (QPushButton *b : {btnProcess, btnPrint, btnExcel, btnWord, btnExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *top = new QHBoxLayout;
    top->addWidget(period);
    top->addLayout(buttons);

    auto *totals = new QGridLayout;
    NacSaldo = new QLineEdit;
    DtOborot = new QLineEdit;
    KtOborot = new QLineEdit;
    KrSaldo = new QLineEdit;
    const char *labels[] = {"НАЧАЛНО САЛДО", "ПРИХОД", "РАЗХОД", "КРАЙНО САЛДО"};
    QLineEdit *edits[] = {NacSaldo, DtOborot, KtOborot, KrSaldo};
    for (int i = 0; i < 4; ++i) {
        totals->addWidget(new QLabel(QString::fromUtf8(labels[i])), 0, i);
        edits[i]->setReadOnly(true);
        edits[i]->setAlignment(Qt::AlignRight);
        totals->addWidget(edits[i], 1, i);
    }

    gridKasa = new QTableView;
    gridKasa->setModel(mModel);
    gridKasa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridKasa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridKasa->verticalHeader()->hide();
    Gauge = new QProgressBar;
    Gauge->setValue(0);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(totals);
    lay->addWidget(gridKasa, 1);
    lay->addWidget(Gauge);
    resize(900, 600);

    connect(btnProcess, &QPushButton::clicked, this, [this] { btnProcessClick(); });
    connect(btnPrint, &QPushButton::clicked, this, &TCashBookForm::btnPrintClick);
    connect(btnExcel, &QPushButton::clicked, this, &TCashBookForm::btnExcelClick);
    connect(btnWord, &QPushButton::clicked, this, &TCashBookForm::btnWordClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    SetOutputEnabled(false);
}

TCashBookForm::~TCashBookForm() = default;

void TCashBookForm::SetOutputEnabled(bool on)
{
    for (QPushButton *b : {btnWord, btnExcel, btnPrint})
        b->setEnabled(on);
}

void TCashBookForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TCashBookForm::done(int r)
{
    Tag = 0;
    QDialog::done(r);
}

void TCashBookForm::FormActivate()
{
    if (Tag == 1)
        return;
    ResetOfficeExport();
    QString error, warning;
    CashTablesReady = mDat->CreateCashBookTable(&error, &warning);
    if (!error.isEmpty())
        Ui().Message(Icon::Error, error);
    else if (!warning.isEmpty())
        Ui().Message(Icon::Warning, warning);
    btnProcess->setEnabled(CashTablesReady);
    const int month = qBound(1, SysTekMes, 12);
    SDate->setText(MonthStartText(month, WorkYear));
    EDate->setText(MonthEndText(month, WorkYear));
    Tag = 1;
    SetOutputEnabled(false);
}

bool TCashBookForm::btnProcessClick()
{
    if (!CashTablesReady)
        return false;
    gridKasa->setModel(nullptr);
    QString message;
    TCashBookDat::Focus focus = TCashBookDat::Focus::None;
    bool ok;
    {
        shell::BusyScope busy;
        Gauge->setValue(0);
        ok = mDat->Process(SDate->text(), EDate->text(), SysTotalDec, &mResult, &message, &focus,
                           [this](int pos, int max) {
                               Gauge->setMaximum(qMax(1, max));
                               Gauge->setValue(pos);
                           });
    }
    gridKasa->setModel(mModel);
    if (!ok) {
        Ui().Message(focus == TCashBookDat::Focus::None ? Icon::Error : Icon::Warning, message);
        if (focus == TCashBookDat::Focus::SDate)
            SDate->setFocus();
        else if (focus == TCashBookDat::Focus::EDate)
            EDate->setFocus();
        return false;
    }
    NacSaldo->setText(CashEditText(mResult.nacSaldo));
    DtOborot->setText(CashEditText(mResult.dtOborot));
    KtOborot->setText(CashEditText(mResult.ktOborot));
    KrSaldo->setText(CashEditText(mResult.krSaldo));
    ShowRows();
    SetOutputEnabled(true);
    return true;
}

void TCashBookForm::ShowRows()
{
    mModel->clear();
    QStringList heads;
    for (int f = 0; f < FldCount; ++f)
        heads << CashCaption(f);
    mModel->setHorizontalHeaderLabels(heads);
    for (const CashRow &r : mResult.rows) {
        QList<QStandardItem *> items;
        for (int f = 0; f < FldCount; ++f) {
            auto *it = new QStandardItem(mResult.Text(r, f));
            if (CashFieldRight(f))
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << it;
        }
        mModel->appendRow(items);
    }
    const int charW = gridKasa->fontMetrics().horizontalAdvance(QChar('0'));
    for (int f = 0; f < FldCount; ++f) {
        gridKasa->setColumnHidden(f, !CashFieldShown(f));
        gridKasa->setColumnWidth(f, (mResult.widths[f] + 2) * charW);
    }
    if (mModel->rowCount() > 0)
        gridKasa->setCurrentIndex(mModel->index(0, 0));
}

void TCashBookForm::btnPrintClick()
{
    PrintSelected([this] { CashBookPreview(mResult, SysName, this); }, [this] { PageView(); });
}

void TCashBookForm::PageView()
{
    shell::BusyScope busy;
    CashBookDos(mResult, SysName).PageView(WorkDir, ToolDir);
}

void TCashBookForm::btnExcelClick()
{
    shell::BusyScope busy;
    CashBookExcel(mResult, CurUserName, WorkDir);
}

void TCashBookForm::btnWordClick()
{
    shell::BusyScope busy;
    ExportToWord(
        WorkDir, [this] { return CashBookExcel(mResult, CurUserName, WorkDir); },
        QStringLiteral("Microsoft Word не може да бъде стартиран."));
}

} // namespace mirt::docs
