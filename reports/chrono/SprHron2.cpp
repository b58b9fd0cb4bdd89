/*
 * Shows statement 2 as a drill-down over tabs: the documents, the account pairs of the chosen
 * document, and the debit and credit analytic lines of the chosen pair. Leaving a tab records what
 * was selected and marks what depends on it as stale; entering a tab reloads only what is stale.
 * The outputs do not use these grids but work tables, built on demand for all documents or for the
 * one being viewed. FormActivate must come first, as it loads the documents and resets the keys,
 * the flags and mDat that the rest relies on.
 */
#include "SprHron2.h"
#include "Database.h"

#include "Hron2Out.h"
#include "BarForm.h"
#include "HronPages.h"
#include "MainDat.h"
#include "Mask.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SysPar.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

mirt::chrono::TSprHron2Form *SprHron2Form = nullptr;

namespace mirt::chrono {
namespace {

// Columns of the two analytic grids: the account, six analytic columns, then the values. The six
// are present even when an account has fewer levels, so the values start at column 7 for every
// account.
enum
{
    CAcc = 0,
    CAnal1 = 1,
    CFirstValue = 7
};

QString Money(double x)
{
    return report::FormatMask(QStringLiteral("#,##0.00"), x);
}

QString Quant(double x)
{
    return report::FormatMask(QStringLiteral("#,##0.###"), x);
}

QStandardItem *Text(const QString &t)
{
    return new QStandardItem(t);
}

} // namespace

// Kinds 2 to 7 index the table from zero, so kind 4 gives names[2], "Стоки". Other kinds give an
// empty string; FillSide handles currency accounts, kind 1, with captions of their own.
QString QuantKindName(int kind)
{
    static const char *const names[] = {"Материали", "Продукция",   "Стоки",
                                        "Амбалаж",   "Мл. животни", "Животни за угояв."};
    return kind >= 2 && kind <= 7 ? QString::fromUtf8(names[kind - 2]) : QString();
}

TSprHron2Form::TSprHron2Form(db::Database &db, QSqlDatabase work, QString workDir, QWidget *parent)
    : THronResultForm(parent), mDb(db), mWork(std::move(work)), mWorkDir(std::move(workDir))
{
    setWindowTitle(QStringLiteral("Хронологична ведомост по аналитични сметки"));
    resize(1000, 620);
    HronPages = new QTabWidget(this);
    // The inherited grid is taken out of the base layout before it becomes the first tab. Grid and
    // DocGrid remain one and the same widget.
    mBody->removeWidget(Grid);
    DocGrid = Grid;
    HronPages->addTab(DocGrid, QStringLiteral("&Документи"));
    SmetGrid = MakeGrid(this);
    HronPages->addTab(SmetGrid, QStringLiteral("&Сметки"));
    HronPages->addTab(SidesPage(this, &DtAnalGrid, &KtAnalGrid),
                      QStringLiteral("&Аналитичности"));
    HronPages->addTab(ParamsPage(this,
                                 {"Количество", "Валутна стойност", "Стойност",
                                  "Доставна стойност", "Отстъпка", "ДДС", "Акциз"},
                                 {true, false, true}, &ParMat, &ParVal),
                      QStringLiteral("&Параметри"));
    mBody->addWidget(HronPages);

    mDocModel = new local::WorkTableModel(this);
    mSmetModel = new QStandardItemModel(this);
    mDtModel = new QStandardItemModel(this);
    mKtModel = new QStandardItemModel(this);
    DocGrid->setModel(mDocModel);
    SmetGrid->setModel(mSmetModel);
    DtAnalGrid->setModel(mDtModel);
    KtAnalGrid->setModel(mKtModel);
    // Connected last, because QTabWidget already emits currentChanged when its first tab is added,
    // and PageChanged needs the grids and models in place.
    connect(HronPages, &QTabWidget::currentChanged, this, [this](int page) { PageChanged(page); });
}

TSprHron2Form::~TSprHron2Form() = default;

bool TSprHron2Form::CreateWTables()
{
    QString failed, err;
    if (CreateHron2Tables(mWork, &failed, &err))
        return true;
    ShowMessage(MsgKind::Error, Hron2TableMessage(failed));
    return false;
}

void TSprHron2Form::FormActivate()
{
    LoadSysParams(mDb);
    setWindowTitle("Хронологична ведомост по аналитични сметки " + PeriodText(Period()));
    mTablesOk = CreateWTables();
    mDat = NewHron2Dat(mDb);
    // Key 0 means no document, so leaving the documents page with a row selected counts as a
    // change and marks the pairs for loading.
    mShownDocKey = mCurDocKey = 0;
    mShownDtSmet.clear();
    mShownKtSmet.clear();
    mAccountsStale = true;
    mAnalyticsStale = false;
    mWorkStale = true;
    // No scope is ever -1: ScopeDocKey gives 0 or a positive key. The first output after an
    // activation therefore has to build its tables.
    mBuiltScope = -1;
    ResetOfficeExport();
    mSmetModel->clear();
    mDtModel->clear();
    mKtModel->clear();
    mPairs.clear();

    QString err;
    // The model is emptied before the documents are loaded again, since it pages from the work
    // table that is being refilled.
    mDocModel->Clear();
    if (!LoadHron2DocsInto(mDb, QryDoc, mWork, &DocCount, &err))
        ShowMessage(MsgKind::Error, db::errorMessage(err));
    // The grid reads the documents from the work table a page at a time.
    mDocModel->SetCell([](const QVariantList &line, int column, int role) -> QVariant {
        if (role == Qt::TextAlignmentRole && column == 6)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const Hron2Doc d = Hron2DocOf(line);
        const QString texts[] = {d.type, d.text, d.numb,
                                 d.date.toString(QStringLiteral("dd.MM.yyyy")), d.arc, d.arcn,
                                 Money(d.suma)};
        return column >= 0 && column < 7 ? texts[column] : QString();
    });
    if (DocCount > 0 && !mDocModel->SetQuery(mWork, QStringLiteral("HR2LIST"), Hron2ListColumns(),
                                             {}, {}, 7, &err))
        ShowMessage(MsgKind::Error, db::errorMessage(err));
    mDocModel->SetHeaders(
        {"Тип док.", "Описание", "Номер", "Дата", "Архив", "Арх.номер", "Стойност"});
    DocGrid->setColumnWidth(1, 300);
    mPage = DocSheet;
    {
        // Signals are blocked because PageChanged would run LeavePage and EnterPage for a page
        // change the user did not make. mPage is set by hand instead.
        const QSignalBlocker block(HronPages);
        HronPages->setCurrentIndex(DocSheet);
    }
    const bool any = mDocModel->rowCount() > 0;
    HronPages->setEnabled(any);
    SetOutputsEnabled(any && mTablesOk);
    if (any) {
        DocGrid->setFocus();
        GotoBookmark(0);
    }
    Tag = 1;
}

// Reads all documents, scope 0, back from the work table, not from the grid's model, which holds
// them a page at a time.
QList<Hron2Doc> TSprHron2Form::Docs() const
{
    QList<Hron2Doc> out;
    ReadHron2Docs(mWork, 0, [&out](const Hron2Doc &d) {
        out << d;
        return true;
    });
    return out;
}

void TSprHron2Form::FormClose()
{
    mPairs.clear();
}

// The key is the first field of the model's line. Without a current row the result is 0, which
// ScopeDocKey later treats as all documents.
int TSprHron2Form::CurrentDocKey() const
{
    const int row = DocGrid->currentIndex().row();
    return row >= 0 && row < mDocModel->rowCount() ? mDocModel->Line(row).value(0).toInt() : 0;
}

void TSprHron2Form::PageChanged(int page)
{
    if (page == mPage)
        return;
    LeavePage(mPage);
    mPage = page;
    EnterPage(page);
}

// Compares the selection with the one last shown, so going back and forth on the same row reloads
// nothing. A new document makes its pairs stale but lowers mAnalyticsStale, because the pair
// selected so far belongs to the old document; LoadPairs raises it again once the new pairs are
// in. A new pair makes only the analytic lines stale.
void TSprHron2Form::LeavePage(int page)
{
    if (page == DocSheet) {
        const int key = CurrentDocKey();
        if (key != mShownDocKey) {
            mShownDocKey = key;
            mAccountsStale = true;
            mAnalyticsStale = false;
            mWorkStale = true;
        }
        mCurDocKey = key;
    } else if (page == SmetSheet) {
        const int row = SmetGrid->currentIndex().row();
        if (row < 0 || row >= mPairs.size())
            return;
        const Hron2Pair &p = mPairs[row];
        if (p.dtSmet == mShownDtSmet && p.ktSmet == mShownKtSmet)
            return;
        mAnalyticsStale = true;
        mShownDtSmet = p.dtSmet;
        mShownKtSmet = p.ktSmet;
    }
}

void TSprHron2Form::EnterPage(int page)
{
    if (page == DocSheet) {
        mWorkStale = true;
    } else if (page == SmetSheet) {
        if (mAccountsStale)
            LoadPairs();
    } else if (page == AnalSheet) {
        // Applied even when nothing is reloaded, since the boxes on the parameters page may have
        // changed since the last visit.
        ApplyColumns();
        if (mAnalyticsStale)
            LoadAnalytics();
    }
}

void TSprHron2Form::LoadPairs()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString err;
    const bool ok = mDat->Pairs(mCurDocKey, &mPairs, &err);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        ShowMessage(MsgKind::Error, db::errorMessage(err));
        // mAccountsStale stays set on this path, so entering the page again retries the read.
        return;
    }
    mSmetModel->clear();
    mSmetModel->setHorizontalHeaderLabels(
        {"Дт сметка", "Hаименование", "Кт сметка", "Наименование", "Стойност"});
    for (const Hron2Pair &p : mPairs)
        mSmetModel->appendRow(
            {Text(p.dtSmet), Text(p.dtName), Text(p.ktSmet), Text(p.ktName), NumItem(Money(p.suma))});
    SmetGrid->setColumnWidth(1, 250);
    SmetGrid->setColumnWidth(3, 250);
    if (!mPairs.isEmpty())
        SmetGrid->setCurrentIndex(mSmetModel->index(0, 0));
    mAccountsStale = false;
    mAnalyticsStale = true;
    mWorkStale = true;
    // Forgetting the shown accounts makes the next leave of this page count as a new pair, even if
    // the new document has the same two accounts as the previous one.
    mShownDtSmet.clear();
    mShownKtSmet.clear();
}

// Fills one side of a pair. The account's quant picks the layout: 1 is a currency account with
// eight value columns, 2 and above a quantity account with ten, anything else a single value.
// Captions and row cells are built in separate branches and must keep the same order and count,
// and ApplyColumns addresses these columns by number.
void TSprHron2Form::FillSide(QTableView *grid, QStandardItemModel *model, const Hron2Pair &p,
                             bool debit)
{
    model->clear();
    const QString own = debit ? p.dtSmet : p.ktSmet;
    const Hron2Smet acc = mDat->Smet(own);
    QStringList labels{debit ? QStringLiteral("Дт сметка") : QStringLiteral("Кт сметка")};
    for (int i = 0; i < 6; ++i)
        labels << (i < acc.anals && !acc.nomNames[i].isEmpty() ? acc.nomNames[i]
                                                               : QStringLiteral("Неопределен!"));
    if (acc.quant == 1)
        labels << "Валута"
               << "Мярка"
               << "Количество"
               << "Стойност"
               << "Доставна ст."
               << "Стойност БНБ"
               << "Стойност Евро"
               << "Вал.разлика";
    else if (acc.quant >= 2)
        labels << QuantKindName(acc.quant) << "Мярка"
               << "Количество"
               << "Валута"
               << "Валутна ст." << (debit ? "Стпйност" : "Стойност") << "Доставна ст."
               << "Отстъпка"
               << "ДДС"
               << "Акциз";
    else
        labels << "Стойност";
    model->setHorizontalHeaderLabels(labels);
    QList<Hron2Line> lines;
    QString err;
    if (!mDat->Lines(p.docKey, p.dtSmet, p.ktSmet, debit, &lines, &err)) {
        ShowMessage(MsgKind::Error, db::errorMessage(err));
        return;
    }
    for (const Hron2Line &l : lines) {
        QList<QStandardItem *> row{Text(l.smet)};
        for (int i = 0; i < 6; ++i)
            row << Text(l.names[i]);
        // Currency accounts reuse the general fields: otsS fills "Стойност БНБ", dds "Стойност
        // Евро" and akciz "Вал.разлика".
        if (acc.quant == 1)
            row << Text(l.matName) << Text(l.me) << NumItem(Quant(l.quant)) << NumItem(Money(l.docS))
                << NumItem(Money(l.dostS)) << NumItem(Money(l.otsS)) << NumItem(Money(l.dds))
                << NumItem(Money(l.akciz));
        else if (acc.quant >= 2)
            row << Text(l.matName) << Text(l.me) << NumItem(Quant(l.quant)) << Text(l.valCode)
                << NumItem(Money(l.valS)) << NumItem(Money(l.docS)) << NumItem(Money(l.dostS))
                << NumItem(Money(l.otsS)) << NumItem(Money(l.dds)) << NumItem(Money(l.akciz));
        else
            row << NumItem(Money(l.docS));
        model->appendRow(row);
    }
    // Hides the levels the account lacks: with two levels, columns 1 and 2 stay and 3 to 6 are
    // hidden. The width is 7 pixels per caption character plus one, for at least 25 characters, so
    // a caption of 30 gives 217 pixels and a short one 175.
    for (int i = 0; i < 6; ++i) {
        grid->setColumnHidden(CAnal1 + i, i >= acc.anals);
        grid->setColumnWidth(CAnal1 + i, std::max(25, int(labels[CAnal1 + i].size()) + 1) * 7);
    }
    if (acc.quant >= 2)
        grid->setColumnWidth(CFirstValue, 30 * 7);
}

void TSprHron2Form::LoadAnalytics()
{
    const int row = SmetGrid->currentIndex().row();
    mDtModel->clear();
    mKtModel->clear();
    if (row < 0 || row >= mPairs.size()) {
        mAnalyticsStale = false;
        return;
    }
    const Hron2Pair &p = mPairs[row];
    mDtKind = p.dtQuant;
    mKtKind = p.ktQuant;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FillSide(DtAnalGrid, mDtModel, p, true);
    FillSide(KtAnalGrid, mKtModel, p, false);
    QApplication::restoreOverrideCursor();
    // Must follow the filling, because clearing the models removed the columns whose visibility is
    // set here. It also relies on mDtKind and mKtKind already describing the new pair.
    ApplyColumns();
    mAnalyticsStale = false;
}

void TSprHron2Form::ApplyColumns()
{
    auto apply = [this](QTableView *grid, int kind) {
        if (kind == 1) {
            // Items 1 to 6 map to columns 9 to 14: item 1 is the quantity in column 9, item 6 the
            // currency difference in column 14. Columns 7 and 8, the currency and the measure, are
            // not switched.
            for (int i = 1; i <= 6; ++i)
                grid->setColumnHidden(CFirstValue + 1 + i, !Checked(ParVal, i));
        } else if (kind >= 2) {
            // Item 2 covers both the currency code and the currency value.
            const int cols[] = {9, 10, 11, 12, 13, 14, 15, 16};
            const int items[] = {1, 2, 2, 3, 4, 5, 6, 7};
            for (int i = 0; i < 8; ++i)
                grid->setColumnHidden(cols[i], !Checked(ParMat, items[i]));
        }
    };
    apply(DtAnalGrid, mDtKind);
    apply(KtAnalGrid, mKtKind);
}

// Gives 0 for all documents, otherwise the key of the one being viewed. On the documents page it
// is 0 even with a row selected; on the other pages it is the document that was left selected
// there.
int TSprHron2Form::ScopeDocKey() const
{
    return mPage == DocSheet || mCurDocKey < 1 ? 0 : mCurDocKey;
}

// Rebuilds the output tables for the current scope, passing the documents one by one from the work
// table to the builder. Afterwards the form stands on the documents page with the former row
// selected, and the analytic grids are empty until a pair is opened again.
bool TSprHron2Form::BuildWorkTables()
{
    const int row = Bookmark();
    const int scope = ScopeDocKey();
    QString err, readErr;
    bool ok;
    {
        THronProgress bar(QStringLiteral("Подготовка на документите"));
        bar.SetCaption(QStringLiteral("Зареждане на документите"));
        const int count = scope == 0 ? DocCount : 1;
        bar.SetMax(count);
        ok = BuildHron2Tables(
            mWork, *mDat,
            [&](const std::function<bool(const Hron2Doc &)> &take) {
                // A read error makes the source fail even if the reader returned true, so a
                // partial list of documents is not taken for a complete one.
                return ReadHron2Docs(mWork, scope, take, &readErr) && readErr.isEmpty();
            },
            count, &err, [&](int pos, int max) { bar.Step(pos, max); });
    }
    // When the read was the cause, its own message replaces whatever the builder reported.
    if (!ok && !readErr.isEmpty())
        err = readErr;
    if (!ok) {
        ShowMessage(MsgKind::Error, db::errorMessage(err));
        return false;
    }
    // The view goes back to its documents; the pairs are read again when their page is entered.
    {
        const QSignalBlocker block(HronPages);
        HronPages->setCurrentIndex(DocSheet);
    }
    mPage = DocSheet;
    GotoBookmark(row);
    mAccountsStale = true;
    mDtModel->clear();
    mKtModel->clear();
    return true;
}

// Makes the tables match the scope, building only when they are stale or were made for another
// one. After printing document 57 from the accounts page the form is back on the documents, so the
// next scope is 0, differs from 57, and forces a build. mWorkStale is not lowered here but by the
// callers, so an abandoned print leads to a fresh build next time.
bool TSprHron2Form::PrepareOutput()
{
    if (!mTablesOk)
        return false;
    // Tables built for one document do not serve a print of all of them.
    const int scope = ScopeDocKey();
    if ((mWorkStale || scope != mBuiltScope) && !BuildWorkTables())
        return false;
    mBuiltScope = scope;
    return true;
}

Hron2OutParams TSprHron2Form::Params(int scope) const
{
    Hron2OutParams p;
    p.period = Period();
    p.company = SysName;
    p.user = CurUserName;
    p.decimals = SysTotalDec;
    // Indexed by the account's quantity kind: 0 takes 2 decimals, 1 the currency setting, and 2 to
    // 7 follow the order of QuantKindName, so goods, kind 4, use SysStokiDec.
    p.quantDec = {2,           SysValDec,   SysMatDec,   SysProdDec,
                  SysStokiDec, SysAmbalDec, SysMladiDec, SysUgoDec};
    p.scopeDocKey = scope;
    return p;
}

void TSprHron2Form::BtnPrintClick()
{
    // The scope is taken before the tables are built: building goes back to the documents.
    int scope = 0;
    // scope is captured by reference and read when out() is called, so the output gets the value
    // stored by the last callback below and not the initial 0.
    const auto out = [&] { return THron2Out(mWork, *mDat, Params(scope)); };
    if (PrintWideSelected([&](bool landscape) { out().Layout(landscape)->Preview(this); },
                          [&](bool a3) { PageView(out(), a3); },
                          [&] {
                              scope = ScopeDocKey();
                              return PrepareOutput();
                          }))
        mWorkStale = false;
}

void TSprHron2Form::PageView(const THron2Out &out, bool a3)
{
    BarProgress bar(QStringLiteral("Подготовка за печат под ДОС"));
    out.PageView(mWorkDir, a3, bar.Fn());
}

void TSprHron2Form::PageViewA4()
{
    const int scope = ScopeDocKey();
    if (PrepareOutput())
        PageView(THron2Out(mWork, *mDat, Params(scope)), false);
    mWorkStale = false;
}

void TSprHron2Form::PageViewA3()
{
    const int scope = ScopeDocKey();
    if (PrepareOutput())
        PageView(THron2Out(mWork, *mDat, Params(scope)), true);
    mWorkStale = false;
}

void TSprHron2Form::BtnExcelClick()
{
    const int scope = ScopeDocKey();
    if (!PrepareOutput())
        return;
    // Only a successful export marks the tables as current; after a failed one the next output
    // builds them again.
    if (THron2Out(mWork, *mDat, Params(scope)).ExportExcel(mWorkDir))
        mWorkStale = false;
}

void TSprHron2Form::BtnWordClick()
{
    const int scope = ScopeDocKey();
    if (!PrepareOutput())
        return;
    if (THron2Out(mWork, *mDat, Params(scope)).ExportWord(mWorkDir))
        mWorkStale = false;
}

} // namespace mirt::chrono
