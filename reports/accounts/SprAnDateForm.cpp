#include "SprAnDateForm.h"

#include "AnDocOut.h"
#include "BarForm.h"
#include "HelpNom.h"
#include "HelpSmet.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "ShellUi.h"
#include "SysPar.h"
#include "TwoListDialog.h"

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
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::accounts {

DocHooks &SprAnDateHooks()
{
    static DocHooks hooks;
    return hooks;
}

namespace {

const char *const kAmountLabels[] = {"Дт начало", "Кт начало", "Дт оборот",
                                     "Кт оборот", "Дт край",   "Кт край"};

// The sheet's model: total rows captioned, amounts at the value decimals.
class SheetModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex &idx, int role) const override
    {
        const QVariant v = QSqlQueryModel::data(idx, Qt::DisplayRole);
        if (role == Qt::DisplayRole) {
            if (idx.column() == 0)
                return TotalCaption(v.toString());
            if (idx.column() >= 7 && idx.column() <= 12)
                return Trim(RealToStr(20, SysTotalDec, true, v.toDouble()));
            if (idx.column() >= 17 && idx.column() <= 18)
                return Trim(RealToStr(20, SysTotalDec, true, v.toDouble()));
        }
        if (role == Qt::TextAlignmentRole &&
            ((idx.column() >= 7 && idx.column() <= 12) || idx.column() == 16 || idx.column() == 17))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::BackgroundRole && record().indexOf("Anal1") == 0) {
            const QString a = QSqlQueryModel::data(index(idx.row(), 0)).toString();
            if (a == TotalKey())
                return QColor(0xff, 0xff, 0xe1);
            if (a == SaldoKey())
                return QColor(Qt::cyan);
        }
        return QSqlQueryModel::data(idx, role);
    }
};

class DocsModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex &idx, int role) const override
    {
        const QVariant v = QSqlQueryModel::data(idx, Qt::DisplayRole);
        const bool amount = idx.column() == 16 || idx.column() == 17;
        const bool date = idx.column() == 7 || idx.column() == 11;
        if (role == Qt::DisplayRole && amount)
            return Trim(RealToStr(20, SysTotalDec, true, v.toDouble()));
        if (role == Qt::DisplayRole && date)
            return QDate::fromString(v.toString(), Qt::ISODate).toString("dd.MM.yyyy");
        if (role == Qt::TextAlignmentRole && amount)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QSqlQueryModel::data(idx, role);
    }
};

QString MonthStartText(int month, int year)
{
    return QStringLiteral("01.%1.%2").arg(month, 2, 10, QChar('0')).arg(year);
}

QString MonthEndText(int month, int year)
{
    return QStringLiteral("%1.%2.%3")
        .arg(QDate(year, month, 1).daysInMonth())
        .arg(month, 2, 10, QChar('0'))
        .arg(year);
}

} // namespace

TSprAnDateForm::TSprAnDateForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                               QWidget *parent)
    : QDialog(parent), mDat(std::make_unique<TSprAnDateDat>(db, work, workDir)), mLists(workDir),
      mSheet(new SheetModel(this)), mDocs(new DocsModel(this)), mOrder(DefaultDocOrder())
{
    setWindowTitle(QStringLiteral("Аналитична ведомост за сметка по документи"));
    auto *top = new QGridLayout;
    StartDate = new QLineEdit;
    EndDate = new QLineEdit;
    for (QLineEdit *e : {StartDate, EndDate})
        e->setInputMask(QStringLiteral("99.99.9999"));
    Smetka = new QLineEdit;
    auto *smetBtn = new QToolButton;
    smetBtn->setText(QStringLiteral("..."));
    top->addWidget(new QLabel(QStringLiteral("От дата")), 0, 0);
    top->addWidget(StartDate, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("До дата")), 1, 0);
    top->addWidget(EndDate, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Сметка")), 2, 0);
    auto *smetRow = new QHBoxLayout;
    smetRow->addWidget(Smetka);
    smetRow->addWidget(smetBtn);
    top->addLayout(smetRow, 2, 1);
    GridOpt = new QTableWidget(MaxLevels, 2);
    GridOpt->horizontalHeader()->hide();
    GridOpt->verticalHeader()->hide();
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
    top->addWidget(new QLabel(QStringLiteral("Аналитичност")), 0, 2);
    top->addWidget(GridOpt, 1, 2, 3, 1);
    AnalList = new QListWidget;
    top->addWidget(new QLabel(QStringLiteral("Избрани елементи")), 0, 3);
    top->addWidget(AnalList, 1, 3, 3, 1);
    SortGroup = new TRadioGroup(QStringLiteral("  Сортиране  "),
                                {QStringLiteral("по код"), QStringLiteral("по име")});
    SortGroup->SetItemIndex(1);
    top->addWidget(SortGroup, 0, 4, 2, 1);
    SaldaBox = new QComboBox;
    SaldaBox->addItems({QStringLiteral("ДА"), QStringLiteral("НЕ")});
    SaldaBox->setCurrentIndex(1);
    top->addWidget(new QLabel(QStringLiteral("Аналитични с/ки\nсъс салда")), 2, 4);
    top->addWidget(SaldaBox, 3, 4);

    auto *buttons = new QHBoxLayout;
    BtnProcess = new QPushButton(QStringLiteral("&Обработка (F10)"));
    BtnPrint = new QPushButton(QStringLiteral("&Печат (F11)"));
    BtnExcel = new QPushButton(QStringLiteral("&Excel"));
    BtnWord = new QPushButton(QStringLiteral("&Word"));
    BtnSort = new QPushButton(QStringLiteral("&Сортиране"));
    BtnExit = new QPushButton(QStringLiteral("&Изход (F12)"));
    for (QPushButton *b : {BtnProcess, BtnPrint, BtnExcel, BtnWord, BtnSort, BtnExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    GridAnal = new QTableView;
    GridAnal->setModel(mSheet);
    GridAnDoc = new QTableView;
    GridAnDoc->setModel(mDocs);
    for (QTableView *v : {GridAnal, GridAnDoc}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->verticalHeader()->hide();
        v->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    auto *popup = new QMenu(this);
    AnalView = popup->addAction(QStringLiteral("&Аналитичност за документа"));
    SmetFldsIn =
        popup->addAction(QStringLiteral("&Включване на кореспондиращите сметки в справката"));
    SmetFldsIn->setCheckable(true);
    KontCodeItem = popup->addAction(QStringLiteral("&Контрагенти по код"));
    KontBulstatItem = popup->addAction(QStringLiteral("Контрагенти по &идентификационен номер"));
    KontCodeItem->setCheckable(true);
    KontBulstatItem->setCheckable(true);
    KontBulstatItem->setChecked(true);
    EditDocMenu = popup->addAction(QStringLiteral("&Редактиране на документа"));
    for (QTableView *v : {GridAnal, GridAnDoc})
        v->addActions(popup->actions());

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(buttons);
    lay->addWidget(GridAnal, 3);
    lay->addWidget(GridAnDoc, 2);
    resize(1000, 700);

    connect(BtnProcess, &QPushButton::clicked, this, [this] { BtnProcessClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, &TSprAnDateForm::BtnPrintClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TSprAnDateForm::BtnExcelClick);
    connect(BtnWord, &QPushButton::clicked, this, &TSprAnDateForm::BtnWordClick);
    connect(BtnSort, &QPushButton::clicked, this, &TSprAnDateForm::BtnSortClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(smetBtn, &QToolButton::clicked, this, &TSprAnDateForm::SmetkaButtonClick);
    connect(Smetka, &QLineEdit::textChanged, this, &TSprAnDateForm::SmetkaChange);
    auto requery = [this] { mDat->NeedRequery = true; };
    connect(StartDate, &QLineEdit::textChanged, this, requery);
    connect(EndDate, &QLineEdit::textChanged, this, requery);
    connect(SaldaBox, &QComboBox::currentIndexChanged, this, requery);
    for (QAbstractButton *b : SortGroup->findChildren<QAbstractButton *>())
        connect(b, &QAbstractButton::clicked, this, requery);
    connect(GridOpt, &QTableWidget::cellClicked, this, [this] { GridOptClick(); });
    connect(GridOpt, &QTableWidget::cellDoubleClicked, this, [this] { GridOptDblClick(); });
    connect(GridOpt, &QTableWidget::cellChanged, this, &TSprAnDateForm::GridOptSetEditText);
    connect(AnalView, &QAction::triggered, this, &TSprAnDateForm::AnalViewClick);
    connect(EditDocMenu, &QAction::triggered, this, &TSprAnDateForm::EditDocMenuClick);
    connect(SmetFldsIn, &QAction::triggered, this, &TSprAnDateForm::SmetFldsInClick);
    connect(KontCodeItem, &QAction::triggered, this, [this] {
        KontCodeItem->setChecked(true);
        KontBulstatItem->setChecked(false);
    });
    connect(KontBulstatItem, &QAction::triggered, this, [this] {
        KontBulstatItem->setChecked(true);
        KontCodeItem->setChecked(false);
    });
    connect(GridAnDoc->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TSprAnDateForm::GridAnDocTitleBtnClick);
    GridAnal->setModel(mSheet);
    SetOutputEnabled(false);
    mSortAvail = {QStringLiteral("3 Описание"), QStringLiteral("10 Дт сума"),
                  QStringLiteral("11 Кт сума")};
    mSortChosen = {QStringLiteral("1 Осчетоводен"), QStringLiteral("2 Тип"),
                   QStringLiteral("4 Номер"),       QStringLiteral("5 Дата"),
                   QStringLiteral("6 Архив"),       QStringLiteral("7 Архивен No"),
                   QStringLiteral("8 Дт сметка"),   QStringLiteral("9 Кт сметка")};
}

TSprAnDateForm::~TSprAnDateForm() = default;

AnDocOutput TSprAnDateForm::Output() const
{
    AnDocOutput o;
    const SprAnDateParams &p = mDat->params;
    o.work = mDat->Work();
    o.start = p.startText;
    o.end = p.endText;
    o.smetka = p.smetka;
    o.smetName = mDat->Stru().name;
    o.company = SysName;
    o.user = CurUserName;
    const ShownLevels &sh = mDat->Shown();
    for (int i = 1; i <= sh.ShowCount; ++i)
        o.levelTitles << RightStr(p.grid[sh.ShowRow[i] - 1].label, 3);
    o.saldaOnly = p.saldaOnly;
    o.smetFldsIn = p.smetFldsIn;
    o.order = mOrder;
    o.decimals = p.decimals;
    return o;
}

void TSprAnDateForm::SetOutputEnabled(bool on)
{
    for (QPushButton *b : {BtnWord, BtnExcel, BtnPrint, BtnSort})
        b->setEnabled(on);
}

OptGrid TSprAnDateForm::Grid() const
{
    OptGrid g;
    for (int r = 0; r < MaxLevels; ++r) {
        g[r].label = GridOpt->item(r, 0)->text();
        g[r].filter = GridOpt->item(r, 1)->text();
    }
    return g;
}

int TSprAnDateForm::RowLevelAt(int row) const
{
    return row < 0 || row >= MaxLevels ? 0 : RowLevel(GridOpt->item(row, 0)->text());
}

void TSprAnDateForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TSprAnDateForm::FormActivate()
{
    if (Tag == 1)
        return;
    LoadSysParams(mDat->Db());
    ResetOfficeExport();
    if (Tag == 0) {
        StartDate->setText(MonthStartText(SysTekMes, WorkYear));
        EndDate->setText(MonthEndText(SysTekMes, WorkYear));
        mLists.EmptyRange(1, 6);
    }
    GridOpt->setEnabled(Tag == 2);
    AnalList->setEnabled(Tag == 2);
    SetOutputEnabled(false);
    QString err;
    if (!CreateWTables(mDat->Work(), &err)) {
        QApplication::beep();
        shell::Ui().Message(shell::Icon::Error, err);
        BtnProcess->setEnabled(false);
        return;
    }
    BtnProcess->setEnabled(true);
    mDat->NeedRequery = true;
    Tag = 1;
    StartDate->setFocus();
}

void TSprAnDateForm::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TSprAnDateForm::FormClose()
{
    mSheet->clear();
    mDocs->clear();
    Tag = 0;
}

void TSprAnDateForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10:
        BtnProcessClick();
        if (BtnPrint->isEnabled())
            BtnPrintClick();
        return;
    case Qt::Key_F11:
        if (BtnPrint->isEnabled())
            BtnPrintClick();
        return;
    case Qt::Key_F12:
        reject();
        return;
    case Qt::Key_F1:
        if (GridOpt->hasFocus()) {
            GridOptDblClick();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

void TSprAnDateForm::SmetkaButtonClick()
{
    if (!HelpSmetForm)
        return;
    HelpSmetForm->SearchText = Smetka->text();
    if (HelpSmetForm->ShowModal() == QDialog::Accepted)
        Smetka->setText(HelpSmetForm->GetSmetka());
}

void TSprAnDateForm::SmetkaChange()
{
    mDat->NeedRequery = true;
    SmetStru s;
    if (!GetSmetStru(mDat->Db(), Smetka->text(), &s))
        return;
    mFilling = true;
    const OptGrid g = DefaultGrid(s);
    for (int r = 0; r < MaxLevels; ++r) {
        GridOpt->item(r, 0)->setText(g[r].label);
        GridOpt->item(r, 1)->setText(QString());
    }
    mFilling = false;
    AnalList->clear();
    mLists.EmptyRange(1, 7);
    GridOpt->setEnabled(s.LevelCount > 0);
    AnalList->setEnabled(s.LevelCount > 0);
}

void TSprAnDateForm::GridOptClick()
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

void TSprAnDateForm::GridOptDblClick()
{
    const int row = GridOpt->currentRow();
    const int n = RowLevelAt(row);
    if (n == 0 || !HelpNomForm)
        return;
    SmetStru s;
    if (!GetSmetStru(mDat->Db(), Smetka->text(), &s))
        return;
    HelpNomDef = s.LevelCode[n];
    HelpNomForm->setWindowTitle(s.LevelName[n]);
    HelpNomForm->WorkByCode = SortGroup->ItemIndex() == 0;
    const auto saved = HelpNomForm->saveOptions();
    HelpNomForm->setMultiSelect(true);
    if (HelpNomForm->ShowModal() == QDialog::Accepted) {
        AnalList->clear();
        QStringList lines;
        const QList<QVariantMap> sel = HelpNomForm->selectedRecords();
        QString filter;
        if (sel.size() <= 1) {
            const QString code = HelpNomForm->GetCode();
            if (!code.isEmpty()) {
                lines << code + ' ' + HelpNomForm->GetName();
                filter = code;
            }
        } else {
            for (const QVariantMap &rec : sel)
                lines << rec.value(QStringLiteral("NOM_CODE")).toString() + ' ' +
                             rec.value(QStringLiteral("NOM_NAME")).toString();
            filter = QStringLiteral("избор");
        }
        mLists.Write(n, lines);
        AnalList->addItems(lines);
        if (!filter.isEmpty()) {
            mFilling = true;
            GridOpt->item(row, 1)->setText(filter);
            mFilling = false;
        }
        HelpNomForm->clearSelection();
    }
    HelpNomForm->restoreOptions(saved);
}

void TSprAnDateForm::GridOptSetEditText(int row, int col)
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

bool TSprAnDateForm::BtnProcessClick()
{
    TSprAnDateDat &d = *mDat;
    d.params.startText = StartDate->text();
    d.params.endText = EndDate->text();
    d.params.smetka = Smetka->text();
    d.params.grid = Grid();
    d.params.byCode = SortGroup->ItemIndex() == 0;
    d.params.saldaOnly = SaldaBox->currentIndex() == 0;
    d.params.smetFldsIn = SmetFldsIn->isChecked();
    d.params.kontByCode = KontCodeItem->isChecked();
    d.params.workYear = WorkYear;
    d.params.decimals = SysTotalDec;
    RunResult r;
    {
        shell::BusyScope busy;
        TBarForm *bar = BarForm;
        if (bar) {
            bar->setWindowTitle(QStringLiteral("Подготовка"));
            bar->BarFld->setRange(0, 100);
            bar->BarFld->setValue(0);
            bar->Show();
        }
        mSheet->clear();
        mDocs->clear();
        r = d.Process([bar](const QString &caption, int pos, int max) {
            if (!bar)
                return;
            bar->setWindowTitle(caption);
            bar->BarFld->setRange(0, qMax(1, max));
            bar->BarFld->setValue(pos);
            bar->Refresh();
        });
        if (bar)
            bar->close();
    }
    if (!r.ok) {
        if (r.error)
            QApplication::beep();
        shell::Ui().Message(r.error ? shell::Icon::Error : shell::Icon::Warning, r.message);
        QLineEdit *focus = r.focus == Focus::EndDate     ? EndDate
                           : r.focus == Focus::StartDate ? StartDate
                           : r.focus == Focus::Smetka    ? Smetka
                                                         : nullptr;
        if (focus)
            focus->setFocus();
        return false;
    }
    mOrder = DefaultDocOrder();
    ShowSheet();
    SetOutputEnabled(true);
    GridAnal->setFocus();
    return true;
}

void TSprAnDateForm::ShowSheet()
{
    const SprAnDateParams &p = mDat->params;
    mSheet->setQuery(SheetSql(QStringLiteral("SPRANAL"), p.saldaOnly), mDat->Work());
    const ShownLevels &sh = mDat->Shown();
    for (int i = 0; i < MaxLevels; ++i) {
        const bool shown = i < sh.ShowCount;
        const QString title =
            shown ? RightStr(p.grid[sh.ShowRow[i + 1] - 1].label, 3) : QStringLiteral(" ");
        mSheet->setHeaderData(i, Qt::Horizontal, title);
        GridAnal->setColumnHidden(i, !shown);
    }
    for (int i = 0; i < 6; ++i)
        mSheet->setHeaderData(7 + i, Qt::Horizontal, QString::fromUtf8(kAmountLabels[i]));
    for (int c = 13; c < mSheet->columnCount(); ++c)
        GridAnal->setColumnHidden(c, true);
    GridAnal->resizeColumnsToContents();
    connect(GridAnal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSprAnDateForm::ShowDocs, Qt::UniqueConnection);
    if (mSheet->rowCount() > 0)
        GridAnal->selectRow(0);
    ShowDocs();
}

QStringList TSprAnDateForm::CurrentKeys() const
{
    const int row = GridAnal->currentIndex().isValid() ? GridAnal->currentIndex().row() : 0;
    QStringList keys;
    if (row >= mSheet->rowCount())
        return keys;
    const QSqlRecord rec = mSheet->record(row);
    for (int i = 1; i <= MaxLevels; ++i)
        keys << rec.value(QStringLiteral("AnalCode%1").arg(i)).toString();
    return keys;
}

void TSprAnDateForm::ShowDocs()
{
    const QStringList keys = CurrentKeys();
    if (keys.isEmpty()) {
        mDocs->clear();
        return;
    }
    QSqlQuery q(mDat->Work());
    q.prepare(DocsSql(mOrder));
    for (int i = 0; i < MaxLevels; ++i)
        q.bindValue(i, keys.value(i));
    q.exec();
    mDocs->setQuery(std::move(q));
    for (int k = 1; k <= 11; ++k)
        mDocs->setHeaderData(6 + k, Qt::Horizontal, DocFieldLabel(k));
    for (int c = 0; c < mDocs->columnCount(); ++c)
        GridAnDoc->setColumnHidden(c, c < 7 || c > 17);
    GridAnDoc->setColumnHidden(14, !SmetFldsIn->isChecked());
    GridAnDoc->setColumnHidden(15, !SmetFldsIn->isChecked());
    GridAnDoc->resizeColumnsToContents();
}

int TSprAnDateForm::CurrentDocKey() const
{
    const QModelIndex i = GridAnDoc->currentIndex();
    if (!i.isValid() || i.row() >= mDocs->rowCount())
        return 0;
    return mDocs->record(i.row()).value(QStringLiteral("DocKey")).toInt();
}

QString TSprAnDateForm::CurrentAccDate() const
{
    const QModelIndex i = GridAnDoc->currentIndex();
    if (!i.isValid() || i.row() >= mDocs->rowCount())
        return {};
    return mDocs->record(i.row()).value(QStringLiteral("AccDate")).toString();
}

void TSprAnDateForm::AnalViewClick()
{
    const int key = CurrentDocKey();
    if (key == 0 || !SprAnDateHooks().view)
        return;
    SprAnDateHooks().view(key, StartDate->text(), EndDate->text());
}

void TSprAnDateForm::EditDocMenuClick()
{
    const int key = CurrentDocKey();
    if (key == 0)
        return;
    if (!CfgDoc) {
        shell::Ui().Message(shell::Icon::Warning,
                            QStringLiteral("Нямате право да редактирате документи."));
        return;
    }
    if (!SprAnDateHooks().edit)
        return;
    const int month = QDate::fromString(CurrentAccDate(), Qt::ISODate).month();
    mSheet->clear();
    mDocs->clear();
    const bool changed = SprAnDateHooks().edit(WorkYear, month, key);
    mDat->NeedRequery = true;
    // A saved or deleted document: the sheet is rebuilt from the ledger, so balances, totals
    // and the documents of the period follow the edit whatever it changed.
    if (changed && BtnProcessClick())
        return;
    ShowSheet();
}

void TSprAnDateForm::SmetFldsInClick()
{
    BtnProcessClick();
}

void TSprAnDateForm::GridAnDocTitleBtnClick(int col)
{
    const int k = col - 6;
    if (k < 1 || k > 11)
        return;
    mOrder = {k};
    ShowDocs();
    mSortAvail.clear();
    mSortChosen.clear();
    for (int f = 1; f <= 11; ++f)
        (f == k ? mSortChosen : mSortAvail) << QString::number(f) + ' ' + DocFieldLabel(f);
}

void TSprAnDateForm::BtnSortClick()
{
    entry::TwoListDialog dlg(QStringLiteral("Сортиране"), QStringLiteral("&Полета"),
                             QStringLiteral("&Сортировка"), mSortAvail, mSortChosen, this);
    // Cancel applies the lists as they stood.
    if (dlg.exec() == QDialog::Accepted) {
        mSortChosen = dlg.chosen();
        mSortAvail.clear();
        for (int i = 0; i < dlg.left->count(); ++i)
            mSortAvail << dlg.left->item(i)->text();
    }
    if (mSortChosen.isEmpty()) {
        shell::Ui().Message(shell::Icon::Warning,
                            QStringLiteral("Не сте избрали нито една колона.\rСортирането на "
                                           "документите се отхвърля."));
        return;
    }
    QList<int> order;
    for (const QString &item : std::as_const(mSortChosen))
        order << StrToInt(Trim(item.left(2)));
    shell::BusyScope busy;
    mOrder = order;
    ShowDocs();
}

void TSprAnDateForm::BtnPrintClick()
{
    if (!PrintSelForm || PrintSelForm->ShowModal() != QDialog::Accepted)
        return;
    const int item = PrintSelForm->PrintGroup->ItemIndex();
    AnDocOutput out = Output();
    if (item == TPrintSelForm::Dos)
        AnDocPageView(out, WorkDir, ToolDir);
    else if (item == TPrintSelForm::Windows)
        AnDocPreview(out, this);
}

void TSprAnDateForm::BtnExcelClick()
{
    AnDocExcel(Output(), WorkDir);
}

void TSprAnDateForm::BtnWordClick()
{
    shell::BusyScope busy;
    ExportToWord(
        WorkDir, [this] { return AnDocExcel(Output(), WorkDir); },
        QStringLiteral("Microsoft Word не може да бъде стартиран."));
}

} // namespace mirt::accounts
