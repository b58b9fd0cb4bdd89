#include "RptMat8.h"

namespace mirt::stock {

namespace {
using namespace nal;

// The columns as designed: the least each takes.
const Span kCode{1.3, 29.1}, kName{31.0, 52.4}, kUnit{84.4, 13.2}, kPrice{98.2, 15.9};
const Span kQuant{115.4, 18.5}, kValue{135.2, 23.8};
} // namespace

TRepMat8Form::TRepMat8Form(const LayoutInput &in) : TStockLayout(in)
{
    Page(Orientation::Landscape, 15, 15);
    PageHeader({79.9, 171.2 - 79.9}, 12, 10, Mm(16.1));

    QList<NumCol> nums = {
        Num(kQuant, {}, ItemValue(Cell(ENDQ)), QuantMask(true), true),
        Num(kValue, {}, ItemValue(Cell(ENDS)), QStringLiteral("#,##0.00"), true),
    };
    const int price = ItemValue([](const OutRow &r) {
        const Dec q = r.cells.value(ENDQ).value, v = r.cells.value(ENDS).value;
        return QVariant(q.isZero() || v.isZero() ? 0.0 : v.Div(q, 4).toDouble());
    });

    // Every column as wide as its caption and longest value, the name taking the rest: the
    // price, then the three column groups (by the books, the counted stock and the
    // difference), each of a quantity and a value as wide as the books' ones.
    const QString priceMask = QStringLiteral("0.0000;;#.#");
    NumCol priceCol = Num(kPrice, QStringLiteral("Ср. цена"), price, priceMask, false);
    Span code = kCode, name = kName, unit = kUnit;
    for (NumCol &n : nums)
        n.head = QStringLiteral("Количество");
    nums[1].head = QStringLiteral("Стойност");
    QList<NumCol> hand = nums; // the counted stock and the difference, printed empty
    hand << nums;
    for (NumCol &n : hand)
        n.item = -1;
    QList<NumCol *> fitted{&priceCol, &nums[0], &nums[1]};
    for (NumCol &n : hand)
        fitted << &n;
    FitSpans(code, name, unit, fitted,
             {in.spec.kindLabel, QStringLiteral("СМЕТКА"), QStringLiteral("ОБЕКТ")},
             {QStringLiteral("Мярка")}, BandWidth() * 25.4 / 96.0);
    // The groups' headings over their two columns; the object's name over the unit and the
    // price, up to the numbers.
    const Span groups[] = {{nums[0].at.left, nums[1].at.left + nums[1].at.width - nums[0].at.left},
                           {hand[0].at.left, hand[1].at.left + hand[1].at.width - hand[0].at.left},
                           {hand[2].at.left, hand[3].at.left + hand[3].at.width - hand[2].at.left}};
    const QList<NumCol> columns[] = {nums, {hand[0], hand[1]}, {hand[2], hand[3]}};
    const Span wide{name.left, nums[0].at.left - 0.5 - name.left};

    // Column header: a row per level above the item's; the item takes two rows, the column
    // groups over the quantity and value headings.
    Band &ch = AddBand(report::BandKind::ColumnHeader, Mm(13.5));
    qreal t = 1;
    for (QChar level : Levels()) {
        if (level == '1') {
            Head(ch, t, code, QStringLiteral("СМЕТКА"));
            t += 16;
        } else if (level == '2') {
            Head(ch, t, code, QStringLiteral("ОБЕКТ"));
            Head(ch, t, wide, QStringLiteral("НАИМЕНОВАНИЕ НА ОБЕКТА"));
            t += 16;
        } else {
            const char *const heads[] = {"ПО СЧЕТОВОДНИ ДАННИ", "УСТАНОВЕНА НАЛИЧНОСТ",
                                         "УСТАНОВЕНА РАЗЛИКА"};
            for (int i = 0; i < 3; ++i) {
                Head(ch, t, groups[i], QString::fromUtf8(heads[i]), Qt::AlignHCenter);
                for (const NumCol &n : columns[i])
                    Head(ch, t + 16, n.at, n.head, Qt::AlignRight);
            }
            Head(ch, t + 16, code, in.spec.kindLabel);
            Head(ch, t + 16, unit, QStringLiteral("Мярка"));
            Head(ch, t + 16, priceCol.at, priceCol.head, Qt::AlignRight);
            t += 32;
        }
    }
    ch.height = t + 2;
    Rule(ch, ch.height - 1);

    // A long name wraps and its band grows to hold it.
    for (int k = 0; k < GroupCount(); ++k) {
        const qreal headH = Mm(k == 0 ? 5.3 : 5.0);
        report::Group &g = LevelGroup(k, headH, Mm(4.5));
        g.repeatHeader = k == 0;
        g.header.grow = g.footer.grow = true;
        const Style head = Style().Size(k == 0 ? 9 : 8).Bold();
        g.header.Expr(
            At(code, 0, Mm(5.0)), [k](const Row &r) { return LevelCode(r, k); }, head);
        g.header.Expr(
            At(wide, 0, headH), [k](const Row &r) { return LevelName(r, k); }, Style(head).Wrap());
        g.footer.Expr(
            At(code, 0, Mm(4.5)), [k](const Row &r) { return LevelCode(r, k); }, Style().Size(8));
        g.footer.Expr(
            At(wide, 0, Mm(4.5)), [k](const Row &r) { return LevelName(r, k); },
            Style().Size(8).Wrap());
        Sums(g.footer, nums, Mm(4.5), 8, true);
    }

    Band &d = ItemBand(Mm(4.5));
    RowKeys(d, code, name, unit, Mm(4.5));
    d.Number(At(priceCol.at, 0, Mm(4.5)), price, priceMask, Style().Size(8).Right());
    Numbers(d, nums, false, Mm(4.5), 8);

    SummaryBand({code.left, nums[0].at.left - 0.5 - code.left}, nums, Mm(5.6));

    Fill();
}

} // namespace mirt::stock
