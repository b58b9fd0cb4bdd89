#include "QuantForms.h"

#include "MainDat.h"
#include "SysPar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::entry {

namespace {

QString Fmt(double v, int dec) { return QString::number(v, 'f', dec < 1 ? 0 : dec); }
QString Rate(double v) { return QString::number(v, 'f', 6); }

} // namespace

// ---- The grid ------------------------------------------------------------------------------

void QuantLinesModel::Reload()
{
    beginResetModel();
    endResetModel();
}

int QuantLinesModel::rowCount(const QModelIndex &p) const { return p.isValid() ? 0 : mForm.LineCount(); }
int QuantLinesModel::columnCount(const QModelIndex &p) const { return p.isValid() ? 0 : mForm.ColumnCount(); }

QVariant QuantLinesModel::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return mForm.Cell(i.row(), i.column() + 1);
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
    if (role != Qt::EditRole || !i.isValid())
        return false;
    const bool ok = mForm.Type(i.row(), i.column() + 1, v.toString());
    // The line's other columns follow the recalculation.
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
        return e;
    };
    FldTip = ro();
    FldDoc = ro();
    FldDate = ro();
    FldSmet = ro();
    FldPoluc = ro();
    FldAnal = ro();
    NalQuant = new QLabel(this);
    NalQuant->setAutoFillBackground(true);
    NalQuant->setMinimumWidth(140);
    Grid = new QTableView(this);  // the model joins in Open: it asks the derived form
    Grid->verticalHeader()->setDefaultSectionSize(18);
    BtnCopy = new QPushButton(QStringLiteral("Копиране"), this);
    BtnPaste = new QPushButton(QStringLiteral("Вмъкване"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход (F12)"), this);
    auto *newLine = new QPushButton(QStringLiteral("&Нов ред"), this);
    auto *delLine = new QPushButton(QStringLiteral("&Изтриване на ред"), this);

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
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {newLine, delLine, BtnCopy, BtnPaste})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Grid, 1);
    main->addLayout(buttons);
    resize(900, 420);

    connect(newLine, &QPushButton::clicked, this, &TQuantForm::NewLineClick);
    connect(delLine, &QPushButton::clicked, this, &TQuantForm::DelLineClick);
    connect(BtnCopy, &QPushButton::clicked, this, [this] {
        if (Grid->currentIndex().isValid())
            Copy(Grid->currentIndex().row());
    });
    connect(BtnPaste, &QPushButton::clicked, this, [this] {
        Paste();
        model.Reload();
        RefreshIndicator();
    });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::accept);
}

void TQuantForm::Open(const QuantProtocol &p)
{
    static_cast<QuantProtocol &>(mBase) = p;
    FldTip->setText(p.DocType);
    FldDoc->setText(p.DocNumb);
    FldDate->setText(p.DocDate);
    FldSmet->setText(p.Smetka);
    FldPoluc->setText(p.DtSide ? p.AnalText : QString());
    FldAnal->setText(p.DtSide ? QString() : p.AnalText);
    Activate();
    if (!Grid->model()) {
        Grid->setModel(&model);
        // Once, with the model: the grid keeps its selection model from then on.
        connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &cur) {
                    if (cur.isValid()) {
                        AfterScroll(cur.row());
                        RefreshIndicator();
                    }
                });
    }
    for (int c = 1; c <= ColumnCount(); ++c)
        Grid->setColumnHidden(c - 1, Hidden(c));
    model.Reload();
    if (LineCount() > 0)
        Grid->setCurrentIndex(model.index(0, 0));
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

void TQuantForm::NewLineClick()
{
    const int i = NewLine();
    model.Reload();
    if (i >= 0)
        Grid->setCurrentIndex(model.index(i, 0));
}

void TQuantForm::DelLineClick()
{
    const QModelIndex cur = Grid->currentIndex();
    if (cur.isValid() && Delete(cur.row()))
        model.Reload();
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

void TQuantForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F12: accept(); return;
    case Qt::Key_Insert: NewLineClick(); return;
    case Qt::Key_F3: DelLineClick(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// ---- Currency lines ------------------------------------------------------------------------

TEntryVForm::TEntryVForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                         QWidget *parent)
    : TQuantForm(doc, QStringLiteral("Предал:"), parent), doc(db, work, table)
{
    setWindowTitle(QStringLiteral("Валута"));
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

bool TEntryVForm::Type(int i, int col, const QString &text)
{
    const bool ok = col == VcVal ? doc.SetValText(i, text) : doc.SetNumber(i, col, text);
    if (ok)
        doc.ColExit(i, col);
    RefreshIndicator();
    return ok;
}

// ---- Stock lines ---------------------------------------------------------------------------

TEntryMForm::TEntryMForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                         QWidget *parent)
    : TQuantForm(doc, QStringLiteral("Доставил:"), parent), doc(db, work, table)
{
    setWindowTitle(QStringLiteral("Материални запаси"));
}

void TEntryMForm::Activate()
{
    doc.FormActivate();
    setWindowTitle(doc.KindName());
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

bool TEntryMForm::Type(int i, int col, const QString &text)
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
    RefreshIndicator();
    return ok;
}

} // namespace mirt::entry
