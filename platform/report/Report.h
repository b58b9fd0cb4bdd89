// The band-report engine that the print layouts (the TRep*Form classes) are built on.
//
// A layout is a class that describes its bands once, in layout units of 1/96 inch measured
// from the band's top-left corner, and is then previewed, printed or saved as PDF:
//
//     class TRepKontrForm : public mirt::report::Report {
//     public:
//         TRepKontrForm() {
//             SetPage(PaperSize::A4, Orientation::Portrait);
//             auto &ph = AddBand(BandKind::PageHeader, 24);
//             FirmaLbl = &ph.Label({0, 0, 400, 20}, QString());
//             auto &ch = AddBand(BandKind::ColumnHeader, 20);
//             ch.Label({0, 0, 100, 20}, "Код", Bold()).borders = Border::All;
//             auto &d = AddBand(BandKind::Detail, 18);
//             d.Field({0, 0, 100, 18}, 0);
//             d.Number({100, 0, 120, 18}, 2, "#,##0.00;-#,##0.00;");  // zero: nothing
//             auto &g = AddGroup([](const Row &r) { return r.Value(1); });
//             g.footer.Sum({100, 0, 120, 18}, 2, "#,##0.00");          // the group's sum
//             AddBand(BandKind::Summary, 20).Sum({100, 0, 120, 20}, 2, "#,##0.00");
//             AddBand(BandKind::PageFooter, 18).Label({0, 0, 681, 18}, "Стр. {page} от {pages}",
//                                                     Style().Right());
//         }
//         Element *FirmaLbl;
//         void BeforePrint() override { FirmaLbl->text = SysName; }
//     };
//
//     TRepKontrForm rep; rep.SetModel(model); rep.Preview(this);  // or Print, SavePdf
//
// Bands: the page header on every page, the title once at the top of the first page, the
// column header under the page header on every page, group headers and footers (nested in
// the order added, the outermost first) around the detail band that prints once per model
// row, the summary once after the last row, the page footer at the foot of every page.
// A band marked shrinkWhenEmpty takes no room when all its data elements are empty; a band
// with printWhen prints only for the rows it accepts, so that several detail bands can take
// turns over one model (a row and the document lines under it, each kind marked in a column).
// A group marked repeatHeader prints its header again at the top of every page it goes on to.
//
// A strip of a band given to Collapse() is left out, and what lies below it moves up, when it
// prints nothing for the row (an analytic level without text).
//
// Sub-details print under each detail row the lines of that row from a model of their own
// (the currency lines of an analytic account): a header before the lines, a band per line
// and a footer with the lines' sums; their elements reach the master row through Row::master:
//
//     SubDetail &s = AddSubDetail([this](const Row &m) { return LinesOf(m.row); }, 16, 16, 16);
//     s.detail.Field({0, 0, 80, 16}, 0);
//     s.footer.Sum({400, 0, 100, 16}, 5, "#,##0.00");
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace mirt::report {

enum class PaperSize { A4, A3, Letter };
enum class ExportFormat; // ReportExport.h
enum class Orientation { Portrait, Landscape };
enum class BandKind { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

namespace Border {
enum : unsigned { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
}

// The widest account code a column prints: an account holds ten characters, a sub-account
// "<main>/<sub>" among them. Account columns measure it with FitWidth.
inline const QString kFitAccount = QStringLiteral("9999999999");

// Font and placement of a text element; sizes in points.
struct Style
{
    QString family = QStringLiteral("DejaVu Sans");
    qreal points = 8;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;

    Style &Size(qreal pt) { points = pt; return *this; }
    Style &Bold(bool b = true) { bold = b; return *this; }
    Style &Left() { align = Qt::AlignLeft | Qt::AlignVCenter; return *this; }
    Style &Centre() { align = Qt::AlignHCenter | Qt::AlignVCenter; return *this; }
    Style &Right() { align = Qt::AlignRight | Qt::AlignVCenter; return *this; }
    // At the top of its rect, so that a row's texts keep one line when another wraps.
    Style &Top() { align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop; return *this; }
    Style &Wrap(bool w = true) { wrap = w; return *this; }
};
inline Style Bold() { return Style().Bold(); }

// The font a text of the style prints in, given in points of a 96-dpi page (the engine scales
// the painter from layout units to the device). Print fonts never hint, so they share no font
// engine with the screen's fonts: an engine that a page drew through at the printer's scale
// draws every menu of that size as dashes. The fit tests measure with this font.
QFont PrintFont(const Style &s, bool bold = false, qreal dpi = 96);
// Measures texts as PrintFont prints them: layout units of 1/96 inch.
QSizeF PrintedSize(const Style &s, const QString &text, bool bold = false, qreal width = 0);
// The width of a box that prints each of the texts whole on one line: the widest of them, the
// box's inner margins and room for the rounding of the glyph advances.
qreal FitWidth(const Style &s, const QStringList &texts, bool bold = false);
// The height of a rect of the given width that prints the text whole, wrapped at word ends.
qreal FitHeight(const Style &s, const QString &text, qreal width);
// The width of a box in which a wrapped caption breaks only between its words: its longest word.
qreal FitWords(const Style &s, const QString &caption, bool bold = false);

// A column of a row that FitColumns places: as wide as the widest of its values and captions
// (each whole on one line) and of the words of its wrapped captions, and at least `min` (the
// width it was designed with). Values drawn `inset` inside the column on either side need that
// room too. A column with a share takes that share of what the other columns leave of the row.
struct FitColumn
{
    QStringList values;
    Style style;           // of the values
    QStringList captions;
    Style captionStyle = Style().Bold();
    QStringList wrapped;   // captions that wrap at word ends
    qreal min = 0;
    qreal inset = 0;
    qreal share = 0;

    qreal Width() const;
};

// Where a column of a fitted row lies.
struct Placed
{
    qreal x = 0, width = 0;
    qreal Right() const { return x + width; }
};

// The columns left to right from `left` with `gap` between them: each as wide as it measures,
// the columns with a share splitting by their shares what the others leave of `width` (each
// at least as wide as it measures).
QList<Placed> FitColumns(const QList<FitColumn> &cols, qreal width, qreal gap = 0, qreal left = 0);

class Report;

// One text as the layout placed it on a page: what the preview exports and the tests read.
struct PrintedText
{
    int page = 0;          // 1-based
    BandKind band = BandKind::Detail; // group headers and footers count as Detail
    QRectF rect;           // on the page, layout units
    QString text;
    bool bold = false;
    QColor color;
    QColor background;     // the band's fill behind the text for its row; invalid: none
    Qt::Alignment align = Qt::AlignLeft;
    qreal points = 0;      // the font size
    bool wrap = false;     // broken into lines at word ends
    bool caption = false;  // a label of the layout, not a value of the data
    bool group = false;    // printed by a group's header or footer
};

// What an element sees while it prints: the model row, the sums of the band's scope (the
// group for a group band, the whole report for the summary) and the page numbers.
class Row
{
public:
    const QAbstractItemModel *model = nullptr;
    int row = -1;          // current row (the group's first row in a header, last in a footer)
    int count = 0;         // rows of the scope so far
    int page = 0, pages = 0;
    const std::vector<double> *sums = nullptr;
    const Row *master = nullptr; // the detail row of a sub-detail's line

    QVariant Value(int column) const;
    QString Text(int column) const { return Value(column).toString(); }
    double Sum(int column) const;
};

struct Element
{
    enum Kind { Label, Field, Sum, Expr, Line, Box, Image };
    Kind kind = Label;
    QRectF rect;
    QString text;          // Label: "{page}" and "{pages}" are replaced
    int column = -1;       // Field, Sum
    QString mask;          // number mask (Mask.h); empty: the model's text
    std::function<QString(const Row &)> expr;
    Style style;
    unsigned borders = Border::None;
    qreal penWidth = 1;
    QImage image;          // Image: drawn stretched over rect
    bool visible = true;   // Line and Box draw in style.color

    bool IsData() const { return kind == Field || kind == Sum || kind == Expr; }
    QString TextFor(const Row &r) const;
};

class Band
{
public:
    Band(BandKind kind, qreal height) : kind(kind), height(height) {}

    // A horizontal strip [top, top + height) left out for a row when `empty` says so, by
    // default when none of the data elements wholly inside it prints anything.
    struct Strip
    {
        qreal top = 0, height = 0;
        std::function<bool(const Row &)> empty;
    };
    Band &Collapse(qreal top, qreal height, std::function<bool(const Row &)> empty = {});

    Element &Label(QRectF r, const QString &text, Style s = {});
    Element &Field(QRectF r, int column, Style s = {});
    Element &Number(QRectF r, int column, const QString &mask, Style s = Style().Right());
    Element &Sum(QRectF r, int column, const QString &mask, Style s = Style().Right());
    Element &Expr(QRectF r, std::function<QString(const Row &)> f, Style s = {});
    Element &HLine(qreal y, qreal x1, qreal x2, qreal width = 1);
    Element &Box(QRectF r, qreal width = 1);
    Element &Picture(QRectF r, const QImage &image);

    BandKind kind;
    qreal height;
    bool shrinkWhenEmpty = false;
    bool visible = true;
    std::function<bool(const Row &)> printWhen; // empty: every row
    std::deque<Element> elements; // a deque keeps pointers to elements valid
    std::vector<Strip> strips;
    // Lines along the band's edges (Border flags), drawn at its height for the row.
    unsigned frame = Border::None;
    // Per-row variations (the kinds of rows of a detail band): the band's height, a fill
    // behind it and bold for all its texts. Unset: the band's height, no fill, the styles.
    std::function<qreal(const Row &)> rowHeight;
    std::function<QColor(const Row &)> rowFill;
    std::function<bool(const Row &)> rowBold;
    bool inGroup = false; // a group's header or footer
    // The band grows for a row whose wrapped values need more lines than their rects hold
    // (a long name); the elements that reach the band's foot grow with it.
    bool grow = false;
    // A detail band kept on one page with the detail band after it (the lines of one record
    // that several bands print): it starts a new page when they do not fit together.
    bool keepWithNext = false;

    // The height this band takes for the row (0 when it shrinks away).
    qreal HeightFor(const Row &r) const;
    // width: of the band area, for the frame and the fill.
    void Paint(QPainter &p, qreal top, qreal left, const Row &r, qreal width = 0) const;
    void Collect(std::vector<PrintedText> &out, qreal top, qreal left, const Row &r) const;

private:
    // For each element: how far it moves up for the row, or -1 when its strip is left out.
    std::vector<qreal> Shifts(const Row &r) const;
    // How much taller the row's wrapped values need the band (0 unless it grows).
    qreal Growth(const Row &r) const;
    QRectF Placed(const Element &e, qreal shift, qreal left, qreal top, qreal growth) const;
    bool StripEmpty(const Strip &s, const Row &r) const;
};

// A group of consecutive rows with the same key, with a header before and a footer after.
struct Group
{
    std::function<QVariant(const Row &)> key;
    Band header{BandKind::Detail, 0};
    Band footer{BandKind::Detail, 0};
    bool newPage = false; // each group but the first starts a new page
    bool repeatHeader = false; // the header again at the top of each further page of the group
};

// Lines under each detail row from a model of their own; see the head of this file.
struct SubDetail
{
    // The lines of a detail row (nullptr or an empty model: none).
    std::function<const QAbstractItemModel *(const Row &master)> lines;
    Band header{BandKind::Detail, 0}; // before the lines of a row that has some
    Band detail{BandKind::Detail, 0}; // once per line
    Band footer{BandKind::Detail, 0}; // after them, with their sums
};

class Report
{
public:
    Report();
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    void SetPage(PaperSize size, Orientation o);
    void SetMargins(QMarginsF m) { mMargins = m; }
    PaperSize Paper() const { return mPaper; }
    Orientation PageOrientation() const { return mOrientation; }
    // Size of the paper and of the band area between the margins, in layout units.
    QSizeF PageSize() const;
    qreal BandWidth() const;

    Band &AddBand(BandKind kind, qreal height);
    // key: the group's value for a row; a header and footer of the given heights.
    Group &AddGroup(std::function<QVariant(const Row &)> key, qreal headerHeight = 0,
                    qreal footerHeight = 0);
    Band *FindBand(BandKind kind);
    // Lines printed under each detail row, in the order added, after the detail bands.
    SubDetail &AddSubDetail(std::function<const QAbstractItemModel *(const Row &master)> lines,
                            qreal detailHeight, qreal headerHeight = 0, qreal footerHeight = 0);

    void SetModel(const QAbstractItemModel *model) { mModel = model; }
    const QAbstractItemModel *Model() const { return mModel; }
    void SetTitle(const QString &t) { mTitle = t; }
    QString Title() const { return mTitle; }

    // Lays the report out on the device's pages and paints them; the page count.
    int Render(QPagedPaintDevice *device);
    int Render(QPrinter *printer);
    // Number of pages without painting.
    int PageCount();
    // Every text of every page as laid out, in the order painted; nothing is painted.
    std::vector<PrintedText> Texts();
    // The text of each page, one line per row of texts sharing a top edge, left to right,
    // the texts of a line joined by " | ".
    QStringList PageTexts();
    // Writes a PDF file whole (temporary file, then rename); false with the reason.
    bool SavePdf(const QString &path, QString *error = nullptr);
    // The preview (maximised, zoomed to the page width) with print and PDF save.
    void Preview(QWidget *parent = nullptr);
    bool Print(QWidget *parent = nullptr);
    // The preview's save, export and print: a file that cannot be written is told
    // (TellWriteFailure) and false returned.
    bool SavePdfTold(QWidget *parent, const QString &path);
    bool ExportTold(QWidget *parent, ExportFormat format, const QString &path);
    bool PrintTold(QWidget *parent, QPrinter &printer);
    // A warning box over parent, or the hook when one is set (tests); returns the old hook.
    static void TellWriteFailure(QWidget *parent, const QString &text);
    using WriteFailureHook = std::function<void(const QString &text)>;
    static WriteFailureHook SetWriteFailureHook(WriteFailureHook hook)
    {
        std::swap(hook, sWriteFailureHook);
        return hook;
    }
    void SetupPrinter(QPrinter &printer) const;

protected:
    // Called once before every layout pass: set labels from the current state here.
    virtual void BeforePrint() {}

private:
    struct Pass;
    int Run(QPainter *painter, QPagedPaintDevice *device, qreal scale, int pages,
            std::vector<PrintedText> *texts = nullptr);

    PaperSize mPaper = PaperSize::A4;
    Orientation mOrientation = Orientation::Portrait;
    QMarginsF mMargins;
    std::deque<Band> mBands;
    std::deque<Group> mGroups;
    std::deque<SubDetail> mSubDetails;
    const QAbstractItemModel *mModel = nullptr;
    QString mTitle;
    static inline WriteFailureHook sWriteFailureHook;
};

} // namespace mirt::report
