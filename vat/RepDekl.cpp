#include "RepDekl.h"

namespace mirt::vat {

using report::BandKind;
namespace Border = report::Border;
using report::Style;

namespace {

struct Line
{
    int cell;
    const char *text;
};

const Line kSectionA[] = {
    {1, "Общ размер на данъчните основи за облагане с ДДС"},
    {20, "Всичко начислен ДДС"},
    {11, "Данъчна основа на облагаемите доставки със ставка 20 %"},
    {21, "Начислен ДДС 20 %"},
    {12, "Данъчна основа на ВОП и на доставките по чл.82, ал.2-5"},
    {22, "Начислен ДДС за ВОП и за доставките по чл.82, ал.2-5"},
    {23, "Начислен ДДС за лични нужди и в други случаи"},
    {13, "Данъчна основа на облагаемите доставки със ставка 7 %"},
    {24, "Начислен ДДС 7 %"},
    {14, "Данъчна основа на доставките със ставка 0 % по глава трета"},
    {15, "Данъчна основа на ВОД"},
    {16, "Данъчна основа на доставките със ставка 0 % по чл.140, 146 и 173"},
    {17, "Данъчна основа на услугите по чл.21, ал.3 и чл.22-24 в друга държава членка"},
    {18, "Данъчна основа на доставките по чл.69, ал.2"},
    {19, "Освободени доставки и освободени ВОП"},
};
const Line kSectionB[] = {
    {30, "Данъчна основа на получените доставки без право на данъчен кредит"},
    {31, "Данъчна основа на получените доставки с право на пълен данъчен кредит"},
    {41, "ДДС с право на пълен данъчен кредит"},
    {32, "Данъчна основа на получените доставки с право на частичен данъчен кредит"},
    {42, "ДДС с право на частичен данъчен кредит"},
    {43, "Годишна корекция по чл.73, ал.8"},
    {33, "Коефициент по чл.73, ал.5"},
    {40, "Общо данъчен кредит"},
};
const Line kResult[] = {
    {50, "ДДС за внасяне"},
    {60, "ДДС за възстановяване"},
    {70, "Данък за внасяне, приспаднат по чл.92, ал.1"},
    {71, "Данък за внасяне, ефективно внесен"},
    {80, "ДДС за възстановяване по чл.92, ал.1 в 45-дневен срок"},
    {81, "ДДС за възстановяване по чл.92, ал.4"},
    {82, "ДДС за възстановяване по чл.92, ал.3 в 30-дневен срок"},
};

constexpr qreal kWidth = 700;
constexpr qreal kRow = 18;

} // namespace

TRepDeklMesForm::TRepDeklMesForm()
{
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    SetMargins({38, 38, 38, 38});
    SetModel(&mEmpty);
    auto &t = AddBand(BandKind::Title, 1040);
    qreal y = 0;
    t.Label({0, y, kWidth, kRow}, QStringLiteral("Приложение 13 към чл.116, ал.1"), Style().Right());
    y += kRow;
    t.Label({0, y, kWidth, 22}, QStringLiteral("СПРАВКА - ДЕКЛАРАЦИЯ "), Style().Size(12).Bold().Centre());
    y += 22;
    t.Label({0, y, kWidth, 22}, QStringLiteral("ЗА ДАНЪК ВЪРХУ ДОБАВЕНАТА СТОЙНОСТ"),
            Style().Size(12).Bold().Centre());
    y += 26;
    PeriodLbl = &t.Label({0, y, kWidth, kRow}, {}, Style().Bold().Centre());
    y += kRow;
    InDDSLbl = &t.Label({0, y, 350, kRow}, {});
    EIKLbl = &t.Label({350, y, 350, kRow}, {});
    y += kRow;
    // The company's name and address (up to 150 letters each) take two lines when they need.
    NameLbl = &t.Label({0, y, kWidth, 2 * kRow}, {}, Style().Bold().Wrap());
    y += 2 * kRow;
    CityLbl = &t.Label({0, y, 200, 2 * kRow}, {}, Style().Wrap());
    AddressLbl = &t.Label({200, y, 500, 2 * kRow}, {}, Style().Wrap());
    y += 2 * kRow + 6;
    auto section = [&](const QString &title, const Line *lines, size_t n) {
        if (!title.isEmpty()) {
            t.Label({0, y, kWidth, kRow + 2}, title, Style().Bold());
            y += kRow + 4;
        }
        for (size_t i = 0; i < n; ++i) {
            const int cell = lines[i].cell;
            t.Label({0, y, 520, kRow}, QString::fromUtf8(lines[i].text), Style().Wrap()).borders =
                Border::All;
            t.Label({520, y, 40, kRow}, QStringLiteral("%1").arg(cell, 2, 10, QChar('0')),
                    Style().Centre())
                .borders = Border::All;
            report::Element &k = t.Label({560, y, 140, kRow}, {}, Style().Right());
            k.borders = Border::All;
            Kol.insert(cell, &k);
            y += kRow;
        }
        y += 6;
    };
    section(QStringLiteral("РАЗДЕЛ А: ДАННИ ЗА НАЧИСЛЕН ДАНЪК ВЪРХУ ДОБАВЕНАТА СТОЙНОСТ"), kSectionA,
            std::size(kSectionA));
    section(QStringLiteral("РАЗДЕЛ Б: ДАННИ ЗА УПРАЖНЕНО ПРАВО НА ДАНЪЧНИЯ КРЕДИТ"), kSectionB,
            std::size(kSectionB));
    section({}, kResult, std::size(kResult));
    MarkLbl = &t.Label({0, y, 20, kRow}, {}, Style().Bold().Centre());
    MarkLbl->borders = Border::All;
    t.Label({26, y, 674, kRow}, QStringLiteral("Искам възстановяване на ДДС"));
    y += kRow + 10;
    DeclareLbl = &t.Label({0, y, kWidth, kRow}, {});
    y += kRow + 10;
    DateLbl = &t.Label({0, y, 300, kRow}, {});
    DluznostLbl = &t.Label({400, y, 300, kRow}, {});
}

void TRepDeklMesForm::Fill(const DeklShown &d, bool dds166, const QDate &date)
{
    const DeklHeader &h = d.header;
    PeriodLbl->text = h.D0003.mid(4, 2) + "/" + h.D0003.left(4);
    NameLbl->text = h.D0002;
    CityLbl->text = h.City;
    AddressLbl->text = h.Address;
    InDDSLbl->text = QStringLiteral("ИН по ДДС: ") + h.D0001;
    EIKLbl->text = QStringLiteral("ИН: ") + h.EIK;
    for (auto it = Kol.begin(); it != Kol.end(); ++it)
        it.value()->text = d.cells[it.key()].text(2);
    DeclareLbl->text = h.MOL + QStringLiteral(" декларирам, че:");
    MarkLbl->text = (!d.cells[81].isZero() || dds166) ? QStringLiteral("X") : QString();
    DateLbl->text = date.toString("dd.MM.yyyy").replace('.', '/');
    DluznostLbl->text = h.Dluznost;
}

TRepVIESForm::TRepVIESForm()
{
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    SetMargins({38, 38, 38, 38});
    cdsVIESRep.setColumnCount(6);
    SetModel(&cdsVIESRep);
    auto &t = AddBand(BandKind::Title, 250);
    qreal y = 0;
    t.Label({0, y, kWidth, 22}, QStringLiteral("VIES ДЕКЛАРАЦИЯ"), Style().Size(12).Bold().Centre());
    y += 26;
    PeriodLbl = &t.Label({0, y, kWidth, kRow}, {}, Style().Bold());
    y += kRow + 4;
    t.Label({0, y, kWidth, kRow}, QStringLiteral("А. Данни за лицето, регистрирано по ДДС"), Style().Bold());
    y += kRow;
    InDDSLbl = &t.Label({0, y, kWidth, kRow}, {});
    y += kRow;
    NameLbl = &t.Label({0, y, kWidth, kRow}, {});
    y += kRow;
    AddressLbl = &t.Label({0, y, kWidth, kRow}, {});
    y += kRow + 4;
    t.Label({0, y, kWidth, kRow}, QStringLiteral("Б. Данни за декларатора"), Style().Bold());
    y += kRow;
    ImeLbl = &t.Label({0, y, kWidth, kRow}, {});
    y += kRow;
    EGNLbl = &t.Label({0, y, 350, kRow}, {});
    MarkR = &t.Label({350, y, 20, kRow}, {}, Style().Bold().Centre());
    MarkR->borders = Border::All;
    t.Label({375, y, 120, kRow}, QStringLiteral("представляващ"));
    MarkA = &t.Label({500, y, 20, kRow}, {}, Style().Bold().Centre());
    MarkA->borders = Border::All;
    t.Label({525, y, 120, kRow}, QStringLiteral("пълномощник"));
    y += kRow;
    AdrLiceLbl = &t.Label({0, y, kWidth, kRow}, {});
    y += kRow;
    CityLiceLbl = &t.Label({0, y, 450, kRow}, {});
    PKLbl = &t.Label({450, y, 250, kRow}, {});

    auto &ch = AddBand(BandKind::ColumnHeader, 30);
    const struct
    {
        qreal x, w;
        const char *text;
    } cols[] = {{0, 40, "No"},
                {40, 130, "ИН по ДДС"},
                {170, 140, "Вътреобщ.доставки"},
                {310, 140, "Тристранни сделки"},
                {450, 140, "Услуги по чл.22-24"},
                {590, 92, "Дан.период"}};
    for (const auto &c : cols)
        ch.Label({c.x, 0, c.w, 30}, QString::fromUtf8(c.text), Style().Bold().Centre().Wrap()).borders =
            Border::All;
    auto &d = AddBand(BandKind::Detail, kRow);
    d.Expr({0, 0, 40, kRow}, [](const report::Row &r) { return QString::number(r.row + 1); },
           Style().Right())
        .borders = Border::All;
    d.Field({cols[1].x, 0, cols[1].w, kRow}, 1).borders = Border::All;
    for (int c = 2; c <= 4; ++c)
        d.Field({cols[c].x, 0, cols[c].w, kRow}, c, Style().Right()).borders = Border::All;
    d.Field({cols[5].x, 0, cols[5].w, kRow}, 5, Style().Centre()).borders = Border::All;
    auto &s = AddBand(BandKind::Summary, 40);
    DateLbl = &s.Label({0, 16, 300, kRow}, {});
}

void TRepVIESForm::Fill(const DeklHeader &h, const QList<ViesRow> &rows, const QDate &date)
{
    PeriodLbl->text = QStringLiteral("Данъчен период: ") + h.D0003.mid(4, 2) + "/" + h.D0003.left(4);
    InDDSLbl->text = QStringLiteral("Идентификационен номер по ДДС: ") + h.D0001;
    NameLbl->text = QStringLiteral("Име/наименование: ") + h.D0002;
    AddressLbl->text = QStringLiteral("Адрес за кореспонденция: ") + h.City + ", " + h.Address;
    ImeLbl->text = QStringLiteral("Име: ") + h.ImeLice +
                   QStringLiteral(" декларирам, че представлявам лицето, посочено в кл.А и");
    EGNLbl->text = QStringLiteral("ЕГН/ЛНЧ: ") + h.EGNLice;
    AdrLiceLbl->text = QStringLiteral("Адрес (кв., ж.к., ул. №): ") + h.AdrLice;
    CityLiceLbl->text = QStringLiteral("Населено място (гр./с.): ") + h.CityLice;
    PKLbl->text = QStringLiteral("Пощенски код: ") + h.PKLice;
    MarkR->text = h.Representative ? QStringLiteral("X") : QString();
    MarkA->text = h.Representative ? QString() : QStringLiteral("X");
    DateLbl->text = QStringLiteral("Дата: ") + date.toString("dd.MM.yyyy");
    cdsVIESRep.setRowCount(0);
    for (int i = 0; i < rows.size(); ++i) {
        const ViesRow &r = rows[i];
        const QStringList cells = {QString::number(i + 1), r.vin,          r.vod.text(),
                                   r.triSdel.text(),       r.uslugi.text(), r.danPeriod};
        QList<QStandardItem *> items;
        for (const QString &c : cells)
            items << new QStandardItem(c);
        cdsVIESRep.appendRow(items);
    }
}

} // namespace mirt::vat
