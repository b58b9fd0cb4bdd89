/*
 * Lays out reports over small item models and checks the result as page counts, as text lines, as
 * positioned texts, as exported files, or as a PDF read back with the poppler tools. One test form
 * with every usual band and a generated ledger serve the tests of the whole page; the others build
 * a bare report with just the bands they are about. Many expected page counts follow from band
 * heights against the room on an A4 page, so a change of margins or heights moves them. Tests that
 * lay out text call App() first, as Qt's fonts need an application object.
 */
#include "support/TestApp.h"
#include "Mask.h"
#include "Report.h"
#include "ReportExport.h"
#include "ZipRead.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace mirt::report;

namespace {

void App()
{
    mirt::test::testApp("Report_test");
}

// pdftotext may drop the blanks of letter-spaced words.
const QString Obsho = "О\\s*Б\\s*Щ\\s*О";
// The third section of the mask is empty, so a zero prints as nothing and its cell drops out of
// the text lines.
const char *Money = "#,##0.00;-#,##0.00;";
const char *Quant = "#,##0.000;-#,##0.000;";

// Columns: group, name, amount, quantity (every third row has none).
std::unique_ptr<QStandardItemModel> Ledger(int groups, int rowsPerGroup)
{
    auto m = std::make_unique<QStandardItemModel>(0, 4);
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < rowsPerGroup; ++i) {
            QList<QStandardItem *> row;
            // 0x410 is the Cyrillic capital А, so the groups are keyed А, Б, В in order. Rows of
            // one group are appended together, which keeps each key in a single run.
            row << new QStandardItem(QString(QChar(0x410 + g)));
            row << new QStandardItem(QString("Ред %1-%2").arg(g + 1).arg(i + 1));
            auto *amount = new QStandardItem;
            // Stored as a double, not as text. With three rows, group А holds 100, 101.25 and
            // 102.50, which add up to 303.75.
            amount->setData(100.0 * (g + 1) + 1.25 * i, Qt::EditRole);
            auto *quant = new QStandardItem;
            quant->setData(i % 3 == 0 ? 0.0 : 1.5, Qt::EditRole);
            row << amount << quant;
            m->appendRow(row);
        }
    }
    // Tests hand the report a bare pointer to this model, so they keep the owner in a variable
    // declared before the report, and it outlives the report.
    return m;
}

// A layout the way the report forms describe theirs.
class TRepTestForm : public Report
{
public:
    explicit TRepTestForm(Orientation o)
    {
        SetPage(PaperSize::A4, o);
        SetTitle("Тестова справка");
        // Read after SetPage, because the width follows the paper and its orientation: under 700
        // units in portrait and over 1010 in landscape.
        const qreal w = BandWidth();
        auto &ph = AddBand(BandKind::PageHeader, 40);
        ph.Label({0, 0, w, 20}, "ТЕСТОВА СПРАВКА", Bold().Size(11).Centre());
        // Created empty, with its address kept, so that the text can be put in just before
        // printing.
        FirmaLbl = &ph.Label({0, 20, w, 20}, QString());
        AddBand(BandKind::Title, 30).Label({0, 0, w, 30}, "за месец януари 2024 год.", Style().Centre());
        auto &ch = AddBand(BandKind::ColumnHeader, 20);
        ch.Label({0, 0, 300, 20}, "Наименование", Bold()).borders = Border::All;
        ch.Label({300, 0, 150, 20}, "Сума", Bold().Right()).borders = Border::All;
        ch.Label({450, 0, 150, 20}, "Количество", Bold().Right()).borders = Border::All;
        auto &d = AddBand(BandKind::Detail, 20);
        d.Field({0, 0, 300, 20}, 1);
        d.Number({300, 0, 150, 20}, 2, Money);
        d.Number({450, 0, 150, 20}, 3, Quant);
        // A group lasts as long as this key stays the same from row to row; a new value prints the
        // footer of the old group and the header of the next. The two heights are 20 each, so a
        // group adds two bands to its rows.
        Group &g = AddGroup([](const Row &r) { return r.Value(0); }, 20, 20);
        g.header.Expr({0, 0, 300, 20}, [](const Row &r) { return "Група " + r.Text(0); }, Bold());
        // The footer has to see a row of the group that has just ended, not the one that opens the
        // next, or the letter would not belong to the sum beside it.
        g.footer.Expr({0, 0, 300, 20}, [](const Row &r) { return "Общо за група " + r.Text(0) + ":"; });
        g.footer.Sum({300, 0, 150, 20}, 2, Money).borders = Border::Top;
        auto &s = AddBand(BandKind::Summary, 24);
        s.Label({0, 0, 300, 24}, "О Б Щ О", Bold());
        s.Sum({300, 0, 150, 24}, 2, Money, Bold().Right());
        // In the summary the count covers all rows of the report, for example 6 for two groups of
        // three.
        s.Expr({450, 0, 150, 24}, [](const Row &r) { return QString("редове %1").arg(r.count); });
        // The total has to be known when the first page is drawn, since that page already says "1
        // от 3"; it can be filled in only after the whole layout is done.
        AddBand(BandKind::PageFooter, 20).Label({0, 0, w, 20}, "Стр. {page} от {pages}", Style().Right());
    }
    Element *FirmaLbl;
    QString SysName = "Фирма Мирт ООД";

protected:
    // Copies the name when printing starts and not in the constructor, so the label shows the
    // value SysName has by then.
    void BeforePrint() override { FirmaLbl->text = SysName; }
};

// Gives an empty string when the tool is not installed, runs longer than 60 seconds or ends with
// an error code. An empty result therefore also stands for a failure, and callers check for it.
QString RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same number as first and last page limits the output to that page, "-layout" keeps cells of
// one row on one line, and the final "-" sends the text to standard output.
QString PdfText(const QString &pdf, int page)
{
    return RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

} // namespace

TEST(Report, PagesCarryHeadersGroupFootersSummaryAndPageNumbersInPdf)
{
    App();
    struct Case
    {
        Orientation o;
        int groups, rows;
        const char *pageSize;
    };
    // Portrait holds 45 bands on the first page and 46 on the others; landscape 28 and 30.
    const Case cases[] = {{Orientation::Portrait, 3, 30, "595 x 842 pts"},
                          {Orientation::Landscape, 2, 35, "842 x 595 pts"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.o == Orientation::Portrait ? "portrait" : "landscape");
        auto model = Ledger(c.groups, c.rows);
        TRepTestForm rep(c.o);
        rep.SetModel(model.get());
        // In portrait, three groups of 30 rows with their headers and footers make 96 bands: 45,
        // 46 and then 5 with the summary. In landscape, two groups of 35 make 74: 28, 30 and 16.
        // Both cases thus end on a third page.
        EXPECT_EQ(rep.PageCount(), 3);

        QTemporaryDir dir;
        QString pdf = dir.filePath("rep.pdf");
        QString error;
        ASSERT_TRUE(rep.SavePdf(pdf, &error)) << error.toStdString();
        QString info = RunTool("pdfinfo", {pdf});
        ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(c.pageSize)) << info.toStdString();

        QString all;
        for (int p = 1; p <= 3; ++p) {
            QString t = PdfText(pdf, p);
            SCOPED_TRACE(p);
            EXPECT_TRUE(t.contains("ТЕСТОВА СПРАВКА")) << t.toStdString();
            EXPECT_TRUE(t.contains("Фирма Мирт ООД"));
            EXPECT_TRUE(t.contains("Наименование"));
            EXPECT_TRUE(t.contains(QString("Стр. %1 от 3").arg(p))) << t.toStdString();
            // Comparing the two truth values checks both sides at once: the title band is on page
            // 1 and absent from pages 2 and 3.
            EXPECT_EQ(t.contains("за месец януари 2024 год."), p == 1);
            all += t;
        }
        // The sums are worked out again from the ledger's formula, apart from the report's own
        // adding. For group А with 30 rows that is 3000 + 1.25 * 435 = 3543.75.
        double total = 0;
        for (int g = 0; g < c.groups; ++g) {
            double sum = 0;
            for (int i = 0; i < c.rows; ++i)
                sum += 100.0 * (g + 1) + 1.25 * i;
            total += sum;
            QString letter(QChar(0x410 + g));
            EXPECT_TRUE(all.contains("Група " + letter));
            EXPECT_TRUE(all.contains(QRegularExpression("Общо за група " + letter + ":\\s+" +
                                                        QRegularExpression::escape(FormatMask(Money, sum)))))
                << FormatMask(Money, sum).toStdString();
        }
        EXPECT_TRUE(all.contains(QRegularExpression(Obsho + "\\s+" + QRegularExpression::escape(FormatMask(Money, total)))));
        EXPECT_TRUE(all.contains(QString("редове %1").arg(c.groups * c.rows)));
        EXPECT_TRUE(all.contains(QString("Ред %1-%2").arg(c.groups).arg(c.rows)));
        EXPECT_TRUE(all.contains("1.500"));
        EXPECT_FALSE(all.contains("0.000")) << "a zero quantity prints as nothing";
        // The summary comes last.
        EXPECT_GT(PdfText(pdf, 3).indexOf(QRegularExpression(Obsho)), PdfText(pdf, 3).indexOf(QString("Ред %1-%2").arg(c.groups).arg(c.rows)));
    }
}

TEST(Report, EmptyBandsThatShrinkTakeNoRoom)
{
    App();
    auto model = Ledger(1, 120);
    // Counts the pages for 120 rows that each have a text band and a note band. Empty notes that
    // shrink leave 120 bands, which need 3 pages at 50 a page. When the notes have text, or are
    // empty but keep their height, there are 240 bands and 5 pages.
    auto pages = [&](bool shrink, bool notes) {
        Report rep;
        rep.SetModel(model.get());
        rep.AddBand(BandKind::Detail, 20).Field({0, 0, 200, 20}, 1);
        Band &note = rep.AddBand(BandKind::Detail, 20);
        note.Expr({0, 0, 200, 20}, [notes](const Row &) { return notes ? QString("бележка") : QString(); });
        note.shrinkWhenEmpty = shrink;
        return rep.PageCount();
    };
    // The page holds 50 bands of 20 between the margins.
    EXPECT_EQ(pages(true, false), 3);
    EXPECT_EQ(pages(false, false), 5);
    EXPECT_EQ(pages(true, true), 5);
}

TEST(Report, RowsOfADetailBandTakeTheirOwnHeightFillAndBold)
{
    App();
    auto model = Ledger(1, 3);
    Report rep;
    rep.SetModel(model.get());
    Band &d = rep.AddBand(BandKind::Detail, 30);
    d.Field({0, 0, 200, 14}, 1);
    // The second row is a total: one text row high, filled and bold.
    auto total = [](const Row &r) { return r.row == 1; };
    // The three callbacks hold their own copy of the condition and are asked for each row, so the
    // band's height of 30 gives way to 14 for the total row alone.
    d.rowHeight = [total](const Row &r) { return total(r) ? 14.0 : 30.0; };
    // An invalid colour stands for no fill, which is what the third row's background is checked
    // for.
    d.rowFill = [total](const Row &r) { return total(r) ? QColor(Qt::yellow) : QColor(); };
    d.rowBold = total;
    const std::vector<PrintedText> t = rep.Texts();
    // The band has one field, so there is one text per row and the index of a text is the index of
    // its row.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[1].rect.top() - t[0].rect.top(), 30);
    EXPECT_DOUBLE_EQ(t[2].rect.top() - t[1].rect.top(), 14);
    EXPECT_TRUE(t[1].bold);
    EXPECT_EQ(t[1].background, QColor(Qt::yellow));
    EXPECT_FALSE(t[0].bold);
    EXPECT_FALSE(t[2].background.isValid());
}

TEST(Report, BandsTakeTurnsOverRowsAndGroupHeadersRepeatOnNewPages)
{
    App();
    // Column 0 the group, 1 the text, 2 the kind of row: 0 an item, 1 a document line under it.
    QStandardItemModel m(0, 3);
    for (int i = 0; i < 60; ++i) {
        // Every third row, starting with 0, is an item and the two after it are its documents.
        const bool doc = i % 3 != 0;
        m.appendRow({new QStandardItem(i < 30 ? "А" : "Б"), new QStandardItem(QString("ред %1").arg(i)),
                     new QStandardItem(doc ? "1" : "0")});
    }
    Report rep;
    rep.SetModel(&m);
    Band &item = rep.AddBand(BandKind::Detail, 20);
    item.Expr({0, 0, 300, 20}, [](const Row &r) { return "позиция " + r.Text(1); });
    // Both detail bands are offered each row. This condition and the one of the document band
    // exclude each other, so exactly one of them prints for a row.
    item.printWhen = [](const Row &r) { return r.Text(2) == "0"; };
    Band &doc = rep.AddBand(BandKind::Detail, 20);
    doc.Expr({20, 0, 300, 20}, [](const Row &r) { return "документ " + r.Text(1); });
    doc.printWhen = [](const Row &r) { return r.Text(2) == "1"; };
    Group &g = rep.AddGroup([](const Row &r) { return r.Value(0); }, 20, 20);
    g.header.Expr({0, 0, 300, 20}, [](const Row &r) { return "група " + r.Text(0); });
    g.footer.Label({0, 0, 300, 20}, "край на групата");
    g.repeatHeader = true;
    const QStringList pages = rep.PageTexts();
    // 50 bands fit a page: group А (header, 30 rows, footer) and Б's header and 17 rows on the
    // first, Б again at the top of the second.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].startsWith("група А\nпозиция ред 0\nдокумент ред 1\nдокумент ред 2\nпозиция ред 3\n"))
        << pages[0].toStdString();
    // The line end belongs to the search: without it "позиция ред 1" would also be found in
    // "позиция ред 12", which is a real item line.
    EXPECT_FALSE(pages[0].contains("позиция ред 1\n"));
    EXPECT_TRUE(pages[0].contains("документ ред 29\nкрай на групата\nгрупа Б\nпозиция ред 30\n"));
    // Rows 30 to 46 are the 17 that fit on the first page, so the second goes on with row 47, a
    // document since 47 % 3 is 2.
    EXPECT_TRUE(pages[1].startsWith("група Б\nдокумент ред 47\n")) << pages[1].toStdString();
    EXPECT_EQ(pages[1].count("група Б"), 1);

    // The group is changed after a layout, and the next call for the texts has to lay the pages
    // out anew. Without the repeated header the second page opens with the row itself.
    g.repeatHeader = false;
    EXPECT_TRUE(rep.PageTexts().value(1).startsWith("документ ред 47\n"));
}

TEST(Report, PaperSizesAndBandWidths)
{
    Report rep;
    EXPECT_GE(rep.BandWidth(), 681);
    EXPECT_LT(rep.BandWidth(), 700);
    rep.SetPage(PaperSize::A4, Orientation::Landscape);
    EXPECT_GE(rep.BandWidth(), 1010);
    EXPECT_LT(rep.BandWidth(), 1030);
    rep.SetPage(PaperSize::A3, Orientation::Portrait);
    // Page units are 1/96 of an inch, so the 297 mm of A3 come to 297 * 96 / 25.4, about 1122.5.
    EXPECT_NEAR(rep.PageSize().width(), 297 * 96 / 25.4, 0.01);
    EXPECT_NEAR(rep.PageSize().height(), 420 * 96 / 25.4, 0.01);
    rep.SetPage(PaperSize::Letter, Orientation::Landscape);
    // Landscape swaps the sides: Letter is 215.9 mm wide and 279.4 mm high when upright.
    EXPECT_NEAR(rep.PageSize().width(), 279.4 * 96 / 25.4, 0.01);
    EXPECT_NEAR(rep.PageSize().height(), 215.9 * 96 / 25.4, 0.01);
}

TEST(Report, ReportWithoutRowsStillPrintsItsTitleAndSummary)
{
    App();
    // With no rows there is no group and no detail, yet the page and summary bands must still give
    // one full page, numbered 1 of 1.
    QStandardItemModel empty(0, 3);
    TRepTestForm rep(Orientation::Portrait);
    rep.SetModel(&empty);
    QTemporaryDir dir;
    ASSERT_TRUE(rep.SavePdf(dir.filePath("e.pdf")));
    QString t = PdfText(dir.filePath("e.pdf"), 1);
    EXPECT_TRUE(t.contains(QRegularExpression(Obsho)));
    EXPECT_TRUE(t.contains("Стр. 1 от 1"));
}

TEST(Report, PdfThatCannotBeWrittenLeavesNothing)
{
    App();
    QTemporaryDir dir;
    TRepTestForm rep(Orientation::Portrait);
    QString error;
    // The folder does not exist, so the file cannot be created, and the caller must learn it from
    // both the result and the message.
    EXPECT_FALSE(rep.SavePdf(dir.filePath("missing/rep.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Report, PageTextsGiveEachPageLineByLineWithBoldMarked)
{
    App();
    auto model = Ledger(2, 3);
    TRepTestForm rep(Orientation::Portrait);
    rep.SetModel(model.get());
    QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    const QString &p = pages[0];
    // Cells of one line are joined with " | ". The first ledger row has a quantity of 0, which
    // prints as nothing, so its line ends after the amount.
    EXPECT_TRUE(p.startsWith("ТЕСТОВА СПРАВКА\nФирма Мирт ООД\nза месец януари 2024 год.\n"
                             "Наименование | Сума | Количество\nГрупа А\nРед 1-1 | 100.00\n"))
        << p.toStdString();
    EXPECT_TRUE(p.contains("Общо за група А: | 303.75\nГрупа Б\n")) << p.toStdString();
    // Group А gives 303.75 and group Б 200 + 201.25 + 202.50 = 603.75, together 907.50.
    EXPECT_TRUE(p.contains("О Б Щ О | 907.50 | редове 6\nСтр. 1 от 1\n")) << p.toStdString();

    bool boldGroup = false, plainRow = false;
    qreal titleSize = 0, rowSize = 0;
    for (const PrintedText &t : rep.Texts()) {
        if (t.text == "Група Б")
            boldGroup = t.bold;
        if (t.text == "Ред 2-3") {
            // Page numbers of the printed texts start at 1, not at 0 like the index into the page
            // list.
            plainRow = !t.bold && t.page == 1;
            rowSize = t.points;
        }
        if (t.text == "ТЕСТОВА СПРАВКА")
            titleSize = t.points;
    }
    EXPECT_TRUE(boldGroup);
    EXPECT_TRUE(plainRow);
    EXPECT_EQ(titleSize, 11) << "each text with its font size";
    // The detail fields name no size, so this is the default one of a style.
    EXPECT_EQ(rowSize, 8);
}

TEST(Report, PreviewExportsWriteTheLaidOutLinesInEveryFormat)
{
    App();
    auto model = Ledger(1, 2);
    TRepTestForm rep(Orientation::Portrait);
    rep.SetModel(model.get());
    QTemporaryDir dir;
    auto read = [&](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Case
    {
        ExportFormat format;
        const char *name;
        QByteArray expect; // a line of the file as the format writes it
    };
    // The CSV starts with a UTF-8 byte order mark, parts cells with semicolons and ends lines with
    // CR LF; its group sum is 100 + 101.25 = 201.25. RTF writes each Cyrillic letter as its
    // decimal code with "?" for readers that cannot show it, so 1043 is Г.
    const Case cases[] = {
        {ExportFormat::Csv, "r.csv", "\xEF\xBB\xBF" + QString("ТЕСТОВА СПРАВКА").toUtf8()},
        {ExportFormat::Csv, "r.csv", QString("Общо за група А:;201.25\r\n").toUtf8()},
        {ExportFormat::Html, "r.html", QString("<tr><td><b>Група А</b></td></tr>").toUtf8()},
        {ExportFormat::Rtf, "r.rtf", "{\\b \\u1043?\\u1088?\\u1091?\\u1087?\\u1072? \\u1040?}\\par"},
        {ExportFormat::Text, "r.txt", QString("Ред 1-2").toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        ASSERT_TRUE(ExportReport(rep, c.format, dir.filePath(c.name), &error)) << error.toStdString();
        QByteArray data = read(c.name);
        EXPECT_TRUE(data.contains(c.expect)) << data.toStdString();
    }
    // The text keeps the columns: the amount ends where its right-aligned box ends.
    QStringList lines = QString::fromUtf8(read("r.txt")).split('\n');
    QString row = lines.filter("Ред 1-2").value(0);
    QString head = lines.filter("Наименование").value(0);
    // Both texts are right-aligned in boxes with the same right edge, so their ends are compared
    // and not their starts: 6 and 4 are the lengths of "101.25" and "Сума".
    EXPECT_EQ(row.indexOf("101.25") + 6, head.indexOf("Сума") + 4) << row.toStdString() << "\n" << head.toStdString();

    ASSERT_TRUE(ExportReport(rep, ExportFormat::Excel, dir.filePath("r.xlsx")));
    QByteArray strings = ZipMember(dir.filePath("r.xlsx"), "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains(QString("Общо за група А:").toUtf8())) << strings.toStdString();

    QString error;
    EXPECT_FALSE(ExportReport(rep, ExportFormat::Text, dir.filePath("missing/r.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Report, SubDetailPrintsEachRowsLinesWithTheirFooterAndSkipsRowsWithout)
{
    App();
    // Masters: a name and the number of its lines; lines: a code and an amount.
    QStandardItemModel masters(0, 2);
    const int counts[] = {2, 0, 3};
    for (int i = 0; i < 3; ++i)
        masters.appendRow({new QStandardItem(QString("Сметка %1").arg(i + 1)),
                           new QStandardItem(QString::number(counts[i]))});
    std::vector<std::unique_ptr<QStandardItemModel>> lines;
    for (int i = 0; i < 3; ++i) {
        auto m = std::make_unique<QStandardItemModel>(0, 2);
        for (int k = 0; k < counts[i]; ++k) {
            auto *v = new QStandardItem;
            v->setData(10.0 * (i + 1) + k, Qt::EditRole);
            m->appendRow({new QStandardItem(QString("Л%1.%2").arg(i + 1).arg(k + 1)), v});
        }
        // The models are held by pointer, so they stay where they are while the vector grows, and
        // the report can be given their addresses.
        lines.push_back(std::move(m));
    }
    Report rep;
    rep.SetModel(&masters);
    rep.AddBand(BandKind::Detail, 20).Field({0, 0, 200, 20}, 0, Bold());
    // Called with a master row to find the model of its lines. The second master gets a model
    // without rows, and then neither the header nor the footer of the sub-detail prints.
    SubDetail &s = rep.AddSubDetail([&](const Row &m) { return lines[size_t(m.row)].get(); }, 16, 16, 16);
    // Inside the sub-detail a row belongs to the lines' model; the row it hangs under is reached
    // through its master pointer.
    s.header.Expr({20, 0, 200, 16}, [](const Row &r) { return "редове на " + r.master->Text(0); });
    s.detail.Field({20, 0, 100, 16}, 0);
    s.detail.Number({120, 0, 100, 16}, 1, Money);
    s.footer.Label({20, 0, 100, 16}, "Общо");
    // Sum and count start again for each master: 10 + 11 = 21 for the first, 30 + 31 + 32 = 93 for
    // the third.
    s.footer.Sum({120, 0, 100, 16}, 1, Money);
    s.footer.Expr({220, 0, 100, 16}, [](const Row &r) { return QString("%1 бр.").arg(r.count); });
    rep.AddBand(BandKind::Summary, 20).Sum({120, 0, 100, 20}, 1, Money);
    const QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].toStdString(),
              "Сметка 1\nредове на Сметка 1\nЛ1.1 | 10.00\nЛ1.2 | 11.00\nОбщо | 21.00 | 2 бр.\n"
              "Сметка 2\n"
              "Сметка 3\nредове на Сметка 3\nЛ3.1 | 30.00\nЛ3.2 | 31.00\nЛ3.3 | 32.00\n"
              "Общо | 93.00 | 3 бр.\n"
              "5.00\n"); // the summary sums the masters' own column
}

TEST(Report, SubDetailLinesFlowOntoTheNextPageUnderItsHeaders)
{
    App();
    QStandardItemModel masters(0, 1);
    masters.appendRow(new QStandardItem("Сметка"));
    QStandardItemModel lines(0, 1);
    for (int i = 0; i < 80; ++i)
        lines.appendRow(new QStandardItem(QString("ред %1").arg(i + 1)));
    Report rep;
    rep.SetModel(&masters);
    // The page break falls among the lines, but the page header is still worked out from the
    // master row. Otherwise the second page would show a line's text after "глава".
    rep.AddBand(BandKind::PageHeader, 20).Expr({0, 0, 300, 20}, [](const Row &r) {
        return "глава " + r.Text(0);
    });
    rep.AddBand(BandKind::Detail, 20).Field({0, 0, 200, 20}, 0);
    rep.AddSubDetail([&](const Row &) { return &lines; }, 20).detail.Field({0, 0, 200, 20}, 0);
    const QStringList pages = rep.PageTexts();
    // The page header leaves room for 49 bands of 20. The master and its 80 lines make 81, so 49
    // go on the first page and 32 on the second.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].startsWith("глава Сметка\nред ")) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].endsWith("ред 80\n"));
}

TEST(Report, CollapsedStripsLeaveOutEmptyLinesAndMoveTheRestUp)
{
    App();
    // Three lines of levels and an amount under them; rows with one, two and three lines.
    QStandardItemModel m(0, 4);
    m.appendRow({new QStandardItem("А"), new QStandardItem(""), new QStandardItem(""), new QStandardItem("1")});
    m.appendRow({new QStandardItem("Б"), new QStandardItem("Б2"), new QStandardItem(""), new QStandardItem("2")});
    m.appendRow({new QStandardItem("В"), new QStandardItem("В2"), new QStandardItem("В3"), new QStandardItem("3")});
    Report rep;
    rep.SetModel(&m);
    Band &d = rep.AddBand(BandKind::Detail, 64);
    for (int l = 0; l < 3; ++l)
        d.Field({0, qreal(16 * l), 200, 16}, l);
    d.Field({0, 48, 200, 16}, 3);
    // Each strip is given by its top and height within the band. The first is left out when
    // nothing in it prints; the second brings its own condition. What lies below a dropped strip
    // moves up by the strip's height.
    d.Collapse(16, 16).Collapse(32, 16, [](const Row &r) { return r.Text(2).isEmpty(); });
    Row r;
    r.model = &m;
    // The full band is 64 high. Row А drops both strips of 16 and comes to 32, row Б drops one and
    // comes to 48, row В keeps all.
    const qreal heights[] = {32, 48, 64};
    for (int i = 0; i < 3; ++i) {
        r.row = i;
        EXPECT_EQ(d.HeightFor(r), heights[i]) << i;
    }
    std::vector<PrintedText> texts = rep.Texts();
    auto top = [&](const QString &t) {
        for (const PrintedText &p : texts)
            if (p.text == t)
                return p.rect.top();
        return -1.0;
    };
    // Each amount sits right under the row's last level line.
    EXPECT_EQ(top("1") - top("А"), 16);
    EXPECT_EQ(top("2") - top("Б"), 32);
    EXPECT_EQ(top("3") - top("В"), 48);
    // The band itself gets shorter too, so the next row starts 32 lower and leaves no gap where
    // the strips were.
    EXPECT_EQ(top("Б") - top("А"), 32);
    EXPECT_EQ(top("В") - top("Б"), 48);
}

TEST(Report, SumsTakeTheShownValueOfAModelWithoutEditValues)
{
    // A model that answers only the display role (the VAT ledgers' rows) printed its totals as
    // 0.00 while the screen showed the right sums.
    App();
    struct Shown : QStandardItemModel
    {
        QVariant data(const QModelIndex &i, int role) const override
        {
            // The edit role gives an invalid value here, so the sum has to fall back on the shown
            // text and read the number from it.
            return role == Qt::DisplayRole ? QStandardItemModel::data(i, Qt::DisplayRole) : QVariant();
        }
    } model;
    for (double v : {500.0, 100.25})
        model.appendRow(new QStandardItem(QString::number(v)));
    Report rep;
    rep.SetModel(&model);
    rep.AddBand(BandKind::Detail, 20).Number({0, 0, 200, 20}, 0, Money);
    rep.AddBand(BandKind::Summary, 20).Sum({0, 0, 200, 20}, 0, Money);
    EXPECT_EQ(rep.PageTexts().value(0).toStdString(), "500.00\n100.25\n600.25\n");
}

TEST(Report, AGrowingBandTakesTheLinesOfItsWrappedValues)
{
    // A long name wraps in its column; the row grows to hold its lines and the next row moves
    // down, so that neither is cut nor drawn over the other.
    App();
    QStandardItemModel model;
    model.appendRow({new QStandardItem(QString("Разчети с доставчици на материали и услуги от чужбина")),
                     new QStandardItem("1")});
    model.appendRow({new QStandardItem("Каса"), new QStandardItem("2")});
    Report rep;
    rep.SetModel(&model);
    Band &d = rep.AddBand(BandKind::Detail, 16);
    d.grow = true;
    d.Field({0, 0, 120, 16}, 0, Style().Wrap()).borders = Border::All;
    d.Field({120, 0, 40, 16}, 1).borders = Border::All;
    std::vector<PrintedText> texts = rep.Texts();
    // Two fields in each of two rows: texts 0 and 1 are the first row, 2 and 3 the second. The
    // checks below rely on this order.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_GT(texts[0].rect.height(), 16) << "the name's cell grows";
    EXPECT_EQ(texts[1].rect.height(), texts[0].rect.height()) << "the row's other cells with it";
    EXPECT_EQ(texts[2].rect.top(), texts[0].rect.bottom()) << "the next row starts under it";
    EXPECT_EQ(texts[2].rect.height(), 16) << "a short name keeps the row's height";
}

TEST(Report, FittedColumnsHoldTheirLongestTextsAndTheSharedOnesTakeTheRest)
{
    // The layouts place their columns through one fit: a column narrower than a value or a
    // caption cuts it on paper, and columns that overrun the row run off the page.
    App();
    const Style bold = Style().Bold();
    // Values and captions must fit on one line, while a wrapped caption needs only the room of its
    // longest word. The minimum widens a column beyond its texts, and a share above zero lets it
    // take part of the space left over.
    FitColumn number;
    number.values = {QStringLiteral("0000000001 / 31.12.24")};
    number.captions = {QStringLiteral("НОМЕР")};
    FitColumn amount;
    amount.values = {QStringLiteral("999 999 999.99")};
    amount.style = bold;
    amount.wrapped = {QStringLiteral("КРЕДИТ СТОЙНОСТ")};
    amount.inset = 2;
    FitColumn unit; // designed wider than its values
    unit.values = {QStringLiteral("кг")};
    unit.min = 80;
    FitColumn name, remark;
    name.share = 1;
    remark.share = 2;
    remark.wrapped = {QStringLiteral("Забележка")};

    const qreal need = PrintedSize(Style(), number.values[0]).width() + 4; // the engine's margins
    EXPECT_GE(number.Width(), need);
    EXPECT_LE(number.Width(), need + 3);
    // The 8 is the margin of 4 found above plus the inset of 2 on each side.
    EXPECT_GE(amount.Width(), PrintedSize(bold, amount.values[0]).width() + 8) << "its inset too";
    EXPECT_GE(amount.Width(), FitWords(bold, amount.wrapped[0]));
    EXPECT_LT(amount.Width(), FitWidth(bold, amount.wrapped)) << "a wrapped caption breaks";
    EXPECT_EQ(unit.Width(), 80);

    const QList<FitColumn> row{number, name, amount, unit, remark};
    // The row is 700 wide with gaps of 2 and starts at 10, so it must end at 710. What the fixed
    // columns and the four gaps leave is split into three parts, one for the name and two for the
    // remark.
    const QList<Placed> at = FitColumns(row, 700, 2, 10);
    ASSERT_EQ(at.size(), 5);
    EXPECT_EQ(at[0].x, 10);
    for (int i = 1; i < 5; ++i)
        EXPECT_DOUBLE_EQ(at[i].x, at[i - 1].Right() + 2);
    EXPECT_DOUBLE_EQ(at[4].Right(), 710) << "the row fills its width";
    EXPECT_EQ(at[0].width, number.Width());
    EXPECT_DOUBLE_EQ(at[4].width, 2 * at[1].width) << "by their shares";

    // A row too narrow for its columns: the shared ones keep what they need.
    const QList<Placed> full = FitColumns(row, 100);
    // The fixed columns alone need more than 100, so nothing is left to share. The name has no
    // texts and shrinks to 0; the remark keeps the width of its caption, even though the row then
    // overruns.
    EXPECT_EQ(full[1].width, 0);
    EXPECT_EQ(full[4].width, remark.Width());
}

TEST(Report, BandsKeptTogetherMoveToTheNextPageWhole)
{
    // A record that prints its levels in several bands lost its first line to one page and
    // the rest to the next, where nothing told whose lines they were; the bands kept with the
    // next one now start a new page when the record does not fit whole.
    App();
    QStandardItemModel model;
    for (int i = 0; i < 60; ++i)
        model.appendRow({new QStandardItem(QString("a%1").arg(i)),
                         new QStandardItem(QString("b%1").arg(i)),
                         new QStandardItem(QString("c%1").arg(i))});
    Report rep;
    rep.SetModel(&model);
    QList<Band *> bands;
    for (int c = 0; c < 3; ++c) {
        // A record is 16 + 16 + 17 = 49 high, so 20 records take 980 of a page that has room for
        // at least 1000. The rest can hold a first line of the next record but not the whole of
        // it, which is the case under test.
        Band &b = rep.AddBand(BandKind::Detail, c == 2 ? 17 : 16);
        b.Field({0, 0, 100, 16}, c);
        // The third band is not kept with the next one, which ends the chain: each record is a
        // block of its own and not tied to the one after it.
        b.keepWithNext = c < 2;
        bands << &b;
    }
    // The records whose first and last lines stand on different pages.
    auto split = [&rep] {
        // The texts, from a0 to c59, are all different, so each can serve as the key to its page.
        std::map<QString, int> pageOf;
        for (const PrintedText &t : rep.Texts())
            pageOf[t.text] = t.page;
        int n = 0;
        for (int i = 0; i < 60; ++i)
            n += pageOf["a" + QString::number(i)] != pageOf["c" + QString::number(i)] ||
                 pageOf["b" + QString::number(i)] != pageOf["c" + QString::number(i)];
        return n;
    };
    EXPECT_EQ(split(), 0);
    // Moving whole records leaves 20 on each page, so the 60 still fit on three.
    EXPECT_EQ(rep.PageCount(), 3);
    // The same report is laid out again with the setting off, which shows that the heights alone
    // would split a record.
    for (Band *b : bands)
        b->keepWithNext = false;
    EXPECT_GT(split(), 0) << "without it a record splits where a page ends";
}
