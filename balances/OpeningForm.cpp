#include "OpeningForm.h"

#include "BalCommon.h"
#include "Entry.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::bal {

namespace {
QString Num(double v, int dec) { return v == 0 ? QString() : AmountText(v, dec, 16, false); }
const char *const kStockTitles[] = {"Материали", "Продукция", "Стоки", "Амбалаж", "Млади животни",
                                    "Животни за угояване"};
} // namespace

// ---- Key list ------------------------------------------------------------------------------

QStringList TKbdSaldaForm::Lines()
{
    return {"Tab     - преместване по полетата на", "              входната форма",
            "F1       -  избор на елементи", "              от номенклатура",
            "F2       -  запис на начални салда (обороти) ", "              в базата  данни",
            "F3       -  изтриване на аналитична сметка", "              или ред от натури ",
            "F4       -  избор на елемент от номенклатура", "              след извикването й с F1",
            "F5       -  предходна сметка", "F6       -  следваща сметка",
            "F7       -  преход от таблицата за ", "              аналитичните сметки  в",
            "              таблицата за натури  и обратно", "F8       -  първа сметка",
            "F9       -  последна сметка", "F10     -  печат на началното състояние на ",
            "              сметката или начална салдова ", "              оборотна ведомост",
            "F11     -  превключване между работа с код", "              и наименование на елементите"};
}

TKbdSaldaForm::TKbdSaldaForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Клавиши за управление"));
    auto *l = new QVBoxLayout(this);
    auto *text = new QLabel(Lines().join('\n'), this);
    text->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    l->addWidget(text);
}

// ---- Form ----------------------------------------------------------------------------------

TOpeningForm::TOpeningForm(db::Database &db, const QSqlDatabase &work, OpeningMode mode,
                           QWidget *parent)
    : QDialog(parent), mDoc(std::make_unique<TOpeningDoc>(db, work, mode)),
      mChoosers(entry::RegisterChoosers())
{
    const bool saldo = mode == OpeningMode::Saldo;
    setWindowTitle(OpeningCaption(mode));
    CBoxMesec = new QComboBox(this);
    CBoxSmet = new QComboBox(this);
    CBoxSmet->setEditable(true);
    CBoxSmet->setMinimumWidth(360);
    EditDt = new QLineEdit(this);
    EditKt = new QLineEdit(this);
    BtnSave = new QPushButton(QStringLiteral("&Запис (F2)"), this);
    BtnDel = new QPushButton(QStringLiteral("&Трие (F3)"), this);
    BtnPrint = new QPushButton(QStringLiteral("&Печат (F10)"), this);
    BtnQuit = new QPushButton(QStringLiteral("&Изход"), this);
    BtnLoad = new QPushButton(QStringLiteral("За&реждане"), this);
    BtnCalc = new QPushButton(saldo ? QStringLiteral("&Равнение на салдата")
                                    : QStringLiteral("&Равнение на обороти"),
                              this);
    GridAnal = new QTableWidget(this);
    GridLines = new QTableWidget(this);
    PageNaturi = new QTabWidget(this);
    PageNaturi->addTab(GridLines, QStringLiteral("Валута"));
    for (QTableWidget *g : {GridAnal, GridLines}) {
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        g->verticalHeader()->setDefaultSectionSize(20);
    }

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Месец"), CBoxMesec);
    auto *acc = new QHBoxLayout;
    acc->addWidget(CBoxSmet, 1);
    acc->addWidget(BtnLoad);
    top->addRow(QStringLiteral("Сметка"), acc);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(saldo ? QStringLiteral("Дебитно салдо") : QStringLiteral("Дебит"), this));
    boxes->addWidget(EditDt);
    boxes->addWidget(new QLabel(saldo ? QStringLiteral("Кредитно салдо") : QStringLiteral("Кредит"), this));
    boxes->addWidget(EditKt);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtnSave, BtnDel, BtnCalc, BtnPrint, BtnQuit})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(boxes);
    main->addWidget(GridAnal, 2);
    main->addWidget(PageNaturi, 1);
    main->addLayout(buttons);
    resize(900, 620);

    auto add = [](QWidget *w, const QString &text, std::function<void()> fn) {
        auto *a = new QAction(text, w);
        QObject::connect(a, &QAction::triggered, w, fn);
        w->addAction(a);
        return a;
    };
    add(GridAnal, QStringLiteral("&Нова аналитична сметка"), [this] { NewAnalRow(); });
    add(GridAnal, QStringLiteral("&Изтриване на аналитична сметка"), [this] { DeleteAnalRow(true); });
    add(GridAnal, QStringLiteral("&Презареждане на сметката"), [this] {
        prompt().beep();
        if (prompt().ask(PromptIcon::Warning, QString(),
                         QStringLiteral("ВНИМАНИЕ!\rПрезареждането на сметката ще унищожи всички "
                                        "направени от вас до момента промени!\rЖелаете ли да "
                                        "презаредите сметката? "),
                         true)) {
            mDoc->Load();
            Refresh();
        }
    });
    add(GridAnal, QStringLiteral("&Отпечатване на аналитичните сметки"), [this] {
        if (printHook)
            printHook(*this, 1);
    });
    add(GridAnal, saldo ? QStringLiteral("&Салдова ведомост") : QStringLiteral("О&бороти по сметките"),
        [this] {
            if (printHook)
                printHook(*this, 0);
        });
    NomView = add(GridAnal, QStringLiteral("&Аналитични сметки по код"), [this] { NomViewClick(); });
    NomView->setCheckable(true);
    add(GridAnal, QStringLiteral("К&лавиши за управление"), [this] {
        auto *k = new TKbdSaldaForm(this);
        k->setAttribute(Qt::WA_DeleteOnClose);
        k->show();
    });
    add(GridLines, saldo ? QStringLiteral("&Ново валутно салдо на аналитична сметка")
                         : QStringLiteral("&Нов оборот във  валута за аналитичната сметка"),
        [this] {
            const int r = CurRow();
            if (r < 0)
                return;
            mDoc->rows[r].lines << OpenLine{};
            RefreshLines();
        });
    add(GridLines, QStringLiteral("&Изтриване на ред"), [this] { DeleteLine(false); });
    add(GridLines, QStringLiteral("И&зтриване на всички въведени редове"), [this] { DeleteLine(true); });
    add(GridLines, QStringLiteral("&Отпечатване на редовете на аналитичната сметка"), [this] {
        if (printHook)
            printHook(*this, 2);
    });

    connect(CBoxMesec, &QComboBox::currentIndexChanged, this, &TOpeningForm::CBoxMesecChange);
    connect(CBoxSmet, &QComboBox::currentTextChanged, this, &TOpeningForm::CBoxSmetChange);
    connect(BtnLoad, &QPushButton::clicked, this, &TOpeningForm::BtnLoadClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnCalc, &QPushButton::clicked, this, &TOpeningForm::BtnCalcClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TOpeningForm::BtnPrintClick);
    connect(BtnQuit, &QPushButton::clicked, this, &QDialog::close);
    connect(GridAnal, &QTableWidget::cellChanged, this, &TOpeningForm::AnalEdited);
    connect(GridAnal, &QTableWidget::currentCellChanged, this, [this] { RefreshLines(); });
    connect(GridLines, &QTableWidget::cellChanged, this, &TOpeningForm::LineEdited);
    for (QLineEdit *e : {EditDt, EditKt})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            QString t = e->text();
            if (!TOpeningDoc::ReadAmount(t)) {
                prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидна сума!"));
                e->setFocus();
                return;
            }
            e->setText(t.replace(',', '.'));
            (e == EditDt ? mDoc->EditDt : mDoc->EditKt) = e->text();
            mDoc->Modified = true;
        });
}

TOpeningForm::~TOpeningForm() = default;

bool TOpeningForm::ByCode() const { return NomView->isChecked(); }

void TOpeningForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TOpeningForm::FormActivate()
{
    if (Tag == 1)
        return;
    if (!mDoc->CreateWTables())
        return;
    if (MirtDat)
        LoadSysParams();
    mRefreshing = true;
    NomView->setChecked(mirt::SysNom == 0);
    mDoc->FormActivate();
    mAccounts = mDoc->AccountItems();
    CBoxSmet->clear();
    CBoxSmet->addItems(mAccounts);
    CBoxMesec->clear();
    CBoxMesec->addItems(mDoc->monthList);
    CBoxMesec->setCurrentIndex(mDoc->CurMesec - 1);
    CBoxSmet->setCurrentText(mDoc->SmetText);
    mRefreshing = false;
    Tag = 1;
    FormEnables();
    Refresh();
}

void TOpeningForm::done(int r)
{
    SaveChanges();
    mDoc->StoreWork();
    Tag = 0;
    QDialog::done(r);
}

void TOpeningForm::SaveChanges()
{
    if (!mDoc->Modified || !mDoc->CanSave())
        return;
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    if (prompt().ask(PromptIcon::Question, QString(),
                     saldo ? QStringLiteral("Запис на направените промени в началното салдо на сметката "
                                            "за месеца! Моля потвърдете.")
                           : QStringLiteral("Запис на направените промени в оборотите на сметката за "
                                            "месеца! Моля потвърдете."),
                     false))
        mDoc->Save();
    mDoc->Modified = false;
}

void TOpeningForm::CBoxMesecChange(int index)
{
    if (mRefreshing)
        return;
    SaveChanges();
    if (!mDoc->SetMonth(index + 1)) {
        mRefreshing = true;
        CBoxMesec->setCurrentIndex(mDoc->CurMesec - 1);
        mRefreshing = false;
        return;
    }
    if (!mDoc->CurSmetka.isEmpty()) {
        prompt().beep();
        if (prompt().ask(PromptIcon::Warning, QString(),
                         QStringLiteral("ВНИМАНИЕ!\rПрезареждането на сметката ще унищожи всички "
                                        "направени от вас до момента промени!\rЖелаете ли да "
                                        "презаредите сметката? "),
                         true))
            mDoc->Load();
    }
    FormEnables();
    Refresh();
}

void TOpeningForm::CBoxSmetChange(const QString &text)
{
    if (mRefreshing)
        return;
    const QString code = text.trimmed().section(' ', 0, 0);
    BtnLoad->setEnabled(!code.isEmpty());
    if (code != mDoc->CurSmetka) {
        BtnSave->setEnabled(false);
        BtnDel->setEnabled(false);
    }
}

void TOpeningForm::BtnLoadClick()
{
    SaveChanges();
    if (mDoc->SmetStru(CBoxSmet->currentText()) != TOpeningDoc::Stru::Ok) {
        mRefreshing = true;
        CBoxSmet->setCurrentText(QString());
        mRefreshing = false;
        mDoc->rows.clear();
        Refresh();
        FormEnables();
        return;
    }
    mRefreshing = true;
    CBoxSmet->setCurrentText(mDoc->SmetText);
    mRefreshing = false;
    mDoc->Load();
    if (mDoc->Plain() == false && mDoc->AnalLevels == 0 && mDoc->rows.isEmpty())
        mDoc->rows << mDoc->NewRow();
    FormEnables();
    Refresh();
}

void TOpeningForm::FormEnables()
{
    const bool chosen = !mDoc->CurSmetka.isEmpty();
    BtnSave->setEnabled(mDoc->CanSave());
    BtnDel->setEnabled(mDoc->CanSave());
    BtnLoad->setEnabled(!CBoxSmet->currentText().trimmed().isEmpty());
    EditDt->setEnabled(chosen && mDoc->Plain());
    EditKt->setEnabled(chosen && mDoc->Plain());
    GridAnal->setVisible(chosen && !mDoc->Plain());
    GridAnal->setEnabled(mDoc->AnalLevels > 0 || mDoc->HasQuant());
    PageNaturi->setVisible(chosen && mDoc->HasQuant());
    if (mDoc->QuantSet >= 2 && mDoc->QuantSet <= 7)
        PageNaturi->setTabText(0, QString::fromUtf8(kStockTitles[mDoc->QuantSet - 2]));
    else
        PageNaturi->setTabText(0, QStringLiteral("Валута"));
}

int TOpeningForm::LevelColumn(int level) const
{
    return (mDoc->mode() == OpeningMode::Saldo ? 1 : 0) + level - 1;
}

int TOpeningForm::CurRow() const
{
    const int r = GridAnal->currentRow();
    return r >= 0 && r < mDoc->rows.size() ? r : -1;
}

void TOpeningForm::Refresh()
{
    mRefreshing = true;
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    const int dec = mDoc->params.totalDec;
    QStringList heads;
    if (saldo)
        heads << QStringLiteral("Dt / Kt");
    for (int i = 0; i < 6; ++i)
        heads << (i < mDoc->AnalLevels ? mDoc->levels[i].name
                                       : (saldo ? QString() : QStringLiteral("Анал%1").arg(i + 1)));
    if (saldo)
        heads << QStringLiteral("Стойност");
    else
        heads << QStringLiteral("Дебит") << QStringLiteral("Кредит");
    GridAnal->clear();
    GridAnal->setColumnCount(int(heads.size()));
    GridAnal->setHorizontalHeaderLabels(heads);
    GridAnal->setRowCount(int(mDoc->rows.size()));
    for (int r = 0; r < mDoc->rows.size(); ++r) {
        const OpenRow &row = mDoc->rows[r];
        int c = 0;
        if (saldo)
            GridAnal->setItem(r, c++, new QTableWidgetItem(row.vid));
        for (int i = 0; i < 6; ++i)
            GridAnal->setItem(r, c++, new QTableWidgetItem(ByCode() ? row.codes[i] : row.names[i]));
        if (saldo) {
            GridAnal->setItem(r, c++, new QTableWidgetItem(AmountText(row.suma, dec, 16, true)));
        } else {
            GridAnal->setItem(r, c++, new QTableWidgetItem(AmountText(row.dtSuma, dec, 16, true)));
            GridAnal->setItem(r, c++, new QTableWidgetItem(AmountText(row.ktSuma, dec, 16, true)));
        }
        if (mDoc->HasQuant())
            for (int k = GridAnal->columnCount() - (saldo ? 1 : 2); k < GridAnal->columnCount(); ++k)
                GridAnal->item(r, k)->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    for (int i = 0; i < 6; ++i)
        GridAnal->setColumnHidden(LevelColumn(i + 1), i >= mDoc->AnalLevels);
    EditDt->setText(mDoc->EditDt);
    EditKt->setText(mDoc->EditKt);
    mRefreshing = false;
    RefreshLines();
}

void TOpeningForm::RefreshLines()
{
    if (mRefreshing)
        return;
    mRefreshing = true;
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    const bool currency = mDoc->QuantSet == 1;
    QStringList heads{currency ? QStringLiteral("Валута") : QStringLiteral("Материал"),
                      QStringLiteral("Наименование"), QStringLiteral("Мярка")};
    if (saldo)
        heads << QStringLiteral("Количество") << (currency ? QStringLiteral("Курс") : QStringLiteral("Цена"))
              << QStringLiteral("Стойност");
    else
        heads << QStringLiteral("Дт кол-во") << QStringLiteral("Дт оборот") << QStringLiteral("Кт кол-во")
              << QStringLiteral("Кт оборот");
    GridLines->clear();
    GridLines->setColumnCount(int(heads.size()));
    GridLines->setHorizontalHeaderLabels(heads);
    const int r = CurRow();
    const QList<OpenLine> lines = r >= 0 ? mDoc->rows[r].lines : QList<OpenLine>{};
    GridLines->setRowCount(int(lines.size()));
    const int dec = mDoc->params.totalDec, qd = mDoc->QuantDec;
    for (int i = 0; i < lines.size(); ++i) {
        const OpenLine &l = lines[i];
        QStringList cells{l.code, l.name, l.me};
        if (saldo)
            cells << Num(l.quant, qd) << Num(l.rate, currency ? 6 : mDoc->params.cenaDec)
                  << Num(l.value, dec);
        else
            cells << Num(l.dtQuant, qd) << Num(l.dtSuma, dec) << Num(l.ktQuant, qd) << Num(l.ktSuma, dec);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 1 || c == 2)
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            GridLines->setItem(i, c, item);
        }
    }
    mRefreshing = false;
}

void TOpeningForm::AnalEdited(int row, int col)
{
    if (mRefreshing || row < 0 || row >= mDoc->rows.size())
        return;
    OpenRow &r = mDoc->rows[row];
    const QString text = GridAnal->item(row, col)->text();
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    const int first = saldo ? 1 : 0;
    if (saldo && col == 0) {
        r.vid = text.trimmed().startsWith('K', Qt::CaseInsensitive) ? QStringLiteral("Kt")
                                                                     : QStringLiteral("Dt");
        mDoc->Modified = true;
    } else if (col >= first && col < first + 6) {
        mDoc->SetLevelText(r, col - first + 1, text, ByCode());
    } else {
        const std::optional<double> v = TOpeningDoc::ReadAmount(text);
        if (!v) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидна сума!"));
        } else {
            const double x = RealRound(mDoc->params.totalDec, *v);
            if (saldo)
                r.suma = x;
            else if (col == first + 6)
                r.dtSuma = x;
            else
                r.ktSuma = x;
            mDoc->Modified = true;
        }
    }
    mDoc->StoreWork();
    // The grid is rebuilt after the edit's own signal has returned.
    QMetaObject::invokeMethod(
        this,
        [this, row, col] {
            Refresh();
            GridAnal->setCurrentCell(row, col);
        },
        Qt::QueuedConnection);
}

void TOpeningForm::LineEdited(int row, int col)
{
    const int r = CurRow();
    if (mRefreshing || r < 0 || row >= mDoc->rows[r].lines.size())
        return;
    OpenLine &l = mDoc->rows[r].lines[row];
    const QString text = GridLines->item(row, col)->text();
    if (col == 0) {
        mDoc->SetLineCode(l, text);
    } else if (col >= 3) {
        const bool saldo = mDoc->mode() == OpeningMode::Saldo;
        const std::optional<double> v = TOpeningDoc::ReadAmount(text, saldo);
        if (!v) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидни данни!"));
        } else if (saldo) {
            (col == 3 ? l.quant : col == 4 ? l.rate : l.value) = *v;
            mDoc->Recalc(l, col - 3);
        } else {
            (col == 3 ? l.dtQuant : col == 4 ? l.dtSuma : col == 5 ? l.ktQuant : l.ktSuma) = *v;
        }
        mDoc->Modified = true;
    }
    mDoc->StoreWork();
    QMetaObject::invokeMethod(
        this,
        [this, row, col] {
            RefreshLines();
            GridLines->setCurrentCell(row, col);
        },
        Qt::QueuedConnection);
}

void TOpeningForm::Choose()
{
    if (GridLines->hasFocus()) {
        const int r = CurRow();
        if (r < 0 || GridLines->currentColumn() > 0)
            return;
        const int nom = mDoc->QuantSet == 1 ? 9 : 8 + mDoc->QuantSet;
        const std::optional<QString> code = mChoosers->Item(nom, QString(), true, QString());
        if (code && mDoc->AddChosenLine(mDoc->rows[r], *code)) {
            mDoc->StoreWork();
            RefreshLines();
        }
        return;
    }
    const int r = CurRow();
    const int first = mDoc->mode() == OpeningMode::Saldo ? 1 : 0;
    const int level = GridAnal->currentColumn() - first + 1;
    if (r < 0 || level < 1 || level > mDoc->AnalLevels || FreeText(mDoc->levels[level - 1].nom))
        return;
    OpenRow &row = mDoc->rows[r];
    const Level &lv = mDoc->levels[level - 1];
    const std::optional<QString> text = mChoosers->Item(
        lv.nom, lv.name, ByCode(), ByCode() ? row.codes[level - 1] : row.names[level - 1]);
    if (text && mDoc->SetLevelText(row, level, *text, ByCode())) {
        mDoc->StoreWork();
        Refresh();
    }
}

void TOpeningForm::NewAnalRow()
{
    if (mDoc->CurSmetka.isEmpty() || mDoc->Plain())
        return;
    mDoc->rows << mDoc->NewRow();
    mDoc->Modified = true;
    mDoc->StoreWork();
    Refresh();
    GridAnal->setCurrentCell(int(mDoc->rows.size()) - 1, mDoc->mode() == OpeningMode::Saldo ? 0 : 0);
}

void TOpeningForm::DeleteAnalRow(bool fromMenu)
{
    const int r = CurRow();
    if (r < 0)
        return;
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    const QString q = fromMenu ? (saldo ? QStringLiteral("Изтриване на аналитичност от началното салдо на "
                                                         "сметката за месеца! Моля потвърдете.")
                                        : QStringLiteral("Изтриване на аналитичност по обороти на "
                                                         "сметката за месеца! Моля потвърдете."))
                               : QStringLiteral("Изтриване на текущия аналитичен ред ?");
    if (!prompt().ask(PromptIcon::Question, QString(), q, true))
        return;
    mDoc->rows.removeAt(r);
    mDoc->Modified = true;
    mDoc->StoreWork();
    Refresh();
}

void TOpeningForm::DeleteLine(bool all)
{
    const int r = CurRow();
    const int l = GridLines->currentRow();
    if (r < 0 || (!all && (l < 0 || l >= mDoc->rows[r].lines.size())))
        return;
    const bool currency = mDoc->QuantSet == 1;
    const QString q =
        all ? (currency ? QStringLiteral("ВНИМАНИЕ! Изтриване на всички въведени валутни салда за "
                                         "избраната аналитичната сметка ?Моля подтвърдете.")
                        : QStringLiteral("ВНИМАНИЕ! Изтриване на всички въведени салда за натурите от "
                                         "избраната аналитичната сметка ?Моля подтвърдете."))
            : (currency ? QStringLiteral("Изтриване на текущия ред с валута ?")
                        : QStringLiteral("Изтриване на текущия ред за ") + mDoc->KindWord() +
                              QStringLiteral(" ?"));
    if (!prompt().ask(all ? PromptIcon::Warning : PromptIcon::Question, QString(), q, true))
        return;
    if (all)
        mDoc->rows[r].lines.clear();
    else
        mDoc->rows[r].lines.removeAt(l);
    mDoc->Modified = true;
    mDoc->StoreWork();
    RefreshLines();
}

void TOpeningForm::MoveAccount(int how)
{
    SaveChanges();
    int i = int(mAccounts.indexOf(CBoxSmet->currentText()));
    if (how == 0)
        i = 1;
    else if (how == 9)
        i = int(mAccounts.size()) - 1;
    else
        i = std::clamp(i + how, 1, int(mAccounts.size()) - 1);
    if (i < 1 || i >= mAccounts.size())
        return;
    CBoxSmet->setCurrentText(mAccounts[i]);
    BtnLoadClick();
}

void TOpeningForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F1: Choose(); return;
    case Qt::Key_F2:
        if (BtnSave->isEnabled())
            BtnSaveClick();
        return;
    case Qt::Key_F3:
        if (mDoc->mode() == OpeningMode::Oborot && BtnDel->isEnabled() && BtnDelClick())
            return;
        if (GridLines->hasFocus())
            DeleteLine(false);
        else
            DeleteAnalRow(false);
        return;
    case Qt::Key_F5: MoveAccount(-1); return;
    case Qt::Key_F6: MoveAccount(1); return;
    case Qt::Key_F8: MoveAccount(0); return;
    case Qt::Key_F9: MoveAccount(9); return;
    case Qt::Key_F7:
        if (mDoc->HasQuant())
            (GridLines->hasFocus() ? static_cast<QWidget *>(GridAnal) : GridLines)->setFocus();
        return;
    case Qt::Key_F10: BtnPrintClick(); return;
    case Qt::Key_F11:
        NomView->setChecked(!NomView->isChecked());
        NomViewClick();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

void TOpeningForm::NomViewClick() { Refresh(); }

void TOpeningForm::BtnCalcClick()
{
    mDoc->Validate();
    mDoc->StoreWork();
    Refresh();
}

bool TOpeningForm::BtnSaveClick()
{
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    if (CBoxMesec->currentText().isEmpty()) {
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Моля изберете месец за обработка."));
        CBoxMesec->setFocus();
        return false;
    }
    mDoc->EditDt = EditDt->text();
    mDoc->EditKt = EditKt->text();
    for (QLineEdit *e : {EditDt, EditKt})
        if (!TOpeningDoc::ReadAmount(e->text())) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидна сума!"));
            e->setFocus();
            return false;
        }
    if (!prompt().ask(PromptIcon::Question, QString(),
                      saldo ? QStringLiteral("Запис на направените промени в началното салдо на сметката "
                                             "за месеца! Моля потвърдете.")
                            : QStringLiteral("Запис на направените промени в оборотите на сметката за "
                                             "месеца! Моля потвърдете."),
                      false))
        return false;
    if (!mDoc->Save()) {
        Refresh();
        return false;
    }
    mDoc->ClearAll();
    mRefreshing = true;
    CBoxSmet->setCurrentText(QString());
    mRefreshing = false;
    FormEnables();
    Refresh();
    CBoxSmet->setFocus();
    return true;
}

bool TOpeningForm::BtnDelClick()
{
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    if (CBoxMesec->currentText().isEmpty()) {
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Моля изберете месец за обработка."));
        return false;
    }
    if (!prompt().ask(PromptIcon::Question, QString(),
                      saldo ? QStringLiteral("Изтриване на началното салдо на сметката за месеца! Моля "
                                             "потвърдете.")
                            : QStringLiteral("Изтриване на оборотите на сметката за месеца! Моля "
                                             "потвърдете."),
                      true))
        return false;
    if (!mDoc->Delete())
        return false;
    mDoc->ClearAll();
    mRefreshing = true;
    CBoxSmet->setCurrentText(QString());
    mRefreshing = false;
    FormEnables();
    Refresh();
    return true;
}

void TOpeningForm::BtnPrintClick()
{
    if (CBoxMesec->currentText().isEmpty()) {
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Моля изберете месец за обработка."));
        CBoxMesec->setFocus();
        return;
    }
    if (!printHook)
        return;
    Tag = 1;
    const bool saldo = mDoc->mode() == OpeningMode::Saldo;
    if (mDoc->CurSmetka.isEmpty() || (saldo ? mDoc->Plain() : mDoc->AnalLevels == 0))
        printHook(*this, 0);
    else if (!mDoc->HasQuant())
        printHook(*this, 1);
    else
        printHook(*this, 3);
}

} // namespace mirt::bal
