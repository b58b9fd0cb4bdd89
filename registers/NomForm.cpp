#include "NomForm.h"
#include "CellTyping.h"
#include "KeyPreview.h"
#include "LookupDialog.h"

#include "Database.h"
#include "GridNavigator.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "TableReport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace mirt::nom {

using mirt::lookup::Column;
using mirt::lookup::LookupModel;
using mirt::lookup::Order;

namespace {

constexpr qreal kMm = 96.0 / 25.4; // layout units per millimetre

const QString kOld = QStringLiteral("OLD_CODE"); // the stored code of a row (empty: new)

lookup::FilterMode LookupMode(const QString &nomFilterMode)
{
    return FilterModeOf(nomFilterMode) == FilterMode::BeginsWith ? lookup::FilterMode::BeginsWith
                                                                 : lookup::FilterMode::Contains;
}

// The "Ред" column: a pick list of the two words.
class AlignDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->addItems({QStringLiteral("ляво"), QStringLiteral("дясно")});
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }
};

QTableView *MakeGrid(LookupModel *model, QWidget *parent)
{
    auto *g = new QTableView(parent);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    widgets::SetEditTriggers(g, QAbstractItemView::AllEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

// Hands an open cell editor's text to the model before the row is written.
void CommitOpenEditor(QTableView *grid)
{
    widgets::CommitCellEditor(grid, false);
}

} // namespace

// ---- print layout ----

TRptFormNom::TRptFormNom()
{
    using namespace mirt::report;
    SetPage(PaperSize::A4, Orientation::Portrait);
    SetMargins(QMarginsF(25 * kMm, 10 * kMm, 25 * kMm, 10 * kMm));
    const qreal w = BandWidth();
    // The title (a code and a name of up to 40 letters in 12 points) wraps onto a second line
    // between the company and the date; the date and "Стр." start where they print whole.
    const qreal head = 11.5 * kMm, right = 141 * kMm;
    auto &ph = AddBand(BandKind::PageHeader, head);
    // The company's name (up to 50 letters) wraps onto a second line of its narrow box.
    FirmaLbl = &ph.Label({1.3 * kMm, 0, 45 * kMm, head - 1}, QString(), Style().Size(8).Wrap());
    FirmaLbl->style.align = Qt::AlignLeft | Qt::AlignTop;
    LblTitle = &ph.Label({46.8 * kMm, 0, right - 47.3 * kMm, head - 1}, QString(),
                         Style().Size(12).Centre().Wrap());
    ph.Label({right, 0, w - right, 4 * kMm},
             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), Style().Size(8));
    ph.Label({right, 4.5 * kMm, 150.3 * kMm - right, 4 * kMm}, QStringLiteral("Стр."), Style().Size(8));
    ph.Label({150.3 * kMm, 4.5 * kMm, w - 150.3 * kMm, 4 * kMm}, QStringLiteral("{page}"),
             Style().Size(8));
    ph.HLine(head - 1, 0, w);
    auto &ch = AddBand(BandKind::ColumnHeader, 5.6 * kMm);
    CodeTitle = &ch.Label({5.3 * kMm, 0, 50 * kMm, 5 * kMm}, QStringLiteral("КОД"), Style().Size(10));
    ch.Label({59.8 * kMm, 0, w - 59.8 * kMm, 5 * kMm}, QStringLiteral("НАИМЕНОВАНИЕ"),
             Style().Size(10));
    ch.HLine(5.6 * kMm - 1, 0, w);
    auto &d = AddBand(BandKind::Detail, 4.8 * kMm);
    CodeField = &d.Field({4.8 * kMm, 0, 50.5 * kMm, 4.8 * kMm}, 0, Style().Size(10));
    d.Field({59.8 * kMm, 0, w - 59.8 * kMm, 4.8 * kMm}, 1, Style().Size(10));
    // The frame around the page.
    AddBand(BandKind::PageFooter, 1).HLine(0, 0, w);
}

void TRptFormNom::SetCodeRight(bool right)
{
    auto s = [&](mirt::report::Element *e) {
        if (right)
            e->style.Right();
        else
            e->style.Left();
    };
    s(CodeTitle);
    s(CodeField);
}

void TRptFormNom::BeforePrint()
{
    FirmaLbl->text = SysName;
}

// ---- the form ----

TNomForm::TNomForm(TNomDM &dm, bool cfgNom, QWidget *parent)
    : QDialog(parent), mDm(dm), mCfgNom(cfgNom)
{
    setWindowTitle(QStringLiteral(" Аналитични сметки"));
    resize(900, 560);
    NomModel = new LookupModel(this);
    NomModel->setColumns({{QStringLiteral("NDEF_CODE"), QStringLiteral("Анал.с/ка"),
                           Qt::AlignRight | Qt::AlignVCenter},
                          {QStringLiteral("NDEF_NAME"), QStringLiteral("Наименование")},
                          {QStringLiteral("ALIGNWORD"), QStringLiteral("Ред")}});
    NomModel->setEditable(true);
    NomModel->setCellCheck([this](const QString &f, QVariant &v) { return CheckNomCell(f, v); });
    ItemModel = new LookupModel(this);
    ItemModel->setColumns({{QStringLiteral("NOM_CODE"), QStringLiteral("Код")},
                           {QStringLiteral("NOM_NAME"), QStringLiteral("Наименование")}});
    ItemModel->setEditable(true);
    ItemModel->setCellCheck([this](const QString &f, QVariant &v) { return CheckItemCell(f, v); });

    auto *split = new QSplitter(this);
    auto panel = [&](const QString &title, QLineEdit *&edit, QPushButton *&b1, const QString &h1,
                     QPushButton *&b2, const QString &h2, QTableView *grid, bool items) {
        auto *w = new QWidget(split);
        auto *v = new QVBoxLayout(w);
        v->addWidget(new QLabel(title, w));
        auto *top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Филтър"), w));
        edit = new QLineEdit(w);
        top->addWidget(edit);
        b1 = new QPushButton(h1, w);
        b1->setToolTip(h1);
        b2 = new QPushButton(h2, w);
        b2->setToolTip(h2);
        b1->setEnabled(false);
        b2->setEnabled(false);
        top->addWidget(b1);
        top->addWidget(b2);
        v->addLayout(top);
        grid->setParent(w);
        v->addWidget(grid);
        v->addWidget(Navigator(items));
        auto *bottom = new QHBoxLayout;
        v->addLayout(bottom);
        return bottom;
    };
    DBGridNom = MakeGrid(NomModel, this);
    DBGridNom->setItemDelegateForColumn(2, new AlignDelegate(DBGridNom));
    DBGridItems = MakeGrid(ItemModel, this);
    auto *nomBottom = panel(QStringLiteral("Анал. с/ки"), EditNom, BtnSrchNom,
                            QStringLiteral("Избор"), FilterNom, QStringLiteral("Филтър"),
                            DBGridNom, false);
    auto *itemBottom = panel(QStringLiteral("Анал. елементи"), EditItem, BtnSrchItem,
                             QStringLiteral("Търсене"), BtnFilterItem, QStringLiteral("Филтер"),
                             DBGridItems, true);
    auto button = [&](QHBoxLayout *l, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setToolTip(hint);
        l->addWidget(b);
        return b;
    };
    connect(button(nomBottom, QStringLiteral("&Код"), QStringLiteral("Сортиране по  код")),
            &QPushButton::clicked, this, &TNomForm::SortCodeNomClick);
    connect(button(nomBottom, QStringLiteral("&Име"), QStringLiteral("Сортиране по име")),
            &QPushButton::clicked, this, &TNomForm::SortNameNomClick);
    BtnExit = button(nomBottom, QStringLiteral("&Изход"), QString());
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(button(itemBottom, QStringLiteral("&Код"), QStringLiteral(" Сортиране по код")),
            &QPushButton::clicked, this, &TNomForm::BtnSortItemCodeClick);
    BtnPrint = button(itemBottom, QStringLiteral("&Печат"), QStringLiteral("Печат"));
    BtnExcel = button(itemBottom, QStringLiteral("E&xcel"), QStringLiteral("Excel"));
    connect(button(itemBottom, QStringLiteral("&Име"), QStringLiteral("Сортиране по име")),
            &QPushButton::clicked, this, &TNomForm::BtnSortItemNameClick);
    connect(BtnPrint, &QPushButton::clicked, this, [this] {
        QMenu m(this);
        QAction *win = m.addAction(QStringLiteral("Windows"));
        QAction *dos = m.addAction(QStringLiteral("DOS"));
        QAction *a = m.exec(BtnPrint->mapToGlobal(QPoint(0, BtnPrint->height())));
        if (a)
            BtnPrintClick(a == win ? PrintTarget::Windows : PrintTarget::Dos);
        (void)dos;
    });
    connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnPrintClick(PrintTarget::Excel); });
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(split);

    connect(EditNom, &QLineEdit::textChanged, this, &TNomForm::EditNomChange);
    connect(EditItem, &QLineEdit::textChanged, this, &TNomForm::EditItemChange);
    connect(BtnSrchNom, &QPushButton::clicked, this, &TNomForm::BtnSrchNomClick);
    connect(FilterNom, &QPushButton::clicked, this, &TNomForm::FilterNomClick);
    connect(BtnSrchItem, &QPushButton::clicked, this, &TNomForm::BtnSrchItemClick);
    connect(BtnFilterItem, &QPushButton::clicked, this, &TNomForm::BtnFilterItemClick);

    NomPopup = new QMenu(this);
    connect(NomPopup->addAction(QStringLiteral("Сортиране по код")), &QAction::triggered, this,
            &TNomForm::SortCodeNomClick);
    connect(NomPopup->addAction(QStringLiteral("Сортиране по име")), &QAction::triggered, this,
            &TNomForm::SortNameNomClick);
    connect(NomPopup->addAction(QStringLiteral("Търсене по код")), &QAction::triggered, this,
            &TNomForm::SrchCodeNomClick);
    connect(NomPopup->addAction(QStringLiteral("Търсене по име")), &QAction::triggered, this,
            &TNomForm::SrchNameNomClick);
    connect(NomPopup->addAction(QStringLiteral("&Изтриване на номенклатура")), &QAction::triggered,
            this, [this] { NomDelete(DeleteKind::Def); });
    connect(NomPopup->addAction(QStringLiteral("Всички номенклатури ляво подравнени")),
            &QAction::triggered, this, &TNomForm::LeftSortClick);
    connect(NomPopup->addAction(QStringLiteral("Всички номенклатури дясно подравнени")),
            &QAction::triggered, this, &TNomForm::RightSortClick);
    connect(NomPopup->addAction(QStringLiteral("Предефиниране на подреждането на номенклатурите")),
            &QAction::triggered, this, &TNomForm::CalcMaxLClick);
    ItemPopup = new QMenu(this);
    connect(ItemPopup->addAction(QStringLiteral("Сортиране по код")), &QAction::triggered, this,
            &TNomForm::BtnSortItemCodeClick);
    connect(ItemPopup->addAction(QStringLiteral("Сортиране по име")), &QAction::triggered, this,
            &TNomForm::BtnSortItemNameClick);
    connect(ItemPopup->addAction(QStringLiteral("Търсене по код")), &QAction::triggered, this,
            &TNomForm::SrchCodeItemsClick);
    connect(ItemPopup->addAction(QStringLiteral("Търсене по име")), &QAction::triggered, this,
            &TNomForm::SrchNameItemsClick);
    connect(ItemPopup->addAction(QStringLiteral("&Изтриване на елемент")), &QAction::triggered,
            this, &TNomForm::ItemDelete);
    connect(ItemPopup->addAction(QStringLiteral("И&зтриване нс всички елементи")),
            &QAction::triggered, this, [this] { NomDelete(DeleteKind::Nom); });
    connect(DBGridNom, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { NomPopup->exec(DBGridNom->viewport()->mapToGlobal(p)); });
    connect(DBGridItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        ItemPopup->exec(DBGridItems->viewport()->mapToGlobal(p));
    });

    // Leaving an edited row writes it; moving to another nomenclature shows its items.
    connect(DBGridNom->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                if (mInPost)
                    return;
                if (NomModel->editing() && prev.row() == NomModel->editRow() &&
                    cur.row() != prev.row())
                    QTimer::singleShot(0, this, [this] { NomPost(); });
                NomScroll();
            });
    connect(DBGridItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                if (!mInPost && ItemModel->editing() && prev.row() == ItemModel->editRow() &&
                    cur.row() != prev.row())
                    QTimer::singleShot(0, this, [this] { ItemPost(); });
            });
    DBGridNom->installEventFilter(this);
    DBGridItems->installEventFilter(this);
}

TNomForm::~TNomForm() = default;

QToolBar *TNomForm::Navigator(bool items)
{
    widgets::NavigatorCommands c;
    c.add = [this, items] {
        if (items)
            ItemInsert();
        else
            NomInsert();
    };
    c.remove = [this, items] {
        if (items)
            ItemDelete();
        else
            NomDelete(DeleteKind::Def);
    };
    c.post = [this, items] {
        if (items)
            ItemPost();
        else
            NomPost();
    };
    c.cancel = [this, items] { (items ? ItemModel : NomModel)->cancelEdit(); };
    c.refresh = [this, items] {
        if (items)
            ReloadItems(ItemModel->value(DBGridItems->currentIndex().row(), "NOM_CODE").toString());
        else
            ReloadNoms(CurrentNomCode());
    };
    return widgets::MakeNavigator(items ? DBGridItems : DBGridNom, c, this);
}

void TNomForm::Warn(const QString &text)
{
    mirt::prompt().message(PromptIcon::Warning, windowTitle(), text);
}

void TNomForm::Error(const QString &text)
{
    mirt::prompt().message(PromptIcon::Error, windowTitle(), text);
}

void TNomForm::Info(const QString &text)
{
    mirt::prompt().message(PromptIcon::Information, windowTitle(), text);
}

void TNomForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

bool TNomForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
        if (o == DBGridNom)
            NomDelete(DeleteKind::Def);
        else if (o == DBGridItems)
            ItemDelete();
        return true;
    }
    if (e->type() == QEvent::FocusIn && o == DBGridNom)
        DBGridNomEnter();
    return QDialog::eventFilter(o, e);
}

// ---- current rows ----

int TNomForm::CurrentNomCode() const
{
    return NomModel->value(DBGridNom->currentIndex().row(), kOld).toInt();
}

QString TNomForm::CurrentNomAlign() const
{
    return NomModel->value(DBGridNom->currentIndex().row(), QStringLiteral("NDEF_ALIGN")).toString();
}

QString TNomForm::CurrentNomName() const
{
    return NomModel->value(DBGridNom->currentIndex().row(), QStringLiteral("NDEF_NAME")).toString();
}

bool TNomForm::LocateNom(int code)
{
    int r = NomModel->find(kOld, code);
    if (r < 0)
        return false;
    DBGridNom->setCurrentIndex(NomModel->index(r, 0));
    return true;
}

bool TNomForm::LocateItem(const QString &code)
{
    int r = ItemModel->find(QStringLiteral("NOM_CODE"), code);
    if (r < 0)
        return false;
    DBGridItems->setCurrentIndex(ItemModel->index(r, 0));
    return true;
}

// ---- loading ----

void TNomForm::ReloadNoms(int locateCode)
{
    QList<NomDefRow> rows;
    if (!mDm.LoadNomDefs(NomOrder::Code, &rows))
        Error(mirt::db::errorMessage(mDm.lastError()));
    QList<QVariantList> data;
    for (const NomDefRow &r : rows)
        data.append({r.code, r.name, AlignWord(r.align), r.align, r.maxLen,
                     mirt::UpCaseStr(r.name), r.code});
    mInPost = true;
    NomModel->setRows({QStringLiteral("NDEF_CODE"), QStringLiteral("NDEF_NAME"),
                       QStringLiteral("ALIGNWORD"), QStringLiteral("NDEF_ALIGN"),
                       QStringLiteral("NDEF_MAXLEN"), QStringLiteral("NDEFNAME"), kOld},
                      data);
    ApplyNomOrder();
    if (mNomFiltered) // the shared mode as it is now
        NomModel->setFilter(LookupMode(NomFilterMode), EditNom->text());
    mInPost = false;
    if (!LocateNom(locateCode) && NomModel->rowCount() > 0)
        DBGridNom->setCurrentIndex(NomModel->index(0, 0));
    NomScroll();
}

void TNomForm::ApplyNomOrder()
{
    QString f = NomSortField;
    NomModel->setOrder(Order{{f, QStringLiteral("NDEF_CODE")}, f});
    NomModel->setHighlightColumn(f == QLatin1String("NDEF_CODE") ? 0 : 1);
}

void TNomForm::NomScroll()
{
    ItemSortField = QStringLiteral("NOM_CODE");
    mItemOrder = TNomDM::DefaultItemOrder(CurrentNomAlign());
    ReloadItems(QString());
    DBGridNom->viewport()->update();
}

void TNomForm::ReloadItems(const QString &locateCode)
{
    int nom = CurrentNomCode();
    QList<NomItemRow> rows;
    if (nom != 0 && !mDm.LoadItems(nom, ItemOrder::Code, &rows))
        Error(mirt::db::errorMessage(mDm.lastError()));
    QList<QVariantList> data;
    for (const NomItemRow &r : rows)
        data.append({r.code, r.name, QVariant::fromValue<qlonglong>(r.index),
                     mirt::UpCaseStr(r.name), r.code});
    mInPost = true;
    ItemModel->cancelEdit();
    bool right = IsRightAligned(CurrentNomAlign());
    ItemModel->setColumns({{QStringLiteral("NOM_CODE"), QStringLiteral("Код"),
                            (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter},
                           {QStringLiteral("NOM_NAME"), QStringLiteral("Наименование")}});
    ItemModel->setRows({QStringLiteral("NOM_CODE"), QStringLiteral("NOM_NAME"),
                        QStringLiteral("NOM_INDEX"), QStringLiteral("NOMNAME"), kOld},
                       data);
    SetItemOrder(mItemOrder);
    if (mItemFiltered)
        ItemModel->setFilter(LookupMode(NomFilterMode), EditItem->text());
    mInPost = false;
    if (!LocateItem(locateCode) && ItemModel->rowCount() > 0)
        DBGridItems->setCurrentIndex(ItemModel->index(0, 0));
}

void TNomForm::SetItemOrder(ItemOrder order)
{
    mItemOrder = order;
    QStringList sort;
    switch (order) {
    case ItemOrder::Index:
        sort = {QStringLiteral("NOM_INDEX"), QStringLiteral("NOM_CODE")};
        break;
    case ItemOrder::Name:
        sort = {QStringLiteral("NOMNAME"), QStringLiteral("NOM_CODE")};
        break;
    case ItemOrder::Code:
        sort = {QStringLiteral("NOM_CODE")};
        break;
    }
    ItemModel->setOrder(Order{sort, ItemSortField});
    ItemModel->setHighlightColumn(ItemSortField == QLatin1String("NOMNAME") ? 1 : 0);
}

void TNomForm::ApplyNomFilter(bool on)
{
    DBGridNom->setEnabled(false);
    int code = CurrentNomCode();
    mNomFiltered = on;
    mInPost = true;
    NomModel->setFilter(on ? LookupMode(NomFilterMode) : lookup::FilterMode::None, EditNom->text());
    mInPost = false;
    if (!LocateNom(code) && NomModel->rowCount() > 0)
        DBGridNom->setCurrentIndex(NomModel->index(0, 0));
    DBGridNom->setEnabled(true);
    NomScroll();
}

void TNomForm::ApplyItemFilter(bool on)
{
    DBGridItems->setEnabled(false);
    mItemFiltered = on;
    ItemModel->setFilter(on ? LookupMode(NomFilterMode) : lookup::FilterMode::None,
                         EditItem->text());
    if (ItemModel->rowCount() > 0)
        DBGridItems->setCurrentIndex(ItemModel->index(0, 0));
    DBGridItems->setEnabled(true);
}

// ---- nomenclature list ----

void TNomForm::FormActivate()
{
    if (mActivated)
        return;
    mActivated = true;
    NewNomCode = 0;
    mNomFiltered = mItemFiltered = false;
    NomSortField = QStringLiteral("NDEF_CODE");
    ItemSortField = QStringLiteral("NOM_CODE");
    ItemPrintFilter = PrintFilterKind::None;
    EditNom->blockSignals(true);
    EditItem->blockSignals(true);
    EditNom->clear();
    EditItem->clear();
    EditNom->blockSignals(false);
    EditItem->blockSignals(false);
    ReloadNoms(0);
}

void TNomForm::EditNomChange(const QString &text)
{
    BtnSrchNom->setEnabled(!text.isEmpty());
    FilterNom->setEnabled(!text.isEmpty());
    if (text.isEmpty() && mNomFiltered)
        ApplyNomFilter(false);
    if (mNomFiltered)
        ApplyItemFilter(false);
    EditItem->clear();
    int r;
    if (NomSortField == QLatin1String("NDEFNAME"))
        r = NomModel->locate(QStringLiteral("NDEFNAME"), text);
    else
        r = NomModel->find(kOld, mirt::StrToInt(text));
    if (r >= 0 && !text.isEmpty())
        DBGridNom->setCurrentIndex(NomModel->index(r, 0));
}

void TNomForm::RunNomFilter(const QString &mode)
{
    ApplyNomFilter(false);
    NomFilterMode = mode;
    ApplyNomFilter(true);
    DBGridNom->setFocus();
    EditItem->clear();
}

void TNomForm::BtnSrchNomClick()
{
    RunNomFilter(QStringLiteral("S"));
}

void TNomForm::FilterNomClick()
{
    RunNomFilter(QStringLiteral("F"));
}

void TNomForm::SetNomSort(const QString &field)
{
    if (NomSortField == field)
        return;
    NomSortField = field;
    int code = CurrentNomCode();
    ApplyNomOrder();
    LocateNom(code);
    EditNom->clear();
    EditItem->clear();
}

void TNomForm::SortCodeNomClick()
{
    SetNomSort(QStringLiteral("NDEF_CODE"));
}

void TNomForm::SortNameNomClick()
{
    SetNomSort(QStringLiteral("NDEFNAME"));
}

void TNomForm::SrchCodeNomClick()
{
    for (;;) {
        QString text;
        if (!AskSearch(QStringLiteral("Търсене по код"), QStringLiteral("Въведете част от код: "),
                       &mirt::RemoveSpace, &text))
            return;
        int n = mirt::StrToInt(text);
        if (n == 0) {
            Warn(msg::BadNomSearchCode());
            continue;
        }
        if (n < 0)
            continue;
        if (!LocateNom(n))
            Info(msg::NotFound());
        return;
    }
}

bool TNomForm::AskSearch(const QString &title, const QString &label,
                         QString (*clean)(const QString &), QString *text)
{
    if (!mirt::prompt().input(title, label, text))
        return false;
    *text = clean(*text);
    return !text->isEmpty();
}

void TNomForm::SearchIn(lookup::LookupModel *model, QTableView *grid, const QString &field,
                        const QString &text)
{
    int r = model->locate(field, text);
    if (r < 0)
        Info(msg::NotFound());
    else
        grid->setCurrentIndex(model->index(r, 0));
}

void TNomForm::SrchNameNomClick()
{
    QString text;
    if (AskSearch(QStringLiteral("Търсене по име"), QStringLiteral("Въведете част от име: "),
                  &mirt::Trim, &text))
        SearchIn(NomModel, DBGridNom, QStringLiteral("NDEFNAME"), text);
}

void TNomForm::DBGridNomEnter()
{
    if (!mItemFiltered)
        return;
    DBGridItems->setEnabled(false);
    SetItemOrder(ItemOrder::Code);
    ApplyItemFilter(false);
    DBGridItems->setEnabled(true);
    EditItem->clear();
}

bool TNomForm::CheckNomCell(const QString &field, QVariant &value)
{
    if (field == QLatin1String("NDEF_CODE")) {
        // The code of a stored nomenclature is what its accounts and items refer to.
        if (!NomModel->editingNew() &&
            value.toString() != NomModel->value(NomModel->editRow() >= 0
                                                    ? NomModel->editRow()
                                                    : DBGridNom->currentIndex().row(),
                                                kOld)
                                    .toString())
            return false;
        value = mirt::StrToInt(mirt::RemoveSpace(value.toString()));
    }
    return true;
}

bool TNomForm::NomInsert()
{
    if (NomModel->editing() && !NomPost())
        return false;
    NewNomCode = -1;
    int r = NomModel->appendNew({{QStringLiteral("NDEF_NAME"), QString()},
                                 {QStringLiteral("ALIGNWORD"), AlignWord("L")},
                                 {QStringLiteral("NDEF_ALIGN"), QStringLiteral("L")},
                                 {QStringLiteral("NDEF_MAXLEN"), 0},
                                 {kOld, QVariant()}});
    mInPost = true;
    DBGridNom->setCurrentIndex(NomModel->index(r, 0));
    mInPost = false;
    ReloadItems(QString());
    return r >= 0;
}

bool TNomForm::NomPost()
{
    if (!NomModel->editing())
        return true;
    CommitOpenEditor(DBGridNom);
    QVariantMap rec = NomModel->editRecord();
    bool isNew = NomModel->editingNew();
    NomDefRow row;
    row.code = rec.value(QStringLiteral("NDEF_CODE")).toInt();
    if (row.code == 0) {
        Warn(msg::ZeroNomCode());
        mInPost = true;
        NomModel->cancelEdit();
        mInPost = false;
        NewNomCode = 0;
        ReloadNoms(CurrentNomCode());
        return false;
    }
    row.name = rec.value(QStringLiteral("NDEF_NAME")).toString();
    QString word = rec.value(QStringLiteral("ALIGNWORD")).toString();
    QString oldAlign = rec.value(QStringLiteral("NDEF_ALIGN")).toString();
    row.align = word == AlignWord(oldAlign) ? oldAlign : AlignFromWord(word);
    row.maxLen = rec.value(QStringLiteral("NDEF_MAXLEN")).toInt();
    if (NewNomCode == -1)
        NewNomCode = row.code;
    if (!mDm.SaveNomDef(row, isNew ? std::nullopt : std::optional<int>(row.code))) {
        Error(msg::NomWriteError(mDm.lastError(), row.code, row.name));
        return false;
    }
    rec[QStringLiteral("NDEF_ALIGN")] = row.align;
    rec[QStringLiteral("ALIGNWORD")] = AlignWord(row.align);
    rec[QStringLiteral("NDEFNAME")] = mirt::UpCaseStr(row.name);
    rec[kOld] = row.code;
    mInPost = true;
    int r = NomModel->commitEdit(rec);
    mInPost = false;
    if (NewNomCode > 0) {
        ReloadNoms(NewNomCode);
        NewNomCode = 0;
    } else {
        DBGridNom->setCurrentIndex(NomModel->index(r, 0));
        if (row.align != oldAlign)
            NomScroll();
    }
    return true;
}

void TNomForm::NomDelete(DeleteKind kind)
{
    if (NomModel->editing() && NomModel->editingNew()) {
        NomModel->cancelEdit();
        return;
    }
    int code = CurrentNomCode();
    if (code == 0)
        return;
    QString name = CurrentNomName();
    Verdict v = mDm.NomDeleteCheck(kind, code, name, mCfgNom);
    if (!v.allowed) {
        if (v.warning)
            Warn(v.message);
        else
            Info(v.message);
        return;
    }
    if (!mirt::prompt().ask(PromptIcon::Question, windowTitle(), v.message, false))
        return;
    bool ok;
    {
        ProgressScope p(msg::DeleteCaption(),
                        kind == DeleteKind::Def ? msg::DeletingNom(name) : msg::DeletingAll(name),
                        0);
        ok = mDm.NomDeleteRun(kind, code);
    }
    if (!ok)
        Error(mirt::db::errorMessage(mDm.lastError()));
    ReloadNoms(kind == DeleteKind::Def ? 0 : code);
}

void TNomForm::SetAllAlign(const QString &align)
{
    if (!mDm.SetAllAlign(align))
        Error(mirt::db::errorMessage(mDm.lastError()));
    ReloadNoms(0);
}

void TNomForm::LeftSortClick()
{
    SetAllAlign(QStringLiteral("L"));
}

void TNomForm::RightSortClick()
{
    SetAllAlign(QStringLiteral("R"));
}

void TNomForm::CalcMaxLClick()
{
    if ((NomModel->editing() && !NomPost()) || (ItemModel->editing() && !ItemPost()))
        return;
    DBGridNom->setEnabled(false);
    DBGridItems->setEnabled(false);
    mNomFiltered = mItemFiltered = false;
    NomModel->setFilter(lookup::FilterMode::None, QString());
    ItemModel->setFilter(lookup::FilterMode::None, QString());
    bool ok;
    {
        ProgressScope p(msg::RecalcCaption(), QString(), int(NomModel->rowCount()));
        ok = mDm.RecalcNomOrder([](int, int) { mirt::prompt().progressStep(); });
    }
    if (!ok)
        Error(mDm.lastError());
    DBGridNom->setEnabled(true);
    DBGridItems->setEnabled(true);
    ReloadNoms(0);
}

// ---- item list ----

void TNomForm::EditItemChange(const QString &text)
{
    BtnSrchItem->setEnabled(!text.isEmpty());
    BtnFilterItem->setEnabled(!text.isEmpty());
    ItemPrintFilter = PrintFilterKind::None;
    if (text.isEmpty() && mItemFiltered) {
        SetItemOrder(SortFieldOrder());
        ApplyItemFilter(false);
    }
    int r = text.isEmpty() ? -1 : ItemModel->locate(ItemSortField, text);
    if (r < 0)
        r = ItemModel->rowCount() > 0 ? 0 : -1;
    if (r >= 0)
        DBGridItems->setCurrentIndex(ItemModel->index(r, 0));
}

void TNomForm::RunItemFilter(const QString &mode, PrintFilterKind printFilter)
{
    ApplyItemFilter(false);
    SetItemOrder(SortFieldOrder());
    NomFilterMode = mode;
    ApplyItemFilter(true);
    DBGridItems->setFocus();
    ItemPrintFilter = printFilter;
}

void TNomForm::BtnSrchItemClick()
{
    RunItemFilter(QStringLiteral("S"), PrintFilterKind::BeginsWith);
}

void TNomForm::BtnFilterItemClick()
{
    RunItemFilter(QStringLiteral("F"), PrintFilterKind::Contains);
}

void TNomForm::SetItemSort(const QString &field, ItemOrder order)
{
    ItemSortField = field;
    const bool changed = mItemOrder != order;
    SetItemOrder(order);
    if (changed)
        EditItem->clear();
}

void TNomForm::BtnSortItemCodeClick()
{
    SetItemSort(QStringLiteral("NOM_CODE"), ItemOrder::Code);
}

void TNomForm::BtnSortItemNameClick()
{
    SetItemSort(QStringLiteral("NOMNAME"), ItemOrder::Name);
}

ItemOrder TNomForm::SortFieldOrder() const
{
    return ItemSortField == QLatin1String("NOM_CODE") ? ItemOrder::Code : ItemOrder::Name;
}

void TNomForm::SrchCodeItemsClick()
{
    QString text;
    if (AskSearch(QStringLiteral("Търсене по код"), QStringLiteral("Въведете част от код: "),
                  &mirt::RemoveSpace, &text))
        SearchIn(ItemModel, DBGridItems, QStringLiteral("NOM_CODE"), text);
}

void TNomForm::SrchNameItemsClick()
{
    QString text;
    if (AskSearch(QStringLiteral("Търсене по име"), QStringLiteral("Въведете част от име: "),
                  &mirt::Trim, &text))
        SearchIn(ItemModel, DBGridItems, QStringLiteral("NOMNAME"), text);
}

bool TNomForm::CheckItemCell(const QString &field, QVariant &value)
{
    if (field == QLatin1String("NOM_CODE")) {
        if (!ItemCodeOk(CurrentNomAlign(), value.toString())) {
            Warn(msg::BadNumericCode());
            return false;
        }
        value = CleanItemCode(value.toString());
    } else if (field == QLatin1String("NOM_NAME")) {
        value = mirt::Trim(value.toString());
    }
    return true;
}

bool TNomForm::ItemInsert()
{
    if (ItemModel->editing() && !ItemPost())
        return false;
    int nom = CurrentNomCode();
    if (nom == 0)
        return false;
    Verdict v = TNomDM::CanAddItem(nom);
    if (!v.allowed) {
        Warn(v.message);
        return false;
    }
    int r = ItemModel->appendNew({{QStringLiteral("NOM_CODE"), mDm.ProposeCode(nom, CurrentNomAlign())},
                                  {QStringLiteral("NOM_NAME"), QString()},
                                  {kOld, QString()}});
    mInPost = true;
    DBGridItems->setCurrentIndex(ItemModel->index(r, 0));
    mInPost = false;
    DBGridItems->setFocus();
    return r >= 0;
}

bool TNomForm::ItemPost()
{
    if (!ItemModel->editing())
        return true;
    CommitOpenEditor(DBGridItems);
    int nom = CurrentNomCode();
    QVariantMap rec = ItemModel->editRecord();
    QString oldCode = rec.value(kOld).toString();
    NomItemRow row{rec.value(QStringLiteral("NOM_CODE")).toString(),
                   rec.value(QStringLiteral("NOM_NAME")).toString(), 0};
    ItemCheck check = ItemCheck::Ok;
    if (mDm.SaveItem(nom, oldCode, row, &check)) {
        row.code = CleanItemCode(row.code);
        row.name = mirt::Trim(row.name);
        rec[QStringLiteral("NOM_CODE")] = row.code;
        rec[QStringLiteral("NOM_NAME")] = row.name;
        rec[QStringLiteral("NOM_INDEX")] = QVariant::fromValue<qlonglong>(CodeIndex(row.code));
        rec[QStringLiteral("NOMNAME")] = mirt::UpCaseStr(row.name);
        rec[kOld] = row.code;
        mInPost = true;
        int r = ItemModel->commitEdit(rec);
        DBGridItems->setCurrentIndex(ItemModel->index(r, 0));
        mInPost = false;
        return true;
    }
    int row0 = ItemModel->editRow();
    switch (check) {
    case ItemCheck::EmptyCode:
    case ItemCheck::EmptyName:
        Warn(mDm.lastError());
        DBGridItems->setCurrentIndex(ItemModel->index(row0, check == ItemCheck::EmptyCode ? 0 : 1));
        return false;
    case ItemCheck::ZeroCode:
    case ItemCheck::RegisterNom:
        Warn(mDm.lastError());
        mInPost = true;
        ItemModel->cancelEdit();
        mInPost = false;
        return false;
    case ItemCheck::Ok:
        break;
    }
    if (mDm.lastError().contains(QStringLiteral("Промяната на кода се отхвърля.")))
        Warn(mDm.lastError());
    else
        Error(msg::ItemWriteError(mDm.lastError(), CleanItemCode(row.code), mirt::Trim(row.name),
                                  nom, CurrentNomName()));
    return false;
}

bool TNomForm::ItemDelete()
{
    if (ItemModel->editing() && ItemModel->editingNew()) {
        ItemModel->cancelEdit();
        return true;
    }
    ItemModel->cancelEdit();
    int r = DBGridItems->currentIndex().row();
    if (r < 0)
        return false;
    int nom = CurrentNomCode();
    NomItemRow item{ItemModel->value(r, kOld).toString(),
                    ItemModel->value(r, QStringLiteral("NOM_NAME")).toString(), 0};
    bool failed = false;
    Verdict v = mDm.DeleteItem(nom, CurrentNomName(), item, &failed);
    if (!v.allowed) {
        if (failed)
            Error(v.message);
        else if (v.warning)
            Warn(v.message);
        else
            Info(v.message);
        return false;
    }
    ItemModel->removeShownRow(r);
    if (ItemModel->rowCount() > 0)
        DBGridItems->setCurrentIndex(ItemModel->index(std::min(r, ItemModel->rowCount() - 1), 0));
    return true;
}

bool TNomForm::BtnPrintClick(PrintTarget target, QList<NomItemRow> *printed)
{
    int nom = CurrentNomCode();
    if (nom == 0)
        return false;
    QString align = CurrentNomAlign();
    QString name = CurrentNomName();
    TNomDM::PrintFilter filter;
    if (!EditItem->text().isEmpty() && ItemPrintFilter != PrintFilterKind::None) {
        filter.kind = ItemPrintFilter == PrintFilterKind::BeginsWith
                          ? TNomDM::PrintFilter::BeginsWith
                          : TNomDM::PrintFilter::Contains;
        filter.text = EditItem->text();
    }
    QList<NomItemRow> rows;
    bool right = false;
    ItemOrder field = ItemSortField == QLatin1String("NOMNAME") ? ItemOrder::Name : ItemOrder::Code;
    if (!mDm.PrintRows(nom, align, field, filter, &rows, &right)) {
        Error(mirt::db::errorMessage(mDm.lastError()));
        return false;
    }
    if (printed)
        *printed = rows;
    QStandardItemModel model(int(rows.size()), 2);
    for (int i = 0; i < rows.size(); ++i) {
        model.setItem(i, 0, new QStandardItem(rows[i].code));
        model.setItem(i, 1, new QStandardItem(rows[i].name));
    }
    const QString title = QString::number(nom) + QStringLiteral("  ") + mirt::UpCaseStr(name);
    bool ok = true;
    if (target == PrintTarget::Windows) {
        if (!rows.isEmpty()) { // an empty query prints nothing
            TRptFormNom rep;
            rep.SysName = SysName;
            rep.LblTitle->text = title;
            rep.SetCodeRight(right);
            rep.SetModel(&model);
            rep.Preview(this);
        }
    } else {
        mirt::TTableReport rep;
        rep.titles = {title};
        rep.company = SysName;
        rep.model = &model;
        rep.columns = {{QStringLiteral("КОД"), 20, 0}, {QStringLiteral("НАИМЕНОВАНИЕ"), 40, 1}};
        rep.sheetBase = QStringLiteral("Номенклатура");
        ok = target == PrintTarget::Dos ? rep.PageView(WorkDir) : rep.ExportExcel(WorkDir);
    }
    LocateNom(nom);
    DBGridItems->setFocus();
    return ok;
}

// ---- closing ----

bool TNomForm::FormClose()
{
    if (mClosed)
        return true;
    // A pending row is written; one that is refused is left only when the user says so.
    const auto written = [this](lookup::LookupModel *m, bool pending, bool (TNomForm::*post)()) {
        if (!pending || (this->*post)() || !m->editing())
            return true;
        if (!lookup::LeaveRefusedRow(windowTitle()))
            return false;
        mInPost = true;
        m->cancelEdit();
        mInPost = false;
        return true;
    };
    if (!written(ItemModel,
                 ItemModel->editing() &&
                     !ItemModel->editRecord().value(QStringLiteral("NOM_CODE")).toString().isEmpty(),
                 &TNomForm::ItemPost) ||
        !written(NomModel,
                 NomModel->editing() &&
                     NomModel->editRecord().value(QStringLiteral("NDEF_CODE")).toInt() != 0,
                 &TNomForm::NomPost))
        return false;
    mClosed = true;
    auto &t = mDm.Db().IBTrans();
    if (t.InTransaction())
        t.Commit(); // only reads are left open here: every write committed at its end
    return true;
}

void TNomForm::closeEvent(QCloseEvent *e)
{
    if (!FormClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TNomForm::done(int r)
{
    if (!FormClose())
        return;
    QDialog::done(r);
}

} // namespace mirt::nom
