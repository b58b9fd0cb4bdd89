/*
 * Shows the stored or deleted documents that match a filter and hands the key of the chosen one
 * back in mPick->SelDocKey, 0 when the dialog is left without a choice. The filter lives in mPick
 * and outlasts a showing: activation copies it into the fields, and each load reads the fields
 * back before querying. mKeys runs parallel to the grid rows and turns the current row into a
 * document key. Tag lets activation run once per showing, and mFilling silences the change
 * handlers while the fields are being filled. A second, independent dialog displays a fixed list
 * of the entry form's keys.
 */
#include "EntryDocForm.h"
#include "DateCalendar.h"

#include "Prompt.h"
#include "TwoListDialog.h"
#include "DateEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::entry {

namespace {
// Accepts a comma or a dot as the decimal sign: " 12,50 " gives 12.5. Text that does not parse as
// a whole, such as an empty field or "1 234,50" with its inner space, gives 0.
double Amount(const QString &s)
{
    QString t = s.trimmed();
    t.replace(',', '.');
    return t.toDouble();
}
// Rounds to two decimals, so an amount shown by ShowFilter and read back by ReadFilter keeps no
// more than that: 1.239 becomes "1.24".
QString AmountText(double v) { return QString::number(v, 'f', 2); }
} // namespace

TEntryDocForm::TEntryDocForm(db::Database &db, QWidget *parent)
    : QDialog(parent), mPick(std::make_unique<TEntryDocPick>(db))
{
    setWindowTitle(QStringLiteral(" Избор на документи"));
    TipDoc = new QComboBox(this);
    TipDoc->setEditable(true);
    VidDoc = new QComboBox(this);
    VidDoc->addItems({QStringLiteral("Налични"), QStringLiteral("Изтрити")});
    FromNumb = new QLineEdit(this);
    ToNumb = new QLineEdit(this);
    FromDate = new QLineEdit(this);
    ToDate = new QLineEdit(this);
    for (QLineEdit *e : {FromDate, ToDate})
        widgets::UseDateMask(e);
    shell::AddDateCalendar(FromDate, QStringLiteral("От дата"));
    shell::AddDateCalendar(ToDate, QStringLiteral("До дата"));
    Arc = new QComboBox(this);
    Arc->setEditable(true);
    ArcNumb = new QLineEdit(this);
    DtSmet = new QComboBox(this);
    KtSmet = new QComboBox(this);
    DtSmet->setEditable(true);
    KtSmet->setEditable(true);
    Suma1 = new QLineEdit(this);
    Suma2 = new QLineEdit(this);
    SumFld = new QLineEdit(this);
    SumFld->setReadOnly(true);
    TipDocLbl = new QLabel(this);
    TipDocLbl->hide();
    mModel = new QStandardItemModel(this);
    GridDoc = new QTableView(this);
    GridDoc->setModel(mModel);
    GridDoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDoc->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDoc->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDoc->installEventFilter(this);
    BtnFlds = new QPushButton(QStringLiteral("Полета"), this);
    BtnFilter = new QPushButton(QStringLiteral("Филтър"), this);
    BtnSel = new QPushButton(QStringLiteral("&Избор (F4)"), this);
    BtnExit = new QPushButton(QStringLiteral("&Отказ"), this);

    auto *f = new QGridLayout;
    // Each call takes two grid columns, the label in c and the field in c + 1, so c goes 0, 2, 4.
    // Row 0 leaves columns 2 and 3 free for TipDocLbl.
    auto add = [&](int r, int c, const QString &label, QWidget *w) {
        auto *l = new QLabel(label, this);
        l->setBuddy(w);
        f->addWidget(l, r, c);
        f->addWidget(w, r, c + 1);
    };
    add(0, 0, QStringLiteral("Тип документ"), TipDoc);
    f->addWidget(TipDocLbl, 0, 2, 1, 2);
    add(0, 4, QStringLiteral("Вид документ"), VidDoc);
    add(1, 0, QStringLiteral("От номер"), FromNumb);
    add(1, 2, QStringLiteral("До номер"), ToNumb);
    add(1, 4, QStringLiteral("Архив"), Arc);
    add(2, 0, QStringLiteral("От дата"), FromDate);
    add(2, 2, QStringLiteral("До дата"), ToDate);
    add(2, 4, QStringLiteral("Архивен номер"), ArcNumb);
    add(3, 0, QStringLiteral("Дт сметка"), DtSmet);
    add(3, 2, QStringLiteral("Кт сметка"), KtSmet);
    add(4, 0, QStringLiteral("Начална сума"), Suma1);
    add(4, 2, QStringLiteral("Крайна сума"), Suma2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnFlds);
    buttons->addWidget(BtnFilter);
    buttons->addStretch();
    auto *sumLbl = new QLabel(QStringLiteral("ОБЩА СУМА"), this);
    buttons->addWidget(sumLbl);
    buttons->addWidget(SumFld);
    buttons->addWidget(BtnSel);
    buttons->addWidget(BtnExit);
    auto *v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(GridDoc, 1);
    v->addLayout(buttons);

    connect(BtnFlds, &QPushButton::clicked, this, &TEntryDocForm::BtnFldsClick);
    connect(BtnFilter, &QPushButton::clicked, this, &TEntryDocForm::btnFilterClick);
    connect(BtnSel, &QPushButton::clicked, this, &TEntryDocForm::BtnSelClick);
    connect(BtnExit, &QPushButton::clicked, this, &TEntryDocForm::BtnExitClick);
    connect(GridDoc, &QTableView::doubleClicked, this, &TEntryDocForm::BtnSelClick);
    // The handlers are connected after VidDoc received its items; adding them moves its index from
    // -1 to 0, which would otherwise start a load while the dialog is still being built.
    connect(TipDoc, &QComboBox::currentTextChanged, this, [this] {
        if (!mFilling)
            TipDocChange();
    });
    connect(VidDoc, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mFilling)
            VidDocChange(i);
    });
    // activated comes from the user's choice and not from filling the box in code, so this handler
    // needs no mFilling check.
    for (QComboBox *box : {DtSmet, KtSmet})
        connect(box, &QComboBox::activated, this, [this, box] {
            const QString name = mPick->AccountName(box->currentText());
            if (!name.isEmpty())
                box->setToolTip(name);
        });
}

TEntryDocForm::~TEntryDocForm() = default;

// Clearing and refilling the box changes its edit text, so the text is set aside and put back. It
// is kept even when the new list does not contain it.
void TEntryDocForm::SetArchives(const QStringList &archives)
{
    const QString kept = Arc->currentText();
    Arc->clear();
    Arc->addItems(archives);
    Arc->setEditText(kept);
}

// Show events also arrive when a minimised window is restored; the Tag check in FormActivate keeps
// those from resetting the fields and reloading the list.
void TEntryDocForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TEntryDocForm::FormActivate()
{
    if (Tag == 1)
        return;
    mPick->Prepare();
    // Clearing and filling TipDoc emits text changes. Without the flag TipDocChange would write
    // those passing texts into filter.type, and the kept type would be lost before ShowFilter
    // could show it.
    mFilling = true;
    TipDocLbl->hide();
    TipDoc->clear();
    TipDoc->addItems(mPick->DocTypeNames());
    for (QComboBox *box : {DtSmet, KtSmet}) {
        box->clear();
        box->addItems(mPick->Accounts());
    }
    ShowFilter();
    mFilling = false;
    Tag = 1;
    // The load begins with ReadFilter, so it must follow ShowFilter; otherwise the old contents of
    // the fields would replace the kept filter.
    PrepareDoc();
    // Here SelDocKey serves as input: the document to stand on once the list is loaded. It is
    // zeroed at the end of the activation, so from then on it is non-zero only after a choice.
    if (mPick->SelDocKey > 0)
        Position(mPick->SelDocKey);
    // The type's change signal was silenced during filling and its label hidden, so the name of a
    // kept type has to be looked up explicitly.
    if (!mPick->filter.type.isEmpty())
        TipDocChange();
    mPick->SelDocKey = 0;
}

// Must run with mFilling set. Changing VidDoc first would otherwise trigger a load, whose
// ReadFilter would overwrite the rest of the filter with old field texts before they are shown.
void TEntryDocForm::ShowFilter()
{
    const PickFilter &k = mPick->filter;
    VidDoc->setCurrentIndex(mPick->ShowDeleted ? 1 : 0);
    TipDoc->setEditText(k.type);
    TipDoc->setToolTip(k.type);
    FromNumb->setText(k.fromNumb);
    ToNumb->setText(k.toNumb);
    FromDate->setText(k.fromDate);
    ToDate->setText(k.toDate);
    Arc->setEditText(k.arc);
    ArcNumb->setText(k.arcNumb);
    DtSmet->setEditText(k.dtSmet);
    KtSmet->setEditText(k.ktSmet);
    Suma1->setText(AmountText(k.suma1));
    Suma2->setText(AmountText(k.suma2));
}

// Takes the texts as they stand in the fields, without checking them; an amount that cannot be
// parsed becomes 0.
void TEntryDocForm::ReadFilter()
{
    PickFilter &k = mPick->filter;
    k.type = TipDoc->currentText();
    k.fromNumb = FromNumb->text();
    k.toNumb = ToNumb->text();
    k.fromDate = FromDate->text();
    k.toDate = ToDate->text();
    k.arc = Arc->currentText();
    k.arcNumb = ArcNumb->text();
    k.dtSmet = DtSmet->currentText();
    k.ktSmet = KtSmet->currentText();
    k.suma1 = Amount(Suma1->text());
    k.suma2 = Amount(Suma2->text());
    mPick->ShowDeleted = short(VidDoc->currentIndex() == 1 ? 1 : 0);
}

// Reloads the grid from the current fields and selects the first row, so callers that want to keep
// the user's place must save the key beforehand and call Position afterwards. When the load fails,
// the error is shown and the grid is still rebuilt from whatever r holds.
void TEntryDocForm::PrepareDoc()
{
    ReadFilter();
    PickResult r;
    QString error;
    {
        ProgressScope progress(QString(), QStringLiteral("Зареждане на документите"), 100);
        if (!mPick->PrepareDoc(&r, &error))
            prompt().message(PromptIcon::Error, QString(), error);
    }
    // clear() drops the header labels together with the rows, so the titles are set again after
    // it.
    mModel->clear();
    mModel->setHorizontalHeaderLabels(r.titles);
    for (const QStringList &row : r.rows) {
        QList<QStandardItem *> items;
        for (const QString &s : row)
            items << new QStandardItem(s);
        mModel->appendRow(items);
    }
    // mKeys[i] belongs to grid row i. Sorting or filtering the rows in the view alone would break
    // this pairing and make currentKey return another document.
    mKeys = r.keys;
    // The widths in characters at least, and never narrower than the title or a value: the
    // average character is narrower than capitals and digits.
    for (int i = 0; i < r.widths.size(); ++i) {
        // Fitting comes first because its result is read back as the lower bound. With an average
        // character of 7 pixels and a width of 10, a column fitted to 55 grows to 70, while one
        // fitted to 90 stays.
        GridDoc->resizeColumnToContents(i);
        GridDoc->setColumnWidth(i, std::max(GridDoc->columnWidth(i),
                                            GridDoc->fontMetrics().averageCharWidth() * r.widths[i]));
    }
    SumFld->setText(r.total);
    if (!mKeys.isEmpty())
        GridDoc->selectRow(0);
}

// A key that the filter has excluded is not found, and the selection stays where PrepareDoc put
// it.
void TEntryDocForm::Position(int key)
{
    const int i = mKeys.indexOf(key);
    if (i >= 0)
        GridDoc->selectRow(i);
}

// Gives 0 for an empty list or when no row is current; callers treat 0 as no document.
int TEntryDocForm::currentKey() const
{
    const int r = GridDoc->currentIndex().isValid() ? GridDoc->currentIndex().row() : -1;
    return r >= 0 && r < mKeys.size() ? mKeys[r] : 0;
}

void TEntryDocForm::BtnFldsClick()
{
    QStringList all, chosen;
    for (const PickColumnDef &c : kPickColumns)
        all << QString::fromUtf8(c.item);
    for (int c : mPick->columns())
        chosen << QString::fromUtf8(kPickColumns[c].item);
    TwoListDialog d(QStringLiteral("Избор и подреждане на полета"),
                    QStringLiteral("Достъпни полета"), QStringLiteral("Избрани полета"), all,
                    chosen, this);
    if (d.exec() != QDialog::Accepted)
        return;
    QList<int> cols;
    // The column number is parsed from the first two characters of the item text, so "07" at the
    // start gives 7. Item texts in kPickColumns must keep that prefix; if the two characters are
    // not a number, the result is 0.
    for (const QString &item : d.chosen())
        cols << item.left(2).toInt();
    // Taken before the reload, which moves the selection to the first row.
    const int key = currentKey();
    if (!mPick->SetColumns(cols))
        return;
    PrepareDoc();
    if (key > 0)
        Position(key);
}

void TEntryDocForm::btnFilterClick()
{
    const int key = currentKey();
    PrepareDoc();
    if (key > 0)
        Position(key);
}

// Runs on every change of the text, typed characters included, and refreshes only the name label
// and tooltip; the list waits for the filter button. filter.type is set first because PickDocType
// is given no text of its own.
void TEntryDocForm::TipDocChange()
{
    mPick->filter.type = TipDoc->currentText();
    QString name;
    mPick->PickDocType(&name);
    if (!name.isEmpty()) {
        TipDoc->setToolTip(name);
        TipDocLbl->setText(QStringLiteral(" ") + name + QStringLiteral(" "));
        TipDocLbl->show();
    } else {
        TipDoc->setToolTip(QString());
        TipDocLbl->hide();
    }
}

// Unlike a change of type, this reloads at once. The reload picks up the other edited fields too,
// and the selection returns to the first row.
void TEntryDocForm::VidDocChange(int index)
{
    mPick->ShowDeleted = short(index == 1 ? 1 : 0);
    PrepareDoc();
}

// The key is stored before accept(), since done() leaves it alone only for an accepted result.
// With an empty list the dialog is accepted with key 0.
void TEntryDocForm::BtnSelClick()
{
    mPick->SelDocKey = currentKey();
    accept();
}

void TEntryDocForm::BtnExitClick()
{
    mPick->SelDocKey = 0;
    reject();
}

// Accepting, refusing, Esc and the window's close button all end here, so the key is cleared for
// each way out except acceptance. The fields are saved even on refusal, and Tag 0 lets the next
// showing activate again.
void TEntryDocForm::done(int r)
{
    if (r != QDialog::Accepted)
        mPick->SelDocKey = 0;
    ReadFilter();
    Tag = 0;
    QDialog::done(r);
}

// Sees only keys sent to the grid, so F4 selects a document while the grid has the focus and keeps
// its own meaning in the other fields. Returning true stops the view from handling the key as
// well.
bool TEntryDocForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == GridDoc && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4) {
        BtnSelClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

TKbdForm::TKbdForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Клавиши за управление"));
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setPlainText(Lines().join('\n'));
    auto *v = new QVBoxLayout(this);
    v->addWidget(Memo);
    resize(420, 460);
}

// Each entry is one displayed line: longer descriptions are broken by hand, and the continuation
// is indented with spaces. The text is not derived from the key handlers, so a changed key must be
// changed here too.
const QStringList &TKbdForm::Lines()
{
    static const QStringList lines{
        QStringLiteral("Tab     - преместване по полетата на"),
        QStringLiteral("              входната форма"),
        QStringLiteral("F1       -  избор на сметки или елементи"),
        QStringLiteral("              от номенклатура"),
        QStringLiteral("F2       -  запис на документа в базата"),
        QStringLiteral("              данни"),
        QStringLiteral("F3       -  изтриване на документа от"),
        QStringLiteral("              базата данни"),
        QStringLiteral("F4       -  въвеждане на сложна статия"),
        QStringLiteral("F5       -  копиране на предходна дт сметка"),
        QStringLiteral("F6       -  копиране на предходна кт сметка"),
        QStringLiteral("F7       -  преход между данните за "),
        QStringLiteral("               документа"),
        QStringLiteral("              и счетоводните статии"),
        QStringLiteral("F8       -  нов документ"),
        QStringLiteral("F9       -  избор на документ"),
        QStringLiteral("F10     -  печат на документ"),
        QStringLiteral("F11     -  превключване между работа с код"),
        QStringLiteral("              и наименование на елементите"),
        QStringLiteral("F12     -  преход в екрана за въвеждане"),
        QStringLiteral("              на количества по натури и валута"),
        QStringLiteral("Alt+F5 -  копиране на предходен документ"),
    };
    return lines;
}

} // namespace mirt::entry
