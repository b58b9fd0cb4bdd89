/*
 * Holds spreadsheets and text documents in memory and writes them as xlsx through libxlsxwriter
 * and as docx through libzip. A worksheet keeps a sparse map from 1-based row and column to a
 * value and its format; the setters fill that map and Workbook::Save walks it. A Document gathers
 * body XML as paragraphs and worksheet ranges are added, and wraps it in a package when saved.
 * Both Save methods build a hidden temporary file beside the target and rename it over the target
 * at the end, so a failed save leaves the earlier file in place.
 */
#include "Office.h"

#include "OutputFile.h"

#include "Mask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <xlsxwriter.h>
#include <zip.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace mirt::office {
namespace {

// Excel's default 56-colour palette.
const unsigned Palette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The file goes in the target's own directory because rename can't move across file systems. The
// process id and a counter keep concurrent saves apart: the first save of out.xlsx by process 123
// uses ".out.xlsx.tmp123-0".
QString TempBeside(const QString &path)
{
    static std::atomic<unsigned> n{0};
    QFileInfo fi(path);
    return fi.absolutePath() + "/." + fi.fileName() + ".tmp" + QString::number(getpid()) + "-" +
           QString::number(n++);
}

// XML text: escaped, without the control characters XML cannot hold.
QString Xml(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        // Tab and newline pass; other characters below 0x20 are dropped, carriage return included,
        // since a single one that XML forbids would make the whole part unreadable.
        ushort u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n')
            continue;
        switch (u) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

// QColor::rgb carries alpha in the top byte, and the mask leaves the 0xRRGGBB that libxlsxwriter
// expects.
lxw_color_t Rgb(const QColor &c) { return lxw_color_t(c.rgb() & 0xFFFFFF); }

} // namespace

// Indexes run from 1 to 56. Anything else gives an invalid colour, which Workbook::Save takes as
// no fill.
QColor PaletteColor(int index)
{
    if (index < 1 || index > 56)
        return QColor();
    return QColor(QRgb(Palette[index - 1]));
}

// 2 gives "0.00"; zero and negative counts give "0", without a trailing point.
QString DecimalsFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QChar('0')) : QStringLiteral("0");
}

QString ColumnName(int col)
{
    QString r;
    // Column letters have no zero digit, hence the col - 1 at each step. For 28, 27 % 26 gives B
    // and 27 / 26 leaves 1, which gives A: "AB". Zero or less gives an empty name.
    for (; col > 0; col = (col - 1) / 26)
        r.prepend(QChar('A' + (col - 1) % 26));
    return r;
}

Range Range::Parse(const QString &ref)
{
    static const QRegularExpression re("^\\s*([A-Za-z]{1,3})([0-9]+)(?::([A-Za-z]{1,3})([0-9]+))?\\s*$");
    auto m = re.match(ref);
    // A reference that can't be parsed becomes a range whose end lies before its start, the same
    // form UsedRange returns for a sheet without cells.
    if (!m.hasMatch())
        return Range{1, 1, 0, 0};
    // The inverse of ColumnName: "AB" is 1 * 26 + 2 = 28. Lower case letters are accepted.
    auto col = [](const QString &letters) {
        int c = 0;
        for (QChar ch : letters.toUpper())
            c = c * 26 + (ch.unicode() - 'A' + 1);
        return c;
    };
    Range r;
    r.col1 = col(m.captured(1));
    r.row1 = m.captured(2).toInt();
    // Without a second corner the range is the single cell, so "B3" parses as B3:B3.
    r.col2 = m.captured(3).isEmpty() ? r.col1 : col(m.captured(3));
    r.row2 = m.captured(4).isEmpty() ? r.row1 : m.captured(4).toInt();
    // Corners may come in either order: "D5:B2" becomes B2:D5, so loops can run from the first
    // corner to the second.
    if (r.row2 < r.row1)
        std::swap(r.row1, r.row2);
    if (r.col2 < r.col1)
        std::swap(r.col1, r.col2);
    return r;
}

QString Range::ToString() const
{
    QString a = ColumnName(col1) + QString::number(row1);
    if (row1 == row2 && col1 == col2)
        return a;
    return a + ":" + ColumnName(col2) + QString::number(row2);
}

// Creates the cell when it is missing, so even asking for its format makes it part of UsedRange
// and of the saved sheet. Code that only reads goes through CellAt.
Cell &Worksheet::At(int row, int col) { return mCells[qMakePair(row, col)]; }

void Worksheet::SetText(int row, int col, const QString &text) { At(row, col).value = text; }

void Worksheet::SetNumber(int row, int col, double value, const QString &numberFormat)
{
    Cell &c = At(row, col);
    c.value = value;
    // An empty format means "leave as is", so a new number keeps the format the cell already had.
    if (!numberFormat.isEmpty())
        c.format.numberFormat = numberFormat;
}

void Worksheet::SetAmount(int row, int col, double value, int decimals)
{
    SetNumber(row, col, value, DecimalsFormat(decimals));
}

// Turns an amount already formatted as text back into a number and keeps its count of decimals.
// "-1,234.50" is stored as -1234.5 with the format "0.00"; text that doesn't match is stored as it
// came.
void Worksheet::SetAmountText(int row, int col, const QString &shown)
{
    QString t = shown;
    // Ordinary and no-break spaces are both taken as group separators, so "1 234" matches as 1234.
    // The original text is kept for the fallback.
    t.remove(QChar(' ')).remove(QChar(0xA0));
    // A leading zero before another digit is a code ("0000000041"), not an amount.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+|[1-9]\\d*|0)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (t.isEmpty()) {
        // Only the value is cleared; the cell and its format remain.
        At(row, col).value = QVariant();
        return;
    }
    if (!m.hasMatch()) {
        SetText(row, col, shown);
        return;
    }
    const QString digits = m.captured(2).remove(QChar(','));
    const QString fraction = m.captured(3);
    double v = (m.captured(1) + digits + (fraction.isEmpty() ? QString() : "." + fraction)).toDouble();
    // Negative zero compares equal to 0, so "-0.00" is replaced by plain zero here and doesn't
    // keep its sign.
    if (v == 0)
        v = 0; // never -0
    SetAmount(row, col, v, int(fraction.size()));
}

// Looks the cell up without creating it. Null means the cell was never touched, which differs from
// a cell with an empty value.
const Cell *Worksheet::CellAt(int row, int col) const
{
    auto it = mCells.constFind(qMakePair(row, col));
    return it == mCells.constEnd() ? nullptr : &*it;
}

QVariant Worksheet::Value(int row, int col) const
{
    const Cell *c = CellAt(row, col);
    return c ? c->value : QVariant();
}

QString Worksheet::DisplayText(int row, int col) const
{
    const Cell *c = CellAt(row, col);
    if (!c || !c->value.isValid())
        return QString();
    // Only a value stored as a double gets the number format; other types are shown by their own
    // text conversion.
    if (c->value.typeId() == QMetaType::Double) {
        double v = c->value.toDouble();
        if (c->format.numberFormat.isEmpty())
            return QString::number(v, 'g', 15);
        return report::FormatMask(c->format.numberFormat, v);
    }
    return c->value.toString();
}

CellFormat &Worksheet::Format(int row, int col) { return At(row, col).format; }

void Worksheet::SetBold(const QString &range, bool bold)
{
    ForEach(Range::Parse(range), [=](CellFormat &f) { f.font.bold = bold; });
}
void Worksheet::SetFontSize(const QString &range, double size)
{
    ForEach(Range::Parse(range), [=](CellFormat &f) { f.font.size = size; });
}
void Worksheet::SetFontColor(const QString &range, const QColor &color)
{
    ForEach(Range::Parse(range), [=](CellFormat &f) { f.font.color = color; });
}
void Worksheet::SetInterior(const QString &range, int colorIndex)
{
    // The index is kept unchecked here; Workbook::Save turns it into a colour, and one outside 1
    // to 56 leaves the cell unfilled.
    ForEach(Range::Parse(range), [=](CellFormat &f) { f.interior = colorIndex; });
}
void Worksheet::SetNumberFormat(const QString &range, const QString &format)
{
    ForEach(Range::Parse(range), [=](CellFormat &f) { f.numberFormat = format; });
}
void Worksheet::SetBorders(const QString &range, unsigned borders)
{
    // Replaces the whole set of sides, so borders from an earlier call on the same cells don't add
    // up; pass all the sides wanted together.
    ForEach(Range::Parse(range), [=](CellFormat &f) { f.borders = borders; });
}
void Worksheet::SetAlign(const QString &range, HAlign align)
{
    ForEach(Range::Parse(range), [=](CellFormat &f) { f.align = align; });
}

void Worksheet::SetColumnWidth(int col, double width) { mWidths[col] = width; }

// Only widens: a width set before acts as a minimum. The size is the number of characters
// displayed plus one, so a column whose longest text is "Total" gets 6. It works on the cells
// present now, so call it after filling them.
void Worksheet::AutoFit(int col1, int col2)
{
    for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it) {
        int col = it.key().second;
        if (col < col1 || col > col2)
            continue;
        double w = DisplayText(it.key().first, col).size() + 1;
        if (w > mWidths.value(col, 0))
            mWidths[col] = w;
    }
}

void Worksheet::Merge(const QString &range)
{
    Range r = Range::Parse(range);
    // A reference that couldn't be parsed is dropped here, so the writers see no empty merges.
    if (!r.IsEmpty())
        mMerges << r;
}

Range Worksheet::UsedRange() const
{
    if (mCells.isEmpty())
        return Range{1, 1, 0, 0};
    // The limits start inverted, so the first cell sets all four. Cells that carry only a format
    // count as used.
    Range r{INT_MAX, INT_MAX, 0, 0};
    for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it) {
        r.row1 = std::min(r.row1, it.key().first);
        r.row2 = std::max(r.row2, it.key().first);
        r.col1 = std::min(r.col1, it.key().second);
        r.col2 = std::max(r.col2, it.key().second);
    }
    return r;
}

Worksheet &Workbook::AddSheet(const QString &name)
{
    QString n = name;
    // Excel forbids these characters in a sheet name and allows at most 31 characters.
    n.replace(QRegularExpression("[\\[\\]:*?/\\\\]"), "_");
    n = n.left(31);
    if (n.isEmpty())
        n = "Sheet";
    QString unique = n;
    for (int i = 2; FindSheet(unique); ++i) {
        QString suffix = QString(" (%1)").arg(i);
        // The base is cut to make room for the suffix, so a 31-character name keeps 27 characters
        // before " (2)" and stays within the limit.
        unique = n.left(31 - int(suffix.size())) + suffix;
    }
    return mSheets.emplace_back(unique);
}

// Sheets are numbered from 1. at() throws on a bad index; 0 wraps to a huge value and throws as
// well.
Worksheet &Workbook::Sheet(int index) { return mSheets.at(size_t(index - 1)); }

Worksheet *Workbook::FindSheet(const QString &name)
{
    for (Worksheet &s : mSheets)
        if (s.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool Workbook::Save(const QString &path, QString *error) const
{
    // Checked before anything is built: the data goes to a temporary file, so the target itself is
    // touched only by the final rename.
    if (const QString problem = output::WriteProblem(path); !problem.isEmpty()) {
        if (error)
            *error = output::FailureText(path, problem);
        return false;
    }
    const QString temp = TempBeside(path);
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook *wb = workbook_new(tempName.constData());
    if (!wb) {
        if (error)
            *error = QString("не може да бъде създаден файл %1").arg(path);
        return false;
    }
    // One xlsxwriter format per distinct cell format.
    QList<QPair<CellFormat, lxw_format *>> formats;
    // Returns the workbook's format for a cell format, making it on first use. A default format
    // maps to null, which libxlsxwriter reads as no formatting. The search is linear, so its cost
    // grows with the number of distinct formats, not of cells.
    auto formatFor = [&](const CellFormat &cf) -> lxw_format * {
        if (cf == CellFormat())
            return nullptr;
        for (auto &p : formats)
            if (p.first == cf)
                return p.second;
        lxw_format *f = workbook_add_format(wb);
        format_set_font_name(f, cf.font.name.toUtf8().constData());
        format_set_font_size(f, cf.font.size);
        if (cf.font.bold)
            format_set_bold(f);
        if (cf.font.italic)
            format_set_italic(f);
        if (cf.font.color.isValid() && cf.font.color != QColor(Qt::black))
            format_set_font_color(f, Rgb(cf.font.color));
        if (QColor bg = PaletteColor(cf.interior); bg.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, Rgb(bg));
        }
        if (!cf.numberFormat.isEmpty())
            format_set_num_format(f, cf.numberFormat.toUtf8().constData());
        if (cf.borders & Border::Left)
            format_set_left(f, LXW_BORDER_THIN);
        if (cf.borders & Border::Top)
            format_set_top(f, LXW_BORDER_THIN);
        if (cf.borders & Border::Right)
            format_set_right(f, LXW_BORDER_THIN);
        if (cf.borders & Border::Bottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        switch (cf.align) {
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case HAlign::General: break;
        }
        if (cf.wrap)
            format_set_text_wrap(f);
        formats << qMakePair(cf, f);
        return f;
    };

    lxw_error err = LXW_NO_ERROR;
    for (const Worksheet &sheet : mSheets) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.Name().toUtf8().constData());
        if (!ws) {
            // Leaves the loop rather than the method, since the workbook still has to be closed
            // below.
            err = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        // The sheet counts rows and columns from 1 and libxlsxwriter from 0, hence the - 1 here
        // and in the writes below.
        for (auto it = sheet.ColumnWidths().constBegin(); it != sheet.ColumnWidths().constEnd(); ++it)
            worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
        // True for the cells a merge covers apart from its top left one. Their values are left
        // out, as only the top left cell of a merge is shown.
        auto inMergeTail = [&](int row, int col) {
            for (const Range &m : sheet.Merges())
                if (row >= m.row1 && row <= m.row2 && col >= m.col1 && col <= m.col2 &&
                    !(row == m.row1 && col == m.col1))
                    return true;
            return false;
        };
        for (auto it = sheet.Cells().constBegin(); it != sheet.Cells().constEnd(); ++it) {
            const int row = it.key().first, col = it.key().second;
            if (inMergeTail(row, col))
                continue;
            const Cell &c = it.value();
            lxw_format *f = formatFor(c.format);
            const auto r = lxw_row_t(row - 1);
            const auto k = lxw_col_t(col - 1);
            lxw_error e = LXW_NO_ERROR;
            // A number cell can't hold infinity or NaN, so such a value falls through and is
            // written as its text.
            if (c.value.typeId() == QMetaType::Double && std::isfinite(c.value.toDouble()))
                e = worksheet_write_number(ws, r, k, c.value.toDouble(), f);
            else if (c.value.isValid() && !c.value.toString().isEmpty())
                e = worksheet_write_string(ws, r, k, c.value.toString().toUtf8().constData(), f);
            else
                e = worksheet_write_blank(ws, r, k, f);
            // The first error is the one reported, and the remaining cells are still written.
            if (e != LXW_NO_ERROR && err == LXW_NO_ERROR)
                err = e;
        }
        // Merges come after the cells because worksheet_merge_range writes the top left cell
        // again. It takes only text, so a number is passed as an empty string and then written
        // over that cell.
        for (const Range &m : sheet.Merges()) {
            const Cell *first = sheet.CellAt(m.row1, m.col1);
            lxw_format *f = first ? formatFor(first->format) : nullptr;
            QByteArray text = first && first->value.typeId() != QMetaType::Double
                                  ? first->value.toString().toUtf8()
                                  : QByteArray();
            worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1),
                                  lxw_row_t(m.row2 - 1), lxw_col_t(m.col2 - 1), text.constData(), f);
            if (first && first->value.typeId() == QMetaType::Double)
                worksheet_write_number(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1),
                                       first->value.toDouble(), f);
        }
    }
    // Has to run on every path after workbook_new: it writes the file and also frees the workbook
    // with its formats, so wb can't be used after it.
    lxw_error closed = workbook_close(wb);
    if (err == LXW_NO_ERROR)
        err = closed;
    // Reached only with a complete file. On POSIX the rename replaces the target in one step, so a
    // reader sees the old file or the new one.
    if (err == LXW_NO_ERROR && std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0)
        err = LXW_ERROR_CREATING_XLSX_FILE;
    if (err != LXW_NO_ERROR) {
        QFile::remove(temp);
        if (error)
            *error = output::FailureText(path, output::FailureReason(path, lxw_strerror(err)));
        return false;
    }
    return true;
}

void Document::AddParagraph(const QString &text, bool bold, double size)
{
    // w:sz counts half points, so a size of 10.5 is written as 21.
    QString rpr = QString("<w:rPr>%1<w:sz w:val=\"%2\"/></w:rPr>")
                      .arg(bold ? "<w:b/>" : "")
                      .arg(int(std::lround(size * 2)));
    // The text is joined on after the arg() calls, so a "%1" inside it stays as typed. The
    // preserve attribute keeps leading and repeated spaces.
    mBody += "<w:p><w:r>" + rpr + "<w:t xml:space=\"preserve\">" + Xml(text) + "</w:t></w:r></w:p>";
}

// Appends the range to the body as a Word table, taking the displayed text, bold, font size,
// alignment and column widths from the sheet, and the horizontal extent of merges.
void Document::AddTable(const Worksheet &sheet, const Range &range)
{
    if (range.IsEmpty())
        return;
    // Excel's width of one character is about 7 pixels, a pixel 15 twips.
    auto twips = [&](int col) {
        double w = sheet.ColumnWidth(col);
        // A width of 10 gives 10 * 7 * 15 + 75 = 1125 twips. A column without a width of its own
        // uses 8.43, which gives 960.
        return int(std::lround((w > 0 ? w : 8.43) * 7 * 15 + 75));
    };
    QString grid;
    for (int c = range.col1; c <= range.col2; ++c)
        grid += QString("<w:gridCol w:w=\"%1\"/>").arg(twips(c));
    QString t = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        t += QString("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>").arg(side);
    t += "</w:tblBorders></w:tblPr><w:tblGrid>" + grid + "</w:tblGrid>";
    for (int r = range.row1; r <= range.row2; ++r) {
        t += "<w:tr>";
        for (int c = range.col1; c <= range.col2;) {
            int span = 1;
            for (const Range &m : sheet.Merges())
                if (m.row1 == r && m.col1 == c)
                    span = std::min(m.col2, range.col2) - c + 1;
            // A spanning cell is as wide as the grid columns it covers, so the cells of a row add
            // up to the widths in tblGrid.
            int width = 0;
            for (int k = c; k < c + span; ++k)
                width += twips(k);
            const Cell *cell = sheet.CellAt(r, c);
            const CellFormat f = cell ? cell->format : CellFormat();
            QString jc;
            bool number = cell && cell->value.typeId() == QMetaType::Double;
            // Numbers without an explicit alignment go to the right as in Excel; text falls back
            // to Word's default.
            if (f.align == HAlign::Right || (f.align == HAlign::General && number))
                jc = "<w:jc w:val=\"right\"/>";
            else if (f.align == HAlign::Centre)
                jc = "<w:jc w:val=\"center\"/>";
            t += QString("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>%2</w:tcPr>")
                     .arg(width)
                     .arg(span > 1 ? QString("<w:gridSpan w:val=\"%1\"/>").arg(span) : QString());
            t += "<w:p><w:pPr>" + jc + "</w:pPr><w:r><w:rPr>" + (f.font.bold ? "<w:b/>" : "") +
                 QString("<w:sz w:val=\"%1\"/>").arg(int(std::lround(f.font.size * 2))) +
                 "</w:rPr><w:t xml:space=\"preserve\">" + Xml(sheet.DisplayText(r, c)) +
                 "</w:t></w:r></w:p></w:tc>";
            // Steps over the columns the cell spans; writing them as well would give the row more
            // columns than the grid.
            c += span;
        }
        t += "</w:tr>";
    }
    t += "</w:tbl>";
    mBody += t;
    // Word needs a paragraph between a table and the section's end.
    mBody += "<w:p/>";
}

bool Document::Save(const QString &path, QString *error) const
{
    const QByteArray contentTypes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    // Landscape needs both the swapped sizes and the orient attribute.
    const QString page = mLandscape
        ? "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
        : "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>";
    // The section properties must be the last element of the body, so they are added here on
    // saving and not kept in mBody. More can therefore be added after a save and the document
    // saved again.
    const QByteArray document =
        ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
         "<w:body>" + mBody + "<w:sectPr>" + page +
         "<w:pgMar w:top=\"850\" w:right=\"850\" w:bottom=\"850\" w:left=\"850\" w:header=\"0\" "
         "w:footer=\"0\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>")
            .toUtf8();

    if (const QString problem = output::WriteProblem(path); !problem.isEmpty()) {
        if (error)
            *error = output::FailureText(path, problem);
        return false;
    }
    const QString temp = TempBeside(path);
    int zerr = 0;
    // ZIP_EXCL makes the open fail if the temporary name already exists, instead of adding to a
    // file left there.
    zip_t *z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &zerr);
    // Shared ending for failures after this point: it reports the reason, removes the temporary
    // file and returns false. An open archive must be discarded before it is called.
    auto fail = [&](const QString &why) {
        if (error)
            *error = output::FailureText(path, output::FailureReason(path, why));
        QFile::remove(temp);
        return false;
    };
    // There is no archive to ask for the message yet, so it is built from the code zip_open
    // returned.
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, zerr);
        QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return fail(why);
    }
    const std::pair<const char *, const QByteArray *> parts[] = {
        {"[Content_Types].xml", &contentTypes}, {"_rels/.rels", &rels}, {"word/document.xml", &document}};
    for (const auto &[name, data] : parts) {
        // The last argument 0 means libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so the three byte arrays must live until then.
        zip_source_t *src = zip_source_buffer(z, data->constData(), zip_uint64_t(data->size()), 0);
        if (!src || zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) < 0) {
            // A source belongs to the archive once zip_file_add succeeds; after a failed add it is
            // still ours to free.
            if (src)
                zip_source_free(src);
            // Read before zip_discard, since the message belongs to the archive being freed.
            QString why = QString::fromLocal8Bit(zip_strerror(z));
            zip_discard(z);
            return fail(why);
        }
    }
    // The file is written here, so a full disk shows up at this call. A failed close leaves the
    // archive open, and it still has to be discarded.
    if (zip_close(z) != 0) {
        QString why = QString::fromLocal8Bit(zip_strerror(z));
        zip_discard(z);
        return fail(why);
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    return true;
}

} // namespace mirt::office
