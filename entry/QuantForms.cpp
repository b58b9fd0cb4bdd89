#include "QuantForms.h"

#include "AnalChooser.h"
#include "Calculator.h"
#include "Facturi.h"
#include "GridKeys.h"
#include "IssueForms.h"
#include "MainDat.h"
#include "MatInfo.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "QuantPrint.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::entry {

namespace {

// What the row's lines are handed over with, for the invoice and the protocol forms.
IssueFields FieldsOf(const StockHandOver &h, const QString &table)
{
    IssueFields f;
    f.type = h.DocType;
    f.numb = h.DocNumb;
    f.date = h.DocDate;
    f.kontrCode = h.PartnerCode;
    f.totalSum = h.TotalSum;
    f.rowKey = h.RowKey;
    f.stockTable = table;
    f.stockByName = h.ByName;
    return f;
}

QString Fmt(double v, int dec) { return QString::number(v, 'f', dec < 1 ? 0 : dec); }
QString Rate(double v) { return QString::number(v, 'f', 6); }

QList<ChosenItem> Chosen(const QList<reg::AnalItem> &items)
{
    QList<ChosenItem> out;
    for (const reg::AnalItem &a : items)
        out << ChosenItem{a.code, a.name, a.me, a.me.toInt()};
    return out;
}

} // namespace

// ---- The grid ------------------------------------------------------------------------------

void QuantLinesModel::Reload()
{
    beginResetModel();
    mRows = mForm.LineCount();
    endResetModel();
}

int QuantLinesModel::rowCount(const QModelIndex &p) const { return p.isValid() ? 0 : mRows; }
int QuantLinesModel::columnCount(const QModelIndex &p) const { return p.isValid() ? 0 : mForm.ColumnCount(); }

QVariant QuantLinesModel::data(const QModelIndex &i, int role) const
{
    // A line the engine dropped while the view still shows it has nothing to show.
    if (!i.isValid() || i.row() >= mForm.LineCount())
        return {};
    const int col = i.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return mForm.Cell(i.row(), col);
    case Qt::TextAlignmentRole:
        return mForm.Numeric(col) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::ForegroundRole:
        switch (mForm.Colour(i.row())) {
        case CellColour::Blue: return QColor(Qt::blue);
        case CellColour::Red: return QColor(Qt::red);
        case CellColour::Plain: return {};
        }
        return {};
    case Qt::BackgroundRole:
        return mForm.Colour(i.row()) == CellColour::Plain ? QVariant() : QVariant(QColor(Qt::white));
    case widgets::EllipsisRole:
        return mForm.HasButton(col);
    default:
        return {};
    }
}

QVariant QuantLinesModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return o == Qt::Horizontal ? QVariant(mForm.Title(section + 1)) : QVariant(section + 1);
}

Qt::ItemFlags QuantLinesModel::flags(const QModelIndex &i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (mForm.Editable(i.column() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

bool QuantLinesModel::setData(const QModelIndex &i, const QVariant &v, int role)
{
    if (role != Qt::EditRole || !i.isValid() || i.row() >= mForm.LineCount())
        return false;
    const int before = mForm.LineCount();
    const bool ok = mForm.Type(i.row(), i.column() + 1, v.toString());
    // The line's other columns follow the recalculation; a dropped line waits for the reload.
    if (mForm.LineCount() == before)
        emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    return ok;
}

// ---- The shared form -----------------------------------------------------------------------

TQuantForm::TQuantForm(QuantSubDoc &doc, const QString &creditLabel, QWidget *parent)
    : QDialog(parent), model(*this), mBase(doc)  // doc is built after this base: kept, not read
{
    auto ro = [this] {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    FldTip = ro();
    FldDoc = ro();
    FldDate = ro();
    FldSmet = ro();
    FldPoluc = ro();
    FldAnal = ro();
    FldOpis = new QLineEdit(this);
    NalQuant = new QLabel(this);
    NalQuant->setAutoFillBackground(true);
    NalQuant->setMinimumWidth(140);
    Grid = new QTableView(this);  // the model joins in Open: it asks the derived form
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Keys = new widgets::GridKeys(
        Grid,
        {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Insert,
         Qt::Key_F1, Qt::Key_F3, Qt::Key_F4, Qt::Key_F10, Qt::Key_F12},
        [this](int key, Qt::KeyboardModifiers m) { return GridKey(key, m); });
    Keys->committed = [this] {
        if (model.rowCount() != LineCount())
            SyncToView();
        RefreshIndicator();
    };
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    connect(Keys, &widgets::GridKeys::ellipsisClicked, this, [this](const QModelIndex &i) {
        Grid->setCurrentIndex(i);
        EditButtonClick(i.column() + 1, true);
    });
    BtnCopy = new QPushButton(QStringLiteral("Копиране"), this);
    BtnPaste = new QPushButton(QStringLiteral("Вмъкване"), this);
    BtnCalc = new QPushButton(QStringLiteral("Калкулатор"), this);
    BtnPrint = new QPushButton(QStringLiteral("&Печат (F10)"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход (F12)"), this);
    for (QPushButton *b : {BtnCopy, BtnPaste, BtnCalc, BtnPrint, BtnExit}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Документ:"), FldTip);
    head->addRow(QStringLiteral("Номер:"), FldDoc);
    head->addRow(QStringLiteral("Дата:"), FldDate);
    head->addRow(QStringLiteral("Сметка:"), FldSmet);
    head->addRow(QStringLiteral("Получил:"), FldPoluc);
    head->addRow(creditLabel, FldAnal);
    auto *top = new QHBoxLayout;
    top->addLayout(head, 1);
    auto *nal = new QVBoxLayout;
    nal->addWidget(new QLabel(QStringLiteral("Налично"), this));
    nal->addWidget(NalQuant);
    nal->addStretch();
    top->addLayout(nal);
    auto *opis = new QFormLayout;
    opis->addRow(QStringLiteral("Описание:"), FldOpis);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtnCopy, BtnPaste, BtnCalc, BtnPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Grid, 1);
    main->addLayout(opis);
    main->addLayout(buttons);
    resize(900, 460);

    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    NewMenu = new QAction(this);
    DelMenu = new QAction(QStringLiteral("&Изтриване на ред"), this);
    DelAllMenu = new QAction(QStringLiteral("И&зтриване на всички данни от таблицата"), this);
    FirstMenu = new QAction(QStringLiteral("&Начало на таблицата"), this);
    LastMenu = new QAction(QStringLiteral("&Край на таблицата"), this);
    InfoMenu = new QAction(QStringLiteral("Н&аличности"), this);
    PrintMenu = new QAction(QStringLiteral("&Печат на таблицата "), this);
    for (QAction *a : {NewMenu, DelMenu, DelAllMenu, FirstMenu, LastMenu, InfoMenu})
        AddMenuItem(a);
    connect(NewMenu, &QAction::triggered, this, &TQuantForm::NewMenuClick);
    connect(DelMenu, &QAction::triggered, this, &TQuantForm::DelMenuClick);
    connect(DelAllMenu, &QAction::triggered, this, &TQuantForm::DelAllMenuClick);
    connect(FirstMenu, &QAction::triggered, this, &TQuantForm::FirstMenuClick);
    connect(LastMenu, &QAction::triggered, this, &TQuantForm::LastMenuClick);
    connect(InfoMenu, &QAction::triggered, this, &TQuantForm::InfoMenuClick);

    connect(BtnCopy, &QPushButton::clicked, this, &TQuantForm::BtnCopyClick);
    connect(BtnPaste, &QPushButton::clicked, this, &TQuantForm::BtnPasteClick);
    connect(BtnCalc, &QPushButton::clicked, this, &TQuantForm::BtnCalcClick);
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &TQuantForm::BtnExitClick);
    ShowLayout = [this](report::Report &r) { r.Preview(this); };
}

void TQuantForm::AddMenuItem(QAction *a) { Grid->addAction(a); }

void TQuantForm::Open(const QuantProtocol &p)
{
    static_cast<QuantProtocol &>(mBase) = p;
    FldTip->setText(p.DocType);
    FldDoc->setText(p.DocNumb);
    FldDate->setText(p.DocDate);
    FldSmet->setText(p.Smetka);
    FldPoluc->setText(p.DtSide ? p.AnalText : QString());
    FldAnal->setText(p.DtSide ? QString() : p.AnalText);
    FldOpis->clear();
    Activate();
    if (!Grid->model()) {
        Grid->setModel(&model);
        // Once, with the model: the grid keeps its selection model from then on.
        connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &cur, const QModelIndex &prev) {
                    mJump = 0;
                    if (cur.isValid() && cur.row() != prev.row()) {
                        AfterScroll(cur.row());
                        RefreshIndicator();
                    }
                });
    }
    ApplyColumns();
    model.Reload();
    if (LineCount() > 0)
        Grid->setCurrentIndex(model.index(0, 0));
    Grid->setFocus();
    RefreshIndicator();
}

void TQuantForm::Finish(QuantProtocol &p)
{
    Close();
    p.TotalSum = mBase.TotalSum;
    p.Changed = mBase.Changed;
}

void TQuantForm::Run(QuantProtocol &p)
{
    Open(p);
    exec();
    Finish(p);
}

void TQuantForm::done(int r)
{
    // However the form is closed, a cell being typed is written first.
    PostPending();
    QDialog::done(r);
}

bool TQuantForm::PostPending() { return Keys->commit(); }

int TQuantForm::CurrentLine()
{
    TakeCurrent();
    return mBase.cur;
}

void TQuantForm::TakeCurrent()
{
    const QModelIndex i = Grid->currentIndex();
    if (i.isValid() && i.row() < LineCount()) {
        mBase.cur = i.row();
        mBase.curCol = i.column() + 1;
    } else {
        mBase.cur = -1;
    }
}

void TQuantForm::ApplyColumns()
{
    if (!Grid->model())
        return;
    for (int c = 1; c <= ColumnCount(); ++c)
        Grid->setColumnHidden(c - 1, Hidden(c));
}

void TQuantForm::SyncToView()
{
    const int col = qMax(1, mBase.curCol);
    model.Reload();
    if (mBase.cur >= 0 && mBase.cur < LineCount())
        Grid->setCurrentIndex(model.index(mBase.cur, col - 1));
    Grid->setFocus();
    RefreshIndicator();
}

void TQuantForm::RefreshIndicator()
{
    NalQuant->setText(mBase.NalQuant);
    QPalette p = NalQuant->palette();
    const bool coloured = mBase.NalColor != NalColour::Plain;
    p.setColor(QPalette::Window, !coloured ? palette().color(QPalette::Window)
                                 : mBase.NalColor == NalColour::Red ? QColor(Qt::red)
                                                                    : QColor(Qt::blue));
    p.setColor(QPalette::WindowText, coloured ? QColor(Qt::white) : QColor(Qt::black));
    NalQuant->setPalette(p);
}

bool TQuantForm::Type(int i, int col, const QString &text)
{
    mBase.cur = i;
    mBase.curCol = col;
    const bool ok = TypeText(i, col, text);
    // A fill from a typed code moves the cursor on (to the quantity).
    mJump = ok && mBase.curCol != col ? mBase.curCol : 0;
    RefreshIndicator();
    return ok;
}

// ---- Commands ------------------------------------------------------------------------------

void TQuantForm::NewMenuClick()
{
    if (!PostPending())
        return;
    NewLine();
    SyncToView();
}

void TQuantForm::DelMenuClick()
{
    if (!PostPending())
        return;
    const int i = CurrentLine();
    if (i >= 0 && Delete(i))
        SyncToView();
    RefreshIndicator();
}

void TQuantForm::DeleteAllLines(const QString &question)
{
    if (!PostPending() || !prompt().ask(PromptIcon::Warning, QString(), question, false))
        return;
    if (DeleteAll())
        SyncToView();
}

void TQuantForm::DelAllMenuClick()
{
    prompt().beep();
    DeleteAllLines(QStringLiteral("ВНИМАНИЕ!\rМоля потвърдете, че желаете да изтриете всички "
                                  "въведени данни от текущата таблица."));
}

void TQuantForm::FirstMenuClick()
{
    if (PostPending() && LineCount() > 0)
        Grid->setCurrentIndex(model.index(0, qMax(0, Grid->currentIndex().column())));
}

void TQuantForm::LastMenuClick()
{
    if (PostPending() && LineCount() > 0)
        Grid->setCurrentIndex(
            model.index(LineCount() - 1, qMax(0, Grid->currentIndex().column())));
}

void TQuantForm::ChooseItems(int nom, const QString &caption, bool gridFirst,
                             const std::function<void(const QList<ChosenItem> &)> &fill)
{
    if (!PostPending())
        return;
    TakeCurrent();
    const std::optional<QList<reg::AnalItem>> items =
        reg::ChooseAnalItems(nom, caption, mBase.WorkByCode, QString(), gridFirst);
    if (!items)
        return;
    {
        shell::BusyScope busy;
        fill(Chosen(*items));
    }
    SyncToView();
}

void TQuantForm::InfoMenuClick()
{
    if (!PostPending())
        return;
    const int i = CurrentLine();
    if (i < 0 || !HasCode(i))
        return;
    const InfoItem it = Info(i);
    if (!it.form)
        return;
    it.form->FilterSmetka = mBase.Smetka;
    it.form->Filtered = it.ownAccount;
    reg::ShowHoldings(*it.form, mBase.InfoCaption(it.name), it.key, it.name, WorkYear,
                      mBase.WorkMonth, mBase.NoHoldingsText(it.name));
    it.form->Filtered = false;
}

void TQuantForm::BtnCalcClick()
{
    if (!PostPending())
        return;
    const int i = CurrentLine();
    const std::optional<double> v = widgets::TCalculator::Ask(this);
    if (i < 0 || !v || *v == 0)
        return;
    CalcValue(i, *v);
    AfterScroll(i);
    SyncToView();
}

void TQuantForm::BtnCopyClick()
{
    if (!PostPending())
        return;
    const int i = CurrentLine();
    if (i >= 0)
        Copy(i);
}

void TQuantForm::BtnPasteClick()
{
    if (!PostPending())
        return;
    Paste();
    SyncToView();
}

void TQuantForm::BtnExitClick()
{
    if (PostPending())
        accept();
}

// ---- Keys ----------------------------------------------------------------------------------

void TQuantForm::Step(int dir)
{
    TakeCurrent();
    if (mJump > 0 && mBase.cur >= 0) {
        const int col = mJump;
        mJump = 0;
        Grid->setCurrentIndex(model.index(mBase.cur, col - 1));
        return;
    }
    if (LineCount() == 0) {
        if (dir > 0)
            NewMenuClick();
        return;
    }
    int row = qMax(0, mBase.cur);
    int col = mBase.cur < 0 ? 0 : mBase.curCol;
    for (;;) {
        col += dir;
        if (col > ColumnCount()) {
            if (row + 1 >= LineCount()) {
                // Past the last column of the last line: a new line, once the last one has
                // its code.
                if (HasCode(row))
                    NewMenuClick();
                return;
            }
            ++row;
            col = 0;
            continue;
        }
        if (col < 1) {
            if (row == 0)
                return;
            --row;
            col = ColumnCount() + 1;
            continue;
        }
        if (Editable(col) && !Hidden(col))
            break;
    }
    Grid->setCurrentIndex(model.index(row, col - 1));
}

bool TQuantForm::GridKey(int key, Qt::KeyboardModifiers modifiers)
{
    TakeCurrent();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Step(1);
        return true;
    case Qt::Key_Backtab:
        Step(-1);
        return true;
    case Qt::Key_Down:
        if (LineCount() == 0 || (mBase.cur == LineCount() - 1 && HasCode(mBase.cur))) {
            NewMenuClick();
            return true;
        }
        return false;  // the grid's own move
    case Qt::Key_Insert:
        NewMenuClick();
        return true;
    case Qt::Key_F1:
        EditButtonClick(mBase.cur < 0 ? 1 : mBase.curCol, false);
        return true;
    case Qt::Key_F3:
        if (modifiers & Qt::AltModifier)
            DeleteAllLines(QStringLiteral("Изтриване на всички натури от списъка ?"));
        else
            DelMenuClick();
        return true;
    case Qt::Key_F4:
        if (mBase.cur >= 0 && HasCode(mBase.cur))
            InfoMenuClick();
        return true;
    case Qt::Key_F10:
        if (BtnPrint->isEnabled())
            BtnPrintClick();
        return true;
    case Qt::Key_F12:
        BtnExitClick();
        return true;
    default:
        return false;
    }
}

bool TQuantForm::eventFilter(QObject *o, QEvent *e)
{
    // An empty grid takes a click or a typed character as its first line: the character lands
    // in the new line's code cell.
    if ((e->type() != QEvent::MouseButtonPress && e->type() != QEvent::KeyPress) ||
        !Grid->model() || LineCount() > 0)
        return QDialog::eventFilter(o, e);
    if (o == Grid->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        Grid->setFocus(Qt::MouseFocusReason);
        NewMenuClick();
        return true;
    }
    if (o == Grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->text().isEmpty() || !k->text().at(0).isPrint() ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QDialog::eventFilter(o, e);
        NewMenuClick();
        if (LineCount() == 0)
            return true;
        QKeyEvent again(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(Grid, &again);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TQuantForm::keyPressEvent(QKeyEvent *e)
{
    // The keys of the whole form; the grid's own keys are taken by GridKey.
    switch (e->key()) {
    case Qt::Key_F10:
        if (BtnPrint->isEnabled())
            BtnPrintClick();
        return;
    case Qt::Key_F12: BtnExitClick(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// ---- Currency lines ------------------------------------------------------------------------

TEntryVForm::TEntryVForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                         QWidget *parent)
    : TQuantForm(doc, QStringLiteral("Предал:"), parent), doc(db, work, table)
{
    setWindowTitle(QStringLiteral("Валута"));
    NewMenu->setText(QStringLiteral("&Ноз ред"));
    // The currency form's menu lists the table's print without one.
    PrintMenu->setEnabled(false);
    AddMenuItem(PrintMenu);
}

QString TEntryVForm::Title(int col) const
{
    static const char *const t[] = {"", "Валута", "Наименование", "Мярка", "Количество", "Курс",
                                    "Стойност", "Курс БНБ", "По фиксинг", "Вал.разлика"};
    return col >= 1 && col <= VcValR ? QString::fromUtf8(t[col]) : QString();
}

QString TEntryVForm::Cell(int i, int col) const
{
    const ValLine &l = doc.lines.at(i);
    switch (col) {
    case VcVal: return l.val;
    case VcName: return l.valName;
    case VcME: return QString::number(l.valME);
    case VcQuant: return Fmt(l.quant, SysValDec);
    case VcKurs: return Rate(l.kurs);
    case VcSuma: return Fmt(l.suma, SysTotalDec);
    case VcBNBKurs: return Rate(l.bnbKurs);
    case VcBNB: return Fmt(doc.BNB(i), SysTotalDec);
    case VcValR: return Fmt(doc.ValR(i), SysTotalDec);
    default: return {};
    }
}

bool TEntryVForm::Editable(int col) const
{
    return col == VcVal || col == VcQuant || col == VcKurs || col == VcSuma || col == VcBNBKurs;
}

bool TEntryVForm::TypeText(int i, int col, const QString &text)
{
    const bool ok = col == VcVal ? doc.SetValText(i, text) : doc.SetNumber(i, col, text);
    if (ok)
        doc.ColExit(i, col);
    return ok;
}

void TEntryVForm::EditButtonClick(int col, bool)
{
    if (col == VcVal)
        ChooseItems(9, QStringLiteral(" Валути"), true,
                    [this](const QList<ChosenItem> &c) { doc.FillVal(c); });
}

TQuantForm::InfoItem TEntryVForm::Info(int i) const
{
    const ValLine &l = doc.lines.at(i);
    return {ValInfoForm, NoBlanks(l.val), l.valName, doc.IsCashAccount()};
}

void TEntryVForm::BtnPrintClick()
{
    if (!PostPending())
        return;
    TRepEValForm rep;
    rep.SetHeading(doc.PrintTitle(), FldPoluc->text(), FldAnal->text(), FldOpis->text());
    rep.SetLines(doc.PrintLines(), SysValDec);
    ShowLayout(rep);
}

// ---- Stock lines ---------------------------------------------------------------------------

TEntryMForm::TEntryMForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                         QWidget *parent)
    : TQuantForm(doc, QStringLiteral("Доставил:"), parent), doc(db, work, table), mDb(db),
      mWork(work)
{
    setWindowTitle(QStringLiteral("Материални запаси"));
    NewMenu->setText(QStringLiteral("&Нов ред"));
    ValSetMenu = new QAction(QStringLiteral("&Работа с валута"), this);
    ValSetMenu->setCheckable(true);
    OtcMatItem = new QAction(QStringLiteral("&Отчитане на продажби"), this);
    for (QAction *a : {ValSetMenu, OtcMatItem, PrintMenu})
        AddMenuItem(a);
    connect(ValSetMenu, &QAction::triggered, this, &TEntryMForm::ValSetMenuClick);
    connect(OtcMatItem, &QAction::triggered, this, &TEntryMForm::OtcMatItemClick);
    connect(PrintMenu, &QAction::triggered, this, &TEntryMForm::PrintMenuClick);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TEntryMForm::GridMatTitleBtnClick);
    ShowFacForm = [](docs::TFacForm &f) { f.exec(); };
    ShowProtocol = [this](const StockHandOver &h) {
        ShowProtocolForm(mDb, mWork, FieldsOf(h, doc.table()), this);
    };
}

void TEntryMForm::Activate()
{
    doc.FormActivate();
    setWindowTitle(doc.KindName());
    ValSetMenu->setChecked(doc.UseVal);
}

QString TEntryMForm::Title(int col) const
{
    static const char *const t[] = {"", "Материал", "Наименоивание", "Мярка", "Количество",
                                    "Валута", "Вал.цена", "Курс", "Цена в лв.", "Стойност-лв.",
                                    "% отстъпка", "Отстъпка-сума", "Акциз", "% ДДС", "ДДС",
                                    "Общо"};
    if (col == McMat)
        return doc.KindName();
    if (doc.WriteOffTitles() && col == McCena)
        return QStringLiteral("Отч.цена");
    if (doc.WriteOffTitles() && col == McLevaSt)
        return QStringLiteral("Отч.стойност");
    return col >= 1 && col <= McTotal ? QString::fromUtf8(t[col]) : QString();
}

QString TEntryMForm::Cell(int i, int col) const
{
    const MatLine &l = doc.lines.at(i);
    switch (col) {
    case McMat: return l.mat;
    case McName: return l.matName;
    case McME: return l.matME;
    case McQuant: return Fmt(l.quant, doc.QuantDec());
    case McVal: return l.val;
    case McValCena: return Fmt(l.valCena, SysValDec);
    case McKurs: return Rate(l.kurs);
    case McCena: return Fmt(l.cena, SysCenaDec);
    case McLevaSt: return Fmt(l.levaSt, SysTotalDec);
    case McDiscountProc: return Fmt(l.discountProc, 2);
    case McDiscount: return Fmt(l.discount, SysTotalDec);
    case McAkciz: return Fmt(l.akciz, SysTotalDec);
    case McDDSProc: return Fmt(l.ddsProc, 2);
    case McDDS: return Fmt(l.dds, SysTotalDec);
    case McTotal: return Fmt(doc.Total(i), SysTotalDec);
    default: return {};
    }
}

bool TEntryMForm::Editable(int col) const { return col != McName && col != McME && col != McTotal; }

bool TEntryMForm::Hidden(int col) const
{
    if ((col == McAkciz || col == McDDSProc || col == McDDS) && !SysDDSReg)
        return true;
    return (col == McVal || col == McValCena || col == McKurs) && !doc.UseVal;
}

bool TEntryMForm::TypeText(int i, int col, const QString &text)
{
    bool ok = false;
    if (col == McMat)
        ok = doc.SetMatText(i, text);
    else if (col == McVal)
        ok = doc.SetValText(i, text);
    else
        ok = doc.SetNumber(i, col, text);
    if (ok)
        doc.ColExit(i, col);
    return ok;
}

void TEntryMForm::EditButtonClick(int col, bool fromButton)
{
    if (col == McVal) {
        if (!PostPending() || CurrentLine() < 0)
            return;
        const std::optional<QString> code = reg::ChooseAnalCode(9, QStringLiteral(" Валути"), true);
        if (!code)
            return;
        doc.ChooseVal(doc.cur, *code, fromButton);
        SyncToView();
        return;
    }
    if (col == McMat)
        ChooseItems(doc.QuantSet + 8, doc.KindName(), false,
                    [this](const QList<ChosenItem> &c) { doc.FillMat(c); });
}

TQuantForm::InfoItem TEntryMForm::Info(int i) const
{
    const MatLine &l = doc.lines.at(i);
    return {MatInfoForm, doc.MatKey(l.mat), l.matName, doc.IsStockAccount()};
}

void TEntryMForm::ValSetMenuClick()
{
    if (PostPending())
        doc.SetUseVal(!doc.UseVal);
    ValSetMenu->setChecked(doc.UseVal);
    ApplyColumns();
}

void TEntryMForm::OtcMatItemClick()
{
    if (!PostPending())
        return;
    TakeCurrent();
    bool anySales = false;
    int added;
    {
        shell::BusyScope busy;
        added = doc.WriteOffSales(&anySales);
    }
    SyncToView();
    // Nothing appended is said in words: the grid alone would not show why.
    if (!anySales)
        shell::Ui().Message(
            shell::Icon::Information,
            QStringLiteral("Няма записани продажби за месеца, които да се отчетат по този ред.") +
                "\n" +
                QStringLiteral("Продажба от незаписан документ се отчита, след като документът "
                               "бъде записан."));
    else if (added == 0)
        shell::Ui().Message(shell::Icon::Information,
                            QStringLiteral("Продажбите за месеца вече са отчетени по този ред."));
}

void TEntryMForm::GridMatTitleBtnClick(int section)
{
    if ((section != 0 && section != 1) || !PostPending())
        return;
    TakeCurrent();
    doc.SetSortByName(section == 1);
    SyncToView();
}

void TEntryMForm::HandToInvoice()
{
    const StockHandOver h = doc.HandOver();
    docs::TFacForm f(mDb, mWork, FacParamsFromSession(), this);
    IssueFields in = FieldsOf(h, doc.table());
    in.caption = IssueCaption(doc.TypeName(), h.DocType, h.DocNumb, h.DocDate);
    SetInvoiceFields(f, in);
    ShowFacForm(f);
}

void TEntryMForm::PrintMenuClick()
{
    if (!PostPending())
        return;
    switch (doc.PrintTarget()) {
    case StockPrint::Invoice:
        HandToInvoice();
        return;
    case StockPrint::Protocol:
        if (ShowProtocol) {
            ShowProtocol(doc.HandOver());
            return;
        }
        break;
    case StockPrint::Layout:
        break;
    }
    TRepEMatForm rep;
    rep.SetHeading(doc.PrintTitle(), FldPoluc->text(), FldAnal->text(), FldOpis->text());
    rep.SetLines(doc.PrintLines(), SysTotalDec, doc.QuantDec());
    ShowLayout(rep);
}

} // namespace mirt::entry
