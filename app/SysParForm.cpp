/*
 * Loads the stored system parameters into one dialog, checks them and writes them back.
 * FormActivate fills the widgets once per opening, with Tag marking that this has been done, and
 * closeEvent clears the mark. Change handlers enable BtnSave, and its enabled state serves as the
 * "unsaved changes" flag that closeEvent asks about. Loading also sets SysParFound, DDSParOk and
 * SysParExOk, which decide what BtnSaveClick inserts, updates or leaves out. Session has to be
 * filled in before the dialog is shown, because without its database nothing is loaded or saved.
 */
#include "SysParForm.h"

#include "CloseGuard.h"
#include "SysParEx.h"

#include "DDSTables.h"
#include "DateCalendar.h"
#include "Database.h"
#include "MirtLibQt.h"
#include "OutputHooks.h"
#include "SysParEx.h"
#include "DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

// The shell creates this form once and shows it again for later openings, so widgets and members
// keep their values between showings unless they are reset.
mirt::TSysParForm *SysParForm = nullptr;

namespace mirt {

namespace {

QLineEdit *Edit(QWidget *parent, int maxLen = 0)
{
    auto *e = new QLineEdit(parent);
    if (maxLen > 0)
        e->setMaxLength(maxLen);
    return e;
}

// A spin box pulls values set from code into its range as well: a stored 7 in a box for 0 to 6
// shows as 6, and saving would then write 6.
QSpinBox *Spin(QWidget *parent, int lo, int hi)
{
    auto *s = new QSpinBox(parent);
    s->setRange(lo, hi);
    return s;
}

QComboBox *Combo(QWidget *parent, const QStringList &items, bool editable)
{
    auto *c = new QComboBox(parent);
    c->addItems(items);
    c->setEditable(editable);
    return c;
}

QLineEdit *DateEdit(QWidget *parent)
{
    QLineEdit *e = widgets::DateEdit(parent);
    shell::AddDateCalendar(e, QStringLiteral("Избор на дата"));
    return e;
}

// Blank or incomplete text gives an invalid date, which the save passes on as null.
QDate DateOf(const QLineEdit *e)
{
    return QDate::fromString(e->text(), "dd.MM.yyyy");
}

void SetDate(QLineEdit *e, const QDate &d)
{
    e->setText(d.isValid() ? d.toString("dd.MM.yyyy") : QString());
}

// Selecting an index replaces the text of an editable box, and -1 for an unknown text clears it,
// so the text is set again afterwards. A fixed list without a match is left with no selection.
void SetComboText(QComboBox *c, const QString &text)
{
    int i = c->findText(text);
    if (c->isEditable())
        c->setEditText(text);
    c->setCurrentIndex(i);
    if (c->isEditable())
        c->setEditText(text);
}

} // namespace

// Builds the widgets and connects the handlers without touching the database. Connections come
// after construction, so the initial ranges and items do not trigger them.
TSysParForm::TSysParForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Системни параметри"));

    auto *company = new QGroupBox(QStringLiteral("  ДАННИ ЗА ФИРМАТА  "), this);
    auto *cf = new QFormLayout(company);
    EditBulstat = Edit(this, 20);
    EditName = Edit(this, 50);
    EditCity = Edit(this, 40);
    EditAdres = Edit(this, 60);
    EditBankKod = Edit(this, 20);
    EditBanka = Edit(this, 40);
    EditBankSmet = Edit(this, kIbanLength);
    EditMol = Edit(this, 40);
    edDluznost = Edit(this, 30);
    cf->addRow(QStringLiteral("Идентификационен No"), EditBulstat);
    cf->addRow(QStringLiteral("Наименование"), EditName);
    cf->addRow(QStringLiteral("Населено място"), EditCity);
    cf->addRow(QStringLiteral("Адрес"), EditAdres);
    cf->addRow(QStringLiteral("BIC код"), EditBankKod);
    cf->addRow(QStringLiteral("Банка"), EditBanka);
    cf->addRow(QStringLiteral("IBAN сметка"), EditBankSmet);
    cf->addRow(QStringLiteral("Материално-отговорно лицв"), EditMol);
    cf->addRow(QStringLiteral("Длъжност"), edDluznost);

    auto *vat = new QGroupBox(QStringLiteral("  ДДС - РЕГИСТРАЦИЯ"), this);
    auto *vf = new QFormLayout(vat);
    CBoxDDSReg = Combo(this, {QStringLiteral("ДА"), QStringLiteral("НЕ")}, false);
    cbVidReg = Combo(this, VidRegNames(), false);
    edINDDS = Edit(this, 20);
    EditKlon = Edit(this, 5);
    // Digits alone or a blank field are accepted here, but five digits can exceed a small integer,
    // so BtnSaveClick still checks the range.
    EditKlon->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditKlon));
    EditDDSMol = Edit(this, 40);
    EditPhone = Edit(this, 20);
    EditDDSIn = DateEdit(this);
    EditDDSOut = DateEdit(this);
    edEGN = Edit(this, 10);
    EditDDSPerc = Spin(this, 0, 20);
    DDSParBtn = new QPushButton(QStringLiteral("ДДС-параметри"), this);
    vf->addRow(QStringLiteral("Регистрирация"), CBoxDDSReg);
    const struct
    {
        const char *label;
        QWidget *w;
    } vatRows[] = {{"Вид регистрация", cbVidReg},
                   {"ИН по ДДС", edINDDS},
                   {"Клон", EditKlon},
                   {"Име на лицето, подаващо данните", EditDDSMol},
                   {"Телефон за контакти", EditPhone},
                   {"Дата на регистрация", EditDDSIn},
                   {"Последно прекратяване", EditDDSOut},
                   {"ЕГН на лицето", edEGN},
                   {"% ДДС", EditDDSPerc}};
    // Labels and fields are collected in pairs so that SetVatEnabled greys them together. The
    // registration box is not among them: it must stay usable to switch the section on again.
    for (const auto &r : vatRows) {
        auto *label = new QLabel(QString::fromUtf8(r.label), this);
        vf->addRow(label, r.w);
        mVatWidgets << label << r.w;
    }
    vf->addRow(DDSParBtn);

    auto *methods = new QGroupBox(QStringLiteral("  МЕТОДИ ЗА ОТПИСВАНЕ  "), this);
    auto *mf = new QFormLayout(methods);
    CBoxVal = Combo(this, {QStringLiteral("Средна"), QStringLiteral("Фиксинг")}, true);
    const QStringList stock{QStringLiteral("Средна"), "FIFO", "LIFO"};
    CBoxMat = Combo(this, stock, false);
    CBoxProd = Combo(this, stock, false);
    CBoxStoki = Combo(this, stock, false);
    CBoxAmbal = Combo(this, stock, false);
    CBoxMladi = Combo(this, stock, false);
    CBoxUgo = Combo(this, stock, false);
    mf->addRow(QStringLiteral("Валута"), CBoxVal);
    const struct
    {
        const char *label;
        QComboBox *c;
    } stockRows[] = {{"Материали", CBoxMat},     {"Продукция", CBoxProd},
                     {"Стоки", CBoxStoki},       {"Амбалаж", CBoxAmbal},
                     {"Млади животни", CBoxMladi}, {"Животни за угояване", CBoxUgo}};
    for (const auto &r : stockRows) {
        // The stock methods are shown but cannot be changed here.
        r.c->setEnabled(false);
        mf->addRow(QString::fromUtf8(r.label), r.c);
    }

    auto *decimals = new QGroupBox(QStringLiteral("  ТОЧНОСТ ПРИ РАБОТА С КОЛИЧЕСТВА  "), this);
    auto *df = new QFormLayout(decimals);
    EditValDec = Spin(this, 0, 6);
    EditMatDec = Spin(this, 0, 6);
    EditProdDec = Spin(this, 0, 6);
    EditStokiDec = Spin(this, 0, 6);
    EditAmbalDec = Spin(this, 0, 6);
    EditMladiDec = Spin(this, 0, 6);
    EditUgoDec = Spin(this, 0, 6);
    df->addRow(QStringLiteral("Валута"), EditValDec);
    df->addRow(QStringLiteral("Материали"), EditMatDec);
    df->addRow(QStringLiteral("Продукция"), EditProdDec);
    df->addRow(QStringLiteral("Стоки"), EditStokiDec);
    df->addRow(QStringLiteral("Амбалаж"), EditAmbalDec);
    df->addRow(QStringLiteral("Млади животни"), EditMladiDec);
    df->addRow(QStringLiteral("Животни за угояване"), EditUgoDec);

    auto *bottom = new QGridLayout;
    EditTekMes = Spin(this, 0, 99);
    EditTekGod = Spin(this, 0, 9999);
    EditCenaDec = Spin(this, 0, 6);
    EditTotalDec = Spin(this, 0, 6);
    NomGroup = new TRadioGroup(QStringLiteral("  В режим на въвеждане  "),
                               {QStringLiteral("Работа по код"), QStringLiteral("Работа по име")},
                               this);
    PrnGroup = new TRadioGroup(QStringLiteral("  Печат  "), {"Windows", "DOS"}, this);
    RestrictOldPeriod = new QCheckBox(
        QStringLiteral("Забрана на промените в  данни до месец (включително)"), this);
    // The range starts as 0 to 0; FormActivate and EditTekMesChange set the upper limit from the
    // working month.
    MesLockDef = Spin(this, 0, 0);
    RestrictCorrection =
        new QCheckBox(QStringLiteral("Без корекции и изтриване на записани документи"), this);
    SaveDelRecs = new QCheckBox(QStringLiteral("Съхраняване на изтритите документи"), this);
    BtnSave = new QPushButton(QStringLiteral("&Запис"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход"), this);
    bottom->addWidget(new QLabel(QStringLiteral("ТЕКУЩ МЕСЕЦ"), this), 0, 0);
    bottom->addWidget(EditTekMes, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("ТЕКУЩА ГОДИНА"), this), 0, 2);
    bottom->addWidget(EditTekGod, 0, 3);
    bottom->addWidget(new QLabel(QStringLiteral("Брой десетични\nзнаци за цена"), this), 1, 0);
    bottom->addWidget(EditCenaDec, 1, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Брой десетични\nзнаци за стойност"), this), 1,
                      2);
    bottom->addWidget(EditTotalDec, 1, 3);
    bottom->addWidget(NomGroup, 2, 0, 1, 2);
    bottom->addWidget(PrnGroup, 2, 2, 1, 2);
    bottom->addWidget(RestrictOldPeriod, 3, 0, 1, 3);
    bottom->addWidget(MesLockDef, 3, 3);
    bottom->addWidget(RestrictCorrection, 4, 0, 1, 4);
    bottom->addWidget(SaveDelRecs, 5, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);

    auto *cols = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(company);
    left->addWidget(vat);
    auto *right = new QVBoxLayout;
    right->addWidget(methods);
    right->addWidget(decimals);
    right->addLayout(bottom);
    cols->addLayout(left);
    cols->addLayout(right);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cols);
    lay->addLayout(buttons);

    // Handlers.
    connect(CBoxDDSReg, &QComboBox::currentIndexChanged, this, &TSysParForm::CBoxDDSRegChange);
    connect(cbVidReg, &QComboBox::currentIndexChanged, this, &TSysParForm::CBoxDDSRegChange);
    connect(EditTekMes, &QSpinBox::valueChanged, this, &TSysParForm::EditTekMesChange);
    // clicked comes from the user and not from setChecked, so loading the form or changing the
    // month does not run this handler.
    connect(RestrictOldPeriod, &QCheckBox::clicked, this, &TSysParForm::RestrictOldPeriodClick);
    for (QCheckBox *c : {RestrictCorrection, SaveDelRecs})
        connect(c, &QCheckBox::clicked, this, &TSysParForm::EditCityChange);
    connect(MesLockDef, &QSpinBox::valueChanged, this, &TSysParForm::EditCityChange);
    // Leaving either field runs the same slot, which touches nothing but the IBAN.
    connect(EditBankSmet, &QLineEdit::editingFinished, this, &TSysParForm::EditBankSmetExit);
    connect(edDluznost, &QLineEdit::editingFinished, this, &TSysParForm::EditBankSmetExit);
    // Typing into any field is a change to save (the fields sit in their group boxes).
    for (QLineEdit *e : {EditBulstat, EditName, EditCity, EditAdres, EditBankKod, EditBanka,
                         EditBankSmet, EditMol, edDluznost, edINDDS, EditKlon, EditDDSMol,
                         EditPhone, EditDDSIn, EditDDSOut, edEGN})
        connect(e, &QLineEdit::textEdited, this, &TSysParForm::EditCityChange);
    // valueChanged also fires when code sets a value, so loading the form enables BtnSave;
    // FormActivate disables it again at its end.
    for (QSpinBox *s : {EditDDSPerc, EditValDec, EditMatDec, EditProdDec, EditStokiDec,
                        EditAmbalDec, EditMladiDec, EditUgoDec, EditTekGod, EditCenaDec,
                        EditTotalDec})
        connect(s, &QSpinBox::valueChanged, this, &TSysParForm::EditCityChange);
    connect(CBoxVal, &QComboBox::currentTextChanged, this, &TSysParForm::EditCityChange);
    for (TRadioGroup *g : {NomGroup, PrnGroup}) {
        // The buttons are looked up at this moment, so any added to a group later would need their
        // own connection.
        for (QRadioButton *b : g->findChildren<QRadioButton *>())
            connect(b, &QRadioButton::clicked, this, &TSysParForm::EditCityChange);
    }
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &TSysParForm::BtnExitClick);
    connect(DDSParBtn, &QPushButton::clicked, this, &TSysParForm::DDSParBtnClick);
    // The filter reaches the widgets that exist now. A field created after this loop would miss
    // the Enter and arrow key navigation.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    Tag = 0;
}

// Defined here because destroying mOwnEx needs the complete type of TSysparExForm.
TSysParForm::~TSysParForm() = default;

void TSysParForm::SetVatEnabled(bool on)
{
    for (QWidget *w : mVatWidgets)
        w->setEnabled(on);
}

// A show event can also come when a minimised window is restored; the Tag check in FormActivate
// then keeps the user's edits from being overwritten.
void TSysParForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Fills the dialog from the database, once per opening. Without a database it returns with Tag
// still 0, so a later showing tries again.
void TSysParForm::FormActivate()
{
    if (Tag == 1 || !Session.db)
        return;
    db::Database &db = *Session.db;
    QStringList warnings;
    CheckDDSOper(db, &warnings);
    for (const QString &w : warnings)
        ShowMessage(MsgKind::Warning, w);
    // Has to run before the lock month is handled below, because it sets SysParExOk.
    CheckSysParEx();

    SysParDat dat(db);
    SysParValues v;
    // SysParFound is kept for the save, where it chooses between editing the row and inserting
    // one.
    if (!dat.LoadSysPar(&v, &SysParFound))
        ShowMessage(MsgKind::Error, QStringLiteral("Грешка: ") + dat.lastError());
    DDSParValues dp;
    bool ddsRow = false;
    // When DDSPAR cannot be read, its fields are shown blank and BtnSaveClick leaves the table
    // alone, so the blanks do not replace stored data.
    DDSParOk = dat.LoadDDSPar(&dp, &ddsRow);
    if (SysParFound) {
        EditBulstat->setText(v.bulstat);
        EditName->setText(v.name);
        EditCity->setText(v.city);
        EditAdres->setText(v.adr);
        EditBankKod->setText(v.bankCode);
        EditBanka->setText(v.bankName);
        EditBankSmet->setText(v.bankSmet);
        EditMol->setText(v.mol);
        edDluznost->setText(DDSParOk ? dp.dluznost : QString());
        if (v.ddsReg) {
            // Both boxes are set before the percentage on purpose. Their change handler replaces a
            // percentage of 0 with 20, so a stored 0 has to be put in after them to survive.
            CBoxDDSReg->setCurrentIndex(0);
            cbVidReg->setCurrentIndex(DDSParOk ? dp.vidReg : -1);
            edINDDS->setText(DDSParOk ? dp.ddsNomer : QString());
            EditKlon->setText(v.ddsKlon.isNull() ? QString() : v.ddsKlon.toString());
            EditPhone->setText(v.ddsTel);
            SetDate(EditDDSIn, v.ddsIn);
            SetDate(EditDDSOut, v.ddsOut);
            EditDDSPerc->setValue(v.ddsPerc); // a stored 0 stays 0
            edEGN->setText(DDSParOk ? dp.egn : QString());
            EditDDSMol->setText(v.ddsMol);
            SetVatEnabled(true);
        } else {
            // For an unregistered company the VAT fields are disabled and not filled from the row.
            CBoxDDSReg->setCurrentIndex(1);
            SetVatEnabled(false);
        }
        // The name lists begin with an empty entry, so the stored value is itself the position: 2
        // gives "Фиксинг", which is item 1 of the box. A value outside the list gives an empty
        // text.
        SetComboText(CBoxVal, ValMetodNames().value(v.valMetod));
        const struct
        {
            QComboBox *c;
            int value;
        } stock[] = {{CBoxMat, v.matMetod},     {CBoxProd, v.prodMetod},
                     {CBoxStoki, v.stokiMetod}, {CBoxAmbal, v.ambalMetod},
                     {CBoxMladi, v.mladiMetod}, {CBoxUgo, v.ugoMetod}};
        for (const auto &s : stock)
            SetComboText(s.c, MatMetodNames().value(s.value));
        EditValDec->setValue(v.valDec);
        EditMatDec->setValue(v.matDec);
        EditProdDec->setValue(v.prodDec);
        EditStokiDec->setValue(v.stokiDec);
        EditAmbalDec->setValue(v.ambalDec);
        EditMladiDec->setValue(v.mladiDec);
        EditUgoDec->setValue(v.ugoDec);
        EditCenaDec->setValue(v.cenaDec);
        EditTotalDec->setValue(v.totalDec);
        EditTekGod->setValue(v.tekGod);
        // Setting the month runs EditTekMesChange, which unticks the lock for month 1. The stored
        // lock flag is therefore set after it.
        EditTekMes->setValue(v.tekMes);
        NomGroup->SetItemIndex(v.nom);
        PrnGroup->SetItemIndex(v.print);
        RestrictOldPeriod->setChecked(v.mesLock);
        RestrictCorrection->setChecked(v.docLock);
        SaveDelRecs->setChecked(v.delRecs);
    }
    const int month = EditTekMes->value();
    // The limit must be raised before the lock month is set, or the value would be cut to the old
    // limit. Month 5 allows 0 to 4; months 1 and 0 allow just 0.
    MesLockDef->setMaximum(qMax(0, month - 1));
    if (SysParExOk && month != 1) {
        int lock = 0;
        // An unticked box or a failed read gives lock month 0.
        if (RestrictOldPeriod->isChecked()) {
            bool ok = false;
            lock = dat.ReadCheckMes(&ok);
            if (!ok)
                lock = 0;
        }
        MesLockDef->setValue(lock);
        RestrictOldPeriod->setEnabled(true);
        MesLockDef->setEnabled(RestrictOldPeriod->isChecked());
    } else {
        // In month 1 there is no earlier month to lock, and without SYSPAREX there is nowhere to
        // keep the lock month, so the lock is cleared and disabled.
        RestrictOldPeriod->setChecked(false);
        RestrictOldPeriod->setEnabled(false);
        MesLockDef->setValue(0);
        MesLockDef->setEnabled(false);
    }

    if (!Session.configConnection.isEmpty()) {
        const QString status = EndingStatus(QSqlDatabase::database(Session.configConnection),
                                            Session.curUserID, EditTekGod->value());
        // A null status means there is no row for this user and year, which differs from a row
        // with an empty status. Without a row both year and month can be edited; with status "W"
        // the year is fixed and the month stays open; with any other status both are fixed.
        const bool found = !status.isNull();
        EditTekGod->setReadOnly(found);
        EditTekGod->setFocusPolicy(found ? Qt::NoFocus : Qt::StrongFocus);
        EditTekMes->setReadOnly(found && status != "W");
    }

    // The setters above have fired the change handlers, so the unsaved mark is cleared after them.
    BtnSave->setEnabled(false);
    DDSParBtn->setEnabled(!Session.sysParEmpty);
    // Remembers the month at opening; closeEvent compares the stored month with it.
    NewTekMes = EditTekMes->value();
    EditBulstat->setFocus();
    Tag = 1;
}

// A failure does not stop the dialog. SysParExOk stays false, which disables the period lock and
// keeps CHECKMES out of the save.
bool TSysParForm::CheckSysParEx()
{
    SysParDat dat(*Session.db);
    SysParExOk = dat.CheckSysParEx();
    if (!SysParExOk) {
        QApplication::beep();
        ShowMessage(MsgKind::Error, QStringLiteral("Грешка ") + dat.lastError() + "\n" +
                                        QStringLiteral("В базата данни не може да бъде ") +
                                        QStringLiteral("създадена таблицата SysParEx."));
    }
    return SysParExOk;
}

// Serves both the registration box and the kind box. Item 0 of the former is "ДА".
void TSysParForm::CBoxDDSRegChange()
{
    const bool yes = CBoxDDSReg->currentIndex() == 0;
    SetVatEnabled(yes);
    if (yes) {
        // Turning registration on proposes 20 when the percentage is 0, the value saved for an
        // unregistered company.
        if (EditDDSPerc->value() == 0)
            EditDDSPerc->setValue(20);
        DDSParBtn->setEnabled(!Session.sysParEmpty);
    }
    BtnSave->setEnabled(true);
}

// Keeps the period lock consistent with the working month. With lock month 6, changing the month
// from 7 to 4 lowers the limit to 3 and the lock month with it.
void TSysParForm::EditTekMesChange()
{
    BtnSave->setEnabled(true);
    const int month = EditTekMes->value();
    if (month == 1)
        RestrictOldPeriod->setChecked(false);
    RestrictOldPeriod->setEnabled(month > 1 && SysParExOk);
    MesLockDef->setMaximum(qMax(0, month - 1)); // lowers a larger lock month with it
    // Unticking the box from code does not run RestrictOldPeriodClick, so the state of the lock
    // month field is brought into line here.
    MesLockDef->setEnabled(RestrictOldPeriod->isChecked());
}

void TSysParForm::RestrictOldPeriodClick()
{
    BtnSave->setEnabled(true);
    // Lock month 0 stands for no lock, both in the field and in what is saved.
    if (!RestrictOldPeriod->isChecked())
        MesLockDef->setValue(0);
    MesLockDef->setEnabled(RestrictOldPeriod->isChecked());
}

// The common handler for fields whose change has no other effect than making the dialog unsaved.
void TSysParForm::EditCityChange()
{
    BtnSave->setEnabled(true);
}

void TSysParForm::EditBankSmetExit()
{
    // setText does not emit textEdited, so tidying the IBAN does not by itself mark the dialog as
    // changed.
    EditBankSmet->setText(UpCaseStr(RemoveSpace(EditBankSmet->text())));
}

// Gathers the current widget contents for SysParCheck and shows the message of the first failing
// check. Both saving and closing depend on it.
bool TSysParForm::FldsOk()
{
    SysParFields f;
    f.bulstat = EditBulstat->text();
    f.name = EditName->text();
    f.city = EditCity->text();
    f.adr = EditAdres->text();
    f.mol = EditMol->text();
    f.registered = CBoxDDSReg->currentIndex() == 0;
    f.vidReg = cbVidReg->currentIndex();
    f.phone = EditPhone->text();
    f.egn = edEGN->text();
    f.ddsMol = EditDDSMol->text();
    f.ddsIn = DateOf(EditDDSIn);
    f.lockChecked = RestrictOldPeriod->isChecked();
    f.lockMonth = MesLockDef->value();
    f.workMonth = EditTekMes->value();
    const QString m = SysParCheck(f);
    if (!m.isEmpty()) {
        ShowMessage(MsgKind::Warning, m);
        return false;
    }
    return true;
}

// Returns true once the parameters are committed. closeEvent uses it as its save action, so each
// false return also keeps the dialog open.
bool TSysParForm::BtnSaveClick()
{
    // The save button's shortcut can fire while the cursor is still in the IBAN field, before
    // editingFinished has tidied it.
    EditBankSmetExit();
    if (!FldsOk() || !Session.db)
        return false;
    SysParValues v;
    // The VAT number goes to two places: SYSPAR gets it whether or not the company is registered,
    // DDSPAR only for a registered one.
    v.danNomer = edINDDS->text();
    v.bulstat = EditBulstat->text();
    v.name = EditName->text();
    v.city = EditCity->text();
    v.adr = EditAdres->text();
    v.bankCode = EditBankKod->text();
    v.bankName = EditBanka->text();
    v.bankSmet = EditBankSmet->text();
    v.mol = EditMol->text();
    DDSParValues dp;
    dp.dluznost = edDluznost->text();
    v.ddsReg = CBoxDDSReg->currentIndex() == 0;
    if (v.ddsReg) {
        dp.vidReg = cbVidReg->currentIndex();
        // The blank kind gives -2 here, and the stored DANKT is then kept.
        dp.danKt = DanKtForVidReg(dp.vidReg);
        dp.ddsNomer = edINDDS->text();
        dp.egn = edEGN->text();
        const QString klon = EditKlon->text().trimmed();
        // A blank field leaves ddsKlon null. Five digits such as 40000 pass the validator but
        // exceed 32767 and are refused here, before anything is written.
        if (!klon.isEmpty()) {
            bool ok = false;
            const int n = klon.toInt(&ok);
            if (!ok || n < -32768 || n > 32767) {
                ShowMessage(MsgKind::Error,
                            QStringLiteral("Грешка: '%1' не е цяло число (\"Клон\").").arg(klon));
                return false;
            }
            v.ddsKlon = n;
        }
        v.ddsTel = EditPhone->text();
        v.ddsIn = DateOf(EditDDSIn);
        v.ddsOut = DateOf(EditDDSOut);
        v.ddsPerc = EditDDSPerc->value();
        v.ddsMol = EditDDSMol->text();
    } else {
        // The remaining VAT values keep their defaults of empty texts and null dates. The
        // percentage needs an explicit 0 because its default is 20, and a danKt of -1 is still
        // written, unlike -2.
        dp.vidReg = -1;
        dp.danKt = -1;
        v.ddsPerc = 0;
    }
    // This box accepts typed text, and anything other than "Фиксинг" is saved as 1.
    v.valMetod = MetodVal(CBoxVal->currentText());
    v.matMetod = MetodVal(CBoxMat->currentText());
    v.prodMetod = MetodVal(CBoxProd->currentText());
    v.stokiMetod = MetodVal(CBoxStoki->currentText());
    v.ambalMetod = MetodVal(CBoxAmbal->currentText());
    v.mladiMetod = MetodVal(CBoxMladi->currentText());
    v.ugoMetod = MetodVal(CBoxUgo->currentText());
    v.valDec = EditValDec->value();
    v.matDec = EditMatDec->value();
    v.prodDec = EditProdDec->value();
    v.stokiDec = EditStokiDec->value();
    v.ambalDec = EditAmbalDec->value();
    v.mladiDec = EditMladiDec->value();
    v.ugoDec = EditUgoDec->value();
    v.cenaDec = EditCenaDec->value();
    v.totalDec = EditTotalDec->value();
    v.tekGod = EditTekGod->value();
    v.tekMes = EditTekMes->value();
    // A group with no choice reports -1, which is saved as 0, the first item.
    v.nom = qMax(0, NomGroup->ItemIndex());
    v.print = qMax(0, PrnGroup->ItemIndex());
    v.mesLock = SysParExOk && RestrictOldPeriod->isChecked();
    v.docLock = RestrictCorrection->isChecked();
    v.delRecs = SaveDelRecs->isChecked();

    SysParDat dat(*Session.db);
    // Three cases: a ticked lock on month 3 gives 3, an unticked one gives 0 and clears the stored
    // month, and -1 without SYSPAREX leaves CHECKMES unwritten.
    const int checkMes = SysParExOk ? (v.mesLock ? MesLockDef->value() : 0) : -1;
    // On failure the function returns with BtnSave still enabled, so the entries stay on screen
    // and can be saved again.
    if (!dat.Save(v, SysParFound, DDSParOk ? &dp : nullptr, checkMes)) {
        ShowMessage(MsgKind::Error, QStringLiteral("Грешка: ") + dat.lastError());
        return false;
    }
    PresetPrintForms(v.print);
    // These tables are on another connection and are written after the main commit. An error here
    // is reported but does not undo the save, and if the company update fails the ENDING row is
    // not attempted.
    if (!Session.configConnection.isEmpty()) {
        const QSqlDatabase cfg = QSqlDatabase::database(Session.configConnection);
        QString error;
        if (!UpdateUsersCompany(cfg, v.name, v.bulstat, v.danNomer, &error) ||
            !EnsureEndingRow(cfg, Session.curUserID, v.tekGod, Session.curHost,
                             Session.dataDir, &error))
            ShowMessage(MsgKind::Error, QStringLiteral("Грешка: ") + error);
    }
    // From now on the row exists, so the next save from this dialog must edit it and not insert a
    // second one.
    SysParFound = true;
    BtnSave->setEnabled(false);
    // The parameters have their row now: the default VAT operations can be chosen.
    Session.sysParEmpty = false;
    DDSParBtn->setEnabled(true);
    ShowMessage(MsgKind::Information, QStringLiteral("Системните параметри са записани."));
    return true;
}

// Opens the choice of default VAT operations, which commits by itself and does not depend on this
// dialog's save.
void TSysParForm::DDSParBtnClick()
{
    if (!Session.db)
        return;
    // The first setting of a new company has no dialog from the main window: its own one.
    TSysparExForm *ex = Session.exForm;
    // The own form is created on first use and kept for later clicks; mOwnEx deletes it together
    // with this dialog.
    if (!ex) {
        if (!mOwnEx)
            mOwnEx = std::make_unique<TSysparExForm>();
        ex = mOwnEx.get();
    }
    QString error;
    if (!ChooseDDSDefaults(*Session.db, ex, &error))
        ShowMessage(MsgKind::Error, QStringLiteral("Грешка: ") + error);
}

// Closing takes two steps: the guard deals with unsaved changes, saving through BtnSaveClick if
// asked, and then the fields must pass the checks even when nothing was changed. If either fails
// the dialog stays open.
void TSysParForm::closeEvent(QCloseEvent *e)
{
    shell::CloseGuard guard;
    guard.question = shell::UnsavedQuestion(QStringLiteral("Запис на системните параметри ?"));
    guard.unsaved = [this] { return BtnSave->isEnabled(); };
    guard.save = [this] { return BtnSaveClick(); };
    if (!guard.MayClose() || !FldsOk()) {
        e->ignore();
        return;
    }
    if (Session.db) {
        bool ok = false;
        const int stored = SysParDat(*Session.db).ReadTekMes(&ok);
        // Leaves in NewTekMes the answer the shell returns: 0 when the stored month is unchanged
        // or unreadable, otherwise the new month. Opened at 5 and saved as 6 gives 6; a month
        // typed but not saved gives 0.
        NewTekMes = (!ok || stored == NewTekMes) ? 0 : stored;
        // Reads only: the saves have committed their own work.
        if (Session.db->IBTrans().InTransaction())
            Session.db->IBTrans().Commit();
    }
    // Lets the next showing load the parameters afresh.
    Tag = 0;
    e->accept();
    // The base closeEvent is not called, so the modal loop is ended here.
    QDialog::reject();
}

// Lets Enter and the arrow keys move between fields. It sees keys before the focused widget does,
// and returning true keeps them from it, so Enter does not press a button.
bool TSysParForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && isAncestorOf(qobject_cast<QWidget *>(o))) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Combo and spin boxes need Up and Down to change their own value, so for them only Enter
        // moves the focus.
        const bool combo = qobject_cast<QComboBox *>(o) != nullptr;
        const bool spin = qobject_cast<QSpinBox *>(o) != nullptr;
        // Alt+Down stays the date fields' calendar key.
        const bool alt = k->modifiers() & Qt::AltModifier;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
            (k->key() == Qt::Key_Down && !combo && !spin && !alt)) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up && !combo && !spin) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace mirt
