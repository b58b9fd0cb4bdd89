#include "SprGlavForm.h"

#include "BarForm.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SelSmet.h"
#include "SheetRun.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::accounts {

TSprGlavForm::TSprGlavForm(db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : QDialog(parent), mDat(std::make_unique<TSprGlavDat>(db, work)),
      mModel(new QStandardItemModel(this))
{
    setWindowTitle(QStringLiteral("Г л а в н а   к н и г а"));
    auto requery = [this] { mDat->NeedRequery = true; };
    auto *top = new QGridLayout;
    AddMonthPeriod(this, top, &StartMes, &EndMes, requery);
    Smetka = new QLineEdit;
    auto *smetBtn = new QToolButton;
    smetBtn->setText(QStringLiteral("..."));
    top->addWidget(new QLabel(QStringLiteral("Сметка")), 0, 2);
    top->addWidget(Smetka, 0, 3);
    top->addWidget(smetBtn, 0, 4);
    MaxFilter = new QCheckBox(QStringLiteral("само сметки с обороти"));
    MaxFilter->setChecked(true);
    top->addWidget(MaxFilter, 1, 3);
    auto *buttons = new QHBoxLayout;
    AddSheetButtons(buttons, &BtnProcess, &BtnPrint, &BtnExcel, &BtnWord, &BtnExit);
    GridGlav = new QTableView;
    GridGlav->setModel(mModel);
    GridGlav->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridGlav->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridGlav->verticalHeader()->hide();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(buttons);
    lay->addWidget(GridGlav, 1);
    resize(760, 640);

    connect(Smetka, &QLineEdit::textChanged, this, requery);
    connect(smetBtn, &QToolButton::clicked, this, &TSprGlavForm::SmetkaButtonClick);
    connect(BtnProcess, &QPushButton::clicked, this, [this] { BtnProcessClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, &TSprGlavForm::BtnPrintClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TSprGlavForm::BtnExcelClick);
    connect(BtnWord, &QPushButton::clicked, this, &TSprGlavForm::BtnWordClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    SetOutputEnabled(false);
}

TSprGlavForm::~TSprGlavForm() = default;

void TSprGlavForm::SetOutputEnabled(bool on)
{
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint})
        b->setEnabled(on);
}

void TSprGlavForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TSprGlavForm::FormActivate()
{
    if (Tag == 1)
        return;
    LoadSysParams(mDat->Db());
    ResetOfficeExport();
    StartMonthRange(StartMes, EndMes);
    mChosen.clear();
    SetOutputEnabled(false);
    QString err;
    if (!CreateSprGlav(mDat->Work(), &err)) {
        shell::Ui().Message(shell::Icon::Error, err);
        return;
    }
    Tag = 1;
    mDat->NeedRequery = true;
}

void TSprGlavForm::done(int r)
{
    mChosen.clear();
    Tag = 0;
    QDialog::done(r);
}

void TSprGlavForm::keyPressEvent(QKeyEvent *e)
{
    if (!SheetKey(this, e, BtnPrint, [this] { return BtnProcessClick(); }, [this] { BtnPrintClick(); }))
        QDialog::keyPressEvent(e);
}

void TSprGlavForm::SmetkaButtonClick()
{
    if (ChooseAccounts(Smetka, &mChosen))
        mDat->NeedRequery = true;
}

bool TSprGlavForm::BtnProcessClick()
{
    SprGlavParams &p = mDat->params;
    p.startMes = StartMes->value();
    p.endMes = EndMes->value();
    p.smetka = Smetka->text();
    p.chosen = p.smetka == QStringLiteral("избор") ? mChosen : QStringList();
    p.maxFilter = MaxFilter->isChecked();
    p.workYear = WorkYear;
    p.decimals = SysTotalDec;
    const RunResult r = RunWithProgress([this](const Progress &pr) { return mDat->Process(pr); });
    if (!r.ok) {
        EndMes->setFocus();
        return false;
    }
    ShowRows();
    SetOutputEnabled(true);
    GridGlav->setFocus();
    return true;
}

void TSprGlavForm::ShowRows()
{
    mModel->clear();
    mModel->setHorizontalHeaderLabels(
        {QStringLiteral("СМЕТКА"), QStringLiteral("ДЕБИТ"), QStringLiteral("КРЕДИТ")});
    const int dec = mDat->params.decimals;
    for (const GlavRow &g : mDat->Rows()) {
        QList<QStandardItem *> items;
        items << new QStandardItem(g.smetka);
        for (Cents c : {g.dt, g.kt}) {
            // An amount that rounds to 0 shows empty.
            auto *it = new QStandardItem(
                c == 0 ? QString() : Trim(RealToStr(16, dec, true, FromCents(c, dec))));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << it;
        }
        QFont f;
        QColor fg = Qt::black, bg = Qt::white;
        switch (g.tipZap) {
        case 1:
            f.setBold(true);
            bg = QColor(0xff, 0xff, 0xe1);
            break;
        case 2:
        case 5:
            f.setBold(true);
            fg = QColor(0x80, 0, 0);
            break;
        case 4:
            f.setBold(true);
            fg = QColor(0, 0x80, 0x80);
            break;
        case 6:
            f.setBold(true);
            bg = Qt::cyan;
            break;
        default:
            break;
        }
        for (QStandardItem *it : items) {
            it->setFont(f);
            it->setForeground(fg);
            it->setBackground(bg);
        }
        mModel->appendRow(items);
    }
    GridGlav->setColumnWidth(0, 450);
    GridGlav->setColumnWidth(1, 120);
    GridGlav->setColumnWidth(2, 120);
}

GlavOutput TSprGlavForm::Output() const
{
    GlavOutput o;
    o.rows = mDat->Rows();
    o.period = GlavPeriodText(mDat->params.startMes, mDat->params.endMes, mDat->params.workYear);
    o.smetka = mDat->params.smetka;
    o.company = SysName;
    o.user = CurUserName;
    o.decimals = mDat->params.decimals;
    return o;
}

void TSprGlavForm::BtnPrintClick()
{
    PrintChoice([this] { return GlavDos(Output()); }, [this] { GlavPreview(Output(), this); });
}

void TSprGlavForm::BtnExcelClick()
{
    GlavExcel(Output(), WorkDir);
}

void TSprGlavForm::BtnWordClick()
{
    WordExport([this] { return GlavExcel(Output(), WorkDir); });
}

} // namespace mirt::accounts
