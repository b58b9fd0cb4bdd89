// The main book's DOS report: 115 characters, the account blocks closed by dash lines, the
// period's total after its own dash line.
#include "SprGlavOut.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "PrintedOverlap.h"
#include "Report.h"


using namespace mirt::accounts;
using mirt::test::DosLines;

namespace {

// Runs the main book engine over the shared test ledger and checks the DOS bytes, the Excel sheet
// and the print layout made from its result. March40 runs the engine on the work database and
// packs its rows with the heading texts into one GlavOutput, which the tests hand to each output.
// The expected sums come from the ledger's March postings, so a changed posting there changes the
// figures here.
class GlavOutTest : public mirt::test::AccountsLedger<GlavOutTest>
{
protected:
    // The main book of the accounts beginning with 40 for March.
    GlavOutput March40()
    {
        TSprGlavDat e(db(), mWork);
        e.params.startMes = e.params.endMes = 3;
        e.params.smetka = "40";
        e.params.workYear = 2024;
        // An ASSERT needs a void function; here a failed run is recorded and the rows are returned
        // as they stand.
        EXPECT_TRUE(e.Process().ok);
        // The fields are filled by position, so their order in GlavOutput matters.
        return {e.Rows(), GlavPeriodText(3, 3, 2024), "40", "Фирма ООД", "Потребител", 2};
    }
};

TEST_F(GlavOutTest, DosReportAndExcel)
{
    const GlavOutput o = March40();
    const QStringList l = DosLines(GlavDos(o).Bytes());
    const QString dashes(115, '-');
    // Nine heading lines (0 to 8), seven of the account block (9 to 15) and three around the total
    // (16 to 18).
    ASSERT_EQ(l.size(), 9 + 7 + 3);
    EXPECT_EQ(l[0], "<Head>" + mirt::PrnTitle(115, "Г Л А В Н А   К Н И Г А", ' '));
    EXPECT_EQ(l[1], "<Head>" + mirt::PrnTitle(115, "за месец март 2024 год.", ' '));
    EXPECT_EQ(l[3], "<Head>Сметка: 40");
    // The widths add up to the report's: 71 + 20 + 20 and four bars are 115.
    EXPECT_EQ(l[9], "|" + mirt::Pad("401 Доставчици", 71) + "|" + mirt::LeftPad("0.00", 20) + "|" +
                        mirt::LeftPad("0.00", 20) + "|");
    EXPECT_EQ(l[13], "|" + mirt::Pad("Обороти", 71) + "|" + mirt::LeftPad("30.30", 20) + "|" +
                         mirt::LeftPad("1069.60", 20) + "|");
    EXPECT_EQ(l[15], dashes); // after the closing balance
    EXPECT_EQ(l[16], dashes); // before the total
    EXPECT_EQ(l[17], "|" + mirt::Pad("ОБОРОТИ ЗА ПЕРИОДА", 71) + "|" + mirt::LeftPad("30.30", 20) +
                         "|" + mirt::LeftPad("1069.60", 20) + "|");
    EXPECT_EQ(l[18], dashes);
    for (int i = 4; i < l.size(); ++i)
        EXPECT_EQ(l[i].mid(l[i].startsWith('<') ? l[i].indexOf('>') + 1 : 0).size(), 115) << i;

    mirt::office::Worksheet sh("Главна книга 1");
    GlavWriteSheet(o, sh);
    EXPECT_EQ(sh.DisplayText(1, 2), "ГЛАВНА  КНИГА");
    EXPECT_EQ(sh.DisplayText(2, 1), "за месец март 2024 год.");
    EXPECT_EQ(sh.DisplayText(4, 1), "401 Доставчици");
    EXPECT_EQ(sh.DisplayText(10, 3), "1069.60");
}

// The layout's lines by their kind: account headings bold 10 pt on the tooltip colour with
// empty zeros, balances maroon, turnovers teal, the period's total bold on aqua.
TEST_F(GlavOutTest, LayoutStylesEachKindOfRow)
{
    const GlavOutput o = March40();
    const auto rep = GlavLayout(o);
    EXPECT_TRUE(mirt::test::HeadingClashes(*rep).empty())
        << mirt::test::Describe(mirt::test::HeadingClashes(*rep));
    const QString page = rep->PageTexts().value(0);
    EXPECT_TRUE(page.contains("Г Л А В Н А   К Н И Г А\nФирма ООД\nза месец март 2024 год.\n"
                              "СМЕТКА | ДЕБИТ | КРЕДИТ\n401 Доставчици\n"))
        << page.toStdString();
    // The layout groups thousands with a blank, where the DOS report and the sheet print 1069.60.
    EXPECT_TRUE(page.contains("ОБОРОТИ ЗА ПЕРИОДА | 30.30 | 1 069.60")) << page.toStdString();
    struct Want
    {
        const char *text;
        bool bold;
        qreal points;
        QColor color, background;
    };
    const QColor white(Qt::white), black(Qt::black);
    const Want wants[] = {
        {"401 Доставчици", true, 10, black, QColor(0xFF, 0xFF, 0xE1)},
        {"Салдо в началото на периода", false, 9, QColor(0x80, 0, 0), white},
        {"Обороти", false, 9, QColor(0, 0x80, 0x80), white},
        {"Салдо в края на периода", false, 9, QColor(0x80, 0, 0), white},
        {"ОБОРОТИ ЗА ПЕРИОДА", true, 10, black, QColor(0, 0xFF, 0xFF)},
    };
    for (const Want &w : wants) {
        bool seen = false;
        for (const mirt::report::PrintedText &t : rep->Texts()) {
            if (t.text != QString::fromUtf8(w.text))
                continue;
            // Without this flag a text missing from the layout would pass, as none of the checks
            // below would run.
            seen = true;
            EXPECT_EQ(t.bold, w.bold) << w.text;
            EXPECT_EQ(t.points, w.points) << w.text;
            EXPECT_EQ(t.color, w.color) << w.text;
            EXPECT_EQ(t.background, w.background) << w.text;
        }
        EXPECT_TRUE(seen) << w.text;
    }
}

} // namespace
