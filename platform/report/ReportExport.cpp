/*
 * Turns the positioned texts of a laid-out report into a file of the chosen format. ExportReport
 * first has Lines sort and group the texts by page and top edge, and the format writers then only
 * read those finished lines. The text-based formats build one string in memory, which is encoded
 * and handed to WriteWhole, while Excel fills a workbook and saves it. A failed save comes back as
 * false.
 */
#include "ReportExport.h"

#include "OutputFile.h"

#include "Office.h"
#include "Report.h"


#include <algorithm>
#include <vector>

namespace mirt::report {
namespace {

// Largest difference between two top edges that still count as one line. Lines both sorts and
// groups by it, so the two steps must keep using the same value.
constexpr qreal Eps = 0.01;
// Layout units per character of the text export: an 8-point text is about 6.5 units wide.
constexpr qreal UnitsPerChar = 6.5;

struct Line
{
    // The writers start their own page counter at 0 to mean that no page has been seen yet, so
    // they rely on real page numbers being nonzero.
    int page = 0;
    std::vector<PrintedText> items;
};

// The texts grouped into lines (same page, same top edge), each line left to right.
std::vector<Line> Lines(Report &report)
{
    std::vector<PrintedText> texts = report.Texts();
    std::stable_sort(texts.begin(), texts.end(), [](const PrintedText &a, const PrintedText &b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (qAbs(a.rect.top() - b.rect.top()) > Eps)
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });
    std::vector<Line> lines;
    for (PrintedText &t : texts) {
        // A text is measured against the first text of the open line, not the latest, so small
        // offsets cannot add up along the line. The test for an empty vector comes first because
        // back() needs an element.
        if (lines.empty() || lines.back().page != t.page ||
            qAbs(lines.back().items.front().rect.top() - t.rect.top()) > Eps)
            lines.push_back(Line{t.page, {}});
        lines.back().items.push_back(std::move(t));
    }
    return lines;
}

QString PlainText(const std::vector<Line> &lines)
{
    QString out;
    int page = 0;
    for (const Line &l : lines) {
        // The form feed stands only between two pages, not before the first or after the last.
        if (page != 0 && l.page != page)
            out += u'\f';
        page = l.page;
        QString row;
        for (const PrintedText &t : l.items) {
            // Position and width are rounded to whole characters. A text at left 65 and 52 wide
            // gets column 10 and a width of 8; if it has 5 characters, right alignment moves it to
            // column 13 and centring to 11. A text that fills its width is not shifted.
            int col = qMax(0, int(t.rect.left() / UnitsPerChar + 0.5));
            const int width = int(t.rect.width() / UnitsPerChar + 0.5);
            const int size = int(t.text.size());
            if ((t.align & Qt::AlignRight) && size < width)
                col += width - size;
            else if ((t.align & Qt::AlignHCenter) && size < width)
                col += (width - size) / 2;
            // When the row already reaches the column, nothing is cut: the text follows after one
            // space and so stands further right than in the layout.
            if (!row.isEmpty() && row.size() >= col)
                row += u' ';
            else
                row = row.leftJustified(col, u' ');
            row += t.text;
        }
        out += row + u'\n';
    }
    return out;
}

QString HtmlEscape(const QString &s)
{
    return s.toHtmlEscaped();
}

QString Html(const std::vector<Line> &lines)
{
    QString out =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n");
    int page = 0;
    for (const Line &l : lines) {
        // A page change closes the open table and starts another, so column widths are worked out
        // page by page. A report without texts gets no table at all.
        if (l.page != page) {
            if (page != 0)
                out += QStringLiteral("</table>\n");
            out += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">\n");
            page = l.page;
        }
        out += QStringLiteral("<tr>");
        for (const PrintedText &t : l.items) {
            // Escaping comes before the tags are added, or the tags themselves would be escaped.
            QString cell = HtmlEscape(t.text);
            if (t.bold)
                cell = QStringLiteral("<b>") + cell + QStringLiteral("</b>");
            // The two-argument arg() fills both places in one pass, so a "%1" inside the cell's
            // own text stays as it is.
            if (t.color.isValid() && t.color != QColor(Qt::black))
                cell =
                    QStringLiteral("<span style=\"color:%1\">%2</span>").arg(t.color.name(), cell);
            out += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    if (page != 0)
        out += QStringLiteral("</table>\n");
    out += QStringLiteral("</body></html>\n");
    return out;
}

// Quotes a field only when it holds a separator, a quote or a line feed. Inner quotes are doubled
// before the outer ones go on: a"b;c becomes "a""b;c".
QString CsvField(const QString &s)
{
    if (!s.contains(u';') && !s.contains(u'"') && !s.contains(u'\n'))
        return s;
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString Csv(const std::vector<Line> &lines)
{
    QString out;
    for (const Line &l : lines) {
        QStringList fields;
        for (const PrintedText &t : l.items)
            fields << CsvField(t.text);
        out += fields.join(u';') + QStringLiteral("\r\n");
    }
    return out;
}

QString RtfText(const QString &s)
{
    QString out;
    for (QChar c : s) {
        ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\' + QString(c);
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(short(u));
    }
    return out;
}

QString Rtf(const std::vector<Line> &lines)
{
    QString out =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\fs16\n");
    int page = 0;
    for (const Line &l : lines) {
        if (page != 0 && l.page != page)
            out += QStringLiteral("\\page\n");
        page = l.page;
        QStringList cells;
        // The braces end the bold with the cell, so it does not run on into the next one.
        for (const PrintedText &t : l.items)
            cells << (t.bold ? QStringLiteral("{\\b ") + RtfText(t.text) + u'}' : RtfText(t.text));
        out += cells.join(QStringLiteral("\\tab ")) + QStringLiteral("\\par\n");
    }
    out += QStringLiteral("}\n");
    return out;
}

bool WriteWhole(const QString &path, const QByteArray &data, QString *error)
{
    QString reason;
    if (output::SaveWhole(path, data, &reason))
        return true;
    if (error)
        *error = output::FailureText(path, reason);
    return false;
}

bool Excel(const std::vector<Line> &lines, const QString &title, const QString &path,
           QString *error)
{
    office::Workbook book;
    // Excel allows at most 31 characters in a sheet name, and a name may not be empty.
    auto &sheet = book.AddSheet(title.isEmpty() ? QStringLiteral("Справка") : title.left(31));
    int row = 0;
    int cols = 0;
    for (const Line &l : lines) {
        // Rows and columns count from 1. Rows run on across pages, and a text's column is its
        // place in the line, not its position on the paper.
        ++row;
        int col = 0;
        for (const PrintedText &t : l.items) {
            ++col;
            sheet.SetText(row, col, t.text);
            if (t.bold)
                sheet.Format(row, col).font.bold = true;
        }
        cols = std::max(cols, col);
    }
    // Without any text there is no column to fit, but the workbook is still saved.
    if (cols > 0)
        sheet.AutoFit(1, cols);
    return book.Save(path, error);
}

} // namespace

QString ExportFilter(ExportFormat f)
{
    // Having no default lets the compiler warn when a new format is not handled here.
    switch (f) {
    case ExportFormat::Text:
        return QStringLiteral("Текст (*.txt)");
    case ExportFormat::Html:
        return QStringLiteral("HTML (*.html)");
    case ExportFormat::Csv:
        return QStringLiteral("CSV (*.csv)");
    case ExportFormat::Excel:
        return QStringLiteral("Excel (*.xlsx)");
    case ExportFormat::Rtf:
        return QStringLiteral("RTF (*.rtf)");
    }
    return {};
}

QString ExportSuffix(ExportFormat f)
{
    switch (f) {
    case ExportFormat::Text:
        return QStringLiteral("txt");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Excel:
        return QStringLiteral("xlsx");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    }
    return {};
}

bool ExportReport(Report &report, ExportFormat format, const QString &path, QString *error)
{
    const std::vector<Line> lines = Lines(report);
    switch (format) {
    case ExportFormat::Text:
        return WriteWhole(path, PlainText(lines).toUtf8(), error);
    case ExportFormat::Html:
        return WriteWhole(path, Html(lines).toUtf8(), error);
    // UTF-8 with a byte-order mark: spreadsheets then read the Cyrillic right.
    case ExportFormat::Csv:
        return WriteWhole(path, "\xEF\xBB\xBF" + Csv(lines).toUtf8(), error);
    case ExportFormat::Excel:
        return Excel(lines, report.Title(), path, error);
    case ExportFormat::Rtf:
        // Latin-1 loses nothing here, because RtfText has already turned everything beyond ASCII
        // into escapes.
        return WriteWhole(path, Rtf(lines).toLatin1(), error);
    }
    return false;
}

} // namespace mirt::report
