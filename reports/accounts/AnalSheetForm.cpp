#include "AnalSheetForm.h"

#include "AnalChooser.h"

#include "BarForm.h"
#include "HelpNom.h"
#include "HelpSmet.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SheetGrid.h"
#include "SheetRun.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::accounts {

TAnalSheetForm::TAnalSheetForm(db::Database &db, const QString &workDir, QWidget *parent)
    : QDialog(parent), mDb(db), mLists(workDir)
{
    mTop = new QGridLayout;
    Smetka = new QLineEdit;
    auto *smetBtn = new QToolButton;
    smetBtn->setText(QStringLiteral("..."));
    mTop->addWidget(new QLabel(QStringLiteral("Сметка")), 2, 0);
    auto *smetRow = new QHBoxLayout;
    smetRow->addWidget(Smetka);
    smetRow->addWidget(smetBtn);
    mTop->addLayout(smetRow, 2, 1);
    GridOpt = new QTableWidget(MaxLevels, 2);
    GridOpt->horizontalHeader()->hide();
    GridOpt->verticalHeader()->setSectionsMovable(true);
    GridOpt->installEventFilter(this);
    GridOpt->setColumnWidth(0, 240);
    GridOpt->setColumnWidth(1, 100);
    for (int r = 0; r < MaxLevels; ++r) {
        GridOpt->setRowHeight(r, 17);
        for (int c = 0; c < 2; ++c) {
            auto *it = new QTableWidgetItem;
            if (c == 0)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            GridOpt->setItem(r, c, it);
        }
    }
    mTop->addWidget(new QLabel(QStringLiteral("Аналитичност")), 0, 2);
    mTop->addWidget(GridOpt, 1, 2, 4, 1);
    AnalList = new QListWidget;
    mTop->addWidget(new QLabel(QStringLiteral("Избрани елементи")), 0, 3);
    mTop->addWidget(AnalList, 1, 3, 4, 1);
    SortGroup = new TRadioGroup(QStringLiteral("  Сортиране  "),
                                {QStringLiteral("по код"), QStringLiteral("по име")});
    SortGroup->SetItemIndex(1);
    mTop->addWidget(SortGroup, 0, 4, 2, 1);
    SaldaBox = new QComboBox;
    SaldaBox->addItems({QStringLiteral("ДА"), QStringLiteral("НЕ")});
    SaldaBox->setCurrentIndex(1);
    mSaldaLbl = new QLabel(QStringLiteral("Аналитични с/ки\nсъс салда"));
    mTop->addWidget(mSaldaLbl, 2, 4);
    mTop->addWidget(SaldaBox, 3, 4);

    mButtons = new QHBoxLayout;
    AddSheetButtons(mButtons, &BtnProcess, &BtnPrint, &BtnExcel, &BtnWord, &BtnExit);
    KontCodeItem = new QAction(QStringLiteral("&Контрагенти по код"), this);
    KontBulstatItem = new QAction(QStringLiteral("Контрагенти по &идентификационен номер"), this);
    KontCodeItem->setCheckable(true);
    KontBulstatItem->setCheckable(true);
    KontBulstatItem->setChecked(true);

    mLay = new QVBoxLayout(this);
    Panel = ParamPanel(mTop);
    mLay->addWidget(Panel);
    mLay->addLayout(mButtons);

    connect(BtnProcess, &QPushButton::clicked, this, [this] { BtnProcessClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(smetBtn, &QToolButton::clicked, this, &TAnalSheetForm::SmetkaButtonClick);
    connect(Smetka, &QLineEdit::textChanged, this, &TAnalSheetForm::SmetkaChange);
    connect(SaldaBox, &QComboBox::currentIndexChanged, this, [this] { Requery(); });
    connect(SortGroup, &TRadioGroup::Clicked, this, [this] { Requery(); });
    connect(GridOpt, &QTableWidget::cellClicked, this, [this] { GridOptClick(); });
    connect(GridOpt, &QTableWidget::cellDoubleClicked, this, [this] { GridOptDblClick(); });
    connect(GridOpt, &QTableWidget::cellChanged, this, &TAnalSheetForm::GridOptSetEditText);
    // A dragged row number: the section goes back and the row's cells move instead, so that
    // the grid's rows stay in their visual order.
    connect(GridOpt->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int oldVisual, int newVisual) {
                QHeaderView *h = GridOpt->verticalHeader();
                const QSignalBlocker block(h);
                h->moveSection(newVisual, oldVisual);
                MoveOptRow(oldVisual, newVisual);
            });
    connect(KontCodeItem, &QAction::triggered, this, [this] {
        KontCodeItem->setChecked(true);
        KontBulstatItem->setChecked(false);
    });
    connect(KontBulstatItem, &QAction::triggered, this, [this] {
        KontBulstatItem->setChecked(true);
        KontCodeItem->setChecked(false);
    });
}

TAnalSheetForm::~TAnalSheetForm() = default;

void TAnalSheetForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

bool TAnalSheetForm::ActivationStarts()
{
    if (Tag == 1)
        return false;
    LoadSysParams(mDb);
    ResetOfficeExport();
    return true;
}

bool TAnalSheetForm::WorkTablesReady(bool created, const QString &error)
{
    if (!created) {
        QApplication::beep();
        shell::Ui().Message(shell::Icon::Error, error);
    }
    BtnProcess->setEnabled(created);
    return created;
}

void TAnalSheetForm::SetOutputEnabled(bool on)
{
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint})
        b->setEnabled(on);
}

RunResult TAnalSheetForm::RunWithBar(const std::function<RunResult(const Progress &)> &run)
{
    return RunWithProgress(run);
}

OptGrid TAnalSheetForm::Grid() const
{
    OptGrid g;
    for (int r = 0; r < MaxLevels; ++r) {
        g[r].label = GridOpt->item(r, 0)->text();
        g[r].filter = GridOpt->item(r, 1)->text();
    }
    return g;
}

void TAnalSheetForm::SetGrid(const OptGrid &g)
{
    mFilling = true;
    for (int r = 0; r < MaxLevels; ++r) {
        GridOpt->item(r, 0)->setText(g[r].label);
        GridOpt->item(r, 1)->setText(g[r].filter);
    }
    mFilling = false;
}

bool TAnalSheetForm::ByCode() const
{
    return SortGroup->ItemIndex() == 0;
}
bool TAnalSheetForm::SaldaOnly() const
{
    return SaldaBox->currentIndex() == 0;
}

int TAnalSheetForm::RowLevelAt(int row) const
{
    return row < 0 || row >= MaxLevels ? 0 : RowLevel(GridOpt->item(row, 0)->text());
}

void TAnalSheetForm::EnableOptions(bool on)
{
    GridOpt->setEnabled(on);
    AnalList->setEnabled(on);
}

void TAnalSheetForm::keyPressEvent(QKeyEvent *e)
{
    if (SheetKey(this, e, BtnPrint, [this] { return BtnProcessClick(); }, [this] { BtnPrintClick(); }))
        return;
    if (e->key() == Qt::Key_F1 && GridOpt->hasFocus()) {
        GridOptDblClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TAnalSheetForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == GridOpt && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int row = GridOpt->currentRow();
        if ((k->modifiers() & Qt::ControlModifier) && row >= 0 &&
            (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            MoveOptRow(row, row + (k->key() == Qt::Key_Up ? -1 : 1));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TAnalSheetForm::MoveOptRow(int from, int to)
{
    if (from < 0 || from >= MaxLevels || to < 0 || to >= MaxLevels || from == to)
        return;
    OptGrid g = Grid();
    const auto row = g[from];
    const int step = to > from ? 1 : -1;
    for (int r = from; r != to; r += step)
        g[r] = g[r + step];
    g[to] = row;
    SetGrid(g);
    GridOpt->setCurrentCell(to, std::max(0, GridOpt->currentColumn()));
}

bool TAnalSheetForm::ReadStru(const QString &smetka, SmetStru *s)
{
    return GetSmetStru(mDb, smetka, s);
}

reg::THelpSmetForm *TAnalSheetForm::SmetChooser() const
{
    return HelpSmetForm;
}

void TAnalSheetForm::SmetkaButtonClick()
{
    reg::THelpSmetForm *chooser = SmetChooser();
    if (!chooser)
        return;
    chooser->SearchText = Smetka->text();
    if (chooser->ShowModal() == QDialog::Accepted)
        Smetka->setText(chooser->GetSmetka());
}

void TAnalSheetForm::SmetkaChange()
{
    Requery();
    SmetStru s;
    if (!ReadStru(Smetka->text(), &s))
        return;
    SetGrid(DefaultGrid(s));
    AnalList->clear();
    mLists.EmptyRange(1, 7);
    EnableOptions(s.LevelCount > 0);
    AccountChanged(s);
}

void TAnalSheetForm::GridOptClick()
{
    AnalList->clear();
    const int row = GridOpt->currentRow();
    const int n = RowLevelAt(row);
    if (n == 0)
        return;
    if (!GridOpt->item(row, 1)->text().isEmpty()) {
        QStringList lines;
        if (!mLists.Read(n, &lines))
            shell::Ui().Message(shell::Icon::Error,
                                QStringLiteral("Файлът ") + mLists.Path(n) +
                                    QStringLiteral(" не може да бъде прочетен."));
        AnalList->addItems(lines);
    } else {
        mLists.Empty(n);
    }
}

void TAnalSheetForm::GridOptDblClick()
{
    const int row = GridOpt->currentRow();
    const int n = RowLevelAt(row);
    if (n == 0)
        return;
    SmetStru s;
    if (!ReadStru(Smetka->text(), &s))
        return;
    // Contractors, currencies and stock items come from their own registers.
    const std::optional<QStringList> chosen =
        reg::ChooseLevelList(s.LevelCode[n], s.LevelName[n], ByCode());
    if (!chosen)
        return;
    const QStringList &lines = *chosen;
    AnalList->clear();
    QString filter;
    if (lines.size() == 1)
        filter = lines.first().section(u' ', 0, 0);
    else if (lines.size() > 1)
        filter = QStringLiteral("избор");
    mLists.Write(n, lines);
    AnalList->addItems(lines);
    if (!filter.isEmpty()) {
        mFilling = true;
        GridOpt->item(row, 1)->setText(filter);
        mFilling = false;
    }
}

void TAnalSheetForm::GridOptSetEditText(int row, int col)
{
    if (mFilling || col != 1)
        return;
    const int n = RowLevelAt(row);
    if (n == 0)
        return;
    if (GridOpt->item(row, 1)->text() != QStringLiteral("избор") && AnalList->count() > 0) {
        AnalList->clear();
        mLists.Empty(n);
    }
}

} // namespace mirt::accounts
