#include "RptMat8.h"

namespace mirt::stock {

namespace {
enum
{
    ENDQ = 12,
    ENDS = 14
};

const Span kCode{1.3, 29.1}, kName{31.0, 52.4}, kUnit{84.4, 13.2}, kPrice{98.2, 15.9};
const Span kQuant{115.4, 18.5}, kValue{135.2, 23.8};
// The three column groups: by the books, the counted stock and the difference.
const qreal kGroups[] = {115.4, 159.8, 204.3};
const qreal kValueOffset = 135.2 - 115.4;
} // namespace

TRepMat8Form::TRepMat8Form(const LayoutInput &in) : TStockLayout(in)
{
    Page(Orientation::Landscape, 15, 15);
    PageHeader({79.9, 171.2 - 79.9}, 12, 10, Mm(16.1));

    const QList<NumCol> nums = {
        Num(kQuant, {}, ItemValue(Cell(ENDQ)), QuantMask(true), true),
        Num(kValue, {}, ItemValue(Cell(ENDS)), QStringLiteral("#,##0.00"), true),
    };
    const int price = ItemValue([](const OutRow &r) {
        const Dec q = r.cells.value(ENDQ).value, v = r.cells.value(ENDS).value;
        return QVariant(q.isZero() || v.isZero() ? 0.0 : v.Div(q, 4).toDouble());
    });

    // Column header: a row per level above the item's; the item takes two rows, the column
    // groups over the quantity and value headings.
    Band &ch = AddBand(report::BandKind::ColumnHeader, Mm(13.5));
    qreal t = 1;
    for (QChar level : Levels()) {
        if (level == '1') {
            Head(ch, t, kCode, QStringLiteral("СМЕТКА"));
            t += 16;
        } else if (level == '2') {
            Head(ch, t, kCode, QStringLiteral("ОБЕКТ"));
            Head(ch, t, {kName.left, 83.1}, QStringLiteral("НАИМЕНОВАНИЕ НА ОБЕКТА"));
            t += 16;
        } else {
            const char *const groups[] = {"ПО СЧЕТОВОДНИ ДАННИ", "УСТАНОВЕНА НАЛИЧНОСТ",
                                          "УСТАНОВЕНА РАЗЛИКА"};
            for (int i = 0; i < 3; ++i) {
                Head(ch, t, {kGroups[i], 43.7}, QString::fromUtf8(groups[i]), Qt::AlignHCenter);
                Head(ch, t + 16, {kGroups[i], 18.5}, QStringLiteral("Количество"), Qt::AlignRight);
                Head(ch, t + 16, {kGroups[i] + kValueOffset, 23.8}, QStringLiteral("Стойност"),
                     Qt::AlignRight);
            }
            Head(ch, t + 16, kCode, in.spec.kindLabel);
            Head(ch, t + 16, kUnit, QStringLiteral("Мярка"));
            Head(ch, t + 16, kPrice, QStringLiteral("Ср. цена"), Qt::AlignRight);
            t += 32;
        }
    }
    ch.height = t + 2;
    Rule(ch, ch.height - 1);

    for (int k = 0; k < GroupCount(); ++k) {
        report::Group &g = LevelGroup(k, Mm(k == 0 ? 5.3 : 5.0), Mm(4.5));
        g.repeatHeader = k == 0;
        const Style head = Style().Size(k == 0 ? 9 : 8).Bold();
        g.header.Expr(
            At(kCode, 0, Mm(5.0)), [k](const Row &r) { return LevelCode(r, k); }, head);
        g.header.Expr(
            At({kName.left, 83.1}, 0, Mm(5.0)), [k](const Row &r) { return LevelName(r, k); },
            head);
        g.footer.Expr(
            At(kCode, 0, Mm(4.5)), [k](const Row &r) { return LevelCode(r, k); }, Style().Size(8));
        g.footer.Expr(
            At({kName.left, 83.1}, 0, Mm(4.5)), [k](const Row &r) { return LevelName(r, k); },
            Style().Size(8));
        Sums(g.footer, nums, Mm(4.5), 8, true);
    }

    Band &d = ItemBand(Mm(4.5));
    RowKeys(d, kCode, kName, kUnit, Mm(4.5));
    d.Number(At(kPrice, 0, Mm(4.5)), price, QStringLiteral("0.0000;;#.#"), Style().Size(8).Right());
    Numbers(d, nums, false, Mm(4.5), 8);

    SummaryBand({1.3, 110}, nums, Mm(5.6));

    Fill();
}

} // namespace mirt::stock
