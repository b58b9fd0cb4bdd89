#include "StockLayout.h"

#include "Mask.h"
#include "MirtLibQt.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace mirt::stock {

namespace {
// Model columns: the kind of row ("0" a row, "1" a document line), the first document line of
// a row, the code and name of each of the three levels, the group keys, the last level's code
// and name, the unit; the layout's values after them.
enum : int
{
    CKind = 0,
    CFirst = 1,
    CLevel = 2,
    CKey = 8,
    CLastCode = 11,
    CLastName = 12,
    CMe = 13,
    CValues = 14
};
// Document values follow the room of the row values.
constexpr int kDocValues = CValues + 40;
} // namespace

QVariant CellNumber(const OutRow &r, int fieldIndex)
{
    const OutCell c = r.cells.value(fieldIndex);
    return c.empty ? QVariant() : QVariant(c.value.toDouble());
}

QString CellString(const OutRow &r, int fieldIndex)
{
    return r.cells.value(fieldIndex).text;
}

QString TStockLayout::QuantMask(bool thousands) const
{
    const int dec = std::max(0, mIn.quantDec);
    return (thousands ? QStringLiteral("#,##0") : QStringLiteral("0")) +
           (dec > 0 ? "." + QString(dec, '0') : QString()) + QStringLiteral(";;#.#");
}

TStockLayout::TStockLayout(const LayoutInput &in) : mIn(in)
{
    if (in.subtotalMode == 0) {
        mLevels = {QChar('3')};
    } else {
        for (QChar c : in.spec.sortOrder.left(3)) {
            if (c == '0')
                break;
            mLevels << c;
        }
        if (mLevels.isEmpty())
            mLevels = {QChar('3')};
    }
    SetTitle(in.spec.title);
    SetModel(&mModel);
}

int TStockLayout::ItemValue(Value f)
{
    mItemValues << std::move(f);
    Q_ASSERT(mItemValues.size() <= kDocValues - CValues);
    return CValues + int(mItemValues.size()) - 1;
}

int TStockLayout::DocValue(Value f)
{
    mDocValues << std::move(f);
    return kDocValues + int(mDocValues.size()) - 1;
}

TStockLayout::Value TStockLayout::Cell(int fieldIndex)
{
    return [fieldIndex](const OutRow &r) { return CellNumber(r, fieldIndex); };
}

TStockLayout::Value TStockLayout::Text(int fieldIndex)
{
    return [fieldIndex](const OutRow &r) { return QVariant(CellString(r, fieldIndex)); };
}

qreal TStockLayout::NeedMm(const QString &text, qreal pt, bool bold)
{
    return report::FitWidth(Style().Size(pt), {text}, bold) * 25.4 / 96.0;
}

QString TStockLayout::Longest(const QString &mask, const QString &amountSample)
{
    if (mask.isEmpty())
        return QStringLiteral("EURO"); // a currency's code
    // A quantity or price mask has three or more decimals ("0.000;;#.#"), the view's.
    const QString first = mask.section(';', 0, 0);
    const qsizetype point = first.indexOf('.');
    const int decimals = point < 0 ? 0 : int(first.size() - point - 1);
    double v = amountSample.toDouble();
    if (first == QLatin1String("###.###") || decimals >= 3)
        v = 999999 + (1 - std::pow(10.0, -std::max(3, decimals)));
    else if (first.startsWith(QLatin1String("0.00#")))
        v = 99999.9999;
    return report::FormatMask(mask, v);
}

namespace {
// A column of the row that the kit fits, in layout units: its designed span the least it takes.
report::FitColumn SpanColumn(const Span &designed, const QStringList &values, qreal valuePt,
                             const QStringList &captions, qreal captionPt, bool bold = true)
{
    report::FitColumn c;
    c.min = designed.width * 96.0 / 25.4;
    c.values = values;
    c.style = Style().Size(valuePt).Bold(bold);
    c.captions = captions;
    c.captionStyle = Style().Size(captionPt).Bold(bold);
    return c;
}

// The columns fitted from `left` over `width` with half a millimetre between them, in
// millimetres.
QList<Span> FitMm(const QList<report::FitColumn> &cols, qreal left, qreal width)
{
    constexpr qreal unit = 25.4 / 96.0;
    QList<Span> out;
    for (const report::Placed &p : report::FitColumns(cols, width / unit, 0.5 / unit, left / unit))
        out << Span{p.x * unit, p.width * unit};
    return out;
}
} // namespace

void TStockLayout::FitSpans(Span &code, Span &name, Span &unit, const QList<NumCol *> &nums,
                            const QStringList &codeHeads, const QStringList &unitHeads, qreal pageMm,
                            const QString &amountSample, qreal numPt, qreal headPt)
{
    // The first level's group header prints its code in 9 points; the name wraps in at least
    // 25 mm.
    QList<report::FitColumn> cols{SpanColumn(code, {QStringLiteral("9999999999")}, 9, codeHeads, 8),
                                  SpanColumn({0, 25}, {}, 8, {}, 8),
                                  SpanColumn(unit, {report::kLongestUnit}, 8, unitHeads, 8)};
    cols[1].share = 1;
    for (const NumCol *n : nums)
        cols << SpanColumn(n->at, {n->sample.isEmpty() ? Longest(n->mask, amountSample) : n->sample},
                           numPt, {n->head.trimmed(), n->docHead}, headPt > 0 ? headPt : numPt);
    const QList<Span> at = FitMm(cols, code.left, pageMm - code.left);
    code = at[0];
    name = at[1];
    unit = at[2];
    for (qsizetype i = 0; i < nums.size(); ++i)
        nums[i]->at = at[3 + i];
}

TStockLayout::DocSpans TStockLayout::FitDocSpans(qreal left, const QStringList &heads,
                                                 qreal headPt, qreal tipPt, qreal docPt,
                                                 const QString &arcSep)
{
    const QString samples[] = {report::kLongestDocType, QStringLiteral("0000000001 / 31.12.24"),
                               report::kLongestArchive + arcSep + report::kLongestArcNumb};
    QList<report::FitColumn> cols;
    for (int i = 0; i < 3; ++i)
        cols << SpanColumn({}, {samples[i]}, i == 0 ? tipPt : docPt, {heads.value(i)}, headPt, false);
    const QList<Span> at = FitMm(cols, left, 0);
    return {at[0], at[1], at[2]};
}

void TStockLayout::Page(report::Orientation o, qreal leftMm, qreal rightMm, qreal topMm,
                        qreal bottomMm)
{
    SetPage(report::PaperSize::Letter, o);
    SetMargins(QMarginsF(Mm(leftMm), Mm(topMm), Mm(rightMm), Mm(bottomMm)));
}

void TStockLayout::PageHeader(Span title, qreal titlePt, qreal periodPt, qreal height)
{
    const qreal w = BandWidth();
    // The print date and the page number at the right, as wide as they print.
    const Style small = Style().Size(8);
    const qreal dateW = report::FitWidth(small, {QStringLiteral("99.99.9999"), QStringLiteral("Стр. 9999")});
    // The title and the period centred in their span, or, when they need more room, in one
    // as wide as they need in the middle of the page.
    const qreal need = std::max(report::FitWidth(Style().Size(titlePt).Bold(), {mIn.spec.title}),
                                report::FitWidth(Style().Size(periodPt), {mIn.spec.period}));
    qreal left = Mm(title.left), width = Mm(title.width);
    if (width < need || left + width > w - dateW) {
        width = std::min(std::max(width, need), w - 2 * dateW);
        left = (w - width) / 2;
    }
    Band &ph = AddBand(report::BandKind::PageHeader, height);
    // A long company name wraps under itself beside the title.
    Style firma = Style(small).Wrap();
    firma.align = Qt::AlignLeft | Qt::AlignTop;
    FirmaLbl = &ph.Label({0, 2, left, height - 4}, QString(), firma);
    TitleLbl = &ph.Label({left, 2, width, 20}, mIn.spec.title,
                         Style().Size(titlePt).Bold().Centre());
    PeriodLbl = &ph.Label({left, 22, width, 16}, mIn.spec.period, Style().Size(periodPt).Centre());
    ph.Label({w - dateW, 2, dateW, 14}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
             Style(small).Right());
    ph.Label({w - dateW, 22, dateW, 14}, QStringLiteral("Стр. {page}"), Style(small).Right());
    Rule(ph, height - 1);
}

void TStockLayout::Head(Band &b, qreal top, Span at, const QString &text, Qt::Alignment a, qreal pt)
{
    Style s = Style().Size(pt);
    s.align = a | Qt::AlignVCenter;
    b.Label(At(at, top, 15), text, s);
}

qreal TStockLayout::LevelHeadings(Band &b, Span code, Span name, const QString &objectHead,
                                  const QString &objectNameHead,
                                  const std::function<void(qreal)> &itemRow)
{
    for (int i = 0; i < mLevels.size(); ++i) {
        const qreal top = HeadTop(i);
        if (mLevels[i] == '1') {
            Head(b, top, code, QStringLiteral("СМЕТКА"));
        } else if (mLevels[i] == '2') {
            Head(b, top, code, objectHead);
            Head(b, top, name, objectNameHead);
        } else {
            itemRow(top);
        }
    }
    return HeadTop(int(mLevels.size()));
}

Band &TStockLayout::ItemBand(qreal height)
{
    Band &b = AddBand(report::BandKind::Detail, height);
    b.printWhen = [](const Row &r) { return r.Text(CKind) == QLatin1String("0"); };
    return b;
}

Band &TStockLayout::DocBand(qreal height)
{
    Band &b = AddBand(report::BandKind::Detail, height);
    b.printWhen = [](const Row &r) { return r.Text(CKind) == QLatin1String("1"); };
    return b;
}

Band &TStockLayout::DocHeadBand(qreal height)
{
    Band &b = AddBand(report::BandKind::Detail, height);
    b.printWhen = [](const Row &r) { return r.Text(CFirst) == QLatin1String("1"); };
    return b;
}

report::Group &TStockLayout::LevelGroup(int k, qreal headerHeight, qreal footerHeight)
{
    return AddGroup([k](const Row &r) { return r.Value(CKey + k); }, headerHeight, footerHeight);
}

void TStockLayout::Numbers(Band &b, const QList<NumCol> &cols, bool docs, qreal height, qreal pt,
                           bool bold)
{
    for (const NumCol &c : cols) {
        const int col = docs ? c.doc : c.item;
        if (col < 0)
            continue;
        b.Number(At(c.at, 0, height), col, docs ? c.docMask : c.mask,
                 Style().Size(pt).Bold(bold).Right());
    }
}

void TStockLayout::Sums(Band &b, const QList<NumCol> &cols, qreal height, qreal pt, bool bold)
{
    for (const NumCol &c : cols)
        if (c.sum && c.item >= 0)
            b.Sum(At(c.at, 0, height), c.item, c.mask, Style().Size(pt).Bold(bold).Right());
}

void TStockLayout::Rule(Band &b, qreal y)
{
    b.HLine(y, 0, BandWidth(), 0.5);
}

void TStockLayout::RowKeys(Band &b, Span code, Span name, Span unit, qreal height, bool bold)
{
    const Style s = Style().Size(8).Bold(bold);
    b.grow = true;
    b.Expr(
        At(code, 0, height), [](const Row &r) { return LastCode(r); }, s);
    b.Expr(
        At(name, 0, height), [](const Row &r) { return LastName(r); }, Style(s).Wrap());
    b.Expr(
        At(unit, 0, height), [](const Row &r) { return Me(r); }, s);
}

void TStockLayout::TotalForGroups(Span code, Span name, Span total, const QList<NumCol> &cols)
{
    for (int k = 0; k < GroupCount(); ++k) {
        report::Group &g = LevelGroup(k, 20, 18);
        // A long name wraps and its band grows to hold it.
        g.header.grow = g.footer.grow = true;
        Rule(g.header, 0);
        const Style head = Style().Size(k == 0 ? 9 : 8).Bold();
        g.header.Expr(
            At(code, 2, 16), [k](const Row &r) { return LevelCode(r, k); }, head);
        g.header.Expr(
            At(name, 2, 18), [k](const Row &r) { return LevelName(r, k); }, Style(head).Wrap());
        const bool account = mLevels[k] == '1';
        g.footer.Expr(
            At(total, 0, 18),
            [k, account](const Row &r) {
                return QStringLiteral("ОБЩО ЗА ") + (account ? LevelCode(r, k) : LevelName(r, k));
            },
            Style().Size(8).Bold().Wrap());
        Sums(g.footer, cols, 16, mNumPt, true);
        // The rule under the object's footer follows the band when a name grows it.
        if (k == 1)
            g.footer.frame = report::Border::Bottom;
    }
}

void TStockLayout::SummaryBand(Span label, const QList<NumCol> &cols, qreal height)
{
    Band &sum = AddBand(report::BandKind::Summary, height);
    Rule(sum, 0);
    sum.Label(At(label, 0, height), QStringLiteral("О Б Щ О   З А   С П Р А В К А Т А"),
              Style().Size(8).Bold());
    Sums(sum, cols, height, mNumPt, true);
}

QString TStockLayout::LevelCode(const Row &r, int k)
{
    return r.Text(CLevel + 2 * k);
}
QString TStockLayout::LevelName(const Row &r, int k)
{
    return r.Text(CLevel + 2 * k + 1);
}
QString TStockLayout::LastCode(const Row &r)
{
    return r.Text(CLastCode);
}
QString TStockLayout::LastName(const Row &r)
{
    return r.Text(CLastName);
}
QString TStockLayout::Me(const Row &r)
{
    return r.Text(CMe);
}

QString TStockLayout::DocNumbText(const OutRow &doc, int nomer, int data)
{
    const QString date = CellString(doc, data);
    return RemoveSpace(CellString(doc, nomer)) + " / " + date.left(6) + date.mid(8, 2);
}

QString TStockLayout::DocArcText(const OutRow &doc, int arc, int arcN, const QString &sep)
{
    return RemoveSpace(CellString(doc, arc)) + sep + RemoveSpace(CellString(doc, arcN));
}

void TStockLayout::Fill(const std::function<bool(const OutRow &)> &keep,
                        const std::function<bool(const OutRow &)> &keepDoc)
{
    mModel.clear();
    mModel.setColumnCount(kDocValues + int(mDocValues.size()));
    // The row's level columns: an account takes one key, an object or an item two.
    auto levels = [this](const Key5 &key, QStringList *cols) {
        int k = 0;
        QString joined;
        QStringList keys;
        QString code, name;
        for (QChar c : mLevels) {
            code = k < 5 ? key[size_t(k)] : QString();
            if (c == '1') {
                name = mIn.accountName ? mIn.accountName(code.trimmed()) : QString();
                k += 1;
            } else {
                name = k + 1 < 5 ? key[size_t(k + 1)] : QString();
                k += 2;
            }
            *cols << code << name;
            joined += code + QChar(0x1f);
            keys << joined;
        }
        while (cols->size() < 6)
            *cols << QString();
        while (keys.size() < 3)
            keys << joined;
        *cols << keys << code << name;
    };
    auto append = [this](const QStringList &fixed, const QList<Value> &values, int first,
                         const OutRow &r) {
        QList<QStandardItem *> items;
        for (const QString &s : fixed)
            items << new QStandardItem(s);
        for (int c = CValues; c < mModel.columnCount(); ++c)
            items << new QStandardItem;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant v = values[i](r);
            if (v.isValid())
                items[first + i]->setData(v, Qt::EditRole);
        }
        mModel.appendRow(items);
    };
    for (int i = 0; i < mIn.rows.size(); ++i) {
        const OutRow &r = mIn.rows[i];
        if (!r.detail || (keep && !keep(r)))
            continue;
        QStringList lv;
        levels(r.key, &lv);
        const QString me = CellString(r, mUnitField);
        append(QStringList{QStringLiteral("0"), QString()} + lv + QStringList{me}, mItemValues,
               CValues, r);
        QList<OutRow> docs;
        for (const OutRow &d : mIn.docs.value(i))
            if (!keepDoc || keepDoc(d))
                docs << d;
        for (int j = 0; j < docs.size(); ++j)
            append(QStringList{QStringLiteral("1"), j == 0 ? QStringLiteral("1") : QString()} + lv +
                       QStringList{me},
                   mDocValues, kDocValues, docs[j]);
    }
}

void TStockLayout::BeforePrint()
{
    if (FirmaLbl)
        FirmaLbl->text = mIn.company;
}

} // namespace mirt::stock
