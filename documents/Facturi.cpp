#include "Facturi.h"

#include "CloseGuard.h"

#include "FacCopy.h"
#include "FacVid.h"
#include "GridKeys.h"
#include "GridNavigator.h"
#include "Kontr.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "RptFacDS.h"
#include "RptFacOF.h"
#include "ShellUi.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirt::docs {

using shell::Icon;
using shell::Ui;

// ---------------------------------------------------------------- shared by the issued forms

std::optional<KontrChoice> ChooseFromKontrForm(int sortMode, const QString &search)
{
    if (!KontrForm)
        return std::nullopt;
    KontrSortMode = sortMode;
    KontrSearchText = search;
    if (KontrForm->ShowModal() != QDialog::Accepted)
        return std::nullopt;
    return KontrChoice{KontrForm->GetCode(), KontrForm->GetDanNomer(), KontrForm->GetName()};
}

bool TypedNumber(const QVariant &v, double *out)
{
    bool ok = false;
    const double x = v.toString().trimmed().replace(',', '.').toDouble(&ok);
    if (!ok) {
        QApplication::beep();
        Ui().Message(Icon::Error, QStringLiteral("Невалидни данни!"));
        return false;
    }
    *out = x;
    return true;
}

QString NameSizeText(const QString &name)
{
    return QStringLiteral("   ") + QString::number(name.size()).rightJustified(2, '0') +
           QStringLiteral("  ");
}

// ---------------------------------------------------------------- the grid

FacItemsModel::FacItemsModel(TFacDoc &doc, QObject *parent) : QAbstractTableModel(parent), mDoc(doc)
{
}

void FacItemsModel::Reload()
{
    beginResetModel();
    mLines = mDoc.Lines();
    mPending = false;
    endResetModel();
}

int FacItemsModel::AppendLine()
{
    if (mPending)
        return int(mLines.size()) - 1;
    FacLine l;
    l.nred = mDoc.MaxNRed() + 1;
    const int row = int(mLines.size());
    beginInsertRows({}, row, row);
    mLines << l;
    mPending = true;
    endInsertRows();
    return row;
}

void FacItemsModel::DropPending()
{
    if (!mPending)
        return;
    const int row = int(mLines.size()) - 1;
    beginRemoveRows({}, row, row);
    mLines.removeLast();
    mPending = false;
    endRemoveRows();
}

QVariant FacItemsModel::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const FacLine &l = mLines[i.row()];
    const int cenaDec = mDoc.params().cenaDec;
    auto money = [&](double x) { return role == Qt::EditRole ? QVariant(x) : QVariant(QString::number(x, 'f', 2)); };
    switch (i.column()) {
    case ColNRed: return l.nred;
    case ColName: return l.matName;
    case ColMe: return l.matMe;
    case ColQuant: return role == Qt::EditRole ? QVariant(l.quant) : QVariant(QString::number(l.quant, 'g', 12));
    case ColCena: return role == Qt::EditRole ? QVariant(l.cena) : QVariant(QString::number(l.cena, 'f', cenaDec));
    case ColLevaSt: return money(l.levaSt);
    case ColDiscount: return money(l.discount);
    case ColDDS: return money(l.dds);
    case ColTotal: return money(l.total);
    }
    return {};
}

QVariant FacItemsModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char *const kTitles[ColCount] = {"No ред", "Наименование", "Мярка", "Кол-во", "Цена",
                                                  "Стойност", "Отстъпка", "Д Д С", "Общо"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColCount)
        return QString::fromUtf8(kTitles[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags FacItemsModel::flags(const QModelIndex &i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    return i.column() == ColTotal ? f : f | Qt::ItemIsEditable;
}

bool FacItemsModel::setData(const QModelIndex &i, const QVariant &v, int role)
{
    if (!i.isValid() || role != Qt::EditRole)
        return false;
    FacLine l = mLines[i.row()];
    const int oldNRed = IsPending(i.row()) ? 0 : l.nred;
    const FacParams &p = mDoc.params();
    const QString pre = prefix ? prefix() : QStringLiteral("BG");
    const double r = rate ? rate() : p.ddsPerc;
    const bool recompute = autoVat && autoVat();
    auto number = [&v](double *out) { return TypedNumber(v, out); };
    switch (i.column()) {
    case ColNRed: {
        QList<int> used;
        for (int r = 0; r < mLines.size(); ++r)
            if (!IsPending(r))
                used << mLines[r].nred;
        QString msg;
        const int n = CheckNRed(v.toString(), l.nred, used, &msg);
        if (n == 0) {
            Ui().Message(Icon::Error, msg);
            return false;
        }
        l.nred = n;
        break;
    }
    case ColName: l.matName = v.toString(); break;
    case ColMe: l.matMe = v.toString(); break;
    case ColQuant:
    case ColCena:
        if (!number(i.column() == ColQuant ? &l.quant : &l.cena))
            return false;
        QuantOrPriceChanged(&l, recompute, p.ddsReg, pre, r, p.totalDec);
        break;
    case ColLevaSt:
        if (!number(&l.levaSt))
            return false;
        ValueChanged(&l, p.cenaDec, recompute, p.ddsReg, pre, r, p.totalDec);
        break;
    case ColDiscount:
        if (!number(&l.discount))
            return false;
        CalcDDSTotal(&l, recompute, p.ddsReg, pre, r, p.totalDec);
        break;
    case ColDDS: {
        double typed = 0;
        if (!number(&typed))
            return false;
        typed = RealRound(p.totalDec, typed);
        const QString q = DDSQuestion(typed, ExpectedDDS(l, p.ddsReg, pre, r, p.totalDec),
                                      mirt::Trim(mirt::RealToStr(16, 2, false, r)), p.totalDec);
        if (!q.isEmpty() && !(confirm ? confirm(q) : false))
            return false;
        l.dds = typed;
        CalcDDSTotal(&l, false, p.ddsReg, pre, r, p.totalDec);
        break;
    }
    default:
        return false;
    }
    if (!mDoc.PostLine(l, oldNRed)) {
        Ui().Message(Icon::Error, mDoc.lastError());
        return false;
    }
    // The line changes in place (an open editor and the cursor stay); a new number moves it
    // to its place among the others, the cursor with it.
    const int row = i.row();
    if (IsPending(row))
        mPending = false;
    mLines[row] = l;
    emit dataChanged(index(row, 0), index(row, ColCount - 1));
    if (l.nred != oldNRed && oldNRed != 0) {
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        QList<int> nreds;
        for (const QModelIndex &p : before)
            nreds << mLines[p.row()].nred;
        std::stable_sort(mLines.begin(), mLines.end(),
                         [](const FacLine &a, const FacLine &b) { return a.nred < b.nred; });
        QModelIndexList after;
        for (int k = 0; k < before.size(); ++k) {
            int r = 0;
            while (r < mLines.size() && mLines[r].nred != nreds[k])
                ++r;
            after << index(r, before[k].column());
        }
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
    emit lineChanged();
    emit totalsChanged();
    return true;
}

// ---------------------------------------------------------------- the form

namespace {
QLineEdit *Edit(int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

const QStringList &BasisItems()
{
    static const QStringList items = [] {
        QStringList l;
        for (const char *t : {"чл.28с(Е)(3) 77/388/ЕЕС", "чл.113, ал.9", "чл.22, ал.2", "чл.23, ал.1",
                              "чл.23, ал.3", "чл.23, ал.4", "чл.23, ал.5", "чл.24, ал.1",
                              "чл.24, ал.2", "чл.24, ал.3", "чл.86, ал.1 ППЗДДС"})
            l << QStringLiteral("\"") + QString::fromUtf8(t) + QStringLiteral("\"");
        l << QStringLiteral("чл.113, ал.9") << QStringLiteral("друга разпоредба");
        return l;
    }();
    return items;
}
} // namespace

TFacForm::TFacForm(db::Database &db, const QSqlDatabase &work, const FacParams &params,
                   QWidget *parent)
    : QDialog(parent), mDoc(std::make_unique<TFacDoc>(db, work, params))
{
    setWindowTitle(QStringLiteral(" Фактуриране"));
    TipPayFld = new QComboBox(this);
    TipPayFld->addItems({QString::fromUtf8(kPayCash), QString::fromUtf8(kPayBank)});
    OldFakt = Edit(60, this);
    DanData = Edit(20, this);
    BulstatFld = Edit(15, this);
    DanNomerFld = Edit(15, this);
    FirmaFld = Edit(60, this);
    CityFld = Edit(40, this);
    AdresFld = Edit(60, this);
    BankSmetFld = Edit(22, this);
    BankKodFld = Edit(8, this);
    BankaFld = Edit(40, this);
    cbStrana = new QComboBox(this);
    DDSStavka = Edit(6, this);
    SastFld = Edit(40, this);
    TotalVal = Edit(0, this);
    TotalVal->setReadOnly(true);
    NoDDSOsn = new QComboBox(this);
    NoDDSOsn->setEditable(true);
    NoDDSOsn->addItems(BasisItems());
    Remarks = Edit(240, this);
    PolucFld = Edit(40, this);
    BankSmet = Edit(22, this);
    BankKod = Edit(8, this);
    Banka = new QComboBox(this);
    PayFld = Edit(0, this);
    TitleLbl = new QLabel(this);
    OsnLbl = new QLabel(this);
    CurrSizeLbl = new QLabel(QStringLiteral("   00  "), this);
    MaxSizeLbl = new QLabel(this);
    Grid = new QTableView(this);
    mItems = new FacItemsModel(*mDoc, this);
    mItems->prefix = [this] { return CountryPrefix; };
    mItems->rate = [this] { return mirt::StrToReal(DDSStavka->text()); };
    mItems->autoVat = [this] { return AutoVAT; };
    mItems->confirm = [](const QString &q) { return Ui().Ask(Icon::Warning, q, QString(), false); };
    Grid->setModel(mItems);
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setColumnWidth(FacItemsModel::ColName, 215);
    mKeys = new widgets::GridKeys(Grid,
                                  {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
                                   Qt::Key_Insert, Qt::Key_F2},
                                  [this](int key, Qt::KeyboardModifiers) {
                                      if (key == Qt::Key_Insert) {
                                          NewLineClick();
                                          return true;
                                      }
                                      if (key == Qt::Key_F2) {
                                          // F2 in the name column posts the line.
                                          if (Grid->currentIndex().column() != FacItemsModel::ColName)
                                              return false;
                                          GridCurrentChanged();
                                          return true;
                                      }
                                      widgets::StepCell(Grid, key == Qt::Key_Backtab);
                                      return true;
                                  });
    widgets::NavigatorCommands nav;
    nav.add = [this] { NewLineClick(); };
    nav.remove = [this] { DeleteCurrentLine(); };
    nav.post = [this] { CommitLine(); };
    nav.cancel = [this] {
        mKeys->cancel();
        mItems->DropPending();
    };
    nav.refresh = [this] {
        if (CommitLine())
            mItems->Reload();
    };
    Navigator = widgets::MakeNavigator(Grid, nav, this);
    BulstatBtn = new QToolButton(this);
    DanNomerBtn = new QToolButton(this);
    for (QToolButton *b : {BulstatBtn, DanNomerBtn})
        b->setText(QStringLiteral("..."));
    SaveBtn = new QPushButton(QStringLiteral("&Запис на фактурата"), this);
    PrintBitBtn = new QPushButton(QStringLiteral("&Печат"), this);
    CopyFacBtn = new QPushButton(QStringLiteral("&Копие"), this);
    QuitBitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    BtnKontr = new QPushButton(QStringLiteral("&Контрагент"), this);
    FacDelItem = new QAction(QStringLiteral("&Изтриване на фактурата"), this);
    FacItemsDelItem = new QAction(QStringLiteral("&Изтриване на всички позиции от фактурата"), this);
    for (QWidget *w : std::initializer_list<QWidget *>{this, Grid}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addActions({FacDelItem, FacItemsDelItem});
    }
    ChooseKontr = ChooseFromKontrForm;
    // Enter in a field never presses a button: saving and printing are asked for.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Two columns above and below the lines, so that the grid keeps the room of several lines
    // at the form's first size.
    auto *form = new QFormLayout;
    form->addRow(TitleLbl);
    form->addRow(QStringLiteral("Плащане:"), TipPayFld);
    form->addRow(QStringLiteral("Към фактура:"), OldFakt);
    form->addRow(QStringLiteral("Дата на данъчното събитие:"), DanData);
    // The ID and VAT number with their chooser buttons.
    auto withButton = [this](QLineEdit *e, QToolButton *b) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e);
        h->addWidget(b);
        return w;
    };
    form->addRow(QStringLiteral("Идент.No:"), withButton(BulstatFld, BulstatBtn));
    form->addRow(QStringLiteral("ИН по ДДС:"), withButton(DanNomerFld, DanNomerBtn));
    form->addRow(QStringLiteral("Фирма:"), FirmaFld);
    auto *form2 = new QFormLayout;
    for (auto [label, w] : std::initializer_list<std::pair<const char *, QWidget *>>{
             {"Град:", CityFld}, {"Адрес:", AdresFld}, {"IBAN:", BankSmetFld}, {"BIC:", BankKodFld},
             {"Банка:", BankaFld}, {"Държава:", cbStrana}, {"ДДС %:", DDSStavka}})
        form2->addRow(QString::fromUtf8(label), w);
    auto *head = new QHBoxLayout;
    head->addLayout(form, 1);
    head->addLayout(form2, 1);
    auto *foot = new QFormLayout;
    foot->addRow(QStringLiteral("Съставил"), SastFld);
    foot->addRow(QStringLiteral("Общо:"), TotalVal);
    foot->addRow(OsnLbl, NoDDSOsn);
    foot->addRow(QStringLiteral("Забележки:"), Remarks);
    foot->addRow(QStringLiteral("Получател:"), PolucFld);
    auto *foot2 = new QFormLayout;
    foot2->addRow(QStringLiteral("IBAN:"), BankSmet);
    foot2->addRow(QStringLiteral("BIC:"), BankKod);
    foot2->addRow(QStringLiteral("Банка:"), Banka);
    foot2->addRow(QStringLiteral("Сума за плащане:"), PayFld);
    auto *feet = new QHBoxLayout;
    feet->addLayout(foot, 1);
    feet->addLayout(foot2, 1);
    // The counters say what they count: the current line's name against its guide length.
    SizesBox = new QWidget(this);
    auto *sizes = new QHBoxLayout(SizesBox);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->addWidget(new QLabel(QStringLiteral("Дължина на наименованието:"), SizesBox));
    sizes->addWidget(CurrSizeLbl);
    sizes->addWidget(new QLabel(QStringLiteral("препоръчителна най-много:"), SizesBox));
    sizes->addWidget(MaxSizeLbl);
    sizes->addStretch();
    for (QLabel *l : {CurrSizeLbl, MaxSizeLbl})
        l->setParent(SizesBox);
    // Room for eight lines at least.
    Grid->setMinimumHeight(Grid->horizontalHeader()->sizeHint().height() +
                           8 * Grid->verticalHeader()->defaultSectionSize() + 2 * Grid->frameWidth());
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnKontr);
    buttons->addStretch();
    buttons->addWidget(CopyFacBtn);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(PrintBitBtn);
    buttons->addWidget(QuitBitBtn);
    auto *main = new QVBoxLayout(this);
    main->addLayout(head);
    main->addWidget(Navigator);
    main->addWidget(Grid, 1);
    main->addWidget(SizesBox);
    main->addLayout(feet);
    main->addLayout(buttons);

    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(PrintBitBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
    connect(CopyFacBtn, &QPushButton::clicked, this, [this] { btnCopyFacClick(); });
    connect(BulstatBtn, &QToolButton::clicked, this, [this] { KontrChooseClick(2); });
    connect(DanNomerBtn, &QToolButton::clicked, this, [this] { KontrChooseClick(3); });
    connect(BtnKontr, &QPushButton::clicked, this, [this] { BtnKontrClick(); });
    connect(FacDelItem, &QAction::triggered, this, [this] { FacDelClick(); });
    connect(FacItemsDelItem, &QAction::triggered, this, [this] { FacItemsDelClick(); });
    ShowLayout = [this](TFacLayout &rep) { rep.Preview(this); };
    AskOriginal = [this] {
        TFacVidForm vid(this);
        return vid.exec() == QDialog::Accepted ? int(vid.Original()) : -1;
    };
    ChooseStored = [this] {
        TFacCopyForm chooser(*mDoc, this);
        chooser.exec();
        return chooser.ChosenFacNumb;
    };
    connect(QuitBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(TipPayFld, &QComboBox::currentIndexChanged, this, [this](int i) { TipPayFldChange(i); });
    connect(cbStrana, &QComboBox::currentIndexChanged, this, [this](int i) { cbStranaChange(i); });
    connect(Banka, &QComboBox::currentIndexChanged, this, [this](int i) { BankaChange(i); });
    connect(BulstatFld, &QLineEdit::editingFinished, this, [this] { BulstatFldExit(); });
    for (QLineEdit *iban : {BankSmetFld, BankSmet})
        connect(iban, &QLineEdit::editingFinished, this,
                [iban] { iban->setText(NormalizeIban(iban->text())); });
    connect(BankKodFld, &QLineEdit::editingFinished, this,
            [this] { BankKodFld->setText(BankKodFld->text().remove(' ').toUpper()); });
    connect(mItems, &FacItemsModel::totalsChanged, this, [this] { SetTotal(mDoc->SumLines().total); });
    connect(mItems, &FacItemsModel::lineChanged, this, [this] {
        FacSaved = false;
        GridCurrentChanged();
    });
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                // A new line nobody typed into goes when the cursor leaves it.
                if (mItems->HasPending() && before.row() == mItems->rowCount() - 1 &&
                    now.row() != before.row())
                    mItems->DropPending();
                GridCurrentChanged();
            });
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, [this] { FacSaved = false; });
}

TFacForm::~TFacForm() = default;

void TFacForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFacForm::closeEvent(QCloseEvent *e)
{
    // Nothing is committed on closing: every write committed its own sequence.
    QDialog::closeEvent(e);
    if (e->isAccepted())
        Tag = 0;
}

void TFacForm::done(int r)
{
    if (mIssuing) {
        shell::CloseGuard guard;
            guard.question = shell::UnsavedQuestion(QStringLiteral("Запис на фактурата в БД ?"));
        guard.unsaved = [this] {
            return !FacSaved && mItems->rowCount() > (mItems->HasPending() ? 1 : 0);
        };
        guard.save = [this] {
            SaveBtnClick();
            return FacSaved;
        };
        if (!guard.MayClose())
            return;
    }
    Tag = 0;
    QDialog::done(r);
}

void TFacForm::SetTotal(double total)
{
    TotalSum = total;
    TotalVal->setText(MoneyLv(total));
    PayFld->setText(MoneyLv(total));
    if (CountryPrefix != QStringLiteral("BG") && CountryPrefix != QLatin1String(kPrefixExport))
        Remarks->setText(CalcDDSEUText(cbStrana->currentText(), DDSStavka->text(), total));
}

void TFacForm::ClearKlient()
{
    for (QLineEdit *e : {BulstatFld, DanNomerFld, FirmaFld, CityFld, AdresFld, BankSmetFld,
                         BankKodFld, BankaFld, PolucFld, Remarks, TotalVal, PayFld})
        e->clear();
    NoDDSOsn->setCurrentText(DocType == QStringLiteral("ФАКТУРА") ? QStringLiteral("чл.113, ал.9")
                                                                 : QString());
    mKlientBank = {};
}

void TFacForm::Fill(const KontrData &k)
{
    FacHeader h = Header();
    mKlientBank = FillKlient(k, &h, CountryPrefix);
    SetHeader(h);
    FacSaved = false;
}

void TFacForm::FormActivate()
{
    if (Tag == 1)
        return;
    mLoading = true;
    const bool fakt = DocType == QStringLiteral("ДДС-ДФ") || DocType == QStringLiteral("ФАКТУРА");
    TitleLbl->setText(fakt ? QStringLiteral("ФАКТУРА") : QStringLiteral("ИЗВЕСТИЕ"));
    OsnLbl->setText(fakt ? QStringLiteral("Основание за\nненач. на ДДС: ")
                         : QStringLiteral("Основание за\nизвестието: "));
    SetRowVisible(OldFakt, !fakt);
    SetRowVisible(DanData, fakt);
    FacSaved = false;
    if (fakt)
        DanData->setText(DocDate);
    SastFld->setText(mDoc->params().sysMol);

    cbStrana->clear();
    cbStrana->addItem(QStringLiteral("България"));
    DDSStavka->setText(QString::number(mDoc->params().ddsPerc));
    mEuRows.clear();
    EURatesLoaded = false;
    QString err;
    if (!EuRatesPath.isEmpty() && QFileInfo::exists(EuRatesPath) &&
        LoadDDSEUFile(EuRatesPath, &mEuRows, &err)) {
        EURatesLoaded = true;
        SortDDSEU(&mEuRows);
        for (const DDSEURow &r : mEuRows) {
            if (r.prefix == QStringLiteral("BG")) {
                cbStrana->setItemText(0, r.strana);
                DDSStavka->setText(mirt::Trim(mirt::RealToStr(16, 2, false, r.stavka)));
            } else {
                cbStrana->addItem(r.strana);
            }
        }
    }
    cbStrana->addItem(QString::fromUtf8(kExportCountry));
    cbStrana->setCurrentIndex(0);
    CountryPrefix = QStringLiteral("BG");

    Banka->clear();
    BankList = {QString()};
    Banka->addItem(QString());
    for (const auto &b : mDoc->SupplierBanks()) {
        Banka->addItem(b.first);
        BankList << b.second;
    }
    if (BankList.size() > 1) {
        mLoading = false;
        Banka->setCurrentIndex(1);
        BankaChange(1);
        mLoading = true;
    }
    const bool reg = mDoc->params().ddsReg;
    MaxSizeLbl->setText(reg ? QStringLiteral("   43  ") : QStringLiteral("   45  "));
    CurrSizeLbl->setText(QStringLiteral("   00  "));
    Grid->setColumnHidden(FacItemsModel::ColDDS, !reg);
    AutoVAT = reg && DocType == QStringLiteral("ДДС-ДФ");
    const bool items = mDoc->CreateFacItems();
    PrintBitBtn->setEnabled(items);
    if (!items) {
        Ui().Message(Icon::Error,
                     QStringLiteral("Грешка ") + mDoc->lastError() + '\n' +
                         QStringLiteral("В работната директория на потребителя не може да бъде") +
                         QStringLiteral("създадена работната таблица Facitems.Dat. Възможна причина: ") +
                         QStringLiteral("недостатъчно място на диска или забрана за създаване на файла. ") +
                         '\n' + QStringLiteral("Издаването на фактури е невъзможно."));
    }
    TipPayFld->setCurrentIndex(PayKind);
    ClearKlient();
    if (!KontrCode.isEmpty())
        if (auto k = mDoc->ReadKontr(KontrCode))
            Fill(*k);
    FacHeader h = Header();
    QString type;
    if (mDoc->LoadStored(DocNumb, &h, &type)) {
        SetHeader(h);
        const int idx = cbStrana->findText(h.country);
        if (idx >= 0)
            cbStrana->setCurrentIndex(idx);
        CountryPrefix = CountryPrefixOf(cbStrana->currentText(), cbStrana->currentIndex() == 0,
                                        EURatesLoaded, mEuRows);
        DDSStavka->setText(h.rateText);
    }
    QString remarks = Remarks->text();
    QList<StockLine> stock;
    if (TotalSum != 0 && RowKey != 0)
        stock = mDoc->ReadEMat(RowKey, RowByName);
    const double total = mDoc->FillStockItems(DocNumb, TotalSum != 0 ? &stock : nullptr, &remarks);
    Remarks->setText(remarks);
    mItems->Reload();
    mLoading = false;
    SetTotal(total);
    FacSaved = !type.isEmpty();
    Tag = 1;
    if (!mIssuing)
        return;
    // A customer known: the first line opens for typing its description; else the ID first.
    if (!BulstatFld->text().isEmpty() || CountryPrefix == QLatin1String(kPrefixExport)) {
        Grid->setFocus();
        if (mItems->rowCount() == 0)
            mItems->AppendLine();
        const QModelIndex first = mItems->index(0, FacItemsModel::ColName);
        Grid->setCurrentIndex(first);
        Grid->edit(first);
    } else {
        BulstatFld->setFocus();
    }
}

void TFacForm::GridCurrentChanged()
{
    const QModelIndex i = Grid->currentIndex();
    CurrSizeLbl->setText(NameSizeText(i.isValid() ? mItems->lineAt(i.row()).matName : QString()));
    Grid->setColumnWidth(FacItemsModel::ColName, i.column() == FacItemsModel::ColName ? 860 : 215);
}

bool TFacForm::CommitLine() { return mKeys->commit(); }

void TFacForm::NewLineClick()
{
    if (!mIssuing || !CommitLine())
        return;
    const int row = mItems->AppendLine();
    Grid->setFocus();
    Grid->setCurrentIndex(mItems->index(row, FacItemsModel::ColNRed));
}

void TFacForm::DeleteCurrentLine()
{
    mKeys->cancel();
    const int row = Grid->currentIndex().row();
    if (row < 0)
        return;
    if (mItems->HasPending() && row == mItems->rowCount() - 1) {
        mItems->DropPending();
        return;
    }
    if (!mDoc->DeleteLine(mItems->lineAt(row).nred)) {
        Ui().Message(Icon::Error, mDoc->lastError());
        return;
    }
    mItems->Reload();
    FacSaved = false;
    SetTotal(mDoc->SumLines().total);
}

void TFacForm::KontrChooseClick(int mode)
{
    if (!ChooseKontr)
        return;
    const QString search = mode == 2 ? BulstatFld->text() : mode == 3 ? DanNomerFld->text() : QString();
    const std::optional<KontrChoice> choice = ChooseKontr(mode, search);
    if (!choice)
        return;
    if (const std::optional<KontrData> k = mDoc->ReadKontr(choice->code)) {
        KontrCode = choice->code;
        Fill(*k);
    }
}

void TFacForm::SetRowVisible(QWidget *field, bool visible)
{
    // A field with a button beside it sits in the row inside a box of its own.
    QWidget *row = field;
    if (field->parentWidget() != this)
        row = field->parentWidget();
    for (QFormLayout *f : findChildren<QFormLayout *>())
        if (f->indexOf(row) >= 0)
            f->setRowVisible(row, visible);
    if (row != field)
        field->setVisible(visible);
}

FacHeader TFacForm::Header() const
{
    FacHeader h;
    h.payKind = TipPayFld->currentText();
    h.oldFakt = OldFakt->text();
    h.danData = DanData->text();
    h.bulstat = BulstatFld->text();
    h.danNomer = DanNomerFld->text();
    h.firma = FirmaFld->text();
    h.city = CityFld->text();
    h.adres = AdresFld->text();
    h.bankSmet = BankSmetFld->text();
    h.bankKod = BankKodFld->text();
    h.banka = BankaFld->text();
    h.country = cbStrana->currentText();
    h.rateText = DDSStavka->text();
    h.sastavil = SastFld->text();
    h.basis = NoDDSOsn->currentText();
    h.remarks = Remarks->text();
    h.polucatel = PolucFld->text();
    h.payText = PayFld->text();
    h.dostBankSmet = BankSmet->text();
    h.dostBankKod = BankKod->text();
    h.dostBanka = Banka->currentText();
    return h;
}

void TFacForm::SetHeader(const FacHeader &h)
{
    const int pay = TipPayFld->findText(h.payKind);
    if (pay >= 0)
        TipPayFld->setCurrentIndex(pay);
    OldFakt->setText(h.oldFakt);
    DanData->setText(h.danData);
    BulstatFld->setText(h.bulstat);
    DanNomerFld->setText(h.danNomer);
    FirmaFld->setText(h.firma);
    CityFld->setText(h.city);
    AdresFld->setText(h.adres);
    BankSmetFld->setText(h.bankSmet);
    BankKodFld->setText(h.bankKod);
    BankaFld->setText(h.banka);
    SastFld->setText(h.sastavil);
    NoDDSOsn->setCurrentText(h.basis);
    PolucFld->setText(h.polucatel);
    PayFld->setText(h.payText);
    BankSmet->setText(h.dostBankSmet);
    BankKod->setText(h.dostBankKod);
    const int b = Banka->findText(h.dostBanka);
    if (b >= 0) {
        const QSignalBlocker block(Banka);
        Banka->setCurrentIndex(b);
    }
}

bool TFacForm::RecordOk()
{
    const QString m = RecordOkMessage(DocType, Header(), CountryPrefix, EURatesLoaded, mEuRows,
                                      mDoc->LineCount());
    if (m.isEmpty())
        return true;
    Ui().Message(Icon::Error, m);
    return false;
}

void TFacForm::SaveBtnClick()
{
    if (!CommitLine() || !RecordOk())
        return;
    const QModelIndex at = Grid->currentIndex();
    shell::BusyScope busy;
    FacSums sums;
    if (!mDoc->Save(DocType, DocNumb, DocDate, KontrCode, Header(), &sums)) {
        Ui().Message(Icon::Error, mDoc->lastError());
        return;
    }
    SetTotal(sums.total);
    FacSaved = true;
    if (at.isValid() && at.row() < mItems->rowCount())
        Grid->setCurrentIndex(mItems->index(at.row(), at.column()));
}

void TFacForm::FacDelClick()
{
    if (!Ui().Ask(Icon::Confirmation,
                  QStringLiteral("Изтриване на фактурата от базата данни.") + '\n' +
                      QStringLiteral("Моля подтвърдете ?"),
                  QStringLiteral("Изтриване на фактура"), true))
        return;
    mKeys->cancel();
    if (!mDoc->DeleteInvoice(DocNumb)) {
        Ui().Message(Icon::Error, mDoc->lastError());
        return;
    }
    ClearKlient();
    mItems->Reload();
}

void TFacForm::FacItemsDelClick()
{
    if (!Ui().Ask(Icon::Confirmation,
                  QStringLiteral("Изтриване на всички позиции от фактурата.") + '\n' +
                      QStringLiteral("Моля подтвърдете ?"),
                  QStringLiteral("Изтриване на позиции"), true))
        return;
    mKeys->cancel();
    mDoc->ClearItems();
    mItems->Reload();
    SetTotal(0);
    FacSaved = false;
}

void TFacForm::PrintBitBtnClick()
{
    if (!FacSaved) {
        if (Ui().Ask(Icon::Confirmation, QStringLiteral("Запис на фактурата в БД ?"), QString(),
                     false)) {
            SaveBtnClick();
            if (!FacSaved)
                return;  // the save said why; an unsaved invoice is not printed as saved
        } else {
            if (!CommitLine() || !RecordOk())
                return;
            SetTotal(mDoc->SumLines().total);
            if (!mDoc->UpdateKontr(KontrCode, Header()))
                Ui().Message(Icon::Error, mDoc->lastError());
        }
    }
    PrintLayout(FamilyOf(DocType), LogoPath(BaseDir, CurUserID));
}

bool TFacForm::PrintLayout(FacFamily family, const QString &logoPath)
{
    FacPrintData d;
    d.original = true;
    if (mDoc->params().ddsReg) {
        const int choice = AskOriginal ? AskOriginal() : 1;
        if (choice < 0)
            return false;
        d.original = choice == 1;
    }
    d.docType = DocType;
    d.docNumb = DocNumb;
    d.docDate = DocDate;
    d.h = Header();
    d.countryPrefix = CountryPrefix;
    d.totalSum = TotalSum;
    d.payAmount = mirt::StrToReal(QString(PayFld->text()).remove(QStringLiteral("лв")).trimmed());
    d.params = mDoc->params();
    d.logoPath = logoPath;
    const QList<FacLine> lines = mDoc->Lines();
    std::unique_ptr<TFacLayout> rep;
    if (family == FacFamily::Vat)
        rep = std::make_unique<TRepFacDSForm>();
    else
        rep = std::make_unique<TRepFacOFForm>();
    rep->Fill(d, lines);
    if (ShowLayout)
        ShowLayout(*rep);
    return true;
}

void TFacForm::btnCopyFacClick()
{
    SetTotal(TotalSum);
    const QString numb = ChooseStored ? ChooseStored() : QString();
    if (numb.isEmpty())
        return;
    const double added = mDoc->CopyFrom(numb);
    mItems->Reload();
    SetTotal(mirt::RealRound(mDoc->params().totalDec, TotalSum + added));
    FacSaved = false;
}

void TFacForm::BulstatFldExit()
{
    if (mLoading || BulstatFld->text().isEmpty())
        return;
    if (auto k = mDoc->ReadKontrByBulstat(BulstatFld->text()))
        Fill(*k);
}

void TFacForm::TipPayFldChange(int index)
{
    if (mLoading)
        return;
    if (!BulstatFld->text().isEmpty()) {
        const bool bank = index == 1;
        BankSmetFld->setText(bank ? mKlientBank.smet : QString());
        BankKodFld->setText(bank ? mKlientBank.code : QString());
        BankaFld->setText(bank ? mKlientBank.banka : QString());
    }
    PayKind = index;
    FacSaved = false;
}

void TFacForm::cbStranaChange(int index)
{
    if (mLoading || index < 0)
        return;
    const QString name = cbStrana->itemText(index);
    if (name == QString::fromUtf8(kExportCountry)) {
        if (BulstatFld->text().isEmpty())
            BulstatFld->setText(QString(15, '9'));
        DanNomerFld->setText(QString(15, '9'));
        CountryPrefix = QString::fromLatin1(kPrefixExport);
        DDSStavka->setText(QStringLiteral("0"));
    } else if (EURatesLoaded) {
        CountryPrefix = CountryPrefixOf(name, index == 0, true, mEuRows);
        double rate = 0;
        for (const DDSEURow &r : mEuRows)
            if (r.strana == name)
                rate = r.stavka;
        DDSStavka->setText(mirt::Trim(mirt::RealToStr(16, 2, false, rate)));
    }
    FacSaved = false;
}

void TFacForm::BankaChange(int index)
{
    if (mLoading)
        return;
    FacSaved = false;
    if (index >= 1 && index < BankList.size()) {
        BankSmet->setText(NormalizeIban(BankList[index].left(30).remove(' ')));
        BankKod->setText(BankList[index].mid(30).remove(' '));
    } else {
        BankSmet->clear();
        BankKod->clear();
    }
}

} // namespace mirt::docs
