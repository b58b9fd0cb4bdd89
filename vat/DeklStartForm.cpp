#include "DeklStartForm.h"
#include "CellTyping.h"

#include "Database.h"
#include "MainDat.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::vat {

namespace {

QTableWidget *Grid(int rows, const QStringList &captions)
{
    auto *g = new QTableWidget(rows, int(captions.size()));
    g->setHorizontalHeaderLabels(captions);
    g->verticalHeader()->hide();
    return g;
}

QString Cell(QTableWidget *g, int r, int c)
{
    const QTableWidgetItem *it = g->item(r, c);
    return it ? it->text().trimmed() : QString();
}

void Put(QTableWidget *g, int r, int c, const QString &text, bool editable)
{
    auto *it = new QTableWidgetItem(text);
    if (!editable)
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    g->setItem(r, c, it);
}

Money Amount(const QString &text)
{
    Money m;
    Money::Parse(text, &m);
    return m;
}

} // namespace

TDeklStartForm::TDeklStartForm(db::Database &db, QWidget *parent)
    : QDialog(parent), mDb(db), mStart(db)
{
    setWindowTitle(QStringLiteral("Данни за справката-декларация по ДДС"));
    auto *root = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    Period = new QLineEdit;
    Period->setMaxLength(6);
    f->addRow(QStringLiteral("НАЧАЛНИ ДАННИ ЗА ГОДИНА,МЕСЕЦ <ГГГГММ>"), Period);
    StartPer = new QLineEdit;
    StartPer->setMaxLength(6);
    f->addRow(QStringLiteral("Година и месец на възникване "), StartPer);
    StartSuma = new QLineEdit;
    f->addRow(QStringLiteral("Остатък от сумата за погасяване "), StartSuma);
    root->addLayout(f);
    SprGrid = Grid(4, {QStringLiteral("Год/мес"), QStringLiteral("Внасяне"),
                       QStringLiteral("Възстановяване"), QStringLiteral("Остатък")});
    OborGrid = Grid(12, {QStringLiteral("Год/мес"), QStringLiteral("Облагаеми"),
                         QStringLiteral("0% ставка"), QStringLiteral("Освободени")});
    root->addWidget(SprGrid);
    root->addWidget(OborGrid);
    auto *totals = new QFormLayout;
    Oborot12 = new QLabel;
    Oborot0 = new QLabel;
    Osvob11 = new QLabel;
    totals->addRow(QStringLiteral("Облагаем оборот за последните 12 месеца"), Oborot12);
    totals->addRow(QStringLiteral("Облагаеми доставки със ставка 0% за последните 12 месеца"), Oborot0);
    totals->addRow(QStringLiteral("Освободени доставки за последните 12 месеца"), Osvob11);
    root->addLayout(totals);
    LockLbl = new QLabel;
    LockLbl->setWordWrap(true);
    root->addWidget(LockLbl);
    auto *buttons = new QHBoxLayout;
    OkBtn = new QPushButton(QStringLiteral("&Запис"));
    PreCalcBtn = new QPushButton(QStringLiteral("&Преизчисляване на справките-декларации по ДДС"));
    CancelBtn = new QPushButton(QStringLiteral("&Изход"));
    for (QPushButton *b : {OkBtn, PreCalcBtn, CancelBtn})
        buttons->addWidget(b);
    root->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TDeklStartForm::OkBtnClick);
    connect(PreCalcBtn, &QPushButton::clicked, this, &TDeklStartForm::PreCalcBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(Period, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.size() == 6)
            PeriodChange();
    });
    connect(OborGrid, &QTableWidget::itemChanged, this, [this] { ShowTotals(); });
    auto *unlock = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), Period);
    unlock->setContext(Qt::WidgetShortcut);
    connect(unlock, &QShortcut::activated, this, &TDeklStartForm::UnlockPeriod);
}

void TDeklStartForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!mActive) {
        mActive = true;
        FormActivate();
    }
}

void TDeklStartForm::closeEvent(QCloseEvent *e)
{
    if (mDb.IBTrans().InTransaction())
        mDb.IBTrans().Commit();
    mActive = false;
    QDialog::closeEvent(e);
}

void TDeklStartForm::FormActivate()
{
    LoadSysParams(mDb);
    Period->setText(mStart.ProposedPeriod());
    PeriodChange();
}

void TDeklStartForm::PeriodChange()
{
    QString error;
    if (!mStart.Load(Period->text().trimmed(), &mData, &error)) {
        prompt().message(PromptIcon::Error, {}, db::errorMessage(error));
        return;
    }
    ShowData();
    SetEditable(!mData.closed);
}

void TDeklStartForm::ShowData()
{
    const QSignalBlocker block(OborGrid);
    StartPer->setText(mData.startPer);
    StartSuma->setText(mData.startSuma.text(2));
    for (int r = 0; r < 4; ++r) {
        const DeklSlot &s = mData.queue[size_t(r)];
        Put(SprGrid, r, 0, s.data, false);
        Put(SprGrid, r, 1, s.vnos.text(2), true);
        Put(SprGrid, r, 2, s.rest.text(2), true);
        Put(SprGrid, r, 3, s.ost.text(2), true);
    }
    for (int r = 0; r < 12; ++r) {
        Put(OborGrid, r, 0, mData.months[size_t(r)], false);
        Put(OborGrid, r, 1, mData.taxable[size_t(r)].text(2), true);
        Put(OborGrid, r, 2, mData.zero[size_t(r)].text(2), true);
        Put(OborGrid, r, 3, mData.exempt[size_t(r)].text(2), true);
    }
    ShowTotals();
}

void TDeklStartForm::Collect()
{
    mData.startPer = StartPer->text().trimmed();
    mData.startSuma = Amount(StartSuma->text());
    for (int r = 0; r < 4; ++r) {
        DeklSlot &s = mData.queue[size_t(r)];
        s.vnos = Amount(Cell(SprGrid, r, 1));
        s.rest = Amount(Cell(SprGrid, r, 2));
        s.ost = Amount(Cell(SprGrid, r, 3));
    }
    for (int r = 0; r < 12; ++r) {
        mData.taxable[size_t(r)] = Amount(Cell(OborGrid, r, 1));
        mData.zero[size_t(r)] = Amount(Cell(OborGrid, r, 2));
        mData.exempt[size_t(r)] = Amount(Cell(OborGrid, r, 3));
    }
}

void TDeklStartForm::ShowTotals()
{
    Money t, z, e;
    for (int r = 0; r < 12; ++r) {
        t += Amount(Cell(OborGrid, r, 1));
        z += Amount(Cell(OborGrid, r, 2));
        e += Amount(Cell(OborGrid, r, 3));
    }
    Oborot12->setText(t.text(2));
    Oborot0->setText(z.text(2));
    Osvob11->setText(e.text(2));
}

void TDeklStartForm::SetEditable(bool on)
{
    mEditable = on;
    StartPer->setReadOnly(!on);
    StartSuma->setReadOnly(!on);
    const auto triggers = on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers;
    widgets::SetEditTriggers(SprGrid, triggers);
    widgets::SetEditTriggers(OborGrid, triggers);
    OkBtn->setEnabled(on);
    LockLbl->setText(on ? QString()
                        : QStringLiteral("Данните от справката-декларация за избрания период са "
                                         "отчетени и не могат да бъдат променяни."));
    const QString grey = on ? QString() : QStringLiteral("background: #e0e0e0");
    for (QWidget *w : {static_cast<QWidget *>(StartPer), static_cast<QWidget *>(StartSuma),
                       static_cast<QWidget *>(SprGrid), static_cast<QWidget *>(OborGrid)})
        w->setStyleSheet(grey);
}

void TDeklStartForm::UnlockPeriod()
{
    if (mEditable)
        return;
    if (mStart.Unlock(&mData))
        SetEditable(true);
}

void TDeklStartForm::OkBtnClick()
{
    if (!mEditable)
        return;
    Collect();
    mStart.Save(mData);
}

void TDeklStartForm::PreCalcBtnClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TDeklDat dat(mDb);
    QString error;
    const bool ok = dat.PreCalc(&error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        prompt().message(PromptIcon::Error, {}, db::errorMessage(error));
}

} // namespace mirt::vat
