/*
 * Shows the protocol as a dialog with header fields and an editable grid, and leaves loading,
 * saving and deleting to TDDSProtDoc. The grid model edits the document's line list in place, so
 * code that changes that list directly has to call Reload afterwards. Showing the form runs
 * FormActivate, which fills the fields, lines and total; later line edits come back through
 * lineChanged, which clears ProtSaved and renews the sum. Saving commits the open cell and checks
 * the header first. Closing passes through done(), which asks about unsaved lines, stores the
 * bases and empties the line list.
 */
#include "DDSProt.h"
#include "DateCalendar.h"

#include "CloseGuard.h"

#include "GridKeys.h"
#include "GridNavigator.h"
#include "MirtLibQt.h"
#include "RptProt.h"
#include "ShellUi.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirt::docs {

using shell::Icon;
using shell::Ui;

namespace {

// DocDate is parsed with this format and Header() writes danData in it, while LoadStored in the
// document class uses the same pattern; a change has to cover both places.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

void SortBases(QStringList *bases)
{
    QCollator c{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
    std::sort(bases->begin(), bases->end(),
              [&c](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
}

} // namespace

// ---------------------------------------------------------------- the grid

ProtItemsModel::ProtItemsModel(TDDSProtDoc &doc, QObject *parent)
    : QAbstractTableModel(parent), mDoc(doc)
{
}

// Needed after mDoc.lines was filled or cleared outside the model. It also discards a pending
// line, whose row depends on the size of the list that has just changed.
void ProtItemsModel::Reload()
{
    beginResetModel();
    mPending = false;
    endResetModel();
}

int ProtItemsModel::rowCount(const QModelIndex &p) const
{
    // The pending line takes the row after the last stored one, so with 3 lines it is row 3 and
    // the count is 4.
    return p.isValid() ? 0 : int(mDoc.lines.size()) + (mPending ? 1 : 0);
}

int ProtItemsModel::AppendLine()
{
    const int row = int(mDoc.lines.size());
    if (!mPending) {
        beginInsertRows({}, row, row);
        mNew = ProtLine();
        mPending = true;
        endInsertRows();
    }
    return row;
}

void ProtItemsModel::DropPending()
{
    if (!mPending)
        return;
    const int row = int(mDoc.lines.size());
    beginRemoveRows({}, row, row);
    mPending = false;
    endRemoveRows();
}

// Dropping the pending line emits no lineChanged, as the total and the saved mark don't depend on
// it. A row of -1, which an invalid current index gives, is refused with false.
bool ProtItemsModel::RemoveLine(int row)
{
    if (mPending && row == mDoc.lines.size()) {
        DropPending();
        return true;
    }
    if (row < 0 || row >= mDoc.lines.size())
        return false;
    beginRemoveRows({}, row, row);
    mDoc.lines.removeAt(row);
    endRemoveRows();
    emit lineChanged();
    return true;
}

QVariant ProtItemsModel::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const bool isNew = i.row() >= mDoc.lines.size();
    const ProtLine &l = isNew ? mNew : mDoc.lines[i.row()];
    const bool edit = role == Qt::EditRole;
    auto number = [edit](double x, const QString &shown) { return edit ? QVariant(x) : QVariant(shown); };
    switch (i.column()) {
    case ColNo: return i.row() + 1;
    case ColName: return l.matName;
    case ColMe: return l.matMe;
    case ColQuant: {
        // "0.00##": two decimals at least, four at most.
        QString t = QString::number(l.quant, 'f', 4);
        // Stops when two decimals are left: 2.5 starts as "2.5000" and ends as "2.50", while 2.125
        // loses one zero and stays "2.125".
        while (t.endsWith('0') && t.indexOf('.') < t.size() - 3)
            t.chop(1);
        return number(l.quant, t);
    }
    case ColCena: return number(l.cena, QString::number(l.cena, 'f', mDoc.params().cenaDec));
    case ColLevaSt: return number(l.levaSt, QString::number(l.levaSt, 'f', 2));
    }
    return {};
}

QVariant ProtItemsModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char *const kTitles[ColCount] = {"No",       "Наименование", "Мярка",
                                                  "Колич-во", "Цена",         "Стойност"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColCount)
        return QString::fromUtf8(kTitles[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags ProtItemsModel::flags(const QModelIndex &i) const
{
    const Qt::ItemFlags f = QAbstractTableModel::flags(i);
    return i.column() == ColNo ? f : f | Qt::ItemIsEditable;
}

// Works on a copy of the line, so a number that TypedNumber refuses leaves the document as it was.
// An accepted edit writes the copy back, announces the row and emits lineChanged, which makes the
// form renew its total.
bool ProtItemsModel::setData(const QModelIndex &i, const QVariant &v, int role)
{
    if (!i.isValid() || role != Qt::EditRole)
        return false;
    const bool isNew = i.row() >= mDoc.lines.size();
    ProtLine l = isNew ? mNew : mDoc.lines[i.row()];
    const ProtParams &p = mDoc.params();
    switch (i.column()) {
    case ColName: l.matName = v.toString().left(240); break;
    case ColMe: l.matMe = v.toString().left(10); break;
    case ColQuant:
    case ColCena:
        if (!TypedNumber(v, i.column() == ColQuant ? &l.quant : &l.cena))
            return false;
        // Quantity and price drive the value; an edited value drives the price instead. With
        // quantity 3 and four price decimals, typing 10 as the value gives a price of 3.3333.
        ProtQuantOrPriceChanged(&l, p.totalDec);
        break;
    case ColLevaSt:
        if (!TypedNumber(v, &l.levaSt))
            return false;
        ProtValueChanged(&l, p.cenaDec, p.totalDec);
        break;
    default:
        return false;
    }
    // The pending line becomes a stored one at the same row: the list grows by one as mPending
    // falls, so rowCount stays equal and no row insertion has to be signalled.
    if (isNew) {
        mDoc.lines << l;
        mPending = false;
    } else {
        mDoc.lines[i.row()] = l;
    }
    emit dataChanged(index(i.row(), 0), index(i.row(), ColCount - 1));
    emit lineChanged();
    return true;
}

// ---------------------------------------------------------------- the form

TDDSProtForm::TDDSProtForm(db::Database &db, const ProtParams &params, QWidget *parent)
    : QDialog(parent), mDoc(db, params)
{
    setWindowTitle(QStringLiteral("Протокол"));
    ChooseKontr = ChooseFromKontrForm;
    ShowLayout = [this](TRepProtForm &rep) { rep.Preview(this); };

    TitleLbl = new QLabel(QStringLiteral("ПРОТОКОЛ"), this);
    QFont big = TitleLbl->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    TitleLbl->setFont(big);
    TitleLbl->setAlignment(Qt::AlignCenter);
    auto edit = [this](int maxLength) {
        auto *e = new QLineEdit(this);
        e->setMaxLength(maxLength);
        return e;
    };
    OldProt = edit(20);
    DanData = new shell::TDateField(QStringLiteral("Дата"), this);
    DDSDost = edit(20);
    DDSDostBtn = new QToolButton(this);
    DDSDostBtn->setText(QStringLiteral("..."));
    FakDost = edit(60);
    KontrName = edit(60);
    DDSStavka = edit(6);
    DDSStavka->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}([.,]\\d{0,2})?")), DDSStavka));
    DDSOsn = new QComboBox(this);
    DDSOsn->setEditable(true);
    DDSOsn->setInsertPolicy(QComboBox::NoInsert);
    DDSOsn->lineEdit()->setMaxLength(60);
    OsnLbl = new QLabel(ProtBasisLabel(QString()), this);
    SastFld = edit(40);
    TotalVal = edit(30);
    TotalVal->setReadOnly(true);
    TotalVal->setText(MoneyLv(0));

    Grid = new QTableView(this);
    mItems = new ProtItemsModel(mDoc, this);
    Grid->setModel(mItems);
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setColumnWidth(ProtItemsModel::ColNo, 40);
    Grid->setColumnWidth(ProtItemsModel::ColName, 320);
    mKeys = new widgets::GridKeys(
        Grid, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Insert},
        [this](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Insert)
                NewLineClick();
            else
                widgets::StepCell(Grid, key == Qt::Key_Backtab);
            return true;
        });
    widgets::NavigatorCommands nav;
    nav.add = [this] { NewLineClick(); };
    nav.remove = [this] {
        // The open cell is committed first because that can turn the pending line into a stored
        // one, and RemoveLine has to see the final state.
        mKeys->commit();
        mItems->RemoveLine(Grid->currentIndex().row());
    };
    nav.post = [this] { CommitLine(); };
    nav.cancel = [this] {
        mKeys->cancel();
        mItems->DropPending();
    };
    nav.refresh = [this] { CommitLine(); };
    QToolBar *navigator = widgets::MakeNavigator(Grid, nav, this);

    SaveBtn = new QPushButton(QStringLiteral("&Запис на протокола"), this);
    PrintBitBtn = new QPushButton(QStringLiteral("&Печат"), this);
    QuitBitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    // Enter in a field never presses a button: saving and printing are asked for.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    ProtItemsDelItem = new QAction(QStringLiteral("&Изтриване на всички позиции от протокола"), this);
    ProtDelItem = new QAction(QStringLiteral("&Изтриване на протокол"), this);
    for (QWidget *w : std::initializer_list<QWidget *>{this, Grid}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addActions({ProtItemsDelItem, ProtDelItem});
    }

    auto *dost = new QHBoxLayout;
    dost->addWidget(DDSDost);
    dost->addWidget(DDSDostBtn);
    auto *form = new QFormLayout;
    form->addRow(TitleLbl);
    form->addRow(QStringLiteral("Корекция на\nпротокол No"), OldProt);
    form->addRow(QStringLiteral("Дата на данъч-\nното събитие"), DanData);
    form->addRow(QStringLiteral("ИН по ДДС-на\nдоставчика"), dost);
    form->addRow(QStringLiteral("Фактура на\nдоставчика"), FakDost);
    form->addRow(QStringLiteral("Име на доставчика"), KontrName);
    form->addRow(QStringLiteral("Ставка на данъка :"), DDSStavka);
    form->addRow(OsnLbl, DDSOsn);
    auto *foot = new QFormLayout;
    foot->addRow(QStringLiteral("Съставил: "), SastFld);
    foot->addRow(QStringLiteral("ОБЩА СУМА:"), TotalVal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(PrintBitBtn);
    buttons->addWidget(QuitBitBtn);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(navigator);
    main->addWidget(Grid, 1);
    main->addLayout(foot);
    main->addLayout(buttons);
    resize(760, 640);

    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(PrintBitBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
    // accept() ends in done(), as do Escape and the window's close button through reject(), so
    // these ways out meet the same unsaved check.
    connect(QuitBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(DDSDostBtn, &QToolButton::clicked, this, [this] { DDSDostBtnClick(); });
    connect(ProtItemsDelItem, &QAction::triggered, this, [this] { ProtItemsDelClick(); });
    connect(ProtDelItem, &QAction::triggered, this, [this] { ProtDelClick(); });
    connect(DDSDost, &QLineEdit::editingFinished, this, [this] { DDSDostExit(); });
    for (QLineEdit *e : {OldProt, FakDost, KontrName})
        connect(e, &QLineEdit::editingFinished, this, [this] { SetBasisLabel(); });
    connect(DDSOsn->lineEdit(), &QLineEdit::editingFinished, this, [this] { AddBasis(); });
    auto unsaved = [this] {
        if (!mLoading)
            ProtSaved = false;
    };
    for (QLineEdit *e : {OldProt, FakDost, KontrName, SastFld, DDSStavka, DDSOsn->lineEdit()})
        connect(e, &QLineEdit::textChanged, this, unsaved);
    connect(DanData, &shell::TDateField::dateChanged, this, unsaved);
    // Every change of a line clears the saved mark, also while the activation loads them.
    connect(mItems, &ProtItemsModel::lineChanged, this, [this] {
        ProtSaved = false;
        SetTotal();
    });
    // A new line nobody typed into goes when the cursor leaves it.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                if (mItems->HasPending() && before.row() == mDoc.lines.size() &&
                    now.row() != before.row())
                    mItems->DropPending();
            });
}

TDDSProtForm::~TDDSProtForm() = default;

// Qt also sends show events when a minimised window is restored, so FormActivate checks Tag and
// doesn't reload over the user's entries.
void TDDSProtForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Asks first and cleans up afterwards: FormClose empties mDoc.lines, so running it before the
// guard would leave nothing to save. When the guard refuses, the dialog stays open with its
// contents in place.
void TDDSProtForm::done(int r)
{
    shell::CloseGuard guard;
    guard.question = shell::UnsavedQuestion(QStringLiteral("Запис на протокола в БД ?"));
    // A protocol without lines closes without a question, even if header fields were edited.
    guard.unsaved = [this] { return !ProtSaved && !mDoc.lines.isEmpty(); };
    guard.save = [this] { return SaveBtnClick(); };
    if (!guard.MayClose())
        return;
    FormClose();
    QDialog::done(r);
}

ProtHeader TDDSProtForm::Header() const
{
    ProtHeader h;
    h.danData = DanData->date().toString(kDateFormat);
    h.oldProt = OldProt->text();
    h.ddsDost = DDSDost->text();
    h.fakDost = FakDost->text();
    h.kontrName = KontrName->text();
    h.rateText = QString(DDSStavka->text()).replace(',', '.');
    h.basis = DDSOsn->currentText();
    h.sastavil = SastFld->text();
    return h;
}

// TotalSum has two roles: the caller sets it to ask for stock lines, and once FormActivate has run
// it holds the sum of the form's own lines.
void TDDSProtForm::SetTotal()
{
    TotalSum = mDoc.Sum();
    TotalVal->setText(MoneyLv(TotalSum));
}

void TDDSProtForm::SetBasisLabel() { OsnLbl->setText(ProtBasisLabel(OldProt->text())); }

// Adds the typed basis to the offered list and keeps the list sorted. Blank texts and exact
// matches are skipped; findText is case-sensitive by default, so the same words in capitals become
// an entry of their own.
void TDDSProtForm::AddBasis()
{
    const QString t = DDSOsn->currentText();
    if (t.trimmed().isEmpty() || DDSOsn->findText(t) >= 0)
        return;
    QStringList items;
    for (int i = 0; i < DDSOsn->count(); ++i)
        items << DDSOsn->itemText(i);
    items << t;
    SortBases(&items);
    const QSignalBlocker block(DDSOsn);
    DDSOsn->clear();
    DDSOsn->addItems(items);
    DDSOsn->setCurrentText(t);
}

// Fills the header in layers: the caller's date and partner with the default rate and preparer
// first, then the stored header over them. The lines follow, from the stock table, the database or
// the work file. Tag limits this to one run until FormClose resets it.
void TDDSProtForm::FormActivate()
{
    if (Tag == 1)
        return;
    mLoading = true;
    const ProtParams &p = mDoc.params();
    ProtSaved = false;
    const QDate date = QDate::fromString(DocDate, kDateFormat);
    DanData->setDate(date.isValid() ? date : QDate::currentDate());
    DDSDost->clear();
    KontrName->clear();
    OldProt->clear();
    FakDost->clear();
    if (!KontrCode.isEmpty())
        if (const std::optional<KontrData> k = mDoc.ReadKontr(KontrCode)) {
            DDSDost->setText(k->dan);
            KontrName->setText(k->name);
        }
    LastDDSDost = DDSDost->text();
    DDSStavka->setText(ProtRateText(p.ddsPerc));
    QStringList bases = LoadBases(BasesPath);
    SortBases(&bases);
    DDSOsn->clear();
    DDSOsn->addItems(bases);
    // Filling an empty combo box selects its first entry. Without this the first basis would stand
    // as if chosen, and ProtRecordOk would accept it.
    DDSOsn->setCurrentText(QString());
    SastFld->setText(p.sysMol);
    ProtHeader h;
    if (mDoc.LoadStored(DocNumb, &h)) {
        const QDate stored = QDate::fromString(h.danData, kDateFormat);
        if (stored.isValid())
            DanData->setDate(stored);
        OldProt->setText(h.oldProt);
        DDSStavka->setText(h.rateText);
        SastFld->setText(h.sastavil);
        DDSOsn->setCurrentText(h.basis);
        // The supplier the protocol was written for, over the entry's partner.
        if (!h.ddsDost.isEmpty()) {
            DDSDost->setText(h.ddsDost);
            KontrName->setText(mDoc.SupplierName(h.ddsDost));
            LastDDSDost = h.ddsDost;
        }
        FakDost->setText(h.fakDost);
        ProtSaved = true;
    }
    SetBasisLabel();

    // A non-zero total from the stock sub-form asks for its lines.
    const bool takeOver = TotalSum != 0;
    QList<StockLine> stock;
    QString error;
    // takeOver was read before TotalSum is reset below, since SetTotal reuses that field. A read
    // error is reported, and loading goes on with the lines that were returned.
    if (takeOver) {
        stock = ReadStockLines(Work, StockTable, RowKey, StockByName, &error);
        if (!error.isEmpty())
            Ui().Message(Icon::Error, QStringLiteral("Грешка ") + error);
    }
    TotalSum = 0;
    int loaded = mDoc.FillLines(DocNumb, takeOver ? &stock : nullptr);
    // The work file is left behind by a save that failed. It is read only when neither stock nor
    // database gave a line, so it can't replace stored lines.
    ProtWorkFile = QDir(WorkPath).filePath(ProtWorkFileName(DocNumb));
    if (loaded == 0 && QFile::exists(ProtWorkFile) && ReadProtLines(ProtWorkFile, &mDoc.lines))
        loaded = int(mDoc.lines.size());
    // Loaded lines count as unsaved, so closing asks even without an edit. ProtSaved stays true
    // here only for a stored header that came without lines.
    if (loaded > 0)
        ProtSaved = false;
    mItems->Reload();
    mLoading = false;
    SetTotal();
    Grid->setFocus();
    // An empty grid gets a pending line, so that there is a cell to put the cursor in and open for
    // typing.
    if (mItems->rowCount() == 0)
        mItems->AppendLine();
    Grid->setCurrentIndex(mItems->index(0, ProtItemsModel::ColName));
    EditCurrentName();
    Tag = 1;
}

void TDDSProtForm::EditCurrentName()
{
    const QModelIndex i = mItems->index(Grid->currentIndex().row(), ProtItemsModel::ColName);
    Grid->setCurrentIndex(i);
    Grid->edit(i);
}

bool TDDSProtForm::CommitLine() { return mKeys->commit(); }

void TDDSProtForm::NewLineClick()
{
    // Committing first lets a typed pending line join the document; otherwise AppendLine would
    // hand back that same row instead of a new one.
    if (!CommitLine())
        return;
    const int row = mItems->AppendLine();
    Grid->setFocus();
    Grid->setCurrentIndex(mItems->index(row, ProtItemsModel::ColName));
}

bool TDDSProtForm::ProtRecordOk()
{
    const QString m = ProtRecordOkMessage(Header());
    if (m.isEmpty())
        return true;
    Ui().Message(Icon::Error, m);
    return false;
}

// Commits and checks, writes the lines to the work file, then saves to the database. The result
// goes to the close guard and to PrintBitBtnClick, which doesn't print after false.
bool TDDSProtForm::SaveBtnClick()
{
    if (!CommitLine() || !ProtRecordOk())
        return false;
    const int row = Grid->currentIndex().row();
    QString error;
    // The lines outlive a failed save in the work file.
    if (!WriteProtLines(ProtWorkFile, mDoc.lines, &error))
        Ui().Message(Icon::Error, QStringLiteral("Грешка ") + error);
    bool ok;
    {
        shell::BusyScope busy;
        SetTotal();
        ok = mDoc.Save(DocNumb, DocDate, Header());
    }
    if (ok) {
        QFile::remove(ProtWorkFile);
        Ui().Message(Icon::Information, QStringLiteral("Успешен запис на протокола"));
        ProtSaved = true;
    } else {
        Ui().Message(Icon::Error, mDoc.lastError());
    }
    // Puts the cursor back on the row of the save. Column 0 isn't editable, so the lowest column
    // is 1, which also covers an index of -1.
    if (row >= 0 && row < mItems->rowCount())
        Grid->setCurrentIndex(mItems->index(row, std::max(Grid->currentIndex().column(), 1)));
    return ok;
}

void TDDSProtForm::PrintBitBtnClick()
{
    // For an unsaved protocol, Yes saves first and prints only if that worked; No prints the
    // unsaved state, but still commits the open cell and checks the header.
    if (!ProtSaved) {
        if (Ui().Ask(Icon::Confirmation, QStringLiteral("Запис на протокола в БД ?"), QString(),
                     false)) {
            if (!SaveBtnClick())
                return; // the save said why; an unsaved protocol is not printed as saved
        } else {
            if (!CommitLine() || !ProtRecordOk())
                return;
            SetTotal();
        }
    }
    // The layout reads the print copy, as it is written.
    const QString copy = QDir(WorkPath).filePath(QString::fromLatin1(kPrintCopyFile));
    QList<ProtLine> printed;
    QString error;
    // The lines are read back from the copy, so the printout shows what the file holds, and a
    // failed write or read stops the print.
    if (!WriteProtLines(copy, mDoc.lines, &error) || !ReadProtLines(copy, &printed, &error)) {
        Ui().Message(Icon::Error, QStringLiteral("Грешка ") + error);
        return;
    }
    TRepProtForm rep;
    rep.Fill({DocNumb, DocDate, Header(), mDoc.params()}, printed);
    if (ShowLayout)
        ShowLayout(rep);
}

void TDDSProtForm::ProtDelClick()
{
    if (!Ui().Ask(Icon::Confirmation,
                  QStringLiteral("Изтриване на протокола от базата данни.") + '\n' +
                      QStringLiteral("Моля подтвърдете ?"),
                  QStringLiteral("Изтриване на протокол"), true))
        return;
    mKeys->commit();
    // On success Delete has emptied mDoc.lines, so the model only needs a Reload; on failure the
    // lines are still there and the fields stay as they were.
    if (!mDoc.Delete(DocNumb)) {
        QApplication::beep();
        Ui().Message(Icon::Error, mDoc.lastError());
        return;
    }
    DDSOsn->setCurrentText(QString());
    mItems->Reload();
    SetTotal();
    ProtSaved = false;
}

// Clears the lines in memory. Stored rows stay until the next successful save, which deletes and
// rewrites them.
void TDDSProtForm::ProtItemsDelClick()
{
    if (!Ui().Ask(Icon::Confirmation,
                  QStringLiteral("Изтриване на всички позиции от протокола.") + '\n' +
                      QStringLiteral("Моля подтвърдете ?"),
                  QStringLiteral("Изтриване на позиции"), true))
        return;
    mKeys->commit();
    mDoc.lines.clear();
    mItems->Reload();
    SetTotal();
    ProtSaved = false;
}

void TDDSProtForm::DDSDostBtnClick()
{
    if (!ChooseKontr)
        return;
    const std::optional<KontrChoice> k = ChooseKontr(3, DDSDost->text());
    if (!k)
        return;
    DDSDost->setText(k->dan);
    KontrName->setText(k->name);
    // Without this DDSDostExit would take the number for a typed one and replace the chosen name
    // by a lookup.
    LastDDSDost = k->dan;
    ProtSaved = false;
}

// editingFinished comes on Enter and again when focus leaves. Comparing with LastDDSDost avoids a
// second lookup and keeps a name the user corrected by hand for the same number.
void TDDSProtForm::DDSDostExit()
{
    if (mLoading || DDSDost->text() == LastDDSDost)
        return;
    KontrName->setText(mDoc.SupplierName(DDSDost->text()));
    LastDDSDost = DDSDost->text();
}

// Does nothing if the form was never activated. Resetting Tag at the end is what makes the next
// showing load again.
void TDDSProtForm::FormClose()
{
    if (Tag == 0)
        return;
    mKeys->commit();
    // The bases as offered, for the next protocol.
    AddBasis();
    QStringList bases;
    for (int i = 0; i < DDSOsn->count(); ++i)
        bases << DDSOsn->itemText(i);
    QString error;
    if (!BasesPath.isEmpty() && !SaveBases(BasesPath, bases, &error))
        Ui().Message(Icon::Error, QStringLiteral("Грешка ") + error);
    mDoc.lines.clear();
    mItems->Reload();
    Tag = 0;
}

} // namespace mirt::docs
