/*
 * Lays bands out on pages and sends them to a painter, a PDF, a printer or a list of texts. Run is
 * the one layout engine: it walks the model's rows, keeps the sums, breaks pages and calls each
 * band's HeightFor, then Paint or Collect. Layout is in units of 1/96 inch, and the painter is
 * scaled to the device. Rendering takes two passes, the first counting pages for "{pages}", so the
 * functions given to bands and groups are called repeatedly and must give the same answer for the
 * same row.
 */
#include "Report.h"

#include "Mask.h"
#include "OutputFile.h"
#include "ReportExport.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace mirt::report {
namespace {

// A layout unit is 1/96 inch, so A4's 210 mm come to about 793.7 units.
constexpr qreal UnitsPerMm = 96.0 / 25.4;
// Slack for comparing positions, so that rounding in added heights neither breaks a page nor
// leaves an element out of its strip.
constexpr qreal Eps = 0.01;

QPageSize::PageSizeId PageId(PaperSize p)
{
    switch (p) {
    case PaperSize::A3: return QPageSize::A3;
    case PaperSize::Letter: return QPageSize::Letter;
    case PaperSize::A4: break;
    }
    return QPageSize::A4;
}
// A cell's value for the sums: its edit value, or its shown value where a model gives only
// that (a model answering the display role alone must still total).
bool CellNumber(const QAbstractItemModel *m, int row, int column, double *v)
{
    const QModelIndex i = m->index(row, column);
    QVariant value = m->data(i, Qt::EditRole);
    if (!value.isValid())
        value = m->data(i, Qt::DisplayRole);
    bool ok = false;
    *v = value.toDouble(&ok);
    // A cell that does not read as a number gives false, and the callers leave it out of the sums.
    return ok;
}

QPageLayout::Orientation PageOri(Orientation o)
{
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

QFont PrintFont(const Style &s, bool bold, qreal dpi)
{
    QFont f(s.family);
    // The painter is already scaled by dpi/96, so the size is divided by the same factor or it
    // would be enlarged twice. At 300 dpi 10 points become 3.2, which the scale of 3.125 brings
    // back to 10.
    f.setPointSizeF(s.points * 96.0 / dpi);
    f.setBold(s.bold || bold);
    f.setItalic(s.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {
// The room kept free at each side of a printed text (Band::Paint).
constexpr qreal kTextInset = 2;
// A paint device of 96 dpi: one pixel a layout unit.
const QImage &LayoutDevice()
{
    // 3780 dots a metre are 96 dpi. Built once, on first use.
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return device;
}
} // namespace

// A width of 0 or less measures the text on one line; a positive width wraps it at words and so
// tells the height needed.
QSizeF PrintedSize(const Style &s, const QString &text, bool bold, qreal width)
{
    // Without a GUI application there are no fonts: an average letter of the size (a headless
    // count of pages).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // At 10 points em is 13.33 units, so five letters count as about 41 by 16. The width is
        // not used here, so nothing wraps.
        const qreal em = s.points * 96.0 / 72.0;
        return {0.62 * em * text.size(), 1.2 * em};
    }
    const QFontMetricsF fm(PrintFont(s, bold), &LayoutDevice());
    if (width <= 0)
        return fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text).size();
    return fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).size();
}

// Paint takes 2 units off each side of a text; the 6 added cover those 4 and leave 2 to spare for
// a text that would otherwise just touch the edge. An empty list still gives 6.
qreal FitWidth(const Style &s, const QStringList &texts, bool bold)
{
    qreal w = 0;
    for (const QString &t : texts)
        w = std::max(w, PrintedSize(s, t, bold).width());
    return std::ceil(w) + 6;
}

// The text wraps in the width less both insets, as Paint draws it. A width of 4 or less leaves no
// room to wrap in and measures a single line.
qreal FitHeight(const Style &s, const QString &text, qreal width)
{
    return std::ceil(PrintedSize(s, text, false, width - 2 * kTextInset).height());
}

// A wrapped caption breaks at blanks but not inside a word, so its longest word sets the narrowest
// usable width. A blank caption asks for 0.
qreal FitWords(const Style &s, const QString &caption, bool bold)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    const QStringList words = caption.split(space, Qt::SkipEmptyParts);
    return words.isEmpty() ? 0 : FitWidth(s, words, bold);
}

// The column must satisfy each demand at once, so the largest wins: the minimum, the widest value
// with its insets, the captions on one line, and the longest word of those that wrap.
qreal FitColumn::Width() const
{
    qreal w = min;
    if (!values.isEmpty())
        w = std::max(w, FitWidth(style, values) + 2 * inset);
    if (!captions.isEmpty())
        w = std::max(w, FitWidth(captionStyle, captions));
    for (const QString &c : wrapped)
        w = std::max(w, FitWords(captionStyle, c));
    return w;
}

// Columns without a share take their own width; the rest of the width is divided among the others
// by share. With width 500, gap 10 and columns of 100, 90 and one with share 1, the fixed part is
// 20 + 190 = 210 and the last column gets 290.
QList<Placed> FitColumns(const QList<FitColumn> &cols, qreal width, qreal gap, qreal left)
{
    QList<qreal> w;
    qreal fixed = cols.isEmpty() ? 0 : gap * qreal(cols.size() - 1), shares = 0;
    for (const FitColumn &c : cols) {
        w << c.Width();
        if (c.share > 0)
            shares += c.share;
        else
            fixed += w.last();
    }
    QList<Placed> out;
    qreal x = left;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        // A shared column is not squeezed below what its texts need, so the columns together may
        // come out wider than width. Shares is above 0 here, as this column has added to it.
        if (cols[i].share > 0)
            w[i] = std::max(w[i], (width - fixed) * cols[i].share / shares);
        out << Placed{x, w[i]};
        x += w[i] + gap;
    }
    return out;
}

// Returns an invalid value without a model or a row. Run uses row -1 for the page bands of an
// empty report.
QVariant Row::Value(int column) const
{
    if (!model || row < 0)
        return {};
    return model->data(model->index(row, column), Qt::DisplayRole);
}

// Gives 0 where no sums were handed over, as when Run asks a group for its key, and for a column
// outside the model.
double Row::Sum(int column) const
{
    return sums && column >= 0 && size_t(column) < sums->size() ? (*sums)[size_t(column)] : 0.0;
}

// Gives the text of an element for a row. Paint, Collect, Growth and the emptiness tests all ask
// here, so what is measured is also what is printed.
QString Element::TextFor(const Row &r) const
{
    switch (kind) {
    case Label: {
        QString t = text;
        // In the counting pass pages is still 0, so "{pages}" reads 0 there.
        t.replace("{pages}", QString::number(r.pages));
        t.replace("{page}", QString::number(r.page));
        return t;
    }
    case Field: {
        QVariant v = r.Value(column);
        if (mask.isEmpty() || v.isNull())
            return v.toString();
        bool ok = false;
        double d = v.toDouble(&ok);
        // A value that is no number prints as it stands, so a mask does no harm to a text in a
        // number column.
        return ok ? FormatMask(mask, d) : v.toString();
    }
    case Sum: return mask.isEmpty() ? QString::number(r.Sum(column)) : FormatMask(mask, r.Sum(column));
    case Expr: return expr ? expr(r) : QString();
    case Line:
    case Box:
    case Image: return {};
    }
    return {};
}

// The element returned is the one kept in the band, so the caller can go on setting its borders,
// mask or visibility.
Element &Band::Label(QRectF r, const QString &text, Style s)
{
    Element &e = elements.emplace_back();
    e.kind = Element::Label, e.rect = r, e.text = text, e.style = s;
    return e;
}

Element &Band::Field(QRectF r, int column, Style s)
{
    Element &e = elements.emplace_back();
    e.kind = Element::Field, e.rect = r, e.column = column, e.style = s;
    return e;
}

Element &Band::Number(QRectF r, int column, const QString &mask, Style s)
{
    Element &e = Field(r, column, s);
    e.mask = mask;
    return e;
}

// Which sums print depends on where the band stands: Run hands a group's band the sums of that
// group, a sub-detail's band those of its lines, and other bands the report's totals so far.
Element &Band::Sum(QRectF r, int column, const QString &mask, Style s)
{
    Element &e = elements.emplace_back();
    e.kind = Element::Sum, e.rect = r, e.column = column, e.mask = mask, e.style = s;
    return e;
}

Element &Band::Expr(QRectF r, std::function<QString(const Row &)> f, Style s)
{
    Element &e = elements.emplace_back();
    e.kind = Element::Expr, e.rect = r, e.expr = std::move(f), e.style = s;
    return e;
}

Element &Band::HLine(qreal y, qreal x1, qreal x2, qreal width)
{
    Element &e = elements.emplace_back();
    // A line is a rectangle of height 0, so strips, shifts and placing treat it like other
    // elements.
    e.kind = Element::Line, e.rect = QRectF(x1, y, x2 - x1, 0), e.penWidth = width;
    return e;
}

Element &Band::Box(QRectF r, qreal width)
{
    Element &e = elements.emplace_back();
    e.kind = Element::Box, e.rect = r, e.penWidth = width;
    return e;
}

Element &Band::Picture(QRectF r, const QImage &image)
{
    Element &e = elements.emplace_back();
    e.kind = Element::Image, e.rect = r, e.image = image;
    // A null image hides the element, so callers need not check whether there is a picture.
    e.visible = !image.isNull();
    return e;
}

// Without an `empty` function the strip is left out when none of its data elements has a text for
// the row; see StripEmpty.
Band &Band::Collapse(qreal top, qreal height, std::function<bool(const Row &)> empty)
{
    strips.push_back({top, height, std::move(empty)});
    return *this;
}

namespace {
bool Inside(const QRectF &e, const Band::Strip &s)
{
    return e.top() >= s.top - Eps && e.bottom() <= s.top + s.height + Eps;
}
} // namespace

bool Band::StripEmpty(const Strip &s, const Row &r) const
{
    if (s.empty)
        return s.empty(r);
    // Elements that are not data, such as fixed captions, do not keep a strip alive: one whose
    // values are blank goes together with its captions.
    for (const Element &e : elements)
        if (e.visible && e.IsData() && Inside(e.rect, s) && !e.TextFor(r).isEmpty())
            return false;
    return true;
}

// For each element, how far it moves up, or -1 when it lies in a strip left out. With strips 0 to
// 20 and 20 to 40 both empty, an element at 45 gets 40. An element that sticks out of a strip is
// kept, and moves only if it begins at or below the strip's end.
std::vector<qreal> Band::Shifts(const Row &r) const
{
    std::vector<qreal> shifts(elements.size(), 0.0);
    for (const Strip &s : strips) {
        if (!StripEmpty(s, r))
            continue;
        for (size_t i = 0; i < elements.size(); ++i) {
            // Already left out: adding a further strip's height to -1 would bring the element
            // back.
            if (shifts[i] < 0)
                continue;
            const QRectF &e = elements[i].rect;
            if (Inside(e, s))
                shifts[i] = -1;
            else if (e.top() >= s.top + s.height - Eps)
                shifts[i] += s.height;
        }
    }
    return shifts;
}

// How much the band must grow so that its wrapped texts fit: the largest shortage of any of them,
// rounded up. A text needing 41.2 units in a rectangle of 18 asks for 24. It starts at 0, so short
// texts do not shrink the band.
qreal Band::Growth(const Row &r) const
{
    // Without a GUI application there are no fonts to measure by (a headless count of pages).
    if (!grow || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    qreal extra = 0;
    const bool bold = rowBold && rowBold(r);
    for (const Element &e : elements) {
        if (!e.visible || !e.IsData() || !e.style.wrap)
            continue;
        const QString text = e.TextFor(r);
        if (text.isEmpty())
            continue;
        // The 4 units are the insets Paint takes off; measuring at the full width could miss a
        // line.
        const qreal need = PrintedSize(e.style, text, bold, e.rect.width() - 4).height();
        extra = std::max(extra, need - e.rect.height());
    }
    return std::ceil(extra);
}

QRectF Band::Placed(const Element &e, qreal shift, qreal left, qreal top, qreal growth) const
{
    QRectF rect = e.rect.translated(left, top - shift);
    // Growth stretches just the elements that reach the declared bottom of the band, so side
    // borders stay closed down to the new edge; those ending higher keep their height.
    if (growth > 0 && e.rect.bottom() >= height - Eps)
        rect.setHeight(rect.height() + growth);
    return rect;
}

// The height the band takes for this row, where 0 means that it does not print. Hidden strips are
// taken off and Growth is added. Run breaks pages by this figure, so it must agree with what Paint
// draws.
qreal Band::HeightFor(const Row &r) const
{
    if (!visible || (printWhen && !printWhen(r)))
        return 0;
    qreal h = rowHeight ? rowHeight(r) : height;
    if (shrinkWhenEmpty) {
        bool any = false;
        for (const Element &e : elements)
            if (e.visible && e.IsData() && !e.TextFor(r).isEmpty()) {
                any = true;
                break;
            }
        // Captions alone do not hold such a band open: without one data text it disappears.
        if (!any)
            return 0;
    }
    for (const Strip &s : strips)
        if (StripEmpty(s, r))
            h -= s.height;
    return std::max<qreal>(h + Growth(r), 0);
}

// Paints the fill first, so that it lies behind the elements, then the elements in the order they
// were added, and the frame last. Nothing is clipped here; Run has already made the room.
void Band::Paint(QPainter &p, qreal top, qreal left, const Row &r, qreal width) const
{
    // Fonts are given in points of the page; the painter is scaled to layout units.
    const qreal dpi = p.device()->logicalDpiY();
    const QRectF area(left, top, width, HeightFor(r));
    const QColor fill = rowFill ? rowFill(r) : QColor();
    if (fill.isValid() && width > 0)
        p.fillRect(area, fill);
    const bool bold = rowBold && rowBold(r);
    const std::vector<qreal> shifts = Shifts(r);
    const qreal growth = Growth(r);
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element &e = elements[i];
        if (!e.visible || shifts[i] < 0)
            continue;
        QRectF rect = Placed(e, shifts[i], left, top, growth);
        // The style's colour applies to lines and boxes; for other elements it colours the text,
        // and their borders are black.
        QPen pen(e.kind == Element::Line || e.kind == Element::Box ? e.style.color : Qt::black);
        pen.setWidthF(e.penWidth);
        if (e.kind == Element::Line) {
            p.setPen(pen);
            p.drawLine(rect.topLeft(), rect.topRight());
            continue;
        }
        if (e.kind == Element::Image) {
            if (!e.image.isNull())
                p.drawImage(rect, e.image);
            continue;
        }
        if (e.kind == Element::Box) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect);
            continue;
        }
        QString text = e.TextFor(r);
        // An empty text skips the drawing but not the borders below, so blank cells keep the grid.
        if (!text.isEmpty()) {
            p.setFont(PrintFont(e.style, bold, dpi));
            p.setPen(e.style.color);
            int flags = int(e.style.align) | (e.style.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
            p.drawText(rect.adjusted(2, 0, -2, 0), flags, text);
        }
        if (e.borders) {
            p.setPen(pen);
            if (e.borders & Border::Left)
                p.drawLine(rect.topLeft(), rect.bottomLeft());
            if (e.borders & Border::Top)
                p.drawLine(rect.topLeft(), rect.topRight());
            if (e.borders & Border::Right)
                p.drawLine(rect.topRight(), rect.bottomRight());
            if (e.borders & Border::Bottom)
                p.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }
    // The frame follows the whole band at its printed height, growth included.
    if (frame && width > 0) {
        p.setPen(QPen(Qt::black, 1));
        if (frame & Border::Left)
            p.drawLine(area.topLeft(), area.bottomLeft());
        if (frame & Border::Top)
            p.drawLine(area.topLeft(), area.topRight());
        if (frame & Border::Right)
            p.drawLine(area.topRight(), area.bottomRight());
        if (frame & Border::Bottom)
            p.drawLine(area.bottomLeft(), area.bottomRight());
    }
}

// The counterpart of Paint for exports and text output: same shifts, growth and placing, but the
// texts are listed instead of drawn. A change to how one of them places elements must be made in
// the other too.
void Band::Collect(std::vector<PrintedText> &out, qreal top, qreal left, const Row &r) const
{
    const QColor fill = rowFill ? rowFill(r) : QColor();
    const bool bold = rowBold && rowBold(r);
    const std::vector<qreal> shifts = Shifts(r);
    const qreal growth = Growth(r);
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element &e = elements[i];
        if (!e.visible || shifts[i] < 0 || e.kind == Element::Line || e.kind == Element::Box ||
            e.kind == Element::Image)
            continue;
        QString text = e.TextFor(r);
        if (text.isEmpty())
            continue;
        PrintedText t;
        t.page = r.page;
        t.band = kind;
        t.rect = Placed(e, shifts[i], left, top, growth);
        t.text = text;
        t.bold = e.style.bold || bold;
        t.color = e.style.color;
        t.background = fill;
        t.align = e.style.align;
        t.points = e.style.points;
        t.wrap = e.style.wrap;
        t.caption = e.kind == Element::Label;
        t.group = inGroup;
        out.push_back(std::move(t));
    }
}

// Margins of 56 units are about 14.8 mm.
Report::Report() : mMargins(56, 56, 56, 56) {}
Report::~Report() = default;

void Report::SetPage(PaperSize size, Orientation o)
{
    mPaper = size;
    mOrientation = o;
}

// The page in layout units, turned for landscape: A4 is about 794 by 1123 upright.
QSizeF Report::PageSize() const
{
    QSizeF mm = QPageSize(PageId(mPaper)).size(QPageSize::Millimeter);
    if (mOrientation == Orientation::Landscape)
        mm.transpose();
    return mm * UnitsPerMm;
}

qreal Report::BandWidth() const { return PageSize().width() - mMargins.left() - mMargins.right(); }

// Bands of one kind print in the order they were added.
Band &Report::AddBand(BandKind kind, qreal height) { return mBands.emplace_back(kind, height); }

// Groups nest in the order they are added, the first being the outermost: a change of its key also
// closes and reopens those added after it.
Group &Report::AddGroup(std::function<QVariant(const Row &)> key, qreal headerHeight,
                        qreal footerHeight)
{
    Group &g = mGroups.emplace_back();
    g.key = std::move(key);
    g.header.height = headerHeight;
    g.footer.height = footerHeight;
    // Collect passes this mark on with each text of the band.
    g.header.inGroup = g.footer.inGroup = true;
    return g;
}

// `lines` is called for each master row in each pass. Null or a model without rows prints nothing
// for that row, not even the header and footer.
SubDetail &Report::AddSubDetail(std::function<const QAbstractItemModel *(const Row &master)> lines,
                                qreal detailHeight, qreal headerHeight, qreal footerHeight)
{
    SubDetail &s = mSubDetails.emplace_back();
    s.lines = std::move(lines);
    s.detail.height = detailHeight;
    s.header.height = headerHeight;
    s.footer.height = footerHeight;
    return s;
}

Band *Report::FindBand(BandKind kind)
{
    for (Band &b : mBands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// One pass over the report, returning the number of pages. Without painter and texts it merely
// counts; with a painter it draws, and with texts it collects. Both follow the same path, so page
// breaks fall in the same places. `pages` is the total from an earlier pass, or 0.
int Report::Run(QPainter *painter, QPagedPaintDevice *device, qreal scale, int pages,
                std::vector<PrintedText> *texts)
{
    // Runs in each pass, so twice for one Render; what it prepares must stand being prepared
    // again.
    BeforePrint();
    if (painter) {
        painter->save();
        painter->scale(scale, scale);
    }
    const QSizeF page = PageSize();
    const qreal left = mMargins.left();
    const qreal top = mMargins.top();
    // Footers get their room from the declared height, before a row is known, so the body ends at
    // the same place on each page.
    qreal footerHeight = 0;
    for (const Band &b : mBands)
        if (b.kind == BandKind::PageFooter && b.visible)
            footerHeight += b.height;
    const qreal bottom = page.height() - mMargins.bottom() - footerHeight;

    const int columns = mModel ? mModel->columnCount() : 0;
    const int rows = mModel ? mModel->rowCount() : 0;
    // One set of sums per group, cleared when the group opens; the totals run through the whole
    // report.
    std::vector<std::vector<double>> groupSums(mGroups.size(), std::vector<double>(size_t(columns)));
    std::vector<int> groupCounts(mGroups.size());
    std::vector<double> totalSums(static_cast<size_t>(columns), 0.0);
    int totalCount = 0;

    int pageNo = 0;
    qreal y = 0, bodyTop = 0;
    // Takes the page number at the moment of the call, so a row made before a page break carries
    // the old page; place() corrects that.
    auto rowFor = [&](int row, const std::vector<double> *sums, int count) {
        Row r;
        r.model = mModel;
        r.row = row;
        r.sums = sums;
        r.count = count;
        r.page = pageNo;
        r.pages = pages;
        return r;
    };
    // Draws at y and moves y down without asking for room; bands of the body come through place(),
    // which does.
    auto draw = [&](const Band &b, const Row &r) {
        qreal h = b.HeightFor(r);
        if (h <= 0)
            return;
        if (painter)
            b.Paint(*painter, y, left, r, page.width() - mMargins.left() - mMargins.right());
        if (texts)
            b.Collect(*texts, y, left, r);
        y += h;
    };
    auto forKind = [&](BandKind k, const Row &r) {
        for (const Band &b : mBands)
            if (b.kind == k)
                draw(b, r);
    };
    // The footer sees the last finished row and the totals up to it, not the row that caused the
    // break.
    auto endPage = [&](int lastRow) {
        y = bottom;
        forKind(BandKind::PageFooter, rowFor(lastRow, &totalSums, totalCount));
    };
    auto startPage = [&](int row) {
        // The device already stands on its first page when painting begins, so a new one is asked
        // for from the second on.
        if (pageNo > 0 && device)
            device->newPage();
        ++pageNo;
        y = top;
        Row r = rowFor(row, &totalSums, totalCount);
        forKind(BandKind::PageHeader, r);
        if (pageNo == 1)
            forKind(BandKind::Title, r);
        forKind(BandKind::ColumnHeader, r);
        // Where the body begins below the headers. While y is still here the page holds no body
        // band, and breaking it would leave an empty page.
        bodyTop = y;
    };
    int lastRow = -1;
    // The groups whose header has printed and whose footer has not, with their first rows.
    std::vector<int> openFrom(mGroups.size(), -1);
    // A new page for band b, with the headers of the open groups that repeat. A new page's
    // header sees the master row (a sub-detail's line is not a row of the model).
    auto breakPage = [&](const Band &b, const Row &r) {
        endPage(lastRow);
        startPage(r.master ? r.master->row : r.row);
        for (size_t g = 0; g < mGroups.size(); ++g) {
            // Skips groups that do not repeat, that are not open, and the header now being placed,
            // which would otherwise print twice.
            if (!mGroups[g].repeatHeader || openFrom[g] < 0 || &b == &mGroups[g].header)
                continue;
            // The repeated header is filled from the group's first row, as when it first printed,
            // but with the sums reached so far.
            Row head = rowFor(openFrom[g], &groupSums[g], groupCounts[g]);
            if (y + mGroups[g].header.HeightFor(head) <= bottom + Eps)
                draw(mGroups[g].header, head);
        }
    };
    // Puts a band into the body, breaking the page first when it does not fit. A band taller than
    // the page is drawn at the top of a fresh one rather than breaking without end.
    auto place = [&](const Band &b, const Row &r) {
        qreal h = b.HeightFor(r);
        if (h <= 0)
            return;
        if (y + h > bottom + Eps && y > bodyTop + Eps)
            breakPage(b, r);
        Row at = r;
        at.page = pageNo;
        draw(b, at);
    };

    // An empty model still gives a page: headers, title, summary and footer print with row -1.
    startPage(rows > 0 ? 0 : -1);
    std::vector<QVariant> keys(mGroups.size());
    for (int row = 0; row < rows; ++row) {
        // The outermost group whose key differs from the row before; the count of groups means no
        // change. With two groups, a change in the first gives 0 and restarts both, even if the
        // second key is equal.
        size_t changed = mGroups.size();
        for (size_t g = 0; g < mGroups.size(); ++g) {
            QVariant k = mGroups[g].key ? mGroups[g].key(rowFor(row, nullptr, 0)) : QVariant();
            if (row == 0 || k != keys[g]) {
                changed = std::min(changed, g);
            }
            keys[g] = k;
        }
        if (row > 0 && changed < mGroups.size()) {
            // Footers close from the innermost outwards and belong to the previous row. They print
            // before this row's values are added, so their sums hold the finished group alone.
            for (size_t g = mGroups.size(); g-- > changed;) {
                place(mGroups[g].footer, rowFor(row - 1, &groupSums[g], groupCounts[g]));
                openFrom[g] = -1;
            }
            bool newPage = false;
            for (size_t g = changed; g < mGroups.size(); ++g)
                newPage = newPage || mGroups[g].newPage;
            // Not when the page is still empty: the footer may just have ended up on a fresh page
            // by other means, or printed nothing there.
            if (newPage && y > bodyTop + Eps) {
                endPage(row - 1);
                startPage(row);
            }
        }
        // Headers open from the outermost inwards. At row 0 this opens all the groups.
        for (size_t g = changed; g < mGroups.size(); ++g) {
            std::fill(groupSums[g].begin(), groupSums[g].end(), 0.0);
            groupCounts[g] = 0;
            place(mGroups[g].header, rowFor(row, &groupSums[g], 0));
            // Set after the header is placed, so a page break made for that header does not repeat
            // it.
            openFrom[g] = row;
        }
        // The row's values are added before its Detail bands print, so a Sum in a Detail band is a
        // running total that includes the row itself.
        for (int c = 0; c < columns; ++c) {
            double v = 0;
            if (!CellNumber(mModel, row, c, &v))
                continue;
            totalSums[size_t(c)] += v;
            for (auto &s : groupSums)
                s[size_t(c)] += v;
        }
        ++totalCount;
        for (int &n : groupCounts)
            ++n;
        lastRow = row;
        // Lives until the end of this row's turn; the sub-detail rows below point to it as their
        // master.
        const Row master = rowFor(row, &totalSums, totalCount);
        bool kept = false; // the band ends or continues a run whose room was made
        for (size_t i = 0; i < mBands.size(); ++i) {
            const Band &b = mBands[i];
            if (b.kind != BandKind::Detail)
                continue;
            // The first band of a run measures the whole run: the bands marked keepWithNext and
            // the one after them. Heights of 20, 20 and 18 with the first two marked need 58
            // units, and if these are not free the run starts on a new page.
            if (b.keepWithNext && !kept) {
                qreal need = 0;
                for (size_t j = i; j < mBands.size(); ++j) {
                    if (mBands[j].kind != BandKind::Detail)
                        continue;
                    need += mBands[j].HeightFor(master);
                    if (!mBands[j].keepWithNext)
                        break;
                }
                if (y + need > bottom + Eps && y > bodyTop + Eps)
                    breakPage(b, master);
            }
            // Tells the next Detail band that its run has been measured, so the run is not split
            // by measuring its remainder again.
            kept = b.keepWithNext;
            place(b, master);
        }
        for (const SubDetail &sd : mSubDetails) {
            const QAbstractItemModel *lines = sd.lines ? sd.lines(master) : nullptr;
            const int n = lines ? lines->rowCount() : 0;
            if (n == 0)
                continue;
            // Sums of the lines of this master row alone; they start from 0 for the next one.
            std::vector<double> sums(size_t(lines->columnCount()), 0.0);
            auto lineRow = [&](int i, int count) {
                Row r = rowFor(i, &sums, count);
                r.model = lines;
                r.master = &master;
                return r;
            };
            // The header sees the first line with zero sums and a count of 0, as no line has been
            // added yet.
            place(sd.header, lineRow(0, 0));
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < lines->columnCount(); ++c) {
                    double v = 0;
                    if (CellNumber(lines, i, c, &v))
                        sums[size_t(c)] += v;
                }
                // The sums already include this line, and its count starts from 1; the footer then
                // sees the last line with the full sums.
                place(sd.detail, lineRow(i, i + 1));
            }
            place(sd.footer, lineRow(n - 1, n));
        }
    }
    if (rows > 0) {
        // The last row has no successor to change a key, so the groups still open are closed here,
        // the innermost first.
        for (size_t g = mGroups.size(); g-- > 0;) {
            place(mGroups[g].footer, rowFor(rows - 1, &groupSums[g], groupCounts[g]));
            openFrom[g] = -1;
        }
    }
    for (const Band &b : mBands)
        if (b.kind == BandKind::Summary)
            place(b, rowFor(lastRow, &totalSums, totalCount));
    // The last page gets its footer here, as no break follows to print it.
    endPage(lastRow);
    if (painter)
        painter->restore();
    return pageNo;
}

// The page count by layout alone, with nothing drawn.
int Report::PageCount() { return Run(nullptr, nullptr, 1, 0); }

// Counts first, so that "{pages}" reads right in the texts collected by the second pass.
std::vector<PrintedText> Report::Texts()
{
    const int pages = PageCount();
    std::vector<PrintedText> texts;
    Run(nullptr, nullptr, 1, pages, &texts);
    return texts;
}

// Each page as plain text: texts at the same height form a line, joined from left to right by " |
// ".
QStringList Report::PageTexts()
{
    std::vector<PrintedText> texts = Texts();
    // Stable sort keeps the paint order of texts that share a place.
    std::stable_sort(texts.begin(), texts.end(), [](const PrintedText &a, const PrintedText &b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (qAbs(a.rect.top() - b.rect.top()) > Eps)
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });
    QStringList pages;
    QStringList line;
    int page = 0;
    qreal top = 0;
    auto endLine = [&] {
        if (!line.isEmpty())
            pages.last() += line.join(QStringLiteral(" | ")) + u'\n';
        line.clear();
    };
    for (const PrintedText &t : texts) {
        if (t.page != page) {
            endLine();
            // Pages without texts get an empty string, so that the entry at index n is page n + 1.
            while (pages.size() < t.page)
                pages.append(QString());
            page = t.page;
            top = t.rect.top();
        } else if (qAbs(t.rect.top() - top) > Eps) {
            endLine();
            top = t.rect.top();
        }
        line.append(t.text);
    }
    endLine();
    return pages;
}

// Returns the number of pages, or 0 when painting cannot begin. Run prints at least one page, so
// callers take 0 as a failure.
int Report::Render(QPagedPaintDevice *device)
{
    const int pages = PageCount();
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const qreal scale = device->logicalDpiX() / 96.0;
    int n = Run(&painter, device, scale, pages);
    painter.end();
    return n;
}

int Report::Render(QPrinter *printer) { return Render(static_cast<QPagedPaintDevice *>(printer)); }

void Report::SetupPrinter(QPrinter &printer) const
{
    // Run applies the report's own margins from the paper's edge; a margin of the printer would be
    // added to them and shift the layout.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(PageId(mPaper)), PageOri(mOrientation),
                                      QMarginsF(0, 0, 0, 0)));
    if (!mTitle.isEmpty())
        printer.setDocName(mTitle);
}

// The PDF goes to a temporary file that commit() renames over the old one, so a failure on the way
// leaves the old file as it was.
bool Report::SavePdf(const QString &path, QString *error)
{
    auto fail = [&](const QString &fileError) {
        if (error)
            *error = output::FailureText(path, output::FailureReason(path, fileError));
        return false;
    };
    if (const QString problem = output::WriteProblem(path); !problem.isEmpty())
        return fail(problem);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        // The writer lives in its own block, so that it is finished with the file before commit().
        QPdfWriter pdf(&file);
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(PageId(mPaper)), PageOri(mOrientation),
                                      QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(mTitle);
        pdf.setCreator(QStringLiteral("MIRTUZA5"));
        if (Render(&pdf) == 0) {
            file.cancelWriting();
            return fail(QStringLiteral("страниците не могат да бъдат изготвени като PDF"));
        }
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

// A hook, when set, takes the text in place of the message box, so no dialog waits for an answer.
void Report::TellWriteFailure(QWidget *parent, const QString &text)
{
    if (sWriteFailureHook) {
        sWriteFailureHook(text);
        return;
    }
    QMessageBox::warning(parent, QStringLiteral("ВНИМАНИЕ!"), text);
}

bool Report::SavePdfTold(QWidget *parent, const QString &path)
{
    QString error;
    if (SavePdf(path, &error))
        return true;
    TellWriteFailure(parent, error);
    return false;
}

bool Report::ExportTold(QWidget *parent, ExportFormat format, const QString &path)
{
    QString error;
    if (ExportReport(*this, format, path, &error))
        return true;
    TellWriteFailure(parent, error);
    return false;
}

// Shows the report in Qt's preview dialog, with buttons added for PDF and for the export formats.
// The slots hold references to dlg, which stays alive because exec() returns only when the dialog
// closes.
void Report::Preview(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    SetupPrinter(printer);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(mTitle.isEmpty() ? QStringLiteral("Преглед") : mTitle);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [this, &dlg](QPrinter *p) {
                         // The preview paints into a picture; printing into a file is told.
                         if (p->outputFileName().isEmpty() || !p->paintEngine() ||
                             p->paintEngine()->type() == QPaintEngine::Picture)
                             Render(p);
                         else
                             PrintTold(&dlg, *p);
                     });
    if (auto *view = dlg.findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    if (auto *bar = dlg.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *save = bar->addAction(QStringLiteral("PDF"));
        save->setToolTip(QStringLiteral("Запис като PDF"));
        QObject::connect(save, &QAction::triggered, &dlg, [this, &dlg] {
            QString path = QFileDialog::getSaveFileName(&dlg, QStringLiteral("Запис като PDF"),
                                                        QString(), QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty())
                return;
            // A name typed without an extension gets one; an extension the user gave is kept.
            if (QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".pdf");
            SavePdfTold(&dlg, path);
        });
        QAction *exp = bar->addAction(QStringLiteral("Експорт"));
        exp->setToolTip(QStringLiteral("Запис като текст, HTML, CSV, Excel или RTF"));
        auto *menu = new QMenu(&dlg);
        for (ExportFormat f : {ExportFormat::Text, ExportFormat::Html, ExportFormat::Csv,
                               ExportFormat::Excel, ExportFormat::Rtf}) {
            // f is captured by value, as the loop variable is gone when the menu entry is chosen.
            QObject::connect(menu->addAction(ExportFilter(f)), &QAction::triggered, &dlg, [this, &dlg, f] {
                QString path = QFileDialog::getSaveFileName(&dlg, QStringLiteral("Експорт"), QString(),
                                                            ExportFilter(f));
                if (path.isEmpty())
                    return;
                if (QFileInfo(path).suffix().isEmpty())
                    path += u'.' + ExportSuffix(f);
                ExportTold(&dlg, f, path);
            });
        }
        exp->setMenu(menu);
        // A click on the button itself opens the menu too, just below the button.
        QObject::connect(exp, &QAction::triggered, &dlg, [exp, bar] {
            if (QWidget *w = bar->widgetForAction(exp))
                exp->menu()->popup(w->mapToGlobal(QPoint(0, w->height())));
        });
    }
    // Without a window manager the maximised state is never applied: start at the screen's size.
    if (QScreen *screen = dlg.screen())
        dlg.resize(screen->availableGeometry().size());
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
}

// False means that the user cancelled or that printing failed; a failure in writing to a file has
// already been told by then.
bool Report::Print(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    SetupPrinter(printer);
    QPrintDialog dlg(&printer, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    return PrintTold(parent, printer);
}

bool Report::PrintTold(QWidget *parent, QPrinter &printer)
{
    // Printing into a file (the print dialog's PDF) fails silently in Qt when the file
    // cannot be made.
    const QString file = printer.outputFileName();
    if (!file.isEmpty()) {
        // Checked before rendering, so the user learns the reason at once.
        if (const QString problem = output::WriteProblem(file); !problem.isEmpty()) {
            TellWriteFailure(parent, output::FailureText(file, problem));
            return false;
        }
    }
    if (Render(&printer) > 0)
        return true;
    // With a real printer there is no file to name, so a failure is reported by the result alone.
    if (!file.isEmpty())
        TellWriteFailure(parent, output::FailureText(file, output::FailureReason(file, {})));
    return false;
}

} // namespace mirt::report
