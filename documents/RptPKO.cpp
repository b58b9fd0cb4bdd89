#include "RptPKO.h"

namespace mirt::docs {

using report::BandKind;
using report::Element;
using report::Style;

TOrderLayout::TOrderLayout(int s) : status(s)
{
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    const bool pay = status == kPayment;
    SetTitle(pay ? QStringLiteral("Разходен касов ордер") : QStringLiteral("Приходен касов ордер"));
    const qreal W = BandWidth();
    const qreal H = (PageSize().height() - 120) / 2;  // one copy in each half of the page
    auto &d = AddBand(BandKind::Detail, H);
    FirmaLbl = &d.Label({0, 10, W * 0.6, 18}, QString(), Style().Bold());
    TitleLbl = &d.Label({0, 40, W, 26}, QString(), Style().Size(14).Bold().Centre());
    NumbLbl = &d.Label({W / 4, 70, W / 2, 20}, QString(), Style().Bold().Centre());
    NumbLbl->borders = report::Border::All;
    auto row = [&](qreal y, const QString &caption) {
        d.Label({0, y, 150, 20}, caption);
        Element *v = &d.Label({150, y, W - 150, 20}, QString(), Style().Bold());
        v->borders = report::Border::Bottom;
        return v;
    };
    qreal y = 105;
    PersonLbl = row(y, pay ? QStringLiteral("Да се изплати на:") : QStringLiteral("Да се приеме от:"));
    KlientLbl = row(y += 26, QStringLiteral("Представител на: "));
    if (pay) {
        AddressLbl = row(y += 26, QStringLiteral("Адрес:"));
        CardLbl = row(y += 26, QStringLiteral("Лична карта:"));
    }
    PovodLbl = row(y += 26, QStringLiteral("За: "));
    SumaLbl = row(y += 26, QStringLiteral("СУМА: "));
    WordsLbl = row(y += 26, QStringLiteral("Словом: "));
    // The amount in words of nine digits takes two lines.
    WordsLbl->rect.setHeight(40);
    WordsLbl->style.Wrap().align = Qt::AlignLeft | Qt::AlignTop;
    y += 46;
    d.Label({0, y, W / 2, 18}, QStringLiteral("Касиер: ...................."));
    d.Label({W / 2, y, W / 2, 18},
            pay ? QStringLiteral("Получил: ....................") : QStringLiteral("Броил: ...................."));
    d.HLine(H - 4, 0, W, 0.5);  // the cutting line between the copies
}

void TOrderLayout::Fill(const KasaOrder &o, const QString &sysName, const QString &sysBulstat)
{
    const bool pay = status == kPayment;
    FirmaLbl->text = sysName + QStringLiteral("   ЕИК: ") + sysBulstat;
    TitleLbl->text = pay ? QStringLiteral("РАЗХОДЕН КАСОВ ОРДЕР") : QStringLiteral("ПРИХОДЕН КАСОВ ОРДЕР");
    NumbLbl->text = QStringLiteral("No: ") + o.number + QStringLiteral("   Дата: ") +
                    o.date.toString(QStringLiteral("dd.MM.yyyy"));
    PersonLbl->text = o.person;
    KlientLbl->text = o.firma;
    PovodLbl->text = o.povod;
    SumaLbl->text = OrderFigures(o.suma) + QStringLiteral(" лв.");
    WordsLbl->text = OrderWords(o.suma);
    if (pay) {
        AddressLbl->text = o.address;
        CardLbl->text = o.cardNumb + (o.cardDate.isValid()
                                          ? QStringLiteral("   Издадена на: ") +
                                                o.cardDate.toString(QStringLiteral("dd.MM.yyyy"))
                                          : QString());
    }
    model.clear();
    model.setColumnCount(1);
    model.appendRow(new QStandardItem(QStringLiteral("1")));
    model.appendRow(new QStandardItem(QStringLiteral("2")));
    SetModel(&model);
}

} // namespace mirt::docs
