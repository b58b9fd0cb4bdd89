/*
 * Shows one document's VAT record in a dialog and keeps its widgets in step with a TDDSData
 * object, which holds the values and the rules. Edits go into mData, and most handlers then call
 * Refresh, which copies the whole record back, so the user sees what the data object made of the
 * input. mRefreshing marks that copying, so that text handlers ignore the changes it causes. The
 * dialog ends by saving, cancelling or the close box, and mClosed tells closeEvent whether the
 * ending was already dealt with. UseKontrForm connects the contractor dialog through two
 * callbacks.
 */
#include "DDSForm.h"

#include "Kontr.h"
#include "MirtLibQt.h"
#include "KeyPreview.h"
#include "SysPar.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::entry {

// The deal table as the grid shows it: code, name, base and VAT; only the amounts are edited,
// and rows are never added or removed.
class DealModel : public QAbstractTableModel
{
public:
    // Keeps only a reference, so the model reads the form's record live and has no copy that could
    // go stale.
    explicit DealModel(TDDSData &d, QObject *parent) : QAbstractTableModel(parent), mD(d) {}
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : mD.Deals.size(); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid() || i.row() >= mD.Deals.size())
            return {};
        const DdsLine &l = mD.Deals[i.row()];
        // Codes and amounts are aligned right; the name falls through to the role check below and
        // gets the default alignment.
        if (role == Qt::TextAlignmentRole && i.column() != 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // The editor opens with the same formatted text that the cell shows, so SetCellText gets
        // that format back when the user changes nothing.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (i.column()) {
        case 0: return l.oper;
        case 1: return l.name;
        case 2: return Trim(RealToStr(16, SysTotalDec, true, l.suma));
        default: return Trim(RealToStr(16, SysTotalDec, true, l.dds));
        }
    }
    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        if (role != Qt::EditRole || i.column() < 2)
            return false;
        // The flag is true for the VAT column and false for the base. A refused text returns
        // before anything is signalled, so the cell goes on showing the stored amount.
        if (!mD.SetCellText(i.row(), i.column() == 3, v.toString()))
            return false;
        emit dataChanged(i, i);
        // The form sets this callback to its Refresh, which resets the model, so cells other than
        // the edited one are read again too.
        emit totalsChanged();
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return i.column() >= 2 ? f | Qt::ItemIsEditable : f;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const char *titles[] = {"ДДС-код", "Наименование", "Стойност", "ДДС"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 4)
            return QString::fromUtf8(titles[s]);
        return QAbstractTableModel::headerData(s, o, role);
    }
    void reload()
    {
        // The reset brackets no change, because the shared list is already new; the view only has
        // to read everything again. A reset also drops the current cell, which is why Refresh sets
        // it afterwards.
        beginResetModel();
        endResetModel();
    }
    // Starts as an empty lambda, so setData can call it before the form has assigned its own.
    std::function<void()> totalsChanged = [] {};

private:
    TDDSData &mD;
};

namespace {

QLineEdit *NumberBox(bool readOnly)
{
    auto *e = new QLineEdit;
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus);  // skipped by the tab key
    return e;
}

void Colour(QLineEdit *e, BoxColour c)
{
    // Starts from the application's default base colour, so a value other than the three tested
    // ones takes an earlier colour off again.
    QPalette p = e->palette();
    QColor col = QPalette().color(QPalette::Base);
    if (c == BoxColour::Yellow)
        col = Qt::yellow;
    else if (c == BoxColour::Red)
        col = Qt::red;
    else if (c == BoxColour::Teal)
        col = QColor(0, 128, 128);
    p.setColor(QPalette::Base, col);
    e->setPalette(p);
}

QString Money(double v) { return Trim(RealToStr(16, SysTotalDec, true, v)); }

} // namespace

// Builds and connects the widgets but fills in no values; these arrive with FormActivate.
TDDSForm::TDDSForm(db::Database &db, QWidget *parent) : QDialog(parent), mData(db)
{
    setWindowTitle(QStringLiteral(" Дневник по ДДС"));
    auto *top = new QVBoxLayout(this);
    auto *docBox = new QGroupBox(QStringLiteral("  Документ  "));
    auto *dg = new QGridLayout(docBox);
    const char *docLabels[] = {"Тип документ:", "Номер на документ:", "Дата на документ:",
                               "Архив (папка):", "Архивен номер:", "Стойност/ДДС:"};
    QLabel **docValues[] = {&WTipDoc, &WDocNumb, &WDocDate, &WArc, &WArcN, &WDocSuma};
    // Six caption and value pairs in two rows of three: pair i goes to row i / 3, its caption to
    // column (i % 3) * 2 and its value one further right. Pair 4 thus lands in row 1, columns 2
    // and 3.
    for (int i = 0; i < 6; ++i) {
        dg->addWidget(new QLabel(QString::fromUtf8(docLabels[i])), i / 3, (i % 3) * 2);
        *docValues[i] = new QLabel;
        dg->addWidget(*docValues[i], i / 3, (i % 3) * 2 + 1);
    }
    top->addWidget(docBox);

    auto *kg = new QGridLayout;
    Bulstat = new QLineEdit;
    BulstatBtn = new QToolButton;
    BulstatBtn->setText(QStringLiteral("..."));
    BulstatBtn->setToolTip(QStringLiteral("Избор на контрагент"));
    DanNomer = new QLineEdit;
    DanNomerBtn = new QToolButton;
    DanNomerBtn->setText(QStringLiteral("..."));
    DanNomerBtn->setToolTip(QStringLiteral("Избор на контрагент"));
    KontrName = new QLabel;
    EditOpis = new QLineEdit;
    EditOpis->setMaxLength(40);
    cbReg = new QCheckBox(QStringLiteral("Лицето е регистрирано по ЗДДС"));
    kg->addWidget(new QLabel(QStringLiteral("Идентиф. No")), 0, 0);
    kg->addWidget(Bulstat, 0, 1);
    kg->addWidget(BulstatBtn, 0, 2);
    kg->addWidget(KontrName, 0, 3);
    kg->addWidget(new QLabel(QStringLiteral("Идент. No по ДДС:")), 1, 0);
    kg->addWidget(DanNomer, 1, 1);
    kg->addWidget(DanNomerBtn, 1, 2);
    kg->addWidget(cbReg, 1, 3);
    kg->addWidget(new QLabel(QStringLiteral("Предмет на доставката")), 2, 0);
    kg->addWidget(EditOpis, 2, 1, 1, 3);
    top->addLayout(kg);

    GridDDS = new QTableView;
    mModel = new DealModel(mData, this);
    GridDDS->setModel(mModel);
    GridDDS->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridDDS->verticalHeader()->hide();
    // With this policy the view builds its context menu from its own actions, so adding the action
    // is all the menu needs.
    GridDDS->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *clear = new QAction(QStringLiteral("&Изчистване на сумите от сделките по ДДС"), GridDDS);
    GridDDS->addAction(clear);
    connect(clear, &QAction::triggered, this, &TDDSForm::ClearDDSClick);
    top->addWidget(GridDDS, 1);

    auto *ng = new QGridLayout;
    SumaFld = NumberBox(true);
    DDSFld = NumberBox(true);
    AkcizFld = NumberBox(false);
    CalcDDSFld = NumberBox(true);
    const std::pair<const char *, QLineEdit *> boxes[] = {
        {"Стойност", SumaFld}, {"Д Д С", DDSFld}, {"Акциз", AkcizFld}, {"Изчислено ДДС", CalcDDSFld}};
    for (int i = 0; i < 4; ++i) {
        ng->addWidget(new QLabel(QString::fromUtf8(boxes[i].first)), 0, i);
        ng->addWidget(boxes[i].second, 1, i);
    }
    top->addLayout(ng);
    auto *bl = new QHBoxLayout;
    BtnSave = new QPushButton(QStringLiteral("&Запис (F2)"));
    BtnCancel = new QPushButton(QStringLiteral("&Отказ (F12)"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit
    // could then press one and end the dialog.
    BtnSave->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    bl->addStretch();
    bl->addWidget(BtnSave);
    bl->addWidget(BtnCancel);
    top->addLayout(bl);

    connect(BtnSave, &QPushButton::clicked, this, &TDDSForm::BtnSaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TDDSForm::BtnCancelClick);
    connect(Bulstat, &QLineEdit::textChanged, this, [this](const QString &t) { BulstatChange(t); });
    connect(Bulstat, &QLineEdit::editingFinished, this, [this] {
        mData.BulstatExit();
        Refresh();
    });
    // Typing only stores the text; DanNomerExit waits until editing is finished, and no Refresh
    // runs between keystrokes.
    connect(DanNomer, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!mRefreshing)
            mData.DanBox = t;
    });
    connect(DanNomer, &QLineEdit::editingFinished, this, [this] {
        mData.DanNomerExit();
        Refresh();
    });
    connect(EditOpis, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!mRefreshing)
            mData.Opis = t;
    });
    connect(AkcizFld, &QLineEdit::editingFinished, this, [this] {
        QString t = AkcizFld->text().remove(' ');
        t.replace(',', '.');
        mData.AkcizFld = t.toDouble();
        Refresh();
    });
    // clicked comes from the user only, unlike toggled, so setChecked in Refresh does not lead
    // back here.
    connect(cbReg, &QCheckBox::clicked, this, [this](bool on) {
        mData.SetReg(on);
        Refresh();
    });
    connect(BulstatBtn, &QToolButton::clicked, this, [this] {
        mData.BulstatButtonClick();
        Refresh();
    });
    connect(DanNomerBtn, &QToolButton::clicked, this, [this] {
        mData.DanNomerButtonClick();
        Refresh();
    });
    mModel->totalsChanged = [this] { Refresh(); };
    // The form sees F2 and F12 before its controls (the grid would start an edit on F2),
    // also inside a cell editor, whose amount counts first.
    widgets::InstallKeyPreview(this, [this](QKeyEvent *k, QWidget *) {
        if (k->key() != Qt::Key_F2 && k->key() != Qt::Key_F12)
            return false;
        widgets::CommitCellEditor(GridDDS);
        if (k->key() == Qt::Key_F2)
            BtnSaveClick();
        else
            BtnCancelClick();
        return true;
    });
    UseKontrForm(mData);
}

TDDSForm::~TDDSForm() = default;

void TDDSForm::Refresh()
{
    mRefreshing = true;
    const TDDSData &d = mData;
    WTipDoc->setText(d.TipDoc);
    WDocNumb->setText(d.DocNumbLbl);
    WDocDate->setText(d.DocDateLbl);
    WArc->setText(d.ArcLbl);
    WArcN->setText(d.ArcNLbl);
    WDocSuma->setText(d.DocSumaLbl);
    // Written only when different, because setText moves the cursor to the end and would disturb
    // someone typing in the middle of the text. BulstatChange comes through here on each change of
    // the box.
    if (Bulstat->text() != d.IdBox)
        Bulstat->setText(d.IdBox);
    if (DanNomer->text() != d.DanBox)
        DanNomer->setText(d.DanBox);
    KontrName->setText(d.NameLabel);
    if (EditOpis->text() != d.Opis)
        EditOpis->setText(d.Opis);
    cbReg->setChecked(d.Reg);
    SumaFld->setText(Money(d.SumaFld));
    DDSFld->setText(Money(d.DDSFld));
    AkcizFld->setText(Money(d.AkcizFld));
    CalcDDSFld->setText(Money(d.CalcDDSFld));
    Colour(SumaFld, d.SumaColour);
    Colour(DDSFld, d.DDSColour);
    Colour(CalcDDSFld, d.CalcColour);
    mModel->reload();
    // Puts back the current cell that the model reset dropped, in the base column, the first that
    // can be edited. A CurrentRow outside the list selects nothing.
    if (d.CurrentRow >= 0 && d.CurrentRow < d.Deals.size())
        GridDDS->setCurrentIndex(mModel->index(d.CurrentRow, 2));
    mRefreshing = false;
}

void TDDSForm::BulstatChange(const QString &text)
{
    // Without this check the setText in Refresh would come back here and start another Refresh
    // inside the first.
    if (mRefreshing)
        return;
    mData.IdBox = text;
    mData.BulstatChange();
    Refresh();
}

void TDDSForm::FormActivate()
{
    // The same dialog object can be shown again; a true value left from the last showing would
    // make closeEvent skip its work.
    mClosed = false;
    mData.FormActivate();
    Refresh();
    Bulstat->setFocus();
}

int TDDSForm::ShowModal()
{
    FormActivate();
    return exec();
}

void TDDSForm::BtnSaveClick()
{
    QString focus;
    const bool ok = mData.BtnSaveClick(&focus);
    // Runs after a refusal too, so that whatever the check changed in mData, such as the box
    // colours, becomes visible before the focus moves.
    Refresh();
    if (!ok) {
        if (focus == QStringLiteral("id"))
            Bulstat->setFocus();
        else if (focus == QStringLiteral("opis"))
            EditOpis->setFocus();
        else
            GridDDS->setFocus();
        return;
    }
    // Set before accept, so that a close event that follows does not reset Saved.
    mClosed = true;
    accept();
}

void TDDSForm::BtnCancelClick()
{
    mData.BtnCancelClick();
    mClosed = true;
    reject();
}

void TDDSForm::ClearDDSClick()
{
    mData.ClearDDSClick();
    Refresh();
}

// The base class would reject the dialog on Escape without going through BtnCancelClick.
void TDDSForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape)
        return;  // only the two buttons and the close box end the dialog
    QDialog::keyPressEvent(e);
}

void TDDSForm::closeEvent(QCloseEvent *e)
{
    // The close box: neither saved nor cancelled, no input kept.
    if (!mClosed) {
        mData.Saved = false;
        mData.Cancelled = false;
        mData.FormClose();
        mData.DropKontrChanges();
        mClosed = true;
    }
    // The base handler rejects a dialog that is still visible, so exec returns Rejected here as it
    // does for cancel; the two flags above are what the caller can tell the cases apart by.
    QDialog::closeEvent(e);
}

// Both callbacks pass their input through globals and read the choice from the form's getters
// after it was accepted. An empty result means that there is no form or that the user backed out.
// KontrForm is looked up at each call, so it may be created after this function has run.
void UseKontrForm(TDDSData &data)
{
    data.ChooseKontr = [](int mode, const QString &search) -> std::optional<Contractor> {
        if (!KontrForm)
            return std::nullopt;
        KontrSortMode = mode;
        KontrSearchText = search;
        const bool ok = KontrForm->ShowModal() == QDialog::Accepted;
        if (!ok)
            return std::nullopt;
        return Contractor{KontrForm->GetCode(), KontrForm->GetName(), KontrForm->GetBulstat(),
                          KontrForm->GetDanNomer()};
    };
    data.AddKontr = [](const QString &bulstat, const QString &dan) -> std::optional<Contractor> {
        if (!KontrForm)
            return std::nullopt;
        // The numbers and the Tag go in first, because ShowModal returns only once the form has
        // closed.
        KontrNewBulstat = bulstat;
        KontrNewDanNomer = dan;
        KontrForm->Tag = 99;
        const bool ok = KontrForm->ShowModal() == QDialog::Accepted;
        if (!ok)
            return std::nullopt;
        return Contractor{KontrForm->GetCode(), KontrForm->GetName(), KontrForm->GetBulstat(),
                          KontrForm->GetDanNomer()};
    };
}

} // namespace mirt::entry
