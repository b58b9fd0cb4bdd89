// The outputs of the turnover sheet by months over three months of the ledger: the DOS report
// file against its golden copy, the Excel sheet's cells and the print layout's pages.
#include "RptOborM.h"

#include "AccountsLedger.h"
#include "Office.h"
#include "SprOborM.h"

#include <QFile>

using namespace mirt::accounts;
using mirt::test::DosLines;

namespace {

// Runs the turnover statement over a range of months into the shared work database and checks what
// the three writers make of it. Run fills mWork through Process and returns an OborMOutput that
// points to the same mWork and carries the period, account, company and user texts for the
// headings. The DOS report, the sheet and the print layout each start from that description, so a
// test calls Run before it builds an output. April is posted once for the suite.
class RptOborMTest : public mirt::test::AccountsLedger<RptOborMTest>
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base one and GoogleTest calls only this one, so the base
        // setup is called by hand, before db() is used.
        AccountsLedger::SetUpTestSuite();
        mirt::test::PostApril(db());
    }

    OborMOutput Run(int from, int to, const char *smetka = "")
    {
        TSprOborMDat e(db(), mWork);
        e.params.startMes = from;
        e.params.endMes = to;
        e.params.smetka = QString::fromUtf8(smetka);
        e.params.workYear = 2024;
        const RunResult r = e.Process();
        // ASSERT_TRUE cannot stand in a function that returns a value, so a refused run is
        // recorded here and the test goes on.
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        OborMOutput o;
        o.work = mWork;
        o.period = MonthPeriodTexts(from, to, 2024);
        o.smetka = e.params.smetka;
        o.company = "Фирма ООД";
        o.user = "Потребител";
        return o;
    }
};

TEST_F(RptOborMTest, DosReportMatchesItsGoldenCopy)
{
    const QStringList lines = DosLines(OborMDos(Run(2, 4)).Bytes());
    QFile f(QString(MIRT_FIXTURES_DIR) + "/accounts/OBORM.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList golden = QString::fromUtf8(f.readAll()).split('\n');
    // Splitting leaves an empty string for each blank line and after the last newline; with them
    // dropped, blank lines of the golden file are not compared.
    golden.removeAll(QString());
    EXPECT_EQ(lines.join('\n').toStdString(), golden.join('\n').toStdString());
    // One month: the period ends in " год." and an account gives the heading's fourth line.
    const QStringList one = DosLines(OborMDos(Run(3, 3, "401")).Bytes());
    ASSERT_GE(one.size(), 4);
    EXPECT_TRUE(one[1].contains(" ЗА МЕСЕЦ МАРТ 2024 год. ")) << one[1].toStdString();
    EXPECT_EQ(one[3].toStdString(), "<Head>Сметка: 401");
}

TEST_F(RptOborMTest, ExcelSheetMarksTheBlocks)
{
    mirt::office::Worksheet sh("Об.ведомост-месеци1");
    OborMWriteSheet(Run(2, 4), sh);
    EXPECT_EQ(sh.DisplayText(1, 1), "Потребител");
    EXPECT_EQ(sh.DisplayText(1, 4), "ОБОРОТНА ВЕДОМОСТ ПО МЕСЕЦИ");
    EXPECT_EQ(sh.DisplayText(2, 4), "ОТ МЕСЕЦ ФЕВРУАРИ ДО МЕСЕЦ АПРИЛ 2024 ГОд.");
    EXPECT_EQ(sh.DisplayText(3, 3), "Месец");
    struct Cell
    {
        int row;
        const char *a, *c;
        double dtKr;
        bool bold;
        int interior;
    } cells[] = {
        {4, "302", "2", 100.00, true, 19},  // a block's first row
        {5, "", "3", 1169.60, false, 0},    // a later month
        {7, "ОБЩО", "", 1195.10, true, 0},  // the block's total
    };
    // February to April take rows 4 to 6 and the total takes row 7. The account is not repeated in
    // row 5, so its first column is empty.
    for (const Cell &c : cells) {
        EXPECT_EQ(sh.DisplayText(c.row, 1), QString::fromUtf8(c.a)) << c.row;
        EXPECT_EQ(sh.DisplayText(c.row, 3), QString::fromUtf8(c.c)) << c.row;
        EXPECT_DOUBLE_EQ(sh.Value(c.row, 8).toDouble(), c.dtKr) << c.row;
        EXPECT_EQ(sh.DisplayText(c.row, 8), QString::number(c.dtKr, 'f', 2)) << c.row;
        const mirt::office::Cell *cell = sh.CellAt(c.row, 1);
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(cell->format.font.bold, c.bold) << c.row;
        EXPECT_EQ(cell->format.interior, c.interior) << c.row;
    }
}

TEST_F(RptOborMTest, LayoutPrintsBlocksWithBoldTotals)
{
    OborMOutput o = Run(2, 4);
    TRepOborMForm rep(o);
    const QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    const QString &p = pages[0];
    EXPECT_TRUE(p.contains("ОТ МЕСЕЦ ФЕВРУАРИ ДО МЕСЕЦ АПРИЛ 2024 ГОД.")) << p.toStdString();
    EXPECT_TRUE(p.contains("СМЕТКА | НАИМЕНОВАНИЕ НА | МЕСЕЦ | НАЧАЛНО САЛДО | О Б О Р О Т И | "
                           "КРАЙНО САЛДО\n"))
        << p.toStdString();
    // March opens with February's closing credit of 100.00, and 100.00 + 1 069.60 - 30.30 gives
    // its closing credit of 1 139.30.
    EXPECT_TRUE(p.contains("401 | Доставчици | 2 | 0.00 | 0.00 | 0.00 | 100.00 | 0.00 | 100.00\n"
                           "3 | 0.00 | 100.00 | 30.30 | 1 069.60 | 0.00 | 1 139.30\n"))
        << p.toStdString();
    // A credit turnover of 70.30 against no debit closes as -70.30 in the debit column; it does
    // not move to the credit one.
    EXPECT_TRUE(p.contains("ОБЩО | 0.00 | 0.00 | 0.00 | 70.30 | -70.30 | 0.00\n"))
        << p.toStdString();
    int boldTotals = 0, boldOthers = 0;
    for (const mirt::report::PrintedText &t : rep.Texts()) {
        if (t.band != mirt::report::BandKind::Detail)
            continue;
        (t.text == "ОБЩО" ? boldTotals : boldOthers) += t.bold ? 1 : 0;
    }
    // Three account blocks print one bold label each, and a bold month row would push the other
    // count above 18.
    EXPECT_EQ(boldTotals, 3);
    EXPECT_EQ(boldOthers, 3 * 6); // the six amounts of each total row
}

} // namespace
