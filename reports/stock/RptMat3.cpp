#include "RptMat3.h"

namespace mirt::stock {

namespace {
using namespace nal;
using namespace naldoc;

// The widths as designed: the least each column takes.
struct Columns
{
    Span code, name, unit, saq, sas, prq, prs, raq, ras, enq, ens;
};
const Columns kStock{{1.3, 18.5},   {20.4, 60.3},  {81.8, 11.6},  {95.0, 15.9},
                     {110.9, 21.2}, {133.6, 15.9}, {149.5, 21.2}, {172.2, 15.9},
                     {188.1, 21.2}, {210.3, 15.9}, {226.7, 21.2}};
const Columns kCurrency{{1.3, 23.3},   {25.4, 55.0},  {81.5, 12.4},  {95.8, 15.9},
                        {111.7, 21.2}, {134.4, 15.9}, {150.3, 21.2}, {173.0, 15.9},
                        {188.9, 21.2}, {210.9, 15.9}, {227.3, 21.2}};
} // namespace

TRepMat3Form::TRepMat3Form(const LayoutInput &in, bool currency) : TStockLayout(in)
{
    const Columns &c = currency ? kCurrency : kStock;
    const bool documents = in.reportNo == 3;
    // Side margins of 10 mm: the eight amounts, the item and its document's number and archive
    // take the page's width.
    Page(Orientation::Landscape, 10, 10);
    PageHeader({60, 130}, 12, 10);

    const QString q = QuantMask(), v = QStringLiteral("0.00;;#.#");
    QList<NumCol> nums = {
        Num(c.saq, QStringLiteral("КОЛ-ВО"), ItemValue(Cell(SALQ)), q, true),
        Num(c.sas, QStringLiteral("СТОЙНОСТ"), ItemValue(Cell(SALS)), v, true),
        Num(c.prq, QStringLiteral("КОЛ-ВО"), ItemValue(Cell(PRIHQ)), q, true,
            DocValue(Cell(DTQUANT)), q),
        Num(c.prs, QStringLiteral("СТОЙНОСТ"), ItemValue(Cell(PRIHS)), v, true,
            DocValue(Cell(DTSUMA)), v),
        Num(c.raq, QStringLiteral("КОЛ-ВО"), ItemValue(Cell(RAZHQ)), q, true,
            DocValue(Cell(KTQUANT)), q),
        Num(c.ras, QStringLiteral("СТОЙНОСТ"), ItemValue(Cell(RAZHS)), v, true,
            DocValue(Cell(KTSUMA)), v),
        Num(c.enq, QStringLiteral("КОЛ-ВО"), ItemValue(Cell(ENDQ)), q, true),
        Num(c.ens, QStringLiteral("СТОЙНОСТ"), ItemValue(Cell(ENDS)), v, true),
    };
    const int tip = DocValue(Text(TIP));
    const int numb =
        DocValue([](const OutRow &d) { return QVariant(DocNumbText(d, NOMER, DATA)); });
    const int arc =
        DocValue([](const OutRow &d) { return QVariant(DocArcText(d, ARC, ARCNUMB, " / ")); });
    const int dtSmet = DocValue(Text(DTSMET)), ktSmet = DocValue(Text(KTSMET));

    // Every column as wide as its caption and longest value, the name taking the rest; a
    // document's accounts stand under the opening columns, its type, number and archive under
    // the item's code and name.
    const qreal pt = currency ? 9 : 8;
    Span code = c.code, name = c.name, unit = c.unit;
    QList<NumCol *> fitted;
    for (NumCol &n : nums)
        fitted << &n;
    const QString objectHead = currency ? QStringLiteral("БАНКА(КАСА)") : QStringLiteral("ОБЕКТ");
    FitSpans(code, name, unit, fitted, {in.spec.kindLabel, objectHead, QStringLiteral("СМЕТКА")},
             {QStringLiteral("МЯРКА")}, BandWidth() * 25.4 / 96.0, QStringLiteral("9999999.99"),
             8, pt);
    const QString arcHead =
        currency ? QStringLiteral("Архив и арх. No") : QStringLiteral("Архив и архивен No");
    const QString numbHead = QStringLiteral("Номер и дата на документа");
    const QStringList docHeadTexts = {QStringLiteral("Тип док."), numbHead, arcHead};
    DocSpans ds =
        FitDocSpans(code.left, docHeadTexts, 8, currency ? 8 : 7, 7, QStringLiteral(" / "));
    // The accounts under the opening columns, moved right as far as the archive needs, each as
    // wide as its caption and an account of ten characters; a moved debit account keeps to the
    // first column's right edge where they let it.
    const qreal textPt = currency ? 8 : 7;
    const qreal accMm = NeedMm(report::kFitAccount, textPt, false);
    const qreal dtW = std::max(NeedMm(QStringLiteral("Дт с/ка"), 8, false), accMm);
    const qreal ktW = std::max(NeedMm(QStringLiteral("Кт с/ка"), 8, false), accMm);
    Span dtSpan, ktSpan;
    auto placeAccounts = [&] {
        const qreal dtLeft = std::max(nums[0].at.left, ds.arc.left + ds.arc.width + 0.5);
        dtSpan = {dtLeft, std::max(nums[0].at.left + nums[0].at.width - dtLeft, dtW)};
        ktSpan = {std::max(nums[1].at.left, dtSpan.left + dtSpan.width + 0.5), ktW};
    };
    placeAccounts();
    // Where the accounts would reach the turnovers, the number's caption wraps and gives them
    // its room, down to the width of the number with its date.
    qreal numbHeadH = 15;
    const qreal over = ktSpan.left + ktSpan.width + 0.5 - nums[2].at.left;
    if (documents && over > 0) {
        QStringList valueOnly = docHeadTexts;
        valueOnly[1].clear();
        const qreal least =
            FitDocSpans(code.left, valueOnly, 8, currency ? 8 : 7, 7, QStringLiteral(" / "))
                .numb.width;
        const qreal cut = std::min(over, ds.numb.width - least);
        ds.numb.width -= cut;
        ds.arc.left -= cut;
        placeAccounts();
        numbHeadH = std::max<qreal>(
            15, report::FitHeight(Style().Size(8).Wrap(), numbHead, Mm(ds.numb.width)));
    }

    // Column header: the levels' rows at the left, the four column groups at the right.
    Band &ch = AddBand(report::BandKind::ColumnHeader, 34);
    Rule(ch, 0);
    const qreal levelsEnd = LevelHeadings(
        ch, code, {name.left, unit.left + unit.width - name.left}, objectHead,
        currency ? QStringLiteral("НАИМЕНОВАНИЕ") : QStringLiteral("НАИМЕНОВАНИЕ НА ОБЕКТА"),
        [&](qreal top) {
            Head(ch, top, code, in.spec.kindLabel);
            Head(ch, top, name, QStringLiteral("НАИМЕНОВАНИЕ "));
            Head(ch, top, unit, QStringLiteral("МЯРКА"));
        });
    const char *const groups[] = {"Н А Ч А Л Н О", "П Р И Х О Д", "Р А З Х О Д", "К Р А Й Н О"};
    for (int i = 0; i < 4; ++i) {
        const Span q2 = nums[2 * i].at, v2 = nums[2 * i + 1].at;
        Head(ch, HeadTop(0), {q2.left, v2.left + v2.width - q2.left}, QString::fromUtf8(groups[i]),
             Qt::AlignHCenter, pt);
    }
    for (const NumCol &n : nums)
        Head(ch, HeadTop(1), n.at, n.head, Qt::AlignRight, pt);
    const qreal t = std::max<qreal>(levelsEnd, 33);
    // The document labels: a row of the column header in the stock layout, a band over each
    // row's lines in the currency one.
    auto docHeads = [&](Band &b, qreal top) {
        Head(b, top, ds.tip, QStringLiteral("Тип док."));
        b.Label(At(ds.numb, top, numbHeadH), numbHead,
                numbHeadH > 15 ? Style().Size(8).Wrap().Top() : Style().Size(8));
        Head(b, top, ds.arc, arcHead);
        Head(b, top, dtSpan, QStringLiteral("Дт с/ка"));
        Head(b, top, ktSpan, QStringLiteral("Кт с/ка"));
        const char *const labels[] = {"Дт кол-во", "Дт сума", "Кт кол-во", "Кт сума"};
        for (int i = 0; i < 4; ++i)
            Head(b, top, nums[2 + i].at, QString::fromUtf8(labels[i]), Qt::AlignRight);
    };
    if (documents && !currency) {
        docHeads(ch, t);
        ch.height = t + numbHeadH + 2;
    } else {
        ch.height = t + 1;
    }
    Rule(ch, ch.height - 1);

    const Span total{code.left, unit.left + unit.width - code.left};
    TotalForGroups(code, name, total, nums);

    Band &d = ItemBand(16);
    RowKeys(d, code, name, unit, 16);
    Numbers(d, nums, false, 16, 8);

    if (documents) {
        if (currency) {
            Band &dh = DocHeadBand(numbHeadH + 1);
            docHeads(dh, 0);
            Rule(dh, numbHeadH);
        }
        Band &dl = DocBand(14);
        dl.Field(At(ds.tip, 0, 14), tip, Style().Size(textPt));
        dl.Field(At(ds.numb, 0, 14), numb, Style().Size(7));
        dl.Field(At(ds.arc, 0, 14), arc, Style().Size(7));
        dl.Field(At(dtSpan, 0, 14), dtSmet, Style().Size(textPt));
        dl.Field(At(ktSpan, 0, 14), ktSmet, Style().Size(textPt));
        Numbers(dl, nums, true, 14, 7);
    }

    SummaryBand(total, nums);

    // The rows with any amount; a document line without a type prints nothing.
    Fill(
        [](const OutRow &r) {
            for (int f : {SALQ, SALS, PRIHQ, PRIHS, RAZHQ, RAZHS, ENDQ, ENDS})
                if (!r.cells.value(f).value.isZero())
                    return true;
            return false;
        },
        [](const OutRow &doc) { return !CellString(doc, TIP).trimmed().isEmpty(); });
}

} // namespace mirt::stock
