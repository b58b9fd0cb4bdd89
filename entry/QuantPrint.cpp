#include "QuantPrint.h"

#include "MirtLibQt.h"
#include "SysPar.h"

#include <algorithm>

namespace mirt::entry {

using report::BandKind;
using report::Style;

namespace {
const QString kSignature = QStringLiteral("Подпис: ___________________________");
}

TRepQuantForm::TRepQuantForm(const QString &caption, const QString &giver,
                             const QList<Column> &columns, int quantity, bool grouped, qreal pt)
    : mGiver(giver), mColumns(columns), mQuantity(quantity), mGrouped(grouped), mPt(pt)
{
    SetTitle(caption);
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    const qreal mm = 96.0 / 25.4;
    SetMargins({12 * mm, 12 * mm, 12 * mm, 12 * mm});
    const qreal W = BandWidth();
    for (const Column &c : columns)
        mSamples << QString::fromUtf8(c.sample ? c.sample : "");

    auto &ph = AddBand(BandKind::PageHeader, 84);
    FirmaLbl = &ph.Label({0, 0, W * 0.6, 18}, QString(), Style().Bold());
    ph.Label({W * 0.6, 0, W * 0.4, 18}, QStringLiteral("Стр. {page}"), Style().Right());
    TitleLbl = &ph.Label({0, 24, W, 22}, QString(), Style().Size(10).Bold().Centre());
    PolucLbl = &ph.Label({0, 50, W, 16}, QString());
    AnalLbl = &ph.Label({0, 66, W, 16}, QString());

    auto &ch = AddBand(BandKind::ColumnHeader, 20);
    ch.frame = report::Border::Top | report::Border::Bottom;
    for (const Column &c : columns) {
        Style s = Style().Size(pt).Bold();
        if (c.mask)
            s.Right();
        mHeads << &ch.Label({0, 2, 0, 16}, QString::fromUtf8(c.title), s);
    }

    // A long name wraps and the row grows to hold it.
    auto &d = AddBand(BandKind::Detail, 16);
    d.grow = true;
    for (int i = 0; i < columns.size(); ++i) {
        const QRectF r(0, 0, 0, 16);
        if (columns[i].mask)
            mCells << &d.Number(r, i, QString::fromLatin1(columns[i].mask), Style().Size(pt).Right());
        else
            mCells << &d.Field(r, i, Style().Size(pt).Wrap(!columns[i].sample));
    }

    auto &s = AddBand(BandKind::Summary, 130);
    s.HLine(1, 0, W);
    mTotalLbl = &s.Label({0, 4, 0, 16}, QStringLiteral("О Б Щ О"), Style().Size(pt).Bold());
    for (int i = 0; i < columns.size(); ++i)
        mSums << (columns[i].sum ? &s.Sum({0, 4, 0, 16}, i, QString::fromLatin1(columns[i].mask),
                                          Style().Size(pt).Bold().Right())
                                 : nullptr);
    s.Label({0, 40, W * 0.2, 16}, QStringLiteral("ПОЛУЧИЛ:"), Style().Bold());
    s.Label({W * 0.2, 40, W * 0.8, 16}, kSignature);
    s.Label({0, 64, W * 0.2, 16}, mGiver.toUpper() + ':', Style().Bold());
    s.Label({W * 0.2, 64, W * 0.8, 16}, kSignature);
    OpisLbl = &s.Label({0, 92, W, 32}, QString(), Style().Wrap());
    SetQuantDecimals(3);
}

void TRepQuantForm::SetQuantDecimals(int decimals)
{
    mCells[mQuantity]->mask =
        mGrouped ? QStringLiteral("###,##0") + (decimals > 0 ? "." + QString(decimals, '0') : QString())
                 : NumberFormat(decimals);
    mSamples[mQuantity] = (mGrouped ? QStringLiteral("999 999 999") : QStringLiteral("999999")) +
                          (decimals > 0 ? "." + QString(decimals, '9') : QString());
    Place();
}

void TRepQuantForm::Place()
{
    const qreal W = BandWidth();
    // The caption and the sums print bold; the name takes the rest, at least 60 units.
    QList<report::FitColumn> cols;
    for (int i = 0; i < mColumns.size(); ++i) {
        report::FitColumn c;
        c.style = c.captionStyle = Style().Size(mPt);
        c.captionStyle.Bold();
        if (mColumns[i].sample) {
            c.captions = {QString::fromUtf8(mColumns[i].title)};
            c.values = {mSamples[i]};
            c.style.Bold(mColumns[i].sum);
        } else {
            c.min = 60;
            c.share = 1;
        }
        cols << c;
    }
    const QList<report::Placed> at = report::FitColumns(cols, W);
    for (int i = 0; i < mColumns.size(); ++i)
        for (report::Element *e : {mHeads[i], mCells[i], mSums[i]})
            if (e) {
                e->rect.setLeft(at[i].x);
                e->rect.setWidth(at[i].width);
            }
    // "О Б Щ О" takes the room before the first sum.
    int first = 0;
    while (first < mColumns.size() && !mColumns[first].sum)
        ++first;
    mTotalLbl->rect.setWidth(first > 0 && first < mColumns.size() ? mHeads[first]->rect.left()
                                                                  : W * 0.3);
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
                    {{"Вид", "EURO", nullptr},
                     {"Наименование", nullptr, nullptr},
                     {"Мярка", "99 999", "###,###"},
                     {"Количество", "", "###,##0.00"},
                     {"Курс", "9 999.999999", "###,##0.000000"},
                     {"Стойност", "999 999 999.99", "###,##0.00", true},
                     {"Курс БНБ", "9 999.9999", "###,##0.0000"},
                     {"Вал.разл.", "-999 999 999.99", "###,##0.00", true}},
                    3, true, 8)
{
    SetLines({}, 2);
}

void TRepEValForm::SetLines(const QList<ValLine> &lines, int quantDec)
{
    model.clear();
    model.setColumnCount(8);
    for (const ValLine &l : lines)
        AddRow({l.val, l.valName, double(l.valME), l.quant, l.kurs, l.suma, l.bnbKurs,
                ValPrintDiff(l)});
    SetQuantDecimals(quantDec);
    SetModel(&model);
}

TRepEMatForm::TRepEMatForm()
    : TRepQuantForm(QStringLiteral("Отпечатване на документ"), QStringLiteral("Доставил"),
                    {{"Код", "9999999999", nullptr},
                     {"Наименование", nullptr, nullptr},
                     {"Мярка", "куб.метъра", nullptr},
                     {"Количество", "", "###.###"},
                     {"Цена", "999999.9999", "0.00####"},
                     {"Стойност", "999999999.99", "0.00####", true},
                     {"Отстъп.", "999999999.99", "0.00####", true},
                     {"ДДС", "999999999.99", "0.00####", true},
                     {"Общо", "999999999.99", "0.00####", true}},
                    3, false, 7)
{
    SetLines({}, 2, 3);
}

void TRepEMatForm::SetLines(const QList<MatLine> &lines, int totalDec, int quantDec)
{
    model.clear();
    model.setColumnCount(9);
    for (const MatLine &l : lines)
        AddRow({l.mat, l.matName, l.matME, l.quant, l.cena, l.levaSt, l.discount, l.dds,
                MatTotal(l, totalDec)});
    SetQuantDecimals(quantDec);
    SetModel(&model);
}

} // namespace mirt::entry
