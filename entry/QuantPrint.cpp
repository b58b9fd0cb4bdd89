#include "QuantPrint.h"

#include "MirtLibQt.h"
#include "SysPar.h"

#include <algorithm>

namespace mirt::entry {

using report::BandKind;
using report::FitWidth;
using report::Style;

namespace {
const QString kSignature = QStringLiteral("Подпис: ___________________________");
}

TRepQuantForm::TRepQuantForm(const QString &caption, const QString &giver,
                             const QList<Column> &columns)
    : mGiver(giver)
{
    SetTitle(caption);
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    const qreal mm = 96.0 / 25.4;
    SetMargins({12 * mm, 12 * mm, 12 * mm, 12 * mm});
    const qreal W = BandWidth();
    // The lines print in 7 points: nine digits of every amount beside a name that wraps.
    const Style cs = Style().Size(7).Bold(), vs = Style().Size(7);
    QList<qreal> widths;
    qreal used = 0;
    int names = 0;
    for (const Column &c : columns) {
        qreal w = 0;
        if (c.longest)
            w = std::max(FitWidth(cs, {QString::fromUtf8(c.title)}, true),
                         FitWidth(vs, {QString::fromUtf8(c.longest)}, c.sum));
        else
            ++names;
        widths << w;
        used += w;
    }
    const qreal rest = std::max<qreal>(0, W - used);
    QList<QRectF> at;
    qreal x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const qreal w = columns[i].longest ? widths[i] + (names ? 0 : rest / columns.size())
                                           : rest / names;
        at << QRectF(x, 0, w, 16);
        x += w;
    }

    auto &ph = AddBand(BandKind::PageHeader, 84);
    FirmaLbl = &ph.Label({0, 0, W * 0.6, 18}, QString(), Style().Bold());
    ph.Label({W * 0.6, 0, W * 0.4, 18}, QStringLiteral("Стр. {page}"), Style().Right());
    TitleLbl = &ph.Label({0, 24, W, 22}, QString(), Style().Size(11).Bold().Centre());
    PolucLbl = &ph.Label({0, 50, W, 16}, QString());
    AnalLbl = &ph.Label({0, 66, W, 16}, QString());

    auto &ch = AddBand(BandKind::ColumnHeader, 20);
    ch.frame = report::Border::Top | report::Border::Bottom;
    for (int i = 0; i < columns.size(); ++i) {
        Style s = cs;
        if (columns[i].mask)
            s.Right();
        ch.Label(at[i].translated(0, 2), QString::fromUtf8(columns[i].title), s);
    }

    auto &d = AddBand(BandKind::Detail, 16);
    d.grow = true;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].mask)
            d.Number(at[i], i, QString::fromLatin1(columns[i].mask), Style(vs).Right());
        else
            d.Field(at[i], i, Style(vs).Wrap(!columns[i].longest));
    }

    auto &s = AddBand(BandKind::Summary, 130);
    s.HLine(1, 0, W);
    int first = 0;
    while (first < columns.size() && !columns[first].sum)
        ++first;
    s.Label({0, 4, first > 0 ? at[first - 1].right() : W * 0.3, 16}, QStringLiteral("О Б Щ О"),
            Style().Bold());
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].sum)
            s.Sum(at[i].translated(0, 4), i, QString::fromLatin1(columns[i].mask),
                  Style(cs).Right());
    s.Label({0, 40, W * 0.2, 16}, QStringLiteral("ПОЛУЧИЛ:"), Style().Bold());
    s.Label({W * 0.2, 40, W * 0.8, 16}, kSignature);
    s.Label({0, 64, W * 0.2, 16}, mGiver.toUpper() + ':', Style().Bold());
    s.Label({W * 0.2, 64, W * 0.8, 16}, kSignature);
    OpisLbl = &s.Label({0, 92, W, 32}, QString(), Style().Wrap());
}

void TRepQuantForm::SetHeading(const QString &title, const QString &poluc, const QString &anal,
                               const QString &opis)
{
    TitleLbl->text = title;
    PolucLbl->text = QStringLiteral("Получил: ") + poluc.trimmed();
    AnalLbl->text = mGiver + QStringLiteral(": ") + anal.trimmed();
    OpisLbl->text = opis;
}

void TRepQuantForm::BeforePrint() { FirmaLbl->text = SysName; }

void TRepQuantForm::AddRow(const QVariantList &values)
{
    QList<QStandardItem *> items;
    for (const QVariant &v : values) {
        auto *it = new QStandardItem;
        it->setData(v, Qt::DisplayRole);
        items << it;
    }
    model.appendRow(items);
}

TRepEValForm::TRepEValForm()
    : TRepQuantForm(QStringLiteral("Документ за валута"), QStringLiteral("Предал"),
                    {{"Вид", "WWWW", nullptr},
                     {"Наименование", nullptr, nullptr},
                     {"Мярка", "999 999", "###,###"},
                     {"Количество", "-999 999 999.99", "###,##0.00"},
                     {"Курс", "99 999.999999", "###,##0.000000"},
                     {"Стойност", "-999 999 999.99", "###,##0.00", true},
                     {"Курс БНБ", "99 999.9999", "###,##0.0000"},
                     {"Вал.разл.", "-999 999 999.99", "###,##0.00", true}})
{
    SetLines({});
}

void TRepEValForm::SetLines(const QList<ValLine> &lines)
{
    model.clear();
    model.setColumnCount(8);
    for (const ValLine &l : lines)
        AddRow({l.val, l.valName, double(l.valME), l.quant, l.kurs, l.suma, l.bnbKurs,
                ValPrintDiff(l)});
    SetModel(&model);
}

TRepEMatForm::TRepEMatForm()
    : TRepQuantForm(QStringLiteral("Отпечатване на документ"), QStringLiteral("Доставил"),
                    {{"Код", "9999999999", nullptr},
                     {"Наименование", nullptr, nullptr},
                     {"Мярка", "килограм", nullptr},
                     {"Количество", "-999999.999", "###.###"},
                     {"Цена", "999999.99", "0.00####"},
                     {"Стойност", "-999999999.99", "0.00####", true},
                     {"Отстъп.", "-999999999.99", "0.00####", true},
                     {"ДДС", "-999999999.99", "0.00####", true},
                     {"Общо", "-999999999.99", "0.00####", true}})
{
    SetLines({}, 2);
}

void TRepEMatForm::SetLines(const QList<MatLine> &lines, int totalDec)
{
    model.clear();
    model.setColumnCount(9);
    for (const MatLine &l : lines)
        AddRow({l.mat, l.matName, l.matME, l.quant, l.cena, l.levaSt, l.discount, l.dds,
                MatTotal(l, totalDec)});
    SetModel(&model);
}

} // namespace mirt::entry
