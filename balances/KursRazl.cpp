/*
 * Drives the revaluation dialog: it shows what the engine has computed and keeps no figures of its
 * own. FormActivate loads the parameters and the month, ProcessBtnClick has the engine fill
 * mDat->sheets, and ShowSheets turns them into tabs with the accounts above and the current
 * account's currency lines below. Saving and printing work from the same sheets, so a change of
 * month or date goes through HideGrids, which empties them. The tab index, the index into SumGrids
 * and Grids and the KursSheet value are the same number. Tag is 1 while the form is active.
 */
#include "KursRazl.h"
#include "DateCalendar.h"

#include "ShellUi.h"

#include "BalCommon.h"
#include "KursRazlRep.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"
#include "DateEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::bal {

TKursRazlForm::TKursRazlForm(db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : QDialog(parent), mDat(std::make_unique<TKursRazlDat>(db)), mWork(work)
{
    setWindowTitle(QStringLiteral("Преоценка на валута, задължения и вземания"));
    CBoxMesec = new QComboBox(this);
    AccDate = widgets::DateEdit(this);
    shell::AddDateCalendar(AccDate, QStringLiteral("Дата на осчетоводяване"));
    ProcessBtn = new QPushButton(QStringLiteral("&Подготовка"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Запис в БД"), this);
    PrintBtn = new QPushButton(QStringLiteral("&Печат"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    BtnVKurs = new QPushButton(QStringLiteral("Валутни курсове"), this);
    ValPage = new QTabWidget(this);
    const QStringList tabs{QStringLiteral("Банки и каси"), QStringLiteral("Доставчици"),
                           QStringLiteral("Клиенти")};
    for (int s = 0; s < 3; ++s) {
        auto *split = new QSplitter(Qt::Vertical, ValPage);
        SumGrids[s] = new QTableWidget(split);
        Grids[s] = new QTableWidget(split);
        for (QTableWidget *g : {SumGrids[s], Grids[s]}) {
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
            g->verticalHeader()->setDefaultSectionSize(20);
        }
        connect(SumGrids[s], &QTableWidget::currentCellChanged, this, [this, s] {
            ShowTitles(s);
            ShowLines(s);
        });
        ValPage->addTab(split, tabs[s]);
    }
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Месец"), this));
    top->addWidget(CBoxMesec);
    top->addWidget(new QLabel(QStringLiteral("Дата на осчетоводяване"), this));
    top->addWidget(AccDate);
    top->addWidget(BtnVKurs);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {ProcessBtn, SaveBtn, PrintBtn, ExitBtn})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(ValPage, 1);
    main->addLayout(buttons);
    resize(900, 600);

    connect(CBoxMesec, &QComboBox::currentIndexChanged, this, [this](int i) {
        // While Tag is 0 FormActivate is still filling the combo, and the index changes this
        // causes must not reset the month. An empty text is a month later than the one the form
        // opened on and is ignored. The index is zero-based, so item 2 is month 3.
        if (Tag != 1 || i < 0 || CBoxMesec->itemText(i).isEmpty())
            return;
        mDat->SetMonth(i + 1);
        AccDate->setText(mDat->AccDate);
        HideGrids();
    });
    connect(AccDate, &QLineEdit::editingFinished, this, [this] {
        mDat->AccDate = AccDate->text().trimmed();
        if (mDat->CheckAccDate())
            HideGrids();
        else
            AccDate->setFocus();
    });
    connect(ProcessBtn, &QPushButton::clicked, this, [this] { ProcessBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, &TKursRazlForm::SaveBtnClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TKursRazlForm::PrintBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(BtnVKurs, &QPushButton::clicked, this, &TKursRazlForm::BtnVKursClick);
    connect(ValPage, &QTabWidget::currentChanged, this, [this] {
        const bool rows = !mDat->sheets[ValPage->currentIndex()].isEmpty();
        SaveBtn->setEnabled(mDocsAllowed && rows);
        PrintBtn->setEnabled(rows);
    });
}

TKursRazlForm::~TKursRazlForm() = default;

void TKursRazlForm::BtnVKursClick()
{
    if (showRates)
        showRates(AccDate->text().trimmed());
}

void TKursRazlForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TKursRazlForm::done(int r)
{
    // Clearing Tag lets the next showEvent run FormActivate again and read the parameters afresh.
    Tag = 0;
    QDialog::done(r);
}

void TKursRazlForm::FormActivate()
{
    // A dialog can get further show events while it is open; without this test they would throw
    // away the prepared sheets.
    if (Tag == 1)
        return;
    if (MirtDat)
        LoadSysParams();
    mDat->FormActivate();
    mDocsAllowed = CfgDoc;
    CBoxMesec->clear();
    // Twelve items are added so that index + 1 stays the month number; with ProcMonth 5, items 6
    // to 12 are blank. The list is not refilled when an earlier month is chosen, so month 5 stays
    // reachable.
    for (int m = 1; m <= 12; ++m)
        CBoxMesec->addItem(m > mDat->ProcMonth ? QString() : EntryMonthName(m));
    CBoxMesec->setCurrentIndex(mDat->ProcMonth - 1);
    AccDate->setText(mDat->AccDate);
    HideGrids();
    Tag = 1;
}

KursSheet TKursRazlForm::Sheet() const { return KursSheet(ValPage->currentIndex()); }

void TKursRazlForm::HideGrids()
{
    // Emptying the sheets as well as hiding the tabs stops results for one month or date from
    // being saved or printed under another. The tables keep their old items until ShowSheets
    // refills them, so ShowTitles and ShowLines check the row against the sheet's size.
    for (auto &s : mDat->sheets)
        s.clear();
    ValPage->hide();
    SaveBtn->setEnabled(false);
    PrintBtn->setEnabled(false);
}

bool TKursRazlForm::ProcessBtnClick()
{
    // F10 can arrive while the cursor is still in the date field, before editingFinished has run,
    // so the text is taken over again here.
    mDat->AccDate = AccDate->text().trimmed();
    bool ok;
    {
        shell::BusyScope busy;
        ok = mDat->ProcessQuery();
    }
    if (!ok) {
        AccDate->setFocus();
        return false;
    }
    // A missing fixing only warns: the lines concerned stay in the sheet with no difference, and
    // the document leaves them out.
    for (const QString &w : mDat->CheckKurs())
        prompt().message(PromptIcon::Warning, QString(), w);
    ShowSheets();
    // An empty result is an answer too: the grids are hidden, so it is said in words.
    if (!mDat->AnyRows())
        shell::Ui().Message(shell::Icon::Information,
                            QStringLiteral("Подготовката приключи: няма валутни наличности за "
                                           "преоценка към ") +
                                mDat->AccDate + "\n" +
                                QStringLiteral("(сметки 50, 40 и 41 с отчитане на валута)."));
    return true;
}

void TKursRazlForm::ShowSheets()
{
    for (int s = 0; s < 3; ++s) {
        const QList<KursAccount> &accounts = mDat->sheets[s];
        QTableWidget *g = SumGrids[s];
        g->clear();
        int levels = 0;
        for (const KursAccount &a : accounts)
            levels = std::max(levels, a.anals);
        g->setColumnCount(7);
        g->setRowCount(int(accounts.size()));
        for (int r = 0; r < accounts.size(); ++r) {
            g->setItem(r, 0, new QTableWidgetItem(accounts[r].smetka));
            for (int l = 0; l < 6; ++l)
                g->setItem(r, 1 + l, new QTableWidgetItem(accounts[r].names[l]));
        }
        // The table shows as many level columns as its deepest account has: with accounts of 1 and
        // 3 levels, columns 1 to 3 show and 4 to 6 are hidden.
        for (int l = 0; l < 6; ++l)
            g->setColumnHidden(1 + l, l >= levels);
        ValPage->setTabVisible(s, !accounts.isEmpty());
        if (!accounts.isEmpty())
            g->setCurrentCell(0, 0);
        // Called directly as well, because currentCellChanged comes only when the current cell
        // really changes.
        ShowTitles(s);
        ShowLines(s);
    }
    ValPage->setVisible(mDat->AnyRows());
    // Clients are preferred, then suppliers, then bank. The buttons are set below because
    // currentChanged is not emitted when this tab is already the current one.
    const int active = !mDat->sheets[2].isEmpty() ? 2 : !mDat->sheets[1].isEmpty() ? 1 : 0;
    ValPage->setCurrentIndex(active);
    const bool rows = !mDat->sheets[active].isEmpty();
    SaveBtn->setEnabled(mDocsAllowed && rows);
    PrintBtn->setEnabled(rows);
}

void TKursRazlForm::ShowTitles(int s)
{
    const int r = SumGrids[s]->currentRow();
    const KursAccount *a = r >= 0 && r < mDat->sheets[s].size() ? &mDat->sheets[s][r] : nullptr;
    QStringList heads{QStringLiteral("СМЕТКА")};
    for (int l = 0; l < 6; ++l)
        heads << (a && l < a->anals ? a->nomNames[l] : QString());
    SumGrids[s]->setHorizontalHeaderLabels(heads);
}

void TKursRazlForm::ShowLines(int s)
{
    QTableWidget *g = Grids[s];
    g->clear();
    g->setColumnCount(8);
    g->setHorizontalHeaderLabels({QStringLiteral("Валута"), QStringLiteral("Наименование"),
                                  QStringLiteral("Мярка"), QStringLiteral("Количество"),
                                  QStringLiteral("Стойност"), QStringLiteral("Фиксинг"),
                                  QStringLiteral("По фиксинга"), QStringLiteral("Вал.разлика")});
    const int r = SumGrids[s]->currentRow();
    if (r < 0 || r >= mDat->sheets[s].size()) {
        g->setRowCount(0);
        return;
    }
    const QList<KursLine> &lines = mDat->sheets[s][r].lines;
    const bool supplier = s == int(KursSheet::Dostav);
    g->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const KursLine &l = lines[i];
        // Supplier balances change sign for display, so a stored -1950 appears as 1950. The
        // difference is shown as it is, since Value already worked it out on the turned amounts. A
        // zero rate or fixing value gives an empty cell.
        const QStringList cells{l.val, l.valName, QString::number(l.valMe),
                                AmountText(supplier ? -l.quant : l.quant, mDat->valDec, 16),
                                AmountText(supplier ? -l.suma : l.suma, mDat->totalDec, 16),
                                l.valKurs == 0 ? QString() : AmountText(l.valKurs, 6, 16),
                                l.fixVal == 0 ? QString() : AmountText(l.fixVal, mDat->totalDec, 16),
                                AmountText(l.valRazl, mDat->totalDec, 16)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The unit and every figure read right-aligned, as the print shows them.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(i, c, item);
        }
    }
}

void TKursRazlForm::SaveBtnClick()
{
    // Taken before saving, because ShowSheets moves the current row back to the first account.
    const int current = SumGrids[ValPage->currentIndex()]->currentRow();
    const PreparedDocument doc = mDat->PrepareRef(Sheet());
    if (doc.rows.isEmpty()) {
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Не са намерени валутни разлики за осчетоводяване."));
        return;
    }
    if (!WritePrepared(mWork, doc, Writer::Revaluation)) {
        // With mDocsAllowed false, neither a tab change nor a new preparation turns the button on
        // again; that takes closing and reopening the form, when FormActivate reads CfgDoc.
        SaveBtn->setEnabled(false);
        mDocsAllowed = false;
        return;
    }
    const int sheet = ValPage->currentIndex();
    if (showEntry)
        showEntry();
    // The balances after the posting, on the account that was current before.
    mDat->ProcessQuery();
    ShowSheets();
    ValPage->setCurrentIndex(sheet);
    // The fresh query may return fewer accounts than before, so the old row is checked against the
    // new count.
    if (current >= 0 && current < SumGrids[sheet]->rowCount())
        SumGrids[sheet]->setCurrentCell(current, 0);
}

void TKursRazlForm::PrintBtnClick()
{
    const int s = ValPage->currentIndex();
    // The layout copies the rows into its own models during construction. It lives on the stack,
    // so ShowLayout must have finished with it when it returns.
    TRepKursRForm rep(mDat->sheets[s], KursSheet(s), mDat->AccDate, mDat->totalDec, mDat->valDec);
    // This can follow construction because BeforePrint copies SysName into the label.
    rep.SysName = SysName;
    if (ShowLayout)
        ShowLayout(rep);
    else
        rep.Preview(this);
}

void TKursRazlForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10: ProcessBtnClick(); return;
    case Qt::Key_F11:
        // The key does not pass through the button, so its state is tested here; otherwise F11
        // would print an empty sheet.
        if (PrintBtn->isEnabled())
            PrintBtnClick();
        return;
    case Qt::Key_F12: close(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace mirt::bal
