// The spreadsheet and word-processing documents the exports build: a workbook of sheets with
// cells, fonts, column widths, number formats, interior colours, borders and merged titles,
// written as a real .xlsx; and a document of paragraphs and tables written as a .docx.
//
//     mirt::office::Workbook book;
//     auto &sh = book.AddSheet("Кръст.вед1");
//     sh.SetText(1, 1, user);                    // rows and columns count from 1, as in Excel
//     sh.SetText(1, 2, "КРЪСТОСАНА ВЕДОМОСТ");
//     sh.Format(Range::Parse("A1:D1")).font.bold = true;   // or sh.SetBold("A1:D1")
//     sh.SetNumber(4, 3, 1234.5, "#,##0.00");
//     sh.SetColumnWidth(1, 35);
//     book.Save(path, &error);
//
// Texts are always written as text cells: a text beginning with "=" stays a text. Amounts and
// quantities go in as number cells, so that the sheet sums them:
//
//     sh.SetAmount(4, 3, 1234.5, 2);           // 1234.5 shown as "1234.50"
//     sh.SetAmountText(4, 3, "1234.50");       // the text a form shows: the same cell
//     sh.SetAmountText(4, 4, "");              // an empty amount: a blank cell
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>

namespace mirt::office {

namespace Border {
enum : unsigned { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
}
enum class HAlign { General, Left, Centre, Right };

struct Font
{
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black; // the exports' Font.Color 0 is black
    bool operator==(const Font &) const = default;
};

struct CellFormat
{
    Font font;
    int interior = 0;         // Excel's colour index 1..56 of the default palette; 0 none
    QString numberFormat;     // e.g. "#,##0.00"; empty: General
    unsigned borders = Border::None;
    HAlign align = HAlign::General;
    bool wrap = false;
    bool operator==(const CellFormat &) const = default;
};

// The RGB of an Excel colour index of the default palette (1..56); invalid outside.
QColor PaletteColor(int index);

// A block of cells, 1-based and inclusive.
struct Range
{
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool IsEmpty() const { return row2 < row1 || col2 < col1; }
    // "A1", "B2:D4"; an empty range when the text is not a reference.
    static Range Parse(const QString &ref);
    QString ToString() const;
};
// Column letters of a 1-based column number (1 "A", 27 "AA").
QString ColumnName(int col);
// The number format that shows a number with `decimals` decimals: "0.00", "0".
QString DecimalsFormat(int decimals);

struct Cell
{
    QVariant value; // QString: text; double: number; invalid: blank
    CellFormat format;
};

class Worksheet
{
public:
    explicit Worksheet(QString name) : mName(std::move(name)) {}
    QString Name() const { return mName; }

    void SetText(int row, int col, const QString &text);
    void SetNumber(int row, int col, double value, const QString &numberFormat = QString());
    // An amount or a quantity: a number cell shown with `decimals` decimals (DecimalsFormat:
    // no grouping, as the forms and files show amounts).
    void SetAmount(int row, int col, double value, int decimals);
    // An amount or a quantity as the form shows it ("1234.50", "1 234.50", "-7"): a number cell
    // shown with as many decimals as the text has; an empty text leaves the cell blank, and a
    // text that is no number (or a code with leading zeros) stays a text.
    void SetAmountText(int row, int col, const QString &shown);
    const Cell *CellAt(int row, int col) const;
    QVariant Value(int row, int col) const;
    // What the cell shows: numbers through their number format.
    QString DisplayText(int row, int col) const;

    // The format of one cell, for direct edits (creates a blank cell).
    CellFormat &Format(int row, int col);
    // Applies f to the format of every cell of the range.
    template <class F> void ForEach(const Range &r, F f)
    {
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                f(Format(row, col));
    }
    void SetBold(const QString &range, bool bold = true);
    void SetFontSize(const QString &range, double size);
    void SetFontColor(const QString &range, const QColor &color);
    void SetInterior(const QString &range, int colorIndex);
    void SetNumberFormat(const QString &range, const QString &format);
    void SetBorders(const QString &range, unsigned borders = Border::All);
    void SetAlign(const QString &range, HAlign align);

    // Width in characters, as Excel's ColumnWidth.
    void SetColumnWidth(int col, double width);
    double ColumnWidth(int col) const { return mWidths.value(col, 0); }
    const QMap<int, double> &ColumnWidths() const { return mWidths; }
    // Widens each of the columns col1..col2 to its longest shown text.
    void AutoFit(int col1, int col2);

    void Merge(const QString &range);
    const QList<Range> &Merges() const { return mMerges; }

    // The smallest block holding every cell with a value or a format.
    Range UsedRange() const;
    const QMap<QPair<int, int>, Cell> &Cells() const { return mCells; }

private:
    Cell &At(int row, int col);
    QString mName;
    QMap<QPair<int, int>, Cell> mCells;
    QMap<int, double> mWidths;
    QList<Range> mMerges;
};

class Workbook
{
public:
    // A sheet name as Excel takes it: at most 31 characters, none of []:*?/\, unique.
    Worksheet &AddSheet(const QString &name);
    int SheetCount() const { return int(mSheets.size()); }
    Worksheet &Sheet(int index); // 1-based
    Worksheet *FindSheet(const QString &name);
    // Writes the .xlsx whole (temporary file, then rename); false with the reason.
    bool Save(const QString &path, QString *error = nullptr) const;

private:
    std::deque<Worksheet> mSheets;
};

// A word-processing document: paragraphs and tables, written as a .docx.
class Document
{
public:
    void AddParagraph(const QString &text, bool bold = false, double size = 10);
    // A table of the range's shown texts with their bold and size; horizontal merges span.
    void AddTable(const Worksheet &sheet, const Range &range);
    void SetLandscape(bool l) { mLandscape = l; }
    // Writes the .docx whole; false with the reason.
    bool Save(const QString &path, QString *error = nullptr) const;
    QString BodyXml() const { return mBody; }

private:
    QString mBody;
    bool mLandscape = false;
};

} // namespace mirt::office
