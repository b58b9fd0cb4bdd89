/*
 * Runs the settlement dialog over a TRazcDM: showing it activates the data module, the list button
 * fills the rows, and ShowList lays them out in a supplier grid and a client grid. mShown links
 * the two sides: for each grid it holds the positions in mDm->rows in the order shown, and
 * CurrentIndex goes through it to find the row that a payment or a document request is about.
 * After a change of rows, filter or sort order ShowList must run again, or those positions no
 * longer fit. Enables then sets the buttons from the rights, the work tables and the sheet in
 * front.
 */
#include "Razceti.h"
#include "RadioKeys.h"

#include "BalCommon.h"
#include "MainDat.h"
#include "Opening.h"
#include "MirtLibQt.h"
#include "PrintSel.h"
#include "Prompt.h"
#include "RazcPrint.h"
#include "SysPar.h"
#include "TableReport.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::bal {

namespace {
QString Caption(RazcMode m)
{
    switch (m) {
    case RazcMode::Leva: return QStringLiteral("Разчети с контрагенти в лева");
    case RazcMode::Currency: return QStringLiteral("Разчети с контрагенти във валута");
    // Balancing leaves the switch for the return below it, which also gives the function a result
    // on every path.
    case RazcMode::Balancing: break;
    }
    return QStringLiteral("Равнение на разчети с контрагенти в лева");
}
} // namespace

TRazcForm::TRazcForm(db::Database &db, const QSqlDatabase &work, RazcMode mode, QWidget *parent)
    : QDialog(parent), mDm(std::make_unique<TRazcDM>(db, work, mode))
{
    setWindowTitle(Caption(mode));
    ProcessBtn = new QPushButton(QStringLiteral("&Списък"), this);
    PayBtn = new QPushButton(QStringLiteral("&Плащане"), this);
    DocBtn = new QPushButton(QStringLiteral("&Документи"), this);
    PrintBtn = new QPushButton(QStringLiteral("&Печат"), this);
    DDSPrnBtn = new QPushButton(QStringLiteral("&ДДС-сметки"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    BtnFilter = new QPushButton(QStringLiteral("Вкл. филтър"), this);
    Mesec = new QLineEdit(this);
    Mesec->setReadOnly(true);
    edFilter = new QLineEdit(this);
    // These texts repeat the starting values of CheckSuma1 and CheckSuma2 in TRazcDM. The boxes
    // are not filled from the module here, so a changed default has to be changed in both places.
    CheckSuma1 = new QLineEdit(LevaText(-0.04), this);
    CheckSuma2 = new QLineEdit(LevaText(0.04), this);
    // The range boxes show leva; a text that is no number is refused and the value stays.
    for (QLineEdit *e : {CheckSuma1, CheckSuma2}) {
        e->setAlignment(Qt::AlignRight);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { TakeRangeBox(e); });
    }
    VidPay = new QComboBox(this);
    VidPay->addItems({QStringLiteral("в брой"), QStringLiteral("платежно")});
    KontrPage = new QTabWidget(this);
    DostavGrid = new QTableWidget(this);
    KlientiGrid = new QTableWidget(this);
    // Each grid sits on a page of its own: an empty side hides its grid, not its sheet.
    for (QTableWidget *g : {DostavGrid, KlientiGrid}) {
        auto *page = new QWidget(KontrPage);
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(g);
        KontrPage->addTab(page, g == DostavGrid ? QStringLiteral("Доставчици")
                                                : QStringLiteral("Клиенти"));
    }
    ByCode = new QRadioButton(QStringLiteral("по код"), this);
    ByName = new QRadioButton(QStringLiteral("по име"), this);
    ByCode->setChecked(true);
    for (QTableWidget *g : {DostavGrid, KlientiGrid}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->setDefaultSectionSize(20);
        g->horizontalHeader()->setSectionsClickable(true);
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
            // Columns 0 to 6, the account and the six levels, have a sort index of the same
            // number: a click on column 2 sorts by account and level 2. Clicks on the currency and
            // amount titles do nothing.
            if (c >= 0 && c <= 6)
                SetSortIndex(c);
        });
        connect(g, &QTableWidget::currentCellChanged, this, &TRazcForm::TblRazcAfterScroll);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Месец"), this));
    top->addWidget(Mesec);
    top->addWidget(new QLabel(QStringLiteral("Плащане"), this));
    top->addWidget(VidPay);
    top->addWidget(new QLabel(QStringLiteral("   Сортиране при печат"), this));
    top->addWidget(ByCode);
    top->addWidget(ByName);
    auto *filter = new QHBoxLayout;
    filter->addWidget(edFilter, 1);
    filter->addWidget(BtnFilter);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {ProcessBtn, PayBtn, DocBtn, PrintBtn, DDSPrnBtn, ExitBtn})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    // Outside balancing the boxes belong to no layout, and as children of the dialog they would
    // appear in its corner unless hidden.
    if (mode == RazcMode::Balancing) {
        auto *range = new QHBoxLayout;
        range->addWidget(new QLabel(QStringLiteral("Равнение при разлика  от "), this));
        range->addWidget(CheckSuma1);
        range->addWidget(new QLabel(QStringLiteral("до"), this));
        range->addWidget(CheckSuma2);
        range->addStretch();
        main->addLayout(range);
    } else
        for (QWidget *w : {static_cast<QWidget *>(CheckSuma1), static_cast<QWidget *>(CheckSuma2)})
            w->hide();
    main->addLayout(filter);
    main->addWidget(KontrPage, 1);
    main->addLayout(buttons);
    DDSPrnBtn->setVisible(mode != RazcMode::Currency);
    resize(900, 600);

    connect(ProcessBtn, &QPushButton::clicked, this, &TRazcForm::ProcessBtnClick);
    connect(PayBtn, &QPushButton::clicked, this, &TRazcForm::PayBtnClick);
    connect(DocBtn, &QPushButton::clicked, this, &TRazcForm::DocBtnClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TRazcForm::PrintBtnClick);
    connect(DDSPrnBtn, &QPushButton::clicked, this, &TRazcForm::DDSPrnBtnClick);
    connect(BtnFilter, &QPushButton::clicked, this, &TRazcForm::BtnFilterClick);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
    // Headings and buttons depend on the sheet in front, so both are renewed on a change of page.
    // The connection is made after the pages are added, so that adding the first one does not call
    // it.
    connect(KontrPage, &QTabWidget::currentChanged, this, [this] {
        TblRazcAfterScroll();
        Enables();
    });
    // The arrows check the radio button they move to.
    widgets::ArrowsCheckRadios(this);
}

TRazcForm::~TRazcForm() = default;

// Qt also sends a show event when a minimized window comes back; Tag keeps FormActivate from
// starting over then.
void TRazcForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Every way of closing that ends in done clears Tag, so the next showing activates the form anew.
// It is cleared before the base call, which hides the dialog and tells its listeners.
void TRazcForm::done(int r)
{
    Tag = 0;
    QDialog::done(r);
}

void TRazcForm::FormActivate()
{
    if (Tag == 1)
        return;
    // The system parameters are loaded before the module's own activation, and the month box is
    // filled after it, because it shows the module's sysTekMes.
    if (MirtDat)
        LoadSysParams();
    mDm->FormActivate();
    BtnFilter->setText(QStringLiteral("Вкл. филтър"));
    Mesec->setText(MonthString(mDm->params.sysTekMes));
    VidPay->setCurrentIndex(0);
    // The rights are taken again at each activation, which also lifts the block PayBtnClick sets
    // after a failed write.
    mPayAllowed = CfgDoc;
    mDocsAllowed = CfgAccSpr;
    mDm->CreateWTables();
    if (!mPayAllowed)
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("При конфигурирането на системата не са ви предоставени права "
                                        "за въвеждане на документи, поради това бутона \"Плащания\" "
                                        "няма да бъде активен, дори ако има неприключени разчети с "
                                        "контрагенти."));
    if (!mDocsAllowed)
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("При конфигурирането на системата не са ви предоставени права "
                                        "за достъп до счетоводните справки на системата, поради това "
                                        "бутона \"Документи\" няма да бъде активен, дори ако има "
                                        "неприключени разчети с контрагенти."));
    DostavGrid->hide();
    KlientiGrid->hide();
    KontrPage->setCurrentIndex(0);
    // This has to follow setCurrentIndex: going back from the client sheet fires the page change,
    // and Enables could switch buttons on from the rows of the previous showing.
    for (QPushButton *b : {PayBtn, DocBtn, PrintBtn, DDSPrnBtn})
        b->setEnabled(false);
    VidPay->setFocus();
    Tag = 1;
}

// Gives the side in the numbering of vidRazc, 1 suppliers and 2 clients. Less one, it is the index
// into mShown.
int TRazcForm::Sheet() const { return KontrPage->currentIndex() == 1 ? 2 : 1; }

// Reads one bound of the balancing range into the module. On a text that is no number the box gets
// the last accepted value back, with the focus and the text selected, and the caller is told to
// stop. setText does not raise editingFinished, so rewriting the box does not call this again.
bool TRazcForm::TakeRangeBox(QLineEdit *box)
{
    double &kept = box == CheckSuma1 ? mDm->CheckSuma1 : mDm->CheckSuma2;
    const std::optional<double> v = ReadLevaText(box->text());
    if (!v) {
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Невалидна сума! Моля коригирайте"));
        box->setText(LevaText(kept));
        box->setFocus();
        box->selectAll();
        return false;
    }
    kept = *v;
    if (box->text() != LevaText(*v))
        box->setText(LevaText(*v));
    return true;
}

void TRazcForm::ProcessBtnClick()
{
    // Both boxes are read again before the fill. When the first is refused the second is not
    // tried, so one click gives one warning.
    if (mDm->mode() == RazcMode::Balancing &&
        (!TakeRangeBox(CheckSuma1) || !TakeRangeBox(CheckSuma2)))
        return;
    mDm->FillTblRazc();
    ShowList();
}

// Rebuilds both grids from mDm->rows, whichever sheet is in front, and puts each one that has rows
// on its first row. A caller that wants to keep the position, as SetSortIndex does, must restore
// it afterwards.
void TRazcForm::ShowList()
{
    const bool currency = mDm->mode() == RazcMode::Currency;
    for (int vid : {1, 2}) {
        QTableWidget *g = vid == 1 ? DostavGrid : KlientiGrid;
        // Clearing, resizing and setting the current cell would raise currentCellChanged while the
        // grid is half built. The signals stay blocked to the end of this pass, and the headings
        // are set once after the loop.
        QSignalBlocker block(g);
        mShown[vid - 1] = mDm->Visible(vid);
        // The longest level name or element text of the side's rows (and the currency's name)
        // sizes its column; a level no row has stays hidden.
        int longest[7] = {};
        // All rows of the side are measured, also those the filter hides, so the columns keep
        // their widths and stay in place when the filter is switched.
        for (const RazcRow &r : mDm->rows) {
            if (r.vidRazc != vid)
                continue;
            for (int l = 0; l < r.lastAnal && l < 6; ++l)
                longest[l] = std::max({longest[l], int(r.anal[l].size()), int(r.nomNames[l].size())});
            longest[6] = std::max(longest[6], int(r.valName.size()));
        }
        // The level titles start blank, since rows may have different nomenclatures at the same
        // level; TblRazcAfterScroll writes those of the current row.
        QStringList heads{QStringLiteral("СМЕТКА")};
        for (int l = 0; l < 6; ++l)
            heads << QString();
        if (currency)
            heads << QStringLiteral("ВАЛУТА") << QStringLiteral("СУМА-ВАЛУТА") << QStringLiteral("СУМА-ЛЕВА");
        else
            heads << QStringLiteral("ДЪЛЖИМА СУМА");
        g->clear();
        // The column count comes before the labels, which are set just for columns that exist.
        // Setting them also creates the header items TblRazcAfterScroll looks for.
        g->setColumnCount(int(heads.size()));
        g->setHorizontalHeaderLabels(heads);
        g->setRowCount(int(mShown[vid - 1].size()));
        for (int r = 0; r < mShown[vid - 1].size(); ++r) {
            const RazcRow &row = mDm->rows[mShown[vid - 1][r]];
            QStringList cells{row.smetka};
            for (const QString &a : row.anal)
                cells << a;
            if (currency)
                cells << row.valName << AmountText(row.quant, mDm->params.valDec)
                      << AmountText(row.suma, mDm->params.totalDec);
            else
                cells << AmountText(row.suma, mDm->params.totalDec);
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                // Columns 0 to 6 are account and levels. The amounts begin at 7 in leva, and at 8
                // with currencies, where 7 is the currency's name.
                if (c >= 7 + (currency ? 1 : 0))
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                g->setItem(r, c, item);
            }
        }
        for (int l = 0; l < 6; ++l) {
            // Seven pixels are given per character, so a longest text of 12 letters makes a column
            // of 84.
            g->setColumnHidden(1 + l, longest[l] == 0);
            if (longest[l] > 0)
                g->setColumnWidth(1 + l, 7 * longest[l]);
        }
        if (currency && longest[6] > 0)
            g->setColumnWidth(7, 7 * longest[6]);
        // The amounts' columns as wide as their captions and amounts ("ДЪЛЖИМА СУМА" was cut).
        for (int c = currency ? 8 : 7; c < g->columnCount(); ++c)
            g->resizeColumnToContents(c);
        g->setVisible(!mShown[vid - 1].isEmpty());
        if (!mShown[vid - 1].isEmpty())
            g->setCurrentCell(0, 0);
    }
    TblRazcAfterScroll();
    Enables();
}

void TRazcForm::TblRazcAfterScroll()
{
    QTableWidget *g = Sheet() == 1 ? DostavGrid : KlientiGrid;
    const int index = CurrentIndex();
    for (int l = 0; l < 6; ++l) {
        // Levels past the row's lastAnal get a blank title, and so do all six when no row is
        // current.
        const QString title = index >= 0 && l < mDm->rows[index].lastAnal ? mDm->rows[index].nomNames[l]
                                                                          : QString();
        if (QTableWidgetItem *h = g->horizontalHeaderItem(1 + l))
            h->setText(title);
    }
}

void TRazcForm::SetSortIndex(int column)
{
    const int current = CurrentIndex();
    mDm->SetSortIndex(column);
    ShowList();
    const int s = Sheet() - 1;
    QTableWidget *g = s == 0 ? DostavGrid : KlientiGrid;
    const int at = int(mShown[s].indexOf(current));
    if (at >= 0)
        g->setCurrentCell(at, column);
}

void TRazcForm::Enables()
{
    const int s = Sheet() - 1;
    const bool rows = !mShown[s].isEmpty();
    PayBtn->setEnabled(mPayAllowed && rows);
    DocBtn->setEnabled(mDocsAllowed && rows);
    PrintBtn->setEnabled(mDm->TablesReady && rows);
    // Needs the suppliers' sheet and the bank accounts' own table besides the common ones.
    DDSPrnBtn->setEnabled(mDm->TablesReady && mDm->VatPrintReady && rows && s == 0);
}

int TRazcForm::CurrentIndex() const
{
    const int s = Sheet() - 1;
    const QTableWidget *g = s == 0 ? DostavGrid : KlientiGrid;
    const int r = g->currentRow();
    // The bound check gives -1 for a grid with no current row and for a line mShown does not
    // cover; callers test for it before they index rows.
    return r >= 0 && r < mShown[s].size() ? mShown[s][r] : -1;
}

void TRazcForm::BtnFilterClick()
{
    const bool on = !mDm->FilterOn;
    BtnFilter->setText(on ? QStringLiteral("Изкл. филтър") : QStringLiteral("Вкл. филтър"));
    // The box is emptied before its text is handed on, so switching the filter off also drops the
    // text. A text typed while the filter is on is not applied until the filter has been switched
    // off and on, and by then it is cleared.
    if (!on)
        edFilter->clear();
    mDm->SetFilter(on, edFilter->text());
    ShowList();
}

void TRazcForm::PayBtnClick()
{
    const bool cash = VidPay->currentIndex() == 0;
    const QDate today = QDate::currentDate();
    PreparedDocument doc;
    int index = -1;
    if (mDm->mode() == RazcMode::Balancing) {
        doc = mDm->MakeEntryDoc(Sheet(), cash, today);
    } else {
        // The position is taken before the entry form opens and used again for RefreshRow, so the
        // rows must not be refilled in between.
        index = CurrentIndex();
        if (index < 0)
            return;
        doc = mDm->PaymentDocument(mDm->rows[index], cash, today);
    }
    if (!WritePrepared(mDm->work(), doc, Writer::Payments)) {
        PayBtn->setEnabled(false);
        // Disabling the button alone would not last, because Enables sets it again from
        // mPayAllowed at the next change of sheet or list.
        mPayAllowed = false;
        return;
    }
    // The whole dialog is locked while the entry form is up, which keeps the index valid. The
    // balances are read right after showEntry returns, so it has to return after the entry is
    // finished.
    setEnabled(false);
    if (showEntry)
        showEntry();
    setEnabled(true);
    // The balances the posting changed.
    if (mDm->mode() == RazcMode::Balancing)
        mDm->FillTblRazc();
    else
        mDm->RefreshRow(index);
    // RefreshRow may have removed a settled row, which shifts the positions behind it; mShown is
    // rebuilt here before anything uses it.
    ShowList();
}

void TRazcForm::DocBtnClick()
{
    const int index = CurrentIndex();
    if (index >= 0 && showDocuments)
        showDocuments(mDm->rows[index]);
}

// A ShowLayout hook, when set, takes the place of the preview. The callers build their reports as
// local objects, so the hook must be done with the layout when it returns.
void TRazcForm::Show(report::Report &layout)
{
    if (ShowLayout)
        ShowLayout(layout);
    else
        layout.Preview(this);
}

void TRazcForm::PrintBtnClick()
{
    int target = TPrintSelForm::Windows;
    // Giving up the choice of target ends the print before any rows are read.
    if (!(AskPrintTarget ? AskPrintTarget(&target) : AskPrintSel(&target)))
        return;
    const bool currency = mDm->mode() == RazcMode::Currency;
    const QList<RazcPrintRow> rows = mDm->PrintRows(Sheet(), ByName->isChecked());
    const QString title = TRazcDM::PrintTitle(mDm->mode(), Sheet());
    const int dec = mDm->params.totalDec;
    if (target == TPrintSelForm::Dos) {
        RazcListDos(currency, title, rows, QDate::currentDate(), SysName, dec).PageView(WorkDir, ToolDir);
        return;
    }
    const TRazcListPrint list(currency, title, rows, QDate::currentDate(), SysName, dec);
    Show(*list.table.Layout());
}

void TRazcForm::DDSPrnBtnClick()
{
    const QList<RazcBankRow> rows = mDm->BankRows(ByName->isChecked());
    // Rows alone would not tell a failed read from a list with nothing in it, so the module's
    // error text decides; an empty list without an error is still shown.
    if (!mDm->lastError().isEmpty())
        return; // the data module has told why
    TRepRazcDForm rep(rows, mDm->params.totalDec);
    rep.SysName = SysName;
    Show(rep);
}

} // namespace mirt::bal
