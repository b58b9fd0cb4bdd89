/*
 * Builds workbooks and documents in memory, saves them into a temporary folder and matches the raw
 * XML of the archive members, so the checks cover what reaches the disk as well as the cells in
 * memory. One sample workbook feeds the xlsx test, the docx test and the failed-save test, and a
 * change to its cells shifts the row, column and text counts they expect. A text cell in the sheet
 * XML holds just an index, so its text has to be looked up in the shared strings first. The
 * remaining tests cover naming rules, range parsing and the reading of printed amounts.
 */
#include "Office.h"
#include "ZipRead.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace mirt::office;

namespace {

// The shared-string index of a text, or -1.
int SharedIndex(const QString &sharedStrings, const QString &text)
{
    // Matches plain entries alone. The position of a match is taken as the index, so an entry of
    // another shape, such as one with formatted runs, would be passed over and shift the index of
    // those after it.
    static const QRegularExpression si("<si><t(?: xml:space=\"preserve\")?>([^<]*)</t></si>");
    int i = 0;
    for (auto it = si.globalMatch(sharedStrings); it.hasNext(); ++i) {
        QString t = it.next().captured(1);
        // The ampersand is decoded last. Done first, a stored "&amp;lt;" would become "&lt;" and
        // then "<", although the cell's text was "&lt;".
        t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        if (t == text)
            return i;
    }
    return -1;
}

// Row 2 stays empty and column D gets its one text in row 4, so the used range is A1:D5. The docx
// test counts on that: five table rows and four grid columns.
Workbook Sample()
{
    Workbook book;
    Worksheet &sh = book.AddSheet("Кръст.вед1");
    sh.SetText(1, 1, "Иванов");
    sh.SetText(1, 2, "КРЪСТОСАНА ВЕДОМОСТ");
    sh.Merge("B1:D1");
    sh.SetBold("A1:D1");
    sh.SetFontSize("A1:D1", 10);
    sh.SetText(3, 1, "ДТ СМЕТКА");
    sh.SetText(3, 2, "КТ СМЕТКА");
    sh.SetText(3, 3, "ДТ ОБОРОТ");
    sh.SetInterior("A3:D3", 33);
    sh.SetBorders("A3:D3");
    // This text and the next three begin with =, +, - and @, the signs with which a spreadsheet
    // may start a formula. Set through SetText, they have to come back as strings.
    sh.SetText(4, 1, "=SUM(A1:A3)");
    sh.SetText(4, 2, "+359 88");
    sh.SetText(4, 3, "-5");
    sh.SetText(4, 4, "@user");
    sh.SetNumber(5, 3, 1234.5, "#,##0.00");
    sh.SetText(5, 1, "Доставчици & <Клиенти>");
    sh.SetColumnWidth(1, 35);
    sh.AutoFit(2, 3);
    return book;
}

} // namespace

TEST(Office, WorkbookIsARealXlsxWithItsCellsAndFormats)
{
    QTemporaryDir dir;
    QString path = dir.filePath("Справка.xlsx");
    QString error;
    ASSERT_TRUE(Sample().Save(path, &error)) << error.toStdString();
    QStringList names = ZipNames(path);
    for (const char *part : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                             "xl/sharedStrings.xml", "xl/styles.xml"})
        EXPECT_TRUE(names.contains(part)) << part;

    QString wb = QString::fromUtf8(ZipMember(path, "xl/workbook.xml"));
    EXPECT_TRUE(wb.contains("name=\"Кръст.вед1\""));
    QString ss = QString::fromUtf8(ZipMember(path, "xl/sharedStrings.xml"));
    QString sheet = QString::fromUtf8(ZipMember(path, "xl/worksheets/sheet1.xml"));

    struct Case
    {
        const char *ref;
        const char *text;
    };
    for (Case c : {Case{"A1", "Иванов"}, Case{"B1", "КРЪСТОСАНА ВЕДОМОСТ"}, Case{"A4", "=SUM(A1:A3)"},
                   Case{"B4", "+359 88"}, Case{"C4", "-5"}, Case{"D4", "@user"},
                   Case{"A5", "Доставчици & <Клиенти>"}}) {
        SCOPED_TRACE(c.ref);
        int idx = SharedIndex(ss, QString::fromUtf8(c.text));
        // An assertion, because a missing text gives -1 and the pattern below would then search
        // for a meaningless index.
        ASSERT_GE(idx, 0);
        // A text cell pointing at its shared string.
        EXPECT_TRUE(sheet.contains(QRegularExpression(QString("<c r=\"%1\"[^>]* t=\"s\"[^>]*><v>%2</v></c>")
                                                           .arg(c.ref).arg(idx))))
            << sheet.toStdString();
    }
    EXPECT_FALSE(sheet.contains("<f>")) << "a text became a formula";
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"C5\"[^>]*><v>1234.5</v></c>")));
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"B1:D1\"/>"));
    // The width set was 35 characters; the file stores it with the cell's padding added, as 35.7
    // and further decimals. The pattern stops in mid-number to leave those decimals open.
    EXPECT_TRUE(sheet.contains(QRegularExpression("<col min=\"1\" max=\"1\" width=\"35.7")));

    QString styles = QString::fromUtf8(ZipMember(path, "xl/styles.xml"));
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("FF00CCFF")) << "interior colour index 33";
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00\""));
    EXPECT_TRUE(styles.contains("<left style=\"thin\">"));
}

TEST(Office, DocumentIsADocxHoldingTheRangeAsATable)
{
    Workbook book = Sample();
    Worksheet &sh = book.Sheet(1);
    Document doc;
    doc.AddTable(sh, sh.UsedRange());
    QTemporaryDir dir;
    QString path = dir.filePath("Справка.docx");
    QString error;
    ASSERT_TRUE(doc.Save(path, &error)) << error.toStdString();
    EXPECT_TRUE(ZipNames(path).contains("word/document.xml"));
    EXPECT_TRUE(ZipMember(path, "[Content_Types].xml").contains("wordprocessingml.document.main+xml"));
    QString xml = QString::fromUtf8(ZipMember(path, "word/document.xml"));
    EXPECT_EQ(xml.count("<w:tbl>"), 1);
    EXPECT_EQ(xml.count("<w:tr>"), 5); // rows 1..5 of the used range
    // The list holds "1 234.50" for the number 1234.5, so the table must carry the text as its
    // format shows it. The last entry is in escaped form because the XML is searched undecoded.
    for (const char *text : {"Иванов", "КРЪСТОСАНА ВЕДОМОСТ", "=SUM(A1:A3)", "1 234.50",
                             "Доставчици &amp; &lt;Клиенти&gt;"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(xml.contains("<w:gridSpan w:val=\"3\"/>")) << "the merged title spans its columns";
    // Every row has as many grid columns as the range.
    EXPECT_EQ(xml.count("<w:gridCol "), 4);
}

TEST(Office, SheetNamesAndRangesFollowExcelsRules)
{
    Workbook book;
    // The slash, the colon and both brackets each turn into one underscore, which is why two stand
    // side by side before the 1.
    EXPECT_EQ(book.AddSheet("Об/вед:[1]").Name(), "Об_вед__1_");
    EXPECT_EQ(book.AddSheet(QString(40, 'x')).Name().size(), 31);
    EXPECT_EQ(book.AddSheet("Лист").Name(), "Лист");
    // Names that differ only in case count as the same, so the second one gets a number.
    EXPECT_EQ(book.AddSheet("лист").Name(), "лист (2)");
    EXPECT_EQ(ColumnName(1), "A");
    EXPECT_EQ(ColumnName(26), "Z");
    EXPECT_EQ(ColumnName(27), "AA");
    // The corners may come in either order and in small letters; the range is put in order, from
    // top left to bottom right.
    Range r = Range::Parse("c2:A10");
    EXPECT_EQ(r.ToString(), "A2:C10");
    EXPECT_TRUE(Range::Parse("Сметка").IsEmpty());
    EXPECT_EQ(PaletteColor(37), QColor(0x99, 0xCC, 0xFF));
    EXPECT_FALSE(PaletteColor(0).isValid());
}

TEST(Office, FailedSaveLeavesNoFile)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(Sample().Save(dir.filePath("missing/a.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    Document doc;
    doc.AddParagraph("текст");
    EXPECT_FALSE(doc.Save(dir.filePath("missing/a.docx"), &error));
    // Hidden entries are listed too, so a temporary file left behind by either failed save would
    // show up here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The decimals of the printed text choose the number format: "1,234.500" becomes 1234.5 with
// "0.000", so the cell still shows three places. Text that is no plain amount, or that has leading
// zeros to keep, stays text.
TEST(Office, AmountsAreNumberCellsWithTheShownDecimals)
{
    struct Case
    {
        const char *shown;
        bool number;
        double value;
        const char *format;  // of a number; the text of a text cell
    } cases[] = {
        {"1234.50", true, 1234.5, "0.00"},
        {"1 234.50", true, 1234.5, "0.00"},   // grouped by blanks, as a mask prints
        {"1,234.500", true, 1234.5, "0.000"}, // grouped by commas
        {"-7", true, -7, "0"},
        {"-0.00", true, 0, "0.00"},           // never -0
        {"0.5", true, 0.5, "0.0"},
        {"0000000041", false, 0, "0000000041"}, // a document number keeps its zeros
        {"=SUM(A1:A2)", false, 0, "=SUM(A1:A2)"},
        {"12a", false, 0, "12a"},
    };
    Workbook book;
    Worksheet &sh = book.AddSheet("Суми");
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        sh.SetAmountText(++row, 1, QString::fromUtf8(c.shown));
        const QVariant v = sh.Value(row, 1);
        ASSERT_EQ(v.metaType().id() == QMetaType::Double, c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value);
            // A comparison of doubles takes -0 and 0 as equal, so the sign bit has to be looked at
            // separately.
            EXPECT_FALSE(c.value == 0 && std::signbit(v.toDouble())) << "-0";
            EXPECT_EQ(sh.CellAt(row, 1)->format.numberFormat.toStdString(), c.format);
        } else {
            EXPECT_EQ(v.toString().toStdString(), c.format);
        }
    }
    sh.SetAmountText(++row, 1, "");
    EXPECT_FALSE(sh.Value(row, 1).isValid()) << "an empty amount is a blank cell";
    // The last argument is the number of decimals: 2.5 with 3 is shown as "2.500".
    sh.SetAmount(++row, 1, 2.5, 3);
    EXPECT_EQ(sh.DisplayText(row, 1).toStdString(), "2.500");

    QTemporaryDir dir;
    const QString path = dir.filePath("Суми.xlsx");
    ASSERT_TRUE(book.Save(path));
    const QString sheet = QString::fromUtf8(ZipMember(path, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"A1\"[^>]*><v>1234.5</v></c>")));
    EXPECT_FALSE(sheet.contains("<f>"));
}
