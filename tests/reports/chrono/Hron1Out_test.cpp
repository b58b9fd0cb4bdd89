// The DOS report file of statement 1 for a small result, line by line, and the sheet's cells.
#include "Hron1Out.h"

#include "OfficeAuto.h"
#include "support/DosText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DosLines;

namespace {

// Builds the result by hand, so the output tests need no database. The parts run parallel: cols,
// the cells of each row, totals and totalRow all hold one entry per column, here three.
Hron1Result Small()
{
    Hron1Result r;
    r.cols = {{"", "Документ", 8, 'L'}, {"", "Номер", 5, 'L'}, {"", "Стойност", 8, 'R'}};
    // The second row carries the same text as the total's label, so the output has to know the
    // total by its place and not by its text.
    r.rows = {{"Фактура", "2", "295.58"}, {"ОБЩО", "10", "-0.50"}};
    // Text columns hold 0. The amount is 295.58 + (-0.50) = 295.08, the figure totalRow repeats as
    // text.
    r.totals = {0, 0, 295.08};
    r.totalRow = {"ОБЩО", "", "295.08"};
    r.decimals = 2;
    return r;
}

// A text cell's text; a number cell shows as "#number".
QString Txt(const mirt::office::Worksheet &sh, int r, int c)
{
    const QVariant v = sh.Value(r, c);
    return v.metaType().id() == QMetaType::QString ? v.toString() : "#number";
}

} // namespace

TEST(Hron1Out, DosReportFile)
{
    THron1Out out(Small(), "за месец март 2024 год.", "Мирт ООД", "Иванов");
    QTemporaryDir dir;
    // Save takes the directory. The file name DOSSPR.TXT comes from the report.
    ASSERT_TRUE(out.Dos().Save(dir.path()));
    QFile f(dir.path() + "/DOSSPR.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Widths 8 + 5 + 8 plus four bars make 25.
    const QString rule(25, '-');
    const QStringList expected = {
        "<Head>  ХРОНОЛОГИЧНА ВЕДОМОСТ  ",
        "<Head>   ПО СИНТЕТИЧНИ СМЕТКИ  ",
        "<Head> за месец март 2024 год. ",
        "<Head>Мирт ООД" + QString(52, ' '),
        "<Title>" + rule,
        "<Title>|Документ|Номер|Стойност|",
        "<Title>" + rule,
        "<EmptyLine>|        |     |        |",
        "<EndLine>" + rule,
        "|Фактура |2    |  295.58|",
        // A document type named like the total is still a data row.
        "|ОБЩО    |10   |   -0.50|",
        rule,
        "|        |     |  295.08|",
        rule,
    };
    EXPECT_EQ(DosLines(f.readAll()), expected);
}

TEST(Hron1Out, WithoutAnAmountTheTotalRowIsBlank)
{
    Hron1Result r = Small();
    // The amount leaves cols, rows, totals and totalRow together, which keeps them parallel.
    r.cols.removeLast();
    for (QStringList &row : r.rows)
        row.removeLast();
    r.totals = {0, 0};
    r.totalRow = {"ОБЩО", ""};
    THron1Out out(r, "p", "c", "u");
    const QStringList lines = DosLines(out.Dos().Bytes());
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(lines.size() - 2), "|        |     |");
    // Widths 8 + 5 plus three bars make 16.
    EXPECT_EQ(lines.last(), QString(16, '-'));
}

// An amount: a number cell showing the grid's text.
QString Num(const mirt::office::Worksheet &sh, int r, int c)
{
    // The raw double would lose the trailing zero of -0.50, so the text comes from the cell's
    // display format.
    return sh.Value(r, c).metaType().id() == QMetaType::Double ? sh.DisplayText(r, c) : "#text";
}

// Rows 1 to 3 hold the headings, row 4 the captions, then two data rows and the total in row 7.
// Unlike the DOS report, the sheet shows the total's label.
TEST(Hron1Out, SheetHoldsTheGridTexts)
{
    THron1Out out(Small(), "за месец март 2024 год.", "Мирт ООД", "Иванов");
    mirt::office::Workbook &book = mirt::StartExcel();
    mirt::office::Worksheet &sh = mirt::ExportSheet("Синт.хрон.ведoмост");
    out.WriteSheet(sh);
    EXPECT_EQ(Txt(sh, 1, 1), "Иванов");
    EXPECT_EQ(Txt(sh, 1, 3), "ХРОНОЛОГИЧНА ВЕДОМОСТ");
    EXPECT_EQ(Txt(sh, 2, 3), "ПО СИНТЕТИЧНИ СМЕТКИ");
    EXPECT_EQ(Txt(sh, 3, 3), "за месец март 2024 год.");
    EXPECT_EQ(Txt(sh, 4, 3), "Стойност");
    EXPECT_EQ(Txt(sh, 5, 1), "Фактура");
    EXPECT_EQ(Num(sh, 5, 3), "295.58");
    EXPECT_EQ(Num(sh, 6, 3), "-0.50") << "a number, never a formula";
    EXPECT_EQ(Txt(sh, 7, 1), "ОБЩО");
    EXPECT_EQ(Num(sh, 7, 3), "295.08");
    (void)book;
}

TEST(Hron1Out, PageWidthDecidesTheOrientation)
{
    Hron1Result r = Small();
    THron1Out narrow(r, "p", "c", "u");
    EXPECT_LE(narrow.LayoutWidth() + 4, 681);
    // Seven more columns of width 20 push the layout past 1010, while the three original ones stay
    // within 681.
    for (int i = 0; i < 7; ++i)
        r.cols << Hron1Column{"", "X", 20, 'L'};
    THron1Out wide(r, "p", "c", "u");
    EXPECT_GT(wide.LayoutWidth() + 4, 1010);
}
