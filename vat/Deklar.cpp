#include "Deklar.h"
#include "DateCalendar.h"
#include "MirtLibQt.h"
#include "ShellUi.h"

#include "Database.h"
#include "DeklFile.h"
#include "RepDekl.h"
#include "MainDat.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::vat {

namespace {

struct CellLabel
{
    int cell;
    const char *text;
};

const CellLabel kSales[] = {
    {1, "01 Общ размер на данъчните основи (11 до 16)"},
    {20, "20 Всичко начислен ДДС (21 до 24)"},
    {11, "11 Облагаеми доставки 20%"},
    {21, "21 ДДС 20%"},
    {12, "12 ВОП и доставки по чл.82, ал.2-5"},
    {22, "22 ДДС за ВОП и по чл.82, ал.2-5"},
    {23, "23 ДДС в други случаи"},
    {13, "13 Облагаеми доставки 7%"},
    {24, "24 ДДС 7%"},
    {14, "14 Доставки 0% по глава трета"},
    {15, "15 ВОД"},
    {16, "16 Доставки 0% по чл.140, 146 и 173"},
    {17, "17 Услуги по чл.21, ал.3 и чл.22-24 в друга държава членка"},
    {18, "18 Доставки по чл.69, ал.2"},
    {19, "19 Освободени доставки"},
};
const CellLabel kPurchases[] = {
    {30, "30 Покупки без право на данъчен кредит"},
    {31, "31 Данъчна основа с право на пълен ДК"},
    {32, "32 Данъчна основа с право на частичен ДК"},
    {41, "41 ДДС с право на пълен ДК"},
    {42, "42 ДДС с право на частичен ДК"},
    {43, "43 Годишна корекция"},
};
const CellLabel kResult[] = {
    {33, "33 Коефициент по чл.73, ал.5"},
    {40, "40 Общо данъчен кредит"},
    {50, "50 ДДС за внасяне"},
    {60, "60 ДДС за възстановяване"},
    {70, "70 Приспаднат по чл.92, ал.1"},
    {71, "71 Ефективно внесен"},
    {80, "80 За възстановяване по чл.92, ал.1 (45 дни)"},
    {81, "81 За възстановяване по чл.92, ал.4"},
    {82, "82 За възстановяване по чл.92, ал.3 (30 дни)"},
};
// The cells that stay editable once a month with journal rows is processed.
const QList<int> kCorrectable = {43, 33, 70, 71, 80, 81, 82};

QWidget *Page(QTabWidget *tabs, const QString &title, QFormLayout **form)
{
    auto *w = new QWidget;
    *form = new QFormLayout(w);
    tabs->addTab(w, title);
    return w;
}

} // namespace

TDeklarForm::TDeklarForm(db::Database &db, QWidget *parent) : QDialog(parent), mEngine(db)
{
    setWindowTitle(QStringLiteral("Справка-декларация по ДДС"));
    auto *root = new QVBoxLayout(this);
    Pages = new QTabWidget;
    root->addWidget(Pages);

    QFormLayout *f = nullptr;
    Page(Pages, QStringLiteral("Регистрация"), &f);
    AddText(f, "D0001", QStringLiteral("00-01 ИН по ДДС"));
    AddText(f, "D0002", QStringLiteral("00-02 Наименование"));
    AddText(f, "D0003", QStringLiteral("00-03 Данъчен период"))->setReadOnly(true);
    AddText(f, "D0004", QStringLiteral("00-04 Лице, подаващо данните"));
    AddText(f, "D0005", QStringLiteral("00-05 Документи в дневника на продажбите"))->setReadOnly(true);
    AddText(f, "D0006", QStringLiteral("00-06 Документи в дневника на покупките"))->setReadOnly(true);
    AddText(f, "City", QStringLiteral("Населено място"));
    AddText(f, "Address", QStringLiteral("Адрес"));
    AddText(f, "EIK", QStringLiteral("ИН (БУЛСТАТ)"));
    AddText(f, "MOL", QStringLiteral("Лице, подписващо документите"));
    AddText(f, "Dluznost", QStringLiteral("Длъжност"));
    SprMes = new QSpinBox;
    SprMes->setRange(1, 12);
    f->addRow(QStringLiteral("Месец"), SprMes);
    TodayDate = new shell::TDateField(QStringLiteral("Дата"));
    TodayDate->setDate(QDate::currentDate());
    f->addRow(QStringLiteral("Дата"), TodayDate);
    OutDrive = new QLineEdit;
    f->addRow(QStringLiteral("Устройство / папка"), OutDrive);
    FormOut = new QComboBox;
    FormOut->addItems({QStringLiteral("Windows"), QStringLiteral("MS-DOS")});
    f->addRow(QStringLiteral("Формат"), FormOut);

    const struct
    {
        const char *title;
        const CellLabel *cells;
        size_t count;
    } pages[] = {{"Продажби", kSales, std::size(kSales)},
                 {"Покупки", kPurchases, std::size(kPurchases)},
                 {"Резултат", kResult, std::size(kResult)}};
    for (const auto &p : pages) {
        Page(Pages, QString::fromUtf8(p.title), &f);
        for (size_t i = 0; i < p.count; ++i) {
            auto *e = new QLineEdit;
            const int cell = p.cells[i].cell;
            e->setObjectName(QStringLiteral("D01%1").arg(cell, 2, 10, QChar('0')));
            e->setAlignment(Qt::AlignRight);
            connect(e, &QLineEdit::editingFinished, this, [this, cell] { CellEdited(cell); });
            mCells.insert(cell, e);
            f->addRow(QString::fromUtf8(p.cells[i].text), e);
        }
    }
    cbDDS166 = new QCheckBox(QStringLiteral("Възстановяване на ДДС в 30-денвен срок по чл.166"));
    f->addRow(cbDDS166);
    connect(cbDDS166, &QCheckBox::toggled, this, [this](bool on) {
        mEngine.SetDDS166(on);
        ShowCells();
    });

    Page(Pages, QStringLiteral("VIES декларация"), &f);
    AddText(f, "ImeLice", QStringLiteral("Име"));
    AddText(f, "EGNLice", QStringLiteral("ЕГН/ЛНЧ"));
    AddText(f, "AdrLice", QStringLiteral("Адрес"));
    AddText(f, "CityLice", QStringLiteral("Населено място"));
    AddText(f, "PKLice", QStringLiteral("Пощенски код"));
    cbVidLice = new QComboBox;
    cbVidLice->addItems({QStringLiteral("представляващ"), QStringLiteral("пълномощник")});
    f->addRow(QStringLiteral("Декларатор"), cbVidLice);
    GridVIES = new QTableWidget(0, 6);
    GridVIES->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("ИН по ДДС"),
                                         QStringLiteral("Вътреобщ.доставки"),
                                         QStringLiteral("Тристранни сделки"),
                                         QStringLiteral("Услуги по чл.22-24"),
                                         QStringLiteral("Дан.период")});
    GridVIES->verticalHeader()->hide();
    // Every column at least as wide as its title.
    GridVIES->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    f->addRow(GridVIES);
    auto *viesButtons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Нов ред"));
    auto *del = new QPushButton(QStringLiteral("Изтриване на ред"));
    BtnVies = new QPushButton(QStringLiteral("Запис на VIES декларацията на дискета"));
    BtnViesPrint = new QPushButton(QStringLiteral("Отпечатване на VIES декларация"));
    viesButtons->addWidget(add);
    viesButtons->addWidget(del);
    viesButtons->addWidget(BtnVies);
    viesButtons->addWidget(BtnViesPrint);
    f->addRow(viesButtons);
    connect(add, &QPushButton::clicked, this, [this] {
        if (mEngine.ReadOnly)
            return;
        CollectVies();
        mEngine.Vies.append(ViesRow{});
        ShowState();
    });
    connect(del, &QPushButton::clicked, this, [this] {
        const int row = GridVIES->currentRow();
        if (mEngine.ReadOnly || row < 0)
            return;
        CollectVies();
        mEngine.Vies.removeAt(row);
        ShowState();
    });
    connect(BtnVies, &QPushButton::clicked, this, &TDeklarForm::BtnViesClick);
    connect(BtnViesPrint, &QPushButton::clicked, this, &TDeklarForm::BtnViesPrintClick);

    auto *buttons = new QHBoxLayout;
    ProcessBtn = new QPushButton(QStringLiteral("&Обработка (F10)"));
    btnSave = new QPushButton(QStringLiteral("&Запис на корекциите (F2)"));
    BtnDeklar = new QPushButton(QStringLiteral("З&апис на дискета"));
    BtnPrint = new QPushButton(QStringLiteral("&Печат (F11)"));
    BtnExit = new QPushButton(QStringLiteral("&Изход (F12)"));
    for (QPushButton *b : {ProcessBtn, btnSave, BtnDeklar, BtnPrint, BtnExit})
        buttons->addWidget(b);
    root->addLayout(buttons);
    connect(ProcessBtn, &QPushButton::clicked, this, &TDeklarForm::ProcessBtnClick);
    connect(btnSave, &QPushButton::clicked, this, &TDeklarForm::btnSaveClick);
    connect(BtnDeklar, &QPushButton::clicked, this, &TDeklarForm::BtnDeklarClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TDeklarForm::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    new QShortcut(Qt::Key_F11, this, [this] {
        if (BtnPrint->isEnabled())
            BtnPrintClick();
    });
    new QShortcut(Qt::Key_F10, this, [this] { ProcessBtnClick(); });
    new QShortcut(Qt::Key_F2, this, [this] { btnSaveClick(); });
    new QShortcut(Qt::Key_F12, this, [this] { close(); });
}

QLineEdit *TDeklarForm::AddText(QFormLayout *form, const QString &name, const QString &label)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    mTexts.insert(name, e);
    form->addRow(label, e);
    return e;
}

void TDeklarForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!mActive) {
        mActive = true;
        FormActivate();
    }
}

void TDeklarForm::closeEvent(QCloseEvent *e)
{
    // Every command committed its own work; a read left open ends here.
    db::Database &db = mEngine.database();
    if (db.IBTrans().InTransaction())
        db.IBTrans().Commit();
    mActive = false;
    QDialog::closeEvent(e);
}

void TDeklarForm::FormActivate()
{
    LoadSysParams(mEngine.database());
    FormOut->setCurrentIndex(1);
    OutDrive->setText(OutDrive->text().isEmpty() ? WorkDir : OutDrive->text());
    const int month = mEngine.ProposedMonth();
    SprMes->setValue(month);
    TodayDate->setDate(QDate::currentDate());
    mEngine.Defaults(month);
    mEngine.ReadOnly = false;
    mEngine.CellsEditable = true;
    ShowState();
    Pages->setCurrentIndex(0);
}

void TDeklarForm::ProcessBtnClick()
{
    mEngine.Process(SprMes->value());
    ShowState();
}

void TDeklarForm::CollectHeader()
{
    DeklHeader &h = mEngine.Header;
    const struct
    {
        const char *name;
        QString *field;
    } texts[] = {{"D0001", &h.D0001}, {"D0002", &h.D0002}, {"D0003", &h.D0003},
                 {"D0004", &h.D0004}, {"City", &h.City},   {"Address", &h.Address},
                 {"EIK", &h.EIK},     {"MOL", &h.MOL},     {"Dluznost", &h.Dluznost},
                 {"ImeLice", &h.ImeLice}, {"EGNLice", &h.EGNLice}, {"AdrLice", &h.AdrLice},
                 {"CityLice", &h.CityLice}, {"PKLice", &h.PKLice}};
    for (const auto &t : texts)
        *t.field = mTexts.value(QString::fromLatin1(t.name))->text().trimmed();
    h.Representative = cbVidLice->currentIndex() == 0;
}

void TDeklarForm::CollectVies()
{
    if (mEngine.ReadOnly)
        return;
    QList<ViesRow> rows;
    for (int r = 0; r < GridVIES->rowCount(); ++r) {
        auto text = [&](int c) {
            const QTableWidgetItem *it = GridVIES->item(r, c);
            return it ? it->text().trimmed() : QString();
        };
        ViesRow v;
        v.vin = text(1);
        Money::Parse(text(2), &v.vod);
        Money::Parse(text(3), &v.triSdel);
        Money::Parse(text(4), &v.uslugi);
        v.danPeriod = text(5);
        rows << v;
    }
    mEngine.Vies = rows;
}

void TDeklarForm::btnSaveClick()
{
    CollectHeader();
    CollectVies();
    if (!mEngine.Shown) {
        shell::Ui().Message(shell::Icon::Information,
                            QStringLiteral("Няма обработена справка-декларация за запис. Моля "
                                           "изберете месец и натиснете \"Обработка (F10)\"."));
        return;
    }
    bool saved;
    {
        shell::BusyScope busy;
        saved = mEngine.SaveCorrections();
    }
    if (saved)
        shell::Ui().Message(shell::Icon::Information,
                            QStringLiteral("Корекциите в справка-декларацията за ") +
                                mirt::MonthString(mEngine.Month) + ' ' +
                                QString::number(WorkYear) + QStringLiteral(" са записани."));
}

void TDeklarForm::BtnDeklarClick()
{
    CollectHeader();
    if (!mEngine.Shown || !mEngine.CheckHeader())
        return;
    mEngine.TakeIntoRecord();
    DeklShown d{mEngine.Header, mEngine.Cells, mEngine.PokDocs, mEngine.ProdDocs};
    SaveDeklarFile(d, OutDrive->text().trimmed(), FormOut->currentIndex());
}

bool TDeklarForm::ViesGridOk()
{
    CollectHeader();
    for (int r = 0; r < GridVIES->rowCount() && !mEngine.ReadOnly; ++r) {
        const QTableWidgetItem *it = GridVIES->item(r, 2);
        Money m;
        if (it && !it->text().trimmed().isEmpty() && !Money::Parse(it->text(), &m)) {
            prompt().message(PromptIcon::Warning, {},
                             QStringLiteral("Некоретни данни!") + "\n" +
                                 QStringLiteral("Моля въведете стойност."));
            return false;
        }
    }
    CollectVies();
    for (const ViesRow &r : mEngine.Vies) {
        if (!ViesDanPeriodValid(r.danPeriod)) {
            prompt().message(PromptIcon::Warning, {},
                             QStringLiteral("Некоректни данни!") + "\n" +
                                 QStringLiteral("Моля използвайте формат: мм/гггг"));
            return false;
        }
    }
    return mEngine.Shown && mEngine.CheckVies() && mEngine.StoreDeclarantAndVies();
}

void TDeklarForm::BtnViesClick()
{
    if (ViesGridOk())
        SaveViesFile(mEngine.Header, mEngine.Vies, OutDrive->text().trimmed(),
                     FormOut->currentIndex());
}

void TDeklarForm::BtnViesPrintClick()
{
    if (!ViesGridOk())
        return;
    TRepVIESForm rep;
    rep.Fill(mEngine.Header, mEngine.Vies, TodayDate->date());
    rep.Preview(this);
}

void TDeklarForm::BtnPrintClick()
{
    CollectHeader();
    if (!mEngine.Shown || !mEngine.CheckHeader())
        return;
    mEngine.TakeIntoRecord();
    TRepDeklMesForm rep;
    rep.Fill({mEngine.Header, mEngine.Cells, mEngine.PokDocs, mEngine.ProdDocs}, mEngine.DDS166,
             TodayDate->date());
    rep.Preview(this);
}

void TDeklarForm::CellEdited(int cell)
{
    QLineEdit *e = mCells.value(cell);
    if (!e || e->isReadOnly())
        return;
    Money value;
    if (!Money::Parse(e->text(), &value)) {
        ShowCells();
        return;
    }
    if (value == mEngine.Cells[cell])
        return;
    mEngine.Correct(cell, value);
    ShowCells();
}

void TDeklarForm::ShowCells()
{
    for (auto it = mCells.begin(); it != mCells.end(); ++it)
        it.value()->setText(mEngine.Cells[it.key()].text(2));
    const QSignalBlocker block(cbDDS166);
    cbDDS166->setChecked(mEngine.DDS166);
}

void TDeklarForm::ShowState()
{
    const DeklHeader &h = mEngine.Header;
    const QMap<QString, QString> texts = {
        {"D0001", h.D0001}, {"D0002", h.D0002}, {"D0003", h.D0003}, {"D0004", h.D0004},
        {"City", h.City},   {"Address", h.Address}, {"EIK", h.EIK}, {"MOL", h.MOL},
        {"Dluznost", h.Dluznost}, {"ImeLice", h.ImeLice}, {"EGNLice", h.EGNLice},
        {"AdrLice", h.AdrLice}, {"CityLice", h.CityLice}, {"PKLice", h.PKLice},
        {"D0005", QString::number(mEngine.ProdDocs)}, {"D0006", QString::number(mEngine.PokDocs)}};
    for (auto it = texts.begin(); it != texts.end(); ++it)
        mTexts.value(it.key())->setText(it.value());
    cbVidLice->setCurrentIndex(h.Representative ? 0 : 1);
    ShowCells();
    GridVIES->setRowCount(int(mEngine.Vies.size()));
    for (int r = 0; r < mEngine.Vies.size(); ++r) {
        const ViesRow &v = mEngine.Vies[r];
        const QStringList cells = {QString::number(r + 1), v.vin, v.vod.text(), v.triSdel.text(),
                                   v.uslugi.text(), v.danPeriod};
        for (int c = 0; c < cells.size(); ++c) {
            auto *it = new QTableWidgetItem(cells[c]);
            if (c == 0 || mEngine.ReadOnly)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            GridVIES->setItem(r, c, it);
        }
    }
    SetEditable();
}

void TDeklarForm::SetEditable()
{
    const bool ro = mEngine.ReadOnly;
    for (auto it = mCells.begin(); it != mCells.end(); ++it) {
        const bool editable = !ro && (mEngine.CellsEditable || kCorrectable.contains(it.key()));
        it.value()->setReadOnly(!editable);
        it.value()->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    }
    for (const char *name : {"D0001", "EIK", "D0002", "City", "Address", "D0004", "MOL",
                             "Dluznost", "ImeLice", "EGNLice", "AdrLice", "CityLice", "PKLice"})
        mTexts.value(QString::fromLatin1(name))->setReadOnly(ro);
    cbDDS166->setEnabled(!ro);
    btnSave->setEnabled(!ro && mEngine.Shown);
}

} // namespace mirt::vat
