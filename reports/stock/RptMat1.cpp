/*
 * Builds the printed balance layout in one constructor shared by stock and currency, with the
 * report code choosing the page and the extra columns. The column descriptions are gathered first,
 * then fitted to the band width, and only then used to place the headings, groups, item rows and
 * summary, so these line up. The order matters: a band placed before the fitting would keep the
 * starting positions. Filling comes last and decides which rows are kept.
 */
#include "RptMat1.h"

namespace mirt::stock {

namespace {
using namespace nal;

// Starting spans in millimetres, each a left edge and a width: {107.4, 13.2} runs from 107.4 to
// 120.6. The fitting works on copies, so the tables stay unchanged.
struct Columns
{
    Span code, name, unit, quant, price, value, extra1, extra2, extra3;
};
// The last span is {0, 0} because only the currency layout with code 8 has a third extra column.
const Columns kStock{{1.3, 26.5},   {28.3, 78.3},  {107.4, 13.2}, {122.0, 18.5}, {141.6, 18.5},
                     {160.9, 23.8}, {185.5, 27.0}, {213.5, 23.8}, {0, 0}};
const Columns kCurrency{{1.3, 29.1},   {31.0, 69.8},  {101.9, 11.9}, {114.6, 18.5}, {134.1, 18.5},
                        {153.2, 23.8}, {177.5, 22.8}, {201.1, 23.8}, {226.0, 22.2}};

// The average price of the layout: to four decimals, none without both amounts.
QVariant SrCena(const OutRow &r)
{
    // Both amounts are tested before Div, which keeps a zero divisor out. A quantity of 3 and a
    // value of 10 give 3.3333.
    const Dec q = r.cells.value(ENDQ).value, v = r.cells.value(ENDS).value;
    return q.isZero() || v.isZero() ? 0.0 : v.Div(q, 4).toDouble();
}
} // namespace

TRepMat1Form::TRepMat1Form(const LayoutInput &in, bool currency) : TStockLayout(in)
{
    const Columns &c = currency ? kCurrency : kStock;
    const int code = in.spec.code;
    const bool special = code == 4 || code == 5;

    // Page, title and page number as the report code sets them.
    Span title = Px(188, 422);
    // Size 10 survives only for the currency layout with code 1; the other currency codes are
    // raised to 12 below.
    qreal titlePt = currency ? 10 : 12;
    if (currency) {
        if (code == 1)
            Page(Orientation::Portrait, 15, 20);
        else
            Page(Orientation::Landscape, code == 4 ? 25 : 15, code == 4 ? 25 : 15);
        if (code != 1) {
            title = Px(206, 532);
            titlePt = 12;
        } else {
            title = Px(188, 325);
        }
    } else if (code == 1) {
        Page(Orientation::Portrait, 15, 15);
    } else {
        Page(Orientation::Landscape, code == 4 ? 30 : 20, code == 4 ? 30 : 20);
        title = Px(220, 422);
    }
    PageHeader(title, titlePt, 10);

    // The extra columns of the report.
    struct Extra
    {
        Span at;
        QString head;
        int field;
        QString mask;
        // A text column is kept out of the numeric list and gets its own heading and field; its
        // mask is not used.
        bool text;
    };
    QList<Extra> extras;
    // Currency codes 4, 5 and 8 replace this position; stock takes it from the table as it stands.
    Span extra1 = c.extra1;
    if (currency && code == 4)
        extra1 = Px(675, 120);
    else if (currency && (code == 5 || code == 8))
        extra1 = Px(671, 86);
    if (code == 4) {
        extras << Extra{extra1,
                        currency ? QStringLiteral("ПОСЛЕДЕН РАЗХОД")
                                 : QStringLiteral("ПОСЛ.РАЗХОД"),
                        LASTDAY,
                        {},
                        true};
    } else if (code == 5) {
        const QString mask = QuantMask();
        extras << Extra{extra1, QStringLiteral("МИН. ЗАПАС"), MINZAP, mask, false}
               << Extra{c.extra2, QStringLiteral("РАЗЛИКА"), RAZL, mask, false};
    } else if (code == 8 && currency) {
        // Here the MINZAP cell fills the ФИКСИНГ column, while the FIXING cell fills ПО ФИКСИНГ,
        // so the field names must not be matched to the headings.
        extras << Extra{extra1, QStringLiteral("ФИКСИНГ"), MINZAP, QStringLiteral("0.000000;;#.#"),
                        false}
               << Extra{c.extra2, QStringLiteral("ПО ФИКСИНГ"), FIXING, QStringLiteral("0.00;;#.#"),
                        false}
               << Extra{c.extra3, QStringLiteral("ВАЛ.РАЗЛИКА"), VALRAZL,
                        QStringLiteral("0.00;;#.#"), false};
    }

    const QString suma = QStringLiteral("0.00;;#.#");
    QList<NumCol> nums;
    // The closing flag marks the columns to be totalled. The average price is left out because
    // averages do not add up.
    nums << Num(c.quant, QStringLiteral("КОЛ-ВО"), ItemValue(Cell(ENDQ)), QuantMask(), true)
         << Num(c.price, QStringLiteral("СР. ЦЕНА"), ItemValue(SrCena),
                currency ? QStringLiteral("0.000000;;#.#") : QStringLiteral("0.0000;;#.#"), false)
         << Num(c.value, QStringLiteral("СТОЙНОСТ"), ItemValue(Cell(ENDS)), suma, true);
    for (const Extra &e : extras)
        if (!e.text) {
            nums << Num(e.at, e.head, ItemValue(Cell(e.field)), e.mask, false);
            // The differences can be negative.
            if (e.field == RAZL || e.field == VALRAZL)
                nums.last().sample = '-' + Longest(e.mask);
        }
    // Stays -1 when the report has no text column; the heading and the item field are both placed
    // only after testing it.
    int lastDay = -1;
    for (const Extra &e : extras)
        if (e.text)
            lastDay = ItemValue(Text(e.field));

    // Every column as wide as its caption and longest value, the name taking the rest; the
    // date of the last issue after the numbers.
    Span codeAt = c.code, name = c.name, unit = c.unit;
    NumCol lastDayCol;
    // Holds pointers into nums and to lastDayCol, so nums must not grow until FitSpans has
    // adjusted the columns through them.
    QList<NumCol *> fitted;
    for (NumCol &n : nums)
        fitted << &n;
    for (const Extra &e : extras)
        if (e.text) {
            // The value index is -1 because the date is printed by its own field; with no mask to
            // measure, the sample supplies the width.
            lastDayCol = Num(e.at, e.head, -1, {}, false);
            lastDayCol.sample = QStringLiteral("31.12.2024");
            fitted << &lastDayCol;
        }
    const QString objectHead =
        currency ? QStringLiteral("БАНКА(ВАЛ.КАСА)") : QStringLiteral("ОБЕКТ");
    // The band width is converted from pixels at 96 per inch to millimetres, the unit of the
    // spans: 960 pixels give 254 mm.
    FitSpans(codeAt, name, unit, fitted, {in.spec.kindLabel, objectHead, QStringLiteral("СМЕТКА")},
             {QStringLiteral("МЯРКА"), QStringLiteral("ОБЩО ")}, BandWidth() * 25.4 / 96.0);

    // Column header: a row per grouping level, the item's with the column labels; the
    // reports without grouping keep every label in the first row.
    Band &ch = AddBand(report::BandKind::ColumnHeader, 18);
    auto itemRow = [&](qreal top) {
        Head(ch, top, codeAt, in.spec.kindLabel);
        Head(ch, top, name, QStringLiteral("НАИМЕНОВАНИЕ "));
        Head(ch, top, unit, QStringLiteral("МЯРКА"));
        for (const NumCol &n : nums)
            Head(ch, top, n.at, n.head, Qt::AlignRight);
        if (lastDay >= 0)
            Head(ch, top, lastDayCol.at, lastDayCol.head);
    };
    // The end of a single heading row; with grouping levels, LevelHeadings calls itemRow itself
    // and returns the end instead.
    qreal end = HeadTop(1);
    if (special) {
        itemRow(HeadTop(0));
    } else {
        end = LevelHeadings(ch, codeAt, name, objectHead,
                            currency ? QStringLiteral("НАИМЕНОВАНИЕ")
                                     : QStringLiteral("НАИМЕНОВАНИЕ НА ОБЕКТА"),
                            itemRow);
    }
    // At least 18 high, with the rule one unit above the bottom: an end of 33 gives height 34 and
    // a rule at 33.
    ch.height = std::max<qreal>(18, end + 1);
    Rule(ch, ch.height - 1);

    // Groups: the level's code and name; the footer with the quantity and value. A long name
    // wraps and its band grows to hold it.
    for (int k = 0; k < GroupCount(); ++k) {
        report::Group &g = LevelGroup(k, 20, 18);
        g.header.grow = g.footer.grow = true;
        const qreal pt = k == 0 ? 9 : 8;
        Rule(g.header, 0);
        // The level is captured by value because the expression is evaluated for rows later, when
        // the loop variable is gone.
        g.header.Expr(
            At(codeAt, 2, 16), [k](const Row &r) { return LevelCode(r, k); },
            Style().Size(pt).Bold());
        g.header.Expr(
            At(name, 2, 18), [k](const Row &r) { return LevelName(r, k); },
            Style().Size(pt).Bold().Wrap());
        g.footer.Expr(
            At(codeAt, 0, 16), [k](const Row &r) { return LevelCode(r, k); }, Style().Size(8));
        g.footer.Expr(
            At(name, 0, 18), [k](const Row &r) { return LevelName(r, k); },
            Style().Size(8).Wrap());
        g.footer.Label(At(unit, 0, 16),
                       currency && k == 1 ? QStringLiteral("ОБЩО ") : QStringLiteral("ОБЩО"),
                       Style().Size(8).Bold());
        Sums(g.footer, nums, 16, 8, true);
        if (k == 1)
            g.footer.frame = report::Border::Bottom;
    }

    Band &d = ItemBand(16);
    RowKeys(d, codeAt, name, unit, 16);
    Numbers(d, nums, false, 16, 8);
    if (lastDay >= 0)
        d.Field(At(lastDayCol.at, 0, 16), lastDay, Style().Size(8));

    // The total's caption spans from the left edge of the code to the right edge of the unit,
    // using the fitted positions.
    SummaryBand({codeAt.left, unit.left + unit.width - codeAt.left}, nums);

    // The currency layout leaves out the rows with neither quantity nor value.
    Fill([currency](const OutRow &r) {
        // Stock keeps every row. For currency one amount is enough, judged after rounding to six
        // decimals: 0.0000004 counts as zero, 0.000001 does not.
        return !currency || !r.cells.value(ENDQ).value.Round(6).isZero() ||
               !r.cells.value(ENDS).value.Round(6).isZero();
    });
}

} // namespace mirt::stock
