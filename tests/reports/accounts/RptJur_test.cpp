// The account journal's outputs over a processed journal: the DOS report file against its
// golden copy, the columns without correspondents, an empty journal, the Excel sheet's cells
// and the print layout's pages.
#include "RptJur.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"
#include "Office.h"

#include <QDate>
#include <QFile>

using namespace mirt::accounts;
using mirt::test::Doc;
using mirt::test::DosLines;
using mirt::test::P;

namespace {

// 45 characters: the DOS report continues it on a second row.
const char *const kLongText = "Плащане по фактура за доставка на материали 1";

// Checks what the account journal's DOS report, Excel sheet and print layout show for 401 in March
// 2024. The suite adds two documents to the shared ledger once; Run then processes a journal into
// the work database and gathers the connection, the captions and the balance panel in a JurOutput,
// from which the outputs are made. Runs of one test share that work database, so each test is done
// with one output before it starts the next run.
class RptJurTest : public mirt::test::AccountsLedger<RptJurTest>
{
protected:
    static void SetUpTestSuite()
    {
        AccountsLedger::SetUpTestSuite();
        mirt::test::PostTwoSided(db());
        mirt::db::WriteGuard g(db().IBTrans());
        QString err;
        // Falls on the last day of the period the tests use, so it also shows that the end date is
        // included.
        mirt::test::DocSpec d = Doc("41", {2024, 3, 20}, {P("401", "1", "501", "", 1.25)});
        d.text = QString::fromUtf8(kLongText);
        ASSERT_GT(mirt::test::postDocument(db(), d, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }

    JurOutput Run(const char *smetka, const char *from, const char *to, bool smetFldsIn)
    {
        TSmetJurDat e = Journal(smetka, from, to, smetFldsIn);
        // The journal is limited to contractor 1. The caption in sources is set by hand below and
        // has to name the same one.
        e.params.grid[0].filter = "1";
        const RunResult r = e.Process();
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        JurOutput o;
        o.work = mWork;
        o.start = from;
        o.end = to;
        o.smetka = smetka;
        o.company = "Фирма ООД";
        o.user = "Потребител";
        o.sources = {"Контрагенти: 1 Доставчик ЕООД"};
        o.smetFldsIn = smetFldsIn;
        // The panel brings the balances and turnovers the engine worked out; the journal's lines
        // are read from the work database.
        o.panel = e.Panel();
        return o;
    }
};

// Reads an expected report as lines. The newline at the end of the file would give one empty line
// too many ("a\nb\n" splits into three), so that one is dropped; other blank lines stay. A file
// that does not open fails the test and gives an empty list.
QStringList Golden(const char *name)
{
    QFile f(QString(MIRT_FIXTURES_DIR) + "/accounts/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST_F(RptJurTest, DosReportWithCorrespondentsMatchesItsGoldenCopy)
{
    // Counted in characters after decoding, not in bytes. A shorter text might fit on one row and
    // leave the continuation row untested.
    ASSERT_EQ(QString::fromUtf8(kLongText).size(), 45);
    const JurOutput o = Run("401", "10.03.2024", "20.03.2024", true);
    const QStringList lines = DosLines(JurDos(o).Bytes());
    // Joined into one string, so that gtest shows a difference line by line.
    EXPECT_EQ(lines.join('\n').toStdString(), Golden("JURNAL.TXT").join('\n').toStdString());
}

TEST_F(RptJurTest, DosReportWithoutCorrespondentsAndEmpty)
{
    QStringList l = DosLines(JurDos(Run("401", "10.03.2024", "20.03.2024", false)).Bytes());
    ASSERT_GE(l.size(), 12);
    // The width is taken from the dash line, and the next check makes sure that it is one. The
    // other lines are measured against it.
    const int W = int(l[7].size());
    EXPECT_EQ(l[7], QString(W, '-'));
    // Ten columns: the accounts are left out.
    EXPECT_EQ(l[10].toStdString(), "|Осчетоводен Тип док. Описание                       Номер "
                                   "Дата        Архив Арх.No   Дт сума  Кт сума       Остатък|");
    // Only the part after the last '>' is measured, which is the whole line when it has no tag. A
    // blank line counts as 0 and so fails.
    for (const QString &line : l.mid(6))
        EXPECT_EQ(mirt::Trim(line).isEmpty() ? 0 : int(line.section('>', -1).size()), W)
            << line.toStdString();

    // A period without documents: the count is blank, the sums zero, opening = closing.
    l = DosLines(JurDos(Run("401", "25.03.2024", "31.03.2024", false)).Bytes());
    ASSERT_EQ(l.size(), 15);
    // Two blanks after the sign: the count is left empty instead of printing 0.
    EXPECT_TRUE(l[12].startsWith("| БРОЙ ДОКУМЕНТИ =  ")) << l[12].toStdString();
    EXPECT_TRUE(l[12].contains(" 0.00    0.00 ")) << l[12].toStdString();
    // The period opens with what the one to 20 March closed with, since nothing is posted to this
    // contractor in between.
    EXPECT_TRUE(l[8].endsWith("Кт 124.85|")) << l[8].toStdString();
    EXPECT_TRUE(l[14].endsWith("Кт 124.85|")) << l[14].toStdString();
}

TEST_F(RptJurTest, ExcelSheetColumnsFollowTheCorrespondents)
{
    struct Case
    {
        bool smetFldsIn;
        // The two account columns widen the sheet from 10 to 12, and one more line comes from the
        // document that splits.
        int last;
        int lines;
    } cases[] = {{false, 10, 4}, {true, 12, 5}};
    const int documents = 4; // document 40 gives two lines with correspondents
    for (const Case &c : cases) {
        const JurOutput o = Run("401", "10.03.2024", "20.03.2024", c.smetFldsIn);
        mirt::office::Worksheet sh("Журнал-сметка1");
        JurWriteSheet(o, sh);
        EXPECT_EQ(sh.DisplayText(1, 1), "Потребител");
        EXPECT_EQ(sh.DisplayText(1, 4), "ЖУРНАЛ НА СМЕТКА");
        EXPECT_EQ(sh.DisplayText(2, 4), "за периода от 10.03.2024 до 20.03.2024 год.");
        EXPECT_EQ(sh.DisplayText(3, 1), "Сметка: 401");
        EXPECT_EQ(sh.DisplayText(4, 1), "Контрагенти: 1 Доставчик ЕООД");
        EXPECT_EQ(sh.DisplayText(6, 1), "САЛДО В НАЧАЛОТО НА ПЕРИОДА");
        // Each heading row is formatted across the sheet's columns, and nowhere else.
        const mirt::office::Range used = sh.UsedRange();
        EXPECT_EQ(used.row1, 1);
        EXPECT_EQ(used.col1, 1);
        EXPECT_EQ(used.col2, c.last);
        for (int col : {1, c.last}) {
            // Stops the test before the cell is used below if the sheet has none there.
            ASSERT_NE(sh.CellAt(6, col), nullptr);
            EXPECT_TRUE(sh.CellAt(6, col)->format.font.bold);
            EXPECT_EQ(sh.CellAt(6, col)->format.interior, 20);
            EXPECT_EQ(sh.CellAt(7, col)->format.interior, 19);
        }
        EXPECT_EQ(sh.DisplayText(6, c.last), "Кт 150.10");
        // Amounts and balance are the last three columns in both shapes, so they are counted from
        // the right.
        EXPECT_EQ(sh.DisplayText(7, c.last - 2), "Дт сума");
        EXPECT_EQ(sh.DisplayText(7, c.last), "Остатък");
        // 15.03 document 7: the amounts are numbers, the balance a text.
        EXPECT_EQ(sh.DisplayText(8, 1), "15.03.2024");
        EXPECT_EQ(sh.Value(8, c.last - 2).toDouble(), 30.30);
        EXPECT_EQ(sh.DisplayText(8, c.last), "Кт 119.80");
        // Journal lines start at row 8, so the turnovers stand at row 12 without the
        // correspondents and at 13 with them.
        const int turnover = 8 + c.lines;
        EXPECT_EQ(sh.DisplayText(turnover, 1), "ОБОРОТИ");
        EXPECT_EQ(sh.DisplayText(turnover, 3), QStringLiteral("ДОКУМЕНТИ: %1").arg(documents));
        // The turnovers are sums of fractions that binary numbers cannot hold exactly, so they are
        // compared with a small tolerance; the single amount above is compared exactly.
        EXPECT_DOUBLE_EQ(sh.Value(turnover, c.last - 2).toDouble(), 35.55);
        EXPECT_DOUBLE_EQ(sh.Value(turnover, c.last - 1).toDouble(), 10.30);
        EXPECT_EQ(sh.DisplayText(turnover + 1, 1), "САЛДО В КРАЯ НА ПЕРИОДА");
        // 150.10 + 10.30 - 35.55 = 124.85.
        EXPECT_EQ(sh.DisplayText(turnover + 1, c.last), "Кт 124.85");
        EXPECT_TRUE(sh.DisplayText(turnover + 1, c.last + 1).isEmpty());
    }
}

TEST_F(RptJurTest, LayoutPrintsTheBalancesAroundTheLines)
{
    JurOutput o = Run("401", "10.03.2024", "20.03.2024", false);
    TRepJurForm rep(o);
    const QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    const QString &p = pages[0];
    // The second heading line begins with the day of printing, so the expected text is put
    // together at run time.
    EXPECT_TRUE(p.startsWith("Фирма ООД | ЖУРНАЛ НА СМЕТКА | Стр. 1\n" +
                             QDate::currentDate().toString("dd.MM.yyyy") +
                             " | за периода от 10.03.2024 до 20.03.2024 год.\n"
                             "Сметка: 401\nКонтрагенти: 1 Доставчик ЕООД\n"))
        << p.toStdString();
    EXPECT_TRUE(p.contains("О Б О Р О Т И\nДебит | Кредит | САЛДО\n"
                           "САЛДО В НАЧАЛОТО НА ПЕРИОДА | Кт 150.10\n"
                           "Осчетоводен | Тип док. | Описание на документа | "
                           "Номер и дата на документа | Архив и арх. No | Дт сума | Кт сума | "
                           "Остатък\n"))
        << p.toStdString();
    // The balance runs from line to line: 150.10 less the debit of 30.30 leaves 119.80.
    EXPECT_TRUE(p.contains("15.03.2024 | ФАКТУРА | Документ 7 | 7 / 15.03.24 | 1/1 | 30.30 | "
                           "0.00 | Кт 119.80\n"))
        << p.toStdString();
    EXPECT_TRUE(p.contains("ОБЩО | Брой документи: | 4 | 35.55 | 10.30\n"
                           "САЛДО В КРАЯ НА ПЕРИОДА | Кт 124.85\n"))
        << p.toStdString();
    // Starts as false, so a closing line that is not printed fails as well as one that is not
    // bold.
    bool boldTotal = false;
    for (const mirt::report::PrintedText &t : rep.Texts())
        if (t.text == "САЛДО В КРАЯ НА ПЕРИОДА")
            boldTotal = t.bold;
    EXPECT_TRUE(boldTotal);

    // An empty journal prints the headers and the closing balance only.
    o = Run("401", "25.03.2024", "31.03.2024", false);
    TRepJurForm empty(o);
    const QString e = empty.PageTexts().value(0);
    // The layout leaves the opening balance out when there are no lines, unlike the DOS report,
    // which prints it for the same period.
    EXPECT_FALSE(e.contains("САЛДО В НАЧАЛОТО")) << e.toStdString();
    EXPECT_TRUE(e.contains("Дебит | Кредит | САЛДО\nСАЛДО В КРАЯ НА ПЕРИОДА | Кт 124.85\n"))
        << e.toStdString();
}

TEST_F(RptJurTest, EveryOutputCountsDocumentsNotLines)
{
    // With the correspondents shown, document 40 splits into two lines (against 302 and 501),
    // and the footers said "Брой документи: 5" for four documents.
    const JurOutput o = Run("401", "10.03.2024", "20.03.2024", true);
    const QList<JurRow> rows = ReadJurRows(o);
    ASSERT_EQ(rows.size(), 5);
    // Rows and documents differ by one here, so an output that counted rows would show 5.
    EXPECT_EQ(JurDocumentCount(rows), 4);

    TRepJurForm rep(o);
    const QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("ОБЩО | Брой документи: | 4 | 35.55 | 10.30\n")) << pages[0].toStdString();

    // Stays false when the report has no count line. The blank after the 4 keeps a number such as
    // 40 from passing.
    bool dos = false;
    for (const QString &l : DosLines(JurDos(o).Bytes()))
        if (l.startsWith("| БРОЙ ДОКУМЕНТИ = "))
            dos = l.startsWith("| БРОЙ ДОКУМЕНТИ = 4 ");
    EXPECT_TRUE(dos);

    mirt::office::Worksheet sh("Журнал-сметка1");
    JurWriteSheet(o, sh);
    // Five journal lines from row 8 put the turnovers at row 13.
    EXPECT_EQ(sh.DisplayText(8 + 5, 3), "ДОКУМЕНТИ: 4");
}

} // namespace
