/*
 * Lays out the movement reports, one row per item with optional document lines under it. A derived
 * constructor fills a Setup with its columns and captions, registers how their values are read,
 * and ends with the shared Build. Build works on a copy: it sets the page, fits the columns to its
 * width, then adds the page header, column headings, group totals, item band, document bands and
 * summary, and fills the rows last. The fitted spans are the shared state of that sequence, so
 * whatever draws at a column position must come after the fitting.
 */
#include "RptMat6.h"

#include <algorithm>

namespace mirt::stock {

namespace {
// WRAZH and WRAZHDOC field indexes.
enum
{
    // Fields of the item row. The numbering runs on from 7, so QUANT is 7, VALST 9, DOCST 11 and
    // PROFIT 18. An entry inserted in the middle moves the ones after it to other fields of the
    // data.
    VALKEY = 5,
    QUANT = 7,
    VALCENA,
    VALST,
    EDCENA,
    DOCST,
    OTCQUANT,
    OTCCENA,
    DOSTST,
    OTSSUMA,
    DDSSUMA,
    AKCIZ,
    PROFIT
};
// Fields of a document line, a numbering of its own: 7 is TIP here but QUANT in the item row. Use
// these inside DocValue and the upper list inside ItemValue; the compiler accepts a mix-up, since
// both are plain integers.
enum
{
    VAL = 5,
    TIP = 7,
    NOMER,
    DATA,
    ARC,
    ARCN,
    QU,
    DVALCENA,
    VALS,
    DEDCENA,
    DOCS,
    DOTCCENA,
    DOSTS,
    OTSS,
    DDS,
    AKC
};

// Amounts are shown with two decimals. Prices are shown with at least two and at most four, which
// matches the four decimals Price divides to.
const QString kAmount = QStringLiteral("0.00;;#.#");
const QString kPrice = QStringLiteral("0.00##;;#.#");

// A price of the layout: `value` / `quantity` to four decimals, 0 without a quantity.
TStockLayout::Value Price(int value, int quantity)
{
    // The two field indexes are captured by value because the reader is called later, row by row.
    // An amount of 10.00 over a quantity of 3 gives 3.3333. The zero test comes before the
    // division, so a row without quantity never divides.
    return [value, quantity](const OutRow &r) {
        const Dec q = r.cells.value(quantity).value;
        return QVariant(q.isZero() ? 0.0 : r.cells.value(value).value.Div(q, 4).toDouble());
    };
}
} // namespace

TMovementLayout::TMovementLayout(const LayoutInput &in) : TStockLayout(in)
{
    // Set in the common base so that it is in place before any of the four derived constructors
    // reaches Build.
    mUnitField = 6;
}

void TMovementLayout::FitColumns(Setup &s, const QString &kindLabel, qreal pageMm)
{
    // FitSpans gets pointers to the columns and moves them in place, so s.nums must not grow or
    // shrink while the pointers are in use. The code, name and unit spans are adjusted together
    // with them, which makes the positions given in the constructors starting values only.
    QList<NumCol *> nums;
    for (NumCol &n : s.nums)
        nums << &n;
    FitSpans(s.code, s.name, s.unit, nums, {kindLabel, s.objectHead}, {s.unitHead}, pageMm,
             s.amountSample, s.numPt);
}

void TMovementLayout::Build(const Setup &given)
{
    // The page comes first because BandWidth depends on its orientation and margins. The width is
    // converted from 96 per inch to millimetres, the unit of the spans: 960 becomes 254. The
    // fitting changes the copy s, and the caller's Setup stays as it was.
    Page(Orientation::Landscape, given.sideMm, given.sideMm);
    Setup s = given;
    FitColumns(s, mIn.spec.kindLabel, BandWidth() * 25.4 / 96.0);
    mNumPt = s.numPt;
    PageHeader({60, 130}, s.titlePt, 10);
    // Odd report numbers carry document lines: 9 prints them, 8 does not. The document captions
    // come from docBandHeads where a layout gives them, otherwise from the three labels built
    // here, and the document columns are fitted to whichever set will be printed.
    const bool docs = Documents();
    const QStringList docLabels = {QStringLiteral("Тип док."), s.numbHead, s.arcHead};
    const DocSpans ds =
        FitDocSpans(s.code.left, s.docBandHeads.isEmpty() ? docLabels : s.docBandHeads, 8,
                    s.docPt, s.docPt, s.arcSep);

    // The height of 18 is provisional; the final one is set once the heading rows are known.
    Band &ch = AddBand(report::BandKind::ColumnHeader, 18);
    Rule(ch, 0);
    // LevelHeadings calls back with the top of the item's heading row and returns where the next
    // row may start. A column with a negative item index has no item value and so gets no caption
    // here.
    qreal t = LevelHeadings(ch, s.code, s.name, s.objectHead, s.objectNameHead, [&](qreal top) {
        Head(ch, top, s.code, mIn.spec.kindLabel);
        if (!s.itemNameHead.isEmpty())
            Head(ch, top, s.name, s.itemNameHead);
        Head(ch, top, s.unit, s.unitHead);
        for (const NumCol &n : s.nums)
            if (n.item >= 0)
                Head(ch, top, n.at, n.head, Qt::AlignRight, s.numPt);
    });
    // The document labels: a row of the column header, or a band over each row's lines.
    auto docHeads = [&](Band &b, qreal top, const QStringList &labels) {
        // The first three labels belong to the type, number and archive columns. Any further
        // labels are taken in the order of the columns that have a document value, so a columns
        // list and its labels must be kept in step. With just three labels, a column uses its
        // docHead, or its own caption if that is empty.
        Head(b, top, ds.tip, labels.value(0));
        Head(b, top, ds.numb, labels.value(1));
        Head(b, top, ds.arc, labels.value(2));
        int i = 3;
        for (const NumCol &n : s.nums)
            if (n.doc >= 0)
                Head(b, top, n.at,
                     labels.size() > 3 ? labels.value(i++)
                                       : (n.docHead.isEmpty() ? n.head : n.docHead),
                     Qt::AlignRight);
    };
    if (docs && s.docBandHeads.isEmpty()) {
        docHeads(ch, t, docLabels);
        t += 16;
    }
    // The height follows the rows actually drawn: with t at 50 the band is 51 high and the closing
    // rule lies at 50.
    ch.height = t + 1;
    Rule(ch, ch.height - 1);

    // The total's caption runs from the left edge of the code to the right edge of the unit. With
    // a code at 1.3 and a unit at 78.0 that is 13.5 wide, the span is 90.2 wide.
    const Span total{s.code.left, s.unit.left + s.unit.width - s.code.left};
    TotalForGroups(s.code, s.name, total, s.nums);

    // The rows stand out bold above their document lines.
    Band &d = ItemBand(16);
    RowKeys(d, s.code, s.name, s.unit, 16, docs);
    Numbers(d, s.nums, false, 16, s.numPt, docs);

    if (docs) {
        // Only a layout with docBandHeads gets this separate band; the others already have their
        // document captions in the column header.
        if (!s.docBandHeads.isEmpty()) {
            Band &dh = DocHeadBand(16);
            docHeads(dh, 0, s.docBandHeads);
            Rule(dh, 15);
        }
        const int tip = DocValue(Text(TIP));
        const int numb =
            DocValue([](const OutRow &l) { return QVariant(DocNumbText(l, NOMER, DATA)); });
        // The separator is copied into the reader, because s is local to Build and the reader is
        // still needed after Build returns.
        const QString sep = s.arcSep;
        const int arc =
            DocValue([sep](const OutRow &l) { return QVariant(DocArcText(l, ARC, ARCN, sep)); });
        Band &dl = DocBand(14);
        dl.Field(At(ds.tip, 0, 14), tip, Style().Size(s.docPt));
        dl.Field(At(ds.numb, 0, 14), numb, Style().Size(s.docPt));
        dl.Field(At(ds.arc, 0, 14), arc, Style().Size(s.docPt));
        Numbers(dl, s.nums, true, 14, s.docPt);
    }

    SummaryBand(total, s.nums);

    // Filling comes last, when the values and bands are all registered. The predicate tells
    // document lines by a TIP that is not blank.
    Fill({}, [](const OutRow &l) { return !CellString(l, TIP).trimmed().isEmpty(); });
}

// Without the currency view, reports 8 to 11 show two prices and the others one. The columns need
// no gap kept for an absent one, since the fitting places them anew.
TRepMat6Form::TRepMat6Form(const LayoutInput &in) : TMovementLayout(in)
{
    // The currency columns follow "Колони за валута"; without them the prices take their
    // place, the report price only for the consumption.
    const int r = in.reportNo;
    Setup s;
    s.code = {1.3, 18.5};
    s.name = {20.4, 57.0};
    s.unit = {78.0, 13.5};
    s.numbHead = QStringLiteral("Номер и дата на документa");
    s.arcHead = QStringLiteral("Архив и арх. No");
    // The flag after the item mask tells whether the column is summed in the footers and the
    // summary. Quantities and amounts pass true; prices and the currency key pass false, as their
    // sum would mean nothing.
    s.nums << Num({92.1, 15.7}, QStringLiteral("Кол-во"), ItemValue(Cell(QUANT)), QuantMask(), true,
                  DocValue(Cell(QU)), QuantMask());
    if (in.valView) {
        s.nums << Num({108.2, 15.0}, QStringLiteral("  Валута"), ItemValue(Text(VALKEY)), {}, false,
                      DocValue(Text(VAL)))
               << Num({123.6, 15.4}, QStringLiteral("Валут.ст."), ItemValue(Cell(VALST)), kAmount,
                      true, DocValue(Cell(VALS)), kAmount);
    } else {
        // The item's price is worked out from its amount and quantity, while the document line has
        // a price field of its own.
        s.nums << Num({108.2, 15.0}, QStringLiteral("Цена"), ItemValue(Price(DOCST, QUANT)), kPrice,
                      false, DocValue(Cell(DEDCENA)), kPrice);
        if (r >= 8 && r <= 11)
            s.nums << Num({123.6, 15.4}, QStringLiteral("Отч.цена"),
                          ItemValue(Price(DOSTST, QUANT)), kPrice, false, DocValue(Cell(DOTCCENA)),
                          kPrice);
    }
    s.nums << Num({139.4, 20.8}, QStringLiteral("Стойност"), ItemValue(Cell(DOCST)), kAmount, true,
                  DocValue(Cell(DOCS)), kAmount)
           << Num({181.8, 16.0}, QStringLiteral("Отстъпка"), ItemValue(Cell(OTSSUMA)), kAmount,
                  true, DocValue(Cell(OTSS)), kAmount)
           << Num({198.2, 18.6}, QStringLiteral("Д Д С"), ItemValue(Cell(DDSSUMA)), kAmount, true,
                  DocValue(Cell(DDS)), kAmount)
           << Num({217.2, 14.7}, QStringLiteral("Акциз"), ItemValue(Cell(AKCIZ)), kAmount, true,
                  DocValue(Cell(AKC)), kAmount);
    Build(s);
}

// Ten number columns share the page here, so the margins drop from 15 to 8, which gains 14 mm, the
// numbers from 8 to 7 points, and the sample amount loses a digit. Both quantity columns read QU
// on the document lines. The profit has no document value, so it stays blank there and takes no
// document caption.
TRepMat6SForm::TRepMat6SForm(const LayoutInput &in) : TMovementLayout(in)
{
    Setup s;
    s.code = {1.3, 18.5};
    s.name = {20.4, 51.0};
    s.unit = {72.0, 14.0};
    s.numbHead = QStringLiteral("Номери и дата на документа");
    s.arcHead = QStringLiteral("Архив и арх.No");
    s.amountSample = QStringLiteral("999999.99");
    s.sideMm = 8;
    s.numPt = 7;
    s.nums << Num({86.5, 14.4}, QStringLiteral("Колич-во"), ItemValue(Cell(QUANT)), QuantMask(), true,
                  DocValue(Cell(QU)), QuantMask())
           << Num({101.3, 13.1}, QStringLiteral("Цена"), ItemValue(Price(DOCST, QUANT)), kPrice,
                  false, DocValue(Cell(DEDCENA)), kPrice)
           << Num({114.8, 18.4}, QStringLiteral("Стойност"), ItemValue(Cell(DOCST)), kAmount, true,
                  DocValue(Cell(DOCS)), kAmount)
           << Num({133.6, 17.1}, QStringLiteral("Отчет. кол-во"), ItemValue(Cell(OTCQUANT)), QuantMask(),
                  true, DocValue(Cell(QU)), QuantMask())
           << Num({151.1, 12.8}, QStringLiteral("Отч.цена"), ItemValue(Price(DOSTST, OTCQUANT)),
                  kPrice, false, DocValue(Cell(DOTCCENA)), kPrice)
           << Num({164.3, 18.4}, QStringLiteral("Отчет.стойн."), ItemValue(Cell(DOSTST)), kAmount,
                  true, DocValue(Cell(DOSTS)), kAmount)
           << Num({183.1, 14.1}, QStringLiteral("Отстъпка"), ItemValue(Cell(OTSSUMA)), kAmount,
                  true, DocValue(Cell(OTSS)), kAmount)
           << Num({197.6, 18.7}, QStringLiteral("Д Д С"), ItemValue(Cell(DDSSUMA)), kAmount, true,
                  DocValue(Cell(DDS)), kAmount)
           << Num({216.7, 13.1}, QStringLiteral("Акциз"), ItemValue(Cell(AKCIZ)), kAmount, true,
                  DocValue(Cell(AKC)), kAmount)
           << Num({230.2, 18.0}, QStringLiteral("Печалба"), ItemValue(Cell(PROFIT)), kAmount, true);
    Build(s);
}

// With the currency view three more columns, the key, the price and the amount, stand between the
// quantity and the average price.
TRepMat6VForm::TRepMat6VForm(const LayoutInput &in) : TMovementLayout(in)
{
    Setup s;
    s.code = {1.3, 18.5};
    s.name = {20.4, 67.0};
    s.unit = {88.0, 15.0};
    s.numbHead = QStringLiteral("Номер и дата на документа");
    s.arcHead = QStringLiteral("Архив и архивен No");
    s.nums << Num({103.5, 15.7}, QStringLiteral("Кол-во"), ItemValue(Cell(QUANT)), QuantMask(), true,
                  DocValue(Cell(QU)), QuantMask());
    if (in.valView)
        s.nums << Num({119.6, 13.3}, QStringLiteral("  Валута"), ItemValue(Text(VALKEY)), {}, false,
                      DocValue(Text(VAL)))
               << Num({133.3, 13.4}, QStringLiteral("Вал.цена"), ItemValue(Price(VALST, QUANT)),
                      kPrice, false, DocValue(Cell(DVALCENA)), kPrice)
               << Num({147.1, 19.5}, QStringLiteral("Вал.стойн."), ItemValue(Cell(VALST)), kAmount,
                      true, DocValue(Cell(VALS)), kAmount);
    // The item shows an average over its documents and the line a single document's price, hence
    // the separate caption for the document heading.
    s.nums << Num({167.0, 13.3}, QStringLiteral("Ср. цена"), ItemValue(Price(DOCST, QUANT)), kPrice,
                  false, DocValue(Cell(DEDCENA)), kPrice, QStringLiteral("Ед. цена"))
           << Num({180.7, 19.7}, QStringLiteral("Стойност"), ItemValue(Cell(DOCST)), kAmount, true,
                  DocValue(Cell(DOCS)), kAmount)
           << Num({200.8, 14.4}, QStringLiteral("Отстъпка"), ItemValue(Cell(OTSSUMA)), kAmount,
                  true, DocValue(Cell(OTSS)), kAmount)
           << Num({215.6, 18.4}, QStringLiteral("Д Д С"), ItemValue(Cell(DDSSUMA)), kAmount, true,
                  DocValue(Cell(DDS)), kAmount)
           << Num({234.4, 14.5}, QStringLiteral("Акциз"), ItemValue(Cell(AKCIZ)), kAmount, true,
                  DocValue(Cell(AKC)), kAmount);
    Build(s);
}

// This layout reads OTSSUMA and DDSSUMA under other captions than the material ones: the amount at
// the bank's rate and the exchange difference.
TRepVal6Form::TRepVal6Form(const LayoutInput &in) : TMovementLayout(in)
{
    Setup s;
    s.code = {1.3, 23.3};
    s.name = {25.1, 75.0};
    s.unit = {100.5, 14.0};
    s.arcSep = QStringLiteral(" / ");
    s.objectHead = QStringLiteral("БАНКА (КАСА)");
    s.objectNameHead = QStringLiteral("НАИМЕНОВАНИЕ");
    s.itemNameHead = QStringLiteral("НАИМЕНОВАНИЕ");
    s.unitHead = QStringLiteral("МЯРКА");
    s.titlePt = 10;
    s.docPt = 8;
    const int r = in.reportNo;
    s.nums << Num({126.2, 22.8}, QStringLiteral("КОЛИЧЕСТВО"), ItemValue(Cell(QUANT)), QuantMask(), true,
                  DocValue(Cell(QU)), QuantMask())
           << Num({149.5, 24.1}, QStringLiteral("СТОЙНОСТ"), ItemValue(Cell(DOCST)), kAmount, true,
                  DocValue(Cell(DOCS)), kAmount);
    // These labels go over the document lines by position: three fixed ones, then one per number
    // column in the order of s.nums. Each column added below therefore adds its label at the same
    // point, giving seven labels, or eight for reports 8 and 9.
    QStringList heads = {QStringLiteral("Тип док."), QStringLiteral("Номер и дата на документа"),
                         QStringLiteral("Архив и архивен No"), QStringLiteral("Количество"),
                         QStringLiteral("Стойност")};
    if (r == 8 || r == 9) {
        s.nums << Num({174.1, 24.4}, QStringLiteral("ДОСТ. СТОЙН."), ItemValue(Cell(DOSTST)),
                      kAmount, true, DocValue(Cell(DOSTS)), kAmount);
        heads << QStringLiteral("Дост.стойн.");
    }
    s.nums << Num({199.0, 24.1}, QStringLiteral("ПО КУРС БНБ"), ItemValue(Cell(OTSSUMA)), kAmount,
                  true, DocValue(Cell(OTSS)), kAmount)
           << Num({223.6, 24.0}, QStringLiteral("ВАЛ.РАЗЛИКА"), ItemValue(Cell(DDSSUMA)), kAmount,
                  true, DocValue(Cell(DDS)), kAmount);
    heads << QStringLiteral("По курс БНБ") << QStringLiteral("Вал. разлика");
    s.docBandHeads = heads;
    Build(s);
}

} // namespace mirt::stock
