// The outputs of the analytic correspondences: the DOS report file against its golden copy
// (headings, subtotal rules, blank zero sums, the total row), the Excel sheet with the sums as
// numbers, and the print layout by the text of its page.
#include "RptRef.h"

#include "RefLedger.h"

#include "DosText.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "app/OutputHooksGuard.h"

#include <QFile>

using namespace mirt::accounts;
using mirt::ConstStr;
using mirt::Pad;
using mirt::PrnTitle;

namespace {

// Runs the correspondences of account 602 for a period and side, then checks the DOS file, the
// sheet and the print layout made from that run. Run leaves the lines in mWork and returns a
// RefOutput with the headings, which RefDos and RefWriteSheet take alone, while the layout also
// gets the lines read back by ReadRefLines. Most expectations use the same debit run of 10 to 20
// March: a subtotal with three detail lines, a subtotal with one, and the total. The other runs
// cover a single date, an empty period and a statement of one level.
class RptRefTest : public mirt::test::RefLedger<RptRefTest>
{
protected:
    // Runs the statement of 602 and describes its outputs as the form does.
    RefOutput Run(RefSide side, const char *from, const char *to,
                  const std::function<void(SprRefParams &)> &set = {})
    {
        TSprRefDat e(db(), mWork, mDir.path());
        e.params.startText = from;
        e.params.endText = to;
        e.params.smetka = "602";
        e.params.side = side;
        e.params.byCode = true;
        SmetStru s;
        EXPECT_TRUE(GetRefStru(db(), "602", &s));
        e.params.grid = DefaultGrid(s);
        // Called after the default grid is set and before Process, so a test can change one
        // level's filter without building the grid itself.
        if (set)
            set(e.params);
        EXPECT_TRUE(e.Process().ok);
        RefOutput o;
        o.work = mWork;
        o.start = from;
        o.end = to;
        o.smetka = "602";
        o.smetName = e.Stru().name;
        o.debit = side == RefSide::Debit;
        // Shown positions count from 1, and ShowLevel turns each into the index of its level name.
        // Both levels give Обекти and Контрагенти; with "НЕ" as the first level's filter only
        // Контрагенти is left.
        for (int k = 1; k <= e.Shown().ShowCount; ++k)
            o.levelTitles << e.Stru().LevelName[e.Shown().ShowLevel[k]];
        o.company = "Фирма ООД";
        o.user = "Потребител";
        return o;
    }
};

QByteArray Golden(const char *name)
{
    QFile f(QString(MIRT_FIXTURES_DIR "/accounts/") + name);
    // The function returns a value, so the check cannot stop the test; a file that did not open
    // gives an empty array and the comparison of bytes fails too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

TEST_F(RptRefTest, DosReportFile)
{
    const RefOutput out = Run(RefSide::Debit, "10.03.2024", "20.03.2024");
    const mirt::TDosReport rep = RefDos(out);
    EXPECT_EQ(rep.Bytes(), Golden("SPRREF.TXT"));
    const QStringList l = mirt::test::DosLines(rep.Bytes());
    // The columns hold 9, 24, 9 and 6 characters, and five bars make 53. Each is as wide as its
    // longest text: 24 for "121212121 Доставчик ЕООД", 6 for "106.05".
    const int W = 53;
    ASSERT_EQ(l.size(), 19);
    EXPECT_EQ(l[0], "<Head>" + PrnTitle(W, "АНАЛИТИЧНИ КОРЕСПОНДЕНЦИИ НА СМЕТКА", ' '));
    EXPECT_EQ(l[1], "<Head>" + PrnTitle(W, "за периода от 10.03.2024 до 20.03.2024 год.", ' '));
    EXPECT_EQ(l[3], "<Head>Сметка: Дт 602");
    EXPECT_EQ(l[5], "<Title>|" + Pad("Обекти", 9) + "|" + Pad("Контрагенти", 24) + "|" +
                        Pad("Кт сметка", 9) + "|" + Pad("Сума", 6) + "|");
    EXPECT_EQ(l[7], "<EmptyLine>|" + QString(W - 2, ' ') + "|");
    // The body: a rule before every subtotal line but the first, then the total row.
    EXPECT_EQ(l[9], "|" + Pad("1 Склад 1", 9) + "|" + QString(24, ' ') + "|" + QString(9, ' ') +
                        "| 75.75|");
    EXPECT_EQ(l[10], "|" + Pad("1 Склад 1", 9) + "|" + Pad("121212121 Доставчик ЕООД", 24) + "|" +
                         Pad("401", 9) + "| 15.15|");
    EXPECT_EQ(l[13], ConstStr('-', W));
    EXPECT_EQ(l[14], "|" + Pad("2 Склад 2", 9) + "|" + QString(24, ' ') + "|" + QString(9, ' ') +
                         "| 30.30|");
    EXPECT_EQ(l[16], ConstStr('-', W));
    // The total is the sum of the subtotals, 75.75 + 30.30 = 106.05; the detail lines are already
    // inside them.
    EXPECT_EQ(l[17], "|" + Pad("О Б Щ О", 9) + "|" + QString(24, ' ') + "|" + QString(9, ' ') +
                         "|106.05|");
    EXPECT_EQ(l[18], ConstStr('-', W));
}

TEST_F(RptRefTest, DosReportOfOneDateAndNoPostings)
{
    const QStringList l =
        mirt::test::DosLines(RefDos(Run(RefSide::Credit, "01.02.2024", "01.02.2024")).Bytes());
    ASSERT_EQ(l.size(), 12);
    // The first bar, then each column with the bar after it. Without postings the titles and the
    // total row set the widths: "О Б Щ О" makes the first column 7 wide, one more than "Обекти".
    const int W = 1 + 8 + 12 + 10 + 5;
    EXPECT_EQ(l[1], "<Head>" + PrnTitle(W, "за 01.02.2024 год.", ' '));
    // The side chosen belongs to 602 itself, so the column of corresponding accounts is titled
    // with the opposite side, Дт here and Кт in a debit run.
    EXPECT_EQ(l[3], "<Head>Сметка: Кт 602");
    EXPECT_EQ(l[5], "<Title>|Обекти |Контрагенти|Дт сметка|Сума|");
    EXPECT_EQ(l[10], "|О Б Щ О|" + QString(11, ' ') + "|" + QString(9, ' ') + "|0.00|");
}

TEST_F(RptRefTest, ExcelSheetWithTheSumsAsNumbers)
{
    const RefOutput out = Run(RefSide::Debit, "10.03.2024", "20.03.2024");
    mirt::office::Worksheet sh("Ан.коресп.1");
    RefWriteSheet(out, sh);
    EXPECT_EQ(sh.DisplayText(1, 1), "Потребител");
    EXPECT_EQ(sh.DisplayText(1, 2), "АНАЛИТИЧНИ КОРЕСПОНДЕНЦИИ");
    EXPECT_EQ(sh.DisplayText(2, 2), "за периода от 10.03.2024 до 20.03.2024 год.");
    const QStringList titles = {"Обекти", "Контрагенти", "Кт сметка", "Сума"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(sh.DisplayText(3, c + 1), titles[c]);
    EXPECT_EQ(sh.CellAt(3, 4)->format.interior, 20);
    EXPECT_TRUE(sh.CellAt(1, 4)->format.font.bold) << "the heading rows reach the last column";
    // A subtotal line, a detail line and the total line.
    EXPECT_EQ(sh.DisplayText(4, 1), "1 Склад 1");
    // Fill 19 sets a subtotal row apart from a detail row, which has 0; the title row and the
    // total row are checked for 20.
    EXPECT_EQ(sh.CellAt(4, 1)->format.interior, 19);
    EXPECT_EQ(sh.Value(4, 4), QVariant(75.75));
    EXPECT_EQ(sh.DisplayText(5, 2), "121212121 Доставчик ЕООД");
    EXPECT_EQ(sh.DisplayText(5, 3), "401");
    EXPECT_EQ(sh.CellAt(5, 1)->format.interior, 0);
    EXPECT_EQ(sh.DisplayText(5, 4), "15.15");
    EXPECT_EQ(sh.Value(5, 4).typeId(), QMetaType::Double);
    EXPECT_EQ(sh.DisplayText(10, 1), "О Б Щ О");
    EXPECT_TRUE(sh.CellAt(10, 1)->format.font.bold);
    EXPECT_EQ(sh.CellAt(10, 4)->format.interior, 20);
    EXPECT_EQ(sh.Value(10, 4), QVariant(106.05));
    EXPECT_EQ(sh.UsedRange().row2, 10);
    // Widths: the grid's pixels / 7 + 1, then the longest text.
    EXPECT_EQ(sh.ColumnWidth(2), 25);
    EXPECT_EQ(sh.ColumnWidth(4), 15);
}

TEST_F(RptRefTest, LayoutPrintsTheLinesWithTheirLevelsAndKinds)
{
    const RefOutput out = Run(RefSide::Debit, "10.03.2024", "20.03.2024");
    // The lines are read from mWork, so Run must have filled it before this constructor call.
    TRepRefForm rep(out, ReadRefLines(mWork));
    const QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    const QStringList l = pages[0].split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 12) << pages[0].toStdString();
    EXPECT_TRUE(l[0].startsWith("Фирма ООД | АНАЛИТИЧНИ КОРЕСПОНДЕНЦИИ ПО СМЕТКА | ")) << l[0].toStdString();
    EXPECT_EQ(l[1], "Сметка:  | Дт 602 | периода от 10.03.2024 до 20.03.2024 год.");
    EXPECT_EQ(l[2], "Разходи за външни услуги | Стр. | 1");
    EXPECT_EQ(l[3], "Обекти | Контрагенти | КОРЕСПОНДЕНЦИЯ");
    EXPECT_EQ(l[4], "Сметка | Сума");
    // Two levels: one text row a line.
    EXPECT_EQ(l[5], "1 Склад 1 | 75.75");
    EXPECT_EQ(l[6], "1 Склад 1 | 121212121 Доставчик ЕООД | 401 | 15.15");
    EXPECT_EQ(l[9], "2 Склад 2 | 30.30");
    EXPECT_EQ(l[11], "ОБЩО | 106.05");
    // The key is the printed text, so a text printed twice keeps only its last style. The sums
    // looked up below tell one kind of line from another; 30.30 would not, being both the second
    // subtotal and its only detail.
    std::map<QString, std::pair<bool, bool>> kinds; // bold, filled
    for (const mirt::report::PrintedText &t : rep.Texts())
        kinds[t.text] = {t.bold, t.background.isValid()};
    EXPECT_EQ(kinds["75.75"], std::make_pair(true, true)) << "a subtotal line";
    EXPECT_EQ(kinds["15.15"], std::make_pair(false, false)) << "a detail line";
    EXPECT_EQ(kinds["106.05"], std::make_pair(true, true)) << "the total line";
    EXPECT_EQ(rep.QRColBand->height, 41);
}

TEST_F(RptRefTest, LayoutOfOneLevelOnOneDate)
{
    const RefOutput out = Run(RefSide::Debit, "12.03.2024", "12.03.2024",
                              [](SprRefParams &p) { p.grid[0].filter = "НЕ"; });
    TRepRefForm rep(out, ReadRefLines(mWork));
    // value(0) gives an empty string when there is no page, so the size check below fails instead
    // of an index going out of range.
    const QStringList l = rep.PageTexts().value(0).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[1], "Сметка:  | Дт 602 | за 12.03.2024 год.");
    EXPECT_EQ(l[3], "Контрагенти | КОРЕСПОНДЕНЦИЯ");
    // With a single level there is no subtotal line, and the detail follows the headings directly.
    EXPECT_EQ(l[5], "121212121 Доставчик ЕООД | 501 | 30.30");
    EXPECT_FALSE(rep.LblAnal[1]->visible);
}

} // namespace
