/*
 * Lets the user complete a cash order, receipt or payment, then stores it and shows its printed
 * layout. The values in DocNumb, DocDate, Partner, Povod, Suma and OrderKind are read when the
 * dialog is shown, so they must be set before that. FormActivate copies them into the fields and
 * lays a stored order of the same firm over them. SaveBtnClick gathers the fields through Order,
 * checks them, stores through mDoc and passes a layout to ShowLayout. A failed store is reported,
 * yet the order can still be printed.
 */
#include "PKO.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "RptPKO.h"
#include "ShellUi.h"
#include "DateEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirt::docs {

using shell::Icon;
using shell::Ui;

namespace {

// A max of 0 keeps Qt's default length limit, as for the read-only number and date.
QLineEdit *Edit(int max, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

// Text that does not match the format or names no real day, such as the 31st of February, gives an
// invalid QDate, so callers must expect one.
QDate ParseDate(const QString &t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd.MM.yyyy")); }

} // namespace

TPKOForm::TPKOForm(db::Database &db, QWidget *parent) : QDialog(parent), mDoc(db)
{
    setWindowTitle(QStringLiteral("Касови операции"));
    TitleLbl = new QLabel(this);
    QFont f = TitleLbl->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    TitleLbl->setFont(f);
    TitleLbl->setAlignment(Qt::AlignCenter);
    DataPanel = new QWidget(this);
    // Needed for the panel to paint the Window colour that FormActivate sets for the order kind.
    DataPanel->setAutoFillBackground(true);
    NumbFld = Edit(0, DataPanel);
    NumbFld->setReadOnly(true);
    DateFld = Edit(0, DataPanel);
    DateFld->setReadOnly(true);
    SumaFld = Edit(20, DataPanel);
    auto *v = new QDoubleValidator(-1e15, 1e15, 2, SumaFld);
    v->setNotation(QDoubleValidator::StandardNotation);
    // The C locale makes the point the decimal separator, matching what QString::number writes
    // into this field in FormActivate.
    v->setLocale(QLocale::c());
    SumaFld->setValidator(v);
    PovodFld = Edit(60, DataPanel);
    PersonFld = Edit(60, DataPanel);
    CardFld = Edit(10, DataPanel);
    CardDateFld = Edit(10, DataPanel);
    widgets::UseDateMask(CardDateFld);
    AddressFld = Edit(60, DataPanel);
    FirmaFld = Edit(60, DataPanel);
    PersonLbl = new QLabel(DataPanel);
    auto *form = new QFormLayout(DataPanel);
    form->addRow(QStringLiteral("Номер:"), NumbFld);
    form->addRow(QStringLiteral("Дата:"), DateFld);
    form->addRow(QStringLiteral("СУМА: "), SumaFld);
    form->addRow(QStringLiteral("За: "), PovodFld);
    form->addRow(PersonLbl, PersonFld);
    form->addRow(QStringLiteral("Лична карта:"), CardFld);
    form->addRow(QStringLiteral("Издадена на:"), CardDateFld);
    form->addRow(QStringLiteral("Адрес:"), AddressFld);
    form->addRow(QStringLiteral("Представител на: "), FirmaFld);
    SaveBtn = new QPushButton(QStringLiteral("&Запис+печат"), this);
    QuitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(QuitBtn);
    auto *main = new QVBoxLayout(this);
    main->addWidget(TitleLbl);
    main->addWidget(DataPanel);
    main->addLayout(buttons);
    connect(SaveBtn, &QPushButton::clicked, this, &TPKOForm::SaveBtnClick);
    connect(QuitBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The default output is a preview with this dialog as parent; assigning another function
    // redirects it.
    ShowLayout = [this](TOrderLayout &rep) { rep.Preview(this); };
}

void TPKOForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TPKOForm::closeEvent(QCloseEvent *e)
{
    // Every store committed its own sequence; nothing is left open.
    Tag = 0;
    QDialog::closeEvent(e);
}

void TPKOForm::FormActivate()
{
    // Another show event while Tag is 1 keeps what the user typed; closeEvent resets Tag so the
    // next show refills the fields.
    if (Tag == 1)
        return;
    Tag = 1;
    for (QLineEdit *e : {PersonFld, AddressFld, CardFld, CardDateFld})
        e->clear();
    NumbFld->setText(DocNumb);
    DateFld->setText(DocDate);
    PersonFld->setText(Partner.left(60));
    FirmaFld->setText(Partner.left(60));
    PovodFld->setText(Povod.left(60));
    // Two decimals are always written, so 12.5 appears as 12.50.
    SumaFld->setText(QString::number(mirt::RealRound(2, Suma), 'f', 2));
    const bool pay = OrderKind == kPayment;
    TitleLbl->setText(pay ? QStringLiteral("РАЗХОДЕН КАСОВ ОРДЕР") : QStringLiteral("ПРИХОДЕН КАСОВ ОРДЕР"));
    PersonLbl->setText(pay ? QStringLiteral("Да се изплати на:") : QStringLiteral("Да се приеме от:"));
    QPalette p = DataPanel->palette();
    // The application's own colour is put back for a receipt, in case the form last showed a
    // payment.
    p.setColor(QPalette::Window, pay ? QColor(0, 128, 128) : QApplication::palette().color(QPalette::Window));
    DataPanel->setPalette(p);

    KasaBookReady = mDoc.CreateKasaBook();
    if (KasaBookReady) {
        // Set here too, because an earlier activation may have left the print-only caption.
        SaveBtn->setText(QStringLiteral("&Запис+печат"));
    } else {
        SaveBtn->setText(QStringLiteral("&Печат"));
        Ui().Message(Icon::Warning,
                     QStringLiteral("В базата данни не може да бъде създадена таблицата за запис "
                                    "на ордерите. Можете само да отпечатвате ордери без да ги "
                                    "съхранявате.") +
                         '\n' + db::errorMessage(mDoc.lastError()));
        return;
    }
    // The number alone is not enough: the stored firm must also match the partner, or the fields
    // keep the caller's values. The sum and the date are not taken from the stored order.
    if (auto o = mDoc.Find(OrderKind, DocNumb); o && SameFirm(o->firma, FirmaFld->text())) {
        PersonFld->setText(o->person);
        AddressFld->setText(o->address);
        CardFld->setText(o->cardNumb);
        CardDateFld->setText(o->cardDate.isValid() ? o->cardDate.toString(QStringLiteral("dd.MM.yyyy"))
                                                   : QString());
        FirmaFld->setText(o->firma);
        PovodFld->setText(o->povod);
    }
}

KasaOrder TPKOForm::Order() const
{
    KasaOrder o;
    o.status = OrderKind;
    o.number = NumbFld->text().trimmed();
    o.date = ParseDate(DateFld->text());
    o.person = PersonFld->text();
    o.address = AddressFld->text();
    o.cardNumb = CardFld->text();
    o.cardDate = ParseDate(CardDateFld->text());
    o.firma = FirmaFld->text();
    o.povod = PovodFld->text();
    o.suma = mirt::StrToReal(SumaFld->text());
    return o;
}

void TPKOForm::SaveBtnClick()
{
    // Read once, so the check, the store and the printout all work on the same values.
    const KasaOrder o = Order();
    const QString check = OrderCheckMessage(o.person, o.povod, o.suma);
    if (!check.isEmpty()) {
        QApplication::beep();
        Ui().Message(Icon::Warning, check);
        return;
    }
    const QString storeFailed = QStringLiteral("при запис на ордера в таблицата KASABOOK.");
    if (!KasaBookReady) {
        Ui().Message(Icon::Error, QStringLiteral("Грешка ") + mDoc.lastError() + '\n' + storeFailed);
    } else if (!ValidOrderNumber(o.number)) {
        // The table keeps numbers only: say so before the order is printed unstored.
        Ui().Message(Icon::Error, QStringLiteral("Грешка Номерът на ордера \"") + o.number +
                                      QStringLiteral("\" не е цяло число.") + '\n' + storeFailed);
    } else {
        // Another order with this number and another date would be overwritten.
        const auto old = mDoc.Find(o.status, o.number);
        // The question comes only when the dates differ; the same number and date are stored again
        // without asking. A refusal returns before both storing and printing.
        if (old && old->date != o.date &&
            !Ui().Ask(Icon::Confirmation,
                      QStringLiteral("Ордер No ") + o.number + QStringLiteral(" от ") +
                          old->date.toString(QStringLiteral("dd.MM.yyyy")) +
                          QStringLiteral(" вече е записан.") + '\n' +
                          QStringLiteral("Да бъде ли заменен с този ордер?"),
                      QString(), true))
            return;
        if (!mDoc.Store(o))
            Ui().Message(Icon::Error, QStringLiteral("Грешка ") + mDoc.lastError() + '\n' + storeFailed);
    }
    // Reached after a store that succeeded and after one that failed or was skipped with a
    // message.
    std::unique_ptr<TOrderLayout> rep;
    if (o.status == kPayment)
        rep = std::make_unique<TRepRKOForm>();
    else
        rep = std::make_unique<TRepPKOForm>();
    rep->Fill(o, SysName, SysBulstat);
    // The layout is destroyed when this method returns, so the function must finish with it and
    // keep no reference.
    if (ShowLayout)
        ShowLayout(*rep);
}

} // namespace mirt::docs
