// The outputs of the analytical sheet by documents over a computed sheet: the blocks of the DOS
// report file with their widths, totals and document counts, and the Excel sheet's cells.
#include "AnDocOut.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "PrintedOverlap.h"
#include "Report.h"


using namespace mirt::accounts;
using mirt::test::DosLines;

namespace {

// Registered while the globals are initialised, so that it is in place before the tests run. gtest
// owns the environment and deletes it, so the pointer must not be deleted here.
const auto *const gGui = ::testing::AddGlobalTestEnvironment(new mirt::test::GuiAppEnvironment);

using mirt::LeftPad;
using mirt::Pad;
using mirt::PrnTitle;

// Each test first runs the engine, which leaves the computed sheet in the work database, and then
// gives an output function the settings from Out(). The outputs find the rows through the work
// handle, so Process() has to succeed before any of them is called.
class AnDocOutTest : public mirt::test::AccountsLedger<AnDocOutTest>
{
protected:
    // Takes the period and the account from the engine's own params, so the headings cannot differ
    // from what was computed. It copies no rows.
    AnDocOutput Out(const TSprAnDateDat &e)
    {
        AnDocOutput o;
        o.work = mWork;
        o.start = e.params.startText;
        o.end = e.params.endText;
        o.smetka = e.params.smetka;
        o.company = "Фирма ООД";
        o.user = "Потребител";
        // One title, for the single level of 401. The layout tests replace this list to get more
        // levels.
        o.levelTitles = {"Контрагенти"};
        o.order = DefaultDocOrder();
        return o;
    }
};

// Builds a report line as long as its cells' widths, plus one for each cell, plus one. The last
// space is overwritten by the closing bar: {"ab", "c"} gives "|ab c|".
QString Cells(const QStringList &cells)
{
    QString s = "|" + cells.join(' ') + ' ';
    s[s.size() - 1] = '|';
    return s;
}

TEST_F(AnDocOutTest, DosBlocksWidenTheSheetToTheDocuments)
{
    TSprAnDateDat e = Engine("401");
    ASSERT_TRUE(e.Process().ok);
    // The size check that follows must stay fatal, because the lines are then indexed directly.
    const QStringList l = DosLines(AnDocDos(Out(e)).Bytes());
    // Documents span 82 characters, the sheet 75: its seven columns gain one each.
    ASSERT_GE(l.size(), 10);
    // Both kinds of row come to 82. The sheet's widths are 18 + 4 * 10 + 2 * 8 = 74 with 7 cells,
    // so 74 + 7 + 1; the documents' widths add up to 72 with 9 cells, so 72 + 9 + 1.
    EXPECT_EQ(l[0], "<Head>" + PrnTitle(82, "АНАЛИТИЧНА ВЕДОМОСТ ПО ДОКУМЕНТИ", ' '));
    EXPECT_EQ(l[1], "<Head>" + PrnTitle(82, "за периода от 10.03.2024 до 20.03.2024 год.", ' '));
    EXPECT_EQ(l[2], "<Head>" + Pad("Фирма ООД", 60));
    EXPECT_EQ(l[3], "<Head>Сметка: 401");
    EXPECT_EQ(l[4], "<Title>" + QString(82, '-'));
    EXPECT_EQ(l[5], "<Title>" + Cells({Pad("Контрагенти", 18), LeftPad("Дт начало", 10),
                                       LeftPad("Kт начало", 10), LeftPad("Дт оборот", 10),
                                       LeftPad("Кт оборот", 10), LeftPad("Дт край", 8),
                                       LeftPad("Kт край", 8)}));
    EXPECT_EQ(l[6],
              "<Title>" + Cells({Pad("Осчетоводен", 11), Pad("Тип док.", 8), Pad("Описание", 12),
                                 Pad("Номер", 5), Pad("Дата", 11), Pad("Архив", 5),
                                 Pad("Арх.No", 6), LeftPad("Дт сума", 7), LeftPad("Кт сума", 7)}));
    // The six amounts of a sheet row at their widened widths: four columns of 10, then the closing
    // balance in two of 8.
    auto amounts = [](const char *a, const char *b, const char *c, const char *d, const char *e,
                      const char *f) {
        return QStringList{LeftPad(a, 10), LeftPad(b, 10), LeftPad(c, 10),
                           LeftPad(d, 10), LeftPad(e, 8),  LeftPad(f, 8)};
    };
    // The first ten lines belong to the headings; the rows start after them.
    const QStringList body = l.mid(10);
    // The first contractor closes with 150.10 + 0.30 - 30.30 = 120.10 on the credit side, and the
    // total with 120.10 + 20.20 = 140.30. Document 9 is one line of 0.30 though it has two
    // postings. The count line with its sums stands under the contractor with two documents and
    // not under the one with a single document. ОБЩО and САЛДО agree because both contractors have
    // credit balances. Document 15 is missing, being dated after the period.
    const QStringList expected = {
        Cells(QStringList{Pad("Доставчик ЕООД 1?", 18)} +
              amounts("0.00", "150.10", "30.30", "0.30", "0.00", "120.10")),
        Cells({Pad("15.03.2024", 11), Pad("ФАКТУРА", 8), Pad("Документ 7", 12), Pad("7", 5),
               Pad("15.03.2024", 11), Pad("1", 5), Pad("1", 6), "  30.30", "   0.00"}),
        Cells({Pad("18.03.2024", 11), Pad("ФАКТУРА", 8), Pad("Документ 9", 12), Pad("9", 5),
               Pad("18.03.2024", 11), Pad("1", 5), Pad("1", 6), "   0.00", "   0.30"}),
        Pad("| БРОЙ ДОКУМЕНТИ = 2", 66) + LeftPad("30.30", 7) + " " + LeftPad("0.30", 7) + "|",
        QString(82, '='),
        Cells(QStringList{Pad("Клиент АД 2?", 18)} +
              amounts("0.00", "0.00", "0.00", "20.20", "0.00", "20.20")),
        Cells({Pad("12.03.2024", 11), Pad("ФАКТУРА", 8), Pad("Документ 12", 12), Pad("12", 5),
               Pad("12.03.2024", 11), Pad("1", 5), Pad("1", 6), "   0.00", "  20.20"}),
        QString(82, '='),
        Cells(QStringList{Pad("   ОБЩО", 18)} +
              amounts("0.00", "150.10", "30.30", "20.50", "0.00", "140.30")),
        QString(82, '='),
        Cells(QStringList{Pad("   САЛДО", 18)} +
              amounts("0.00", "150.10", "30.30", "20.50", "0.00", "140.30")),
        QString(82, '='),
    };
    EXPECT_EQ(body, expected);
    // Checks the width apart from the texts, so a column that drifts is reported with the line it
    // is in.
    for (const QString &line : body)
        EXPECT_EQ(line.size(), 82) << line.toStdString();
}

// The sheet has no count lines or rulers, so its rows follow directly: 1 and 2 headings, 3 and 4
// captions, 5 the first contractor with documents in 6 and 7, 8 the second with its document in 9,
// then the total in 10 and the balance in 11.
TEST_F(AnDocOutTest, ExcelSheetRowsAndDocuments)
{
    TSprAnDateDat e = Engine("401");
    ASSERT_TRUE(e.Process().ok);
    mirt::office::Worksheet sh("Ан.док1");
    AnDocWriteSheet(Out(e), sh);
    EXPECT_EQ(sh.DisplayText(1, 1), "Потребител");
    EXPECT_EQ(sh.DisplayText(1, 3), "АНАЛИТИЧНА ВЕДОМОСТ ПО ДОКУМЕНТИ");
    EXPECT_EQ(sh.DisplayText(2, 3), "за периода от 10.03.2024 до 20.03.2024 год.");
    // The level title was given as "Контрагенти"; the sheet shows it in capitals.
    EXPECT_EQ(sh.DisplayText(3, 1), "КОНТРАГЕНТИ");
    EXPECT_EQ(sh.DisplayText(3, 9), "КТ НАЧАЛО");
    EXPECT_EQ(sh.DisplayText(4, 4), "Номер");
    EXPECT_EQ(sh.DisplayText(5, 1), "Доставчик ЕООД 1?");
    // Column 9 is the opening credit; 12 and 13, read further down, are the closing debit and
    // credit.
    EXPECT_EQ(sh.DisplayText(5, 9), "150.10");
    EXPECT_EQ(sh.DisplayText(6, 1), "15.03.2024");
    // The number is shown with a leading space, which is part of the expected text.
    EXPECT_EQ(sh.DisplayText(6, 4), " 7");
    EXPECT_EQ(sh.DisplayText(8, 1), "Клиент АД 2?");
    EXPECT_EQ(sh.DisplayText(10, 1), " ОБЩО");
    EXPECT_EQ(sh.DisplayText(10, 12), "0.00");
    EXPECT_EQ(sh.DisplayText(11, 1), " САЛДО");
    EXPECT_EQ(sh.DisplayText(11, 13), "140.30");
}

TEST_F(AnDocOutTest, LayoutStacksTheLevelsAndListsEachRowsDocuments)
{
    TSprAnDateDat e = Engine("401");
    ASSERT_TRUE(e.Process().ok);
    AnDocOutput out = Out(e);
    // value(0) gives an empty string when there is no page, so the checks below fail with a
    // message instead of reading past the list.
    QString page = AnDocLayout(out)->PageTexts().value(0);
    // Cells are joined by " | " and rows end with a line break. A text that spans several rows
    // therefore also proves their order and that nothing is printed between them.
    for (const char *t :
         {"АНАЛИТИЧНА ВЕДОМОСТ ПО ДОКУМЕНТИ\nСметка: 401", "Контрагенти | НАЧАЛНО САЛДО",
          "Осчетовoден. | Тип докум. | Описание на документа | Номер и дата на документа | "
          "Архив и арх. No | Дт сума | Кт сума\n",
          "Доставчик ЕООД 1? | 0.00 | 150.10 | 30.30 | 0.30 | 0.00 | 120.10\n"
          "15.03.2024 | ФАКТУРА | Документ 7 | 7/15.03.24 | 1/1 | 30.30 | 0.00\n"
          "18.03.2024 | ФАКТУРА | Документ 9 | 9/18.03.24 | 1/1 | 0.00 | 0.30\n"
          "Клиент АД 2? | 0.00 | 0.00 | 0.00 | 20.20 | 0.00 | 20.20\n",
          "ОБЩО | 0.00 | 150.10 | 30.30 | 20.50 | 0.00 | 140.30\n"
          "САЛДО | 0.00 | 150.10 | 30.30 | 20.50 | 0.00 | 140.30\n"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t << "\n" << page.toStdString();
    // Adds the two account columns before the amounts. It stays on for the layouts in the loop
    // below.
    out.smetFldsIn = true;
    page = AnDocLayout(out)->PageTexts().value(0);
    EXPECT_TRUE(page.contains("Архив и арх. No | Дт сметка | Кт сметка | Дт сума | Кт сума\n"));

    // The levels stacked two a row: the detail band is 17, 32 or 47 high.
    QString err;
    // The height is 15 for each started pair of levels plus 2: three levels need two lines, so 2 *
    // 15 + 2 = 32, and five need three, so 47.
    for (const auto &[levels, height] : {std::pair{2, 17.0}, {3, 32.0}, {4, 32.0}, {5, 47.0}}) {
        QList<SheetRow> rows(2);
        for (int r = 0; r < 2; ++r) {
            rows[r].dtOb = rows[r].dtKr = 100;
            // Every text is unique, such as "0-1" for the first level of row 0, so it can be
            // looked up by itself later. These codes belong to no posted document, so no document
            // lines come between the two rows and the distance between them is the band's height.
            for (int i = 0; i < levels; ++i)
                rows[r].anal[size_t(i)] = rows[r].code[size_t(i)] = QString("%1-%2").arg(r).arg(i + 1);
        }
        ASSERT_TRUE(StoreSheet(mWork, "SPRANAL", rows, 2, &err)) << err.toStdString();
        out.levelTitles.clear();
        for (int i = 0; i < levels; ++i)
            out.levelTitles << QString("Ниво %1").arg(i + 1);
        // Texts that repeat, such as the amounts, overwrite each other here; only the unique level
        // texts may be looked up. A missing text would give an empty rect at 0, and the height
        // check catches that, as the difference would then be wrong.
        QHash<QString, QRectF> at;
        for (const mirt::report::PrintedText &t : AnDocLayout(out)->Texts())
            at[t.text] = t.rect;
        EXPECT_DOUBLE_EQ(at["1-1"].top() - at["0-1"].top(), height) << levels;
        EXPECT_DOUBLE_EQ(at["0-2"].top(), at["0-1"].top()) << "two a row";
        if (levels >= 3) {
            // The third level starts the second line, 15 below the first level and at the same
            // left edge.
            EXPECT_DOUBLE_EQ(at["0-3"].top() - at["0-1"].top(), 15);
            EXPECT_DOUBLE_EQ(at["0-3"].left(), at["0-1"].left());
        }
        if (levels >= 5) {
            // The fifth level opens a third line, two steps of 15 down.
            EXPECT_DOUBLE_EQ(at["0-5"].top() - at["0-1"].top(), 30);
        }
    }
}

// The headings stay readable for any number of levels, with and without the account columns.
TEST_F(AnDocOutTest, LayoutHeadingsDoNotOverlap)
{
    TSprAnDateDat e = Engine("401");
    ASSERT_TRUE(e.Process().ok);
    AnDocOutput out = Out(e);
    // Seven names, as many as a sheet row has levels.
    const QStringList names = {"Контрагенти", "Обекти", "Материали", "Сделки",
                               "Служители", "Проекти", "Склад"};
    for (bool smetFlds : {false, true})
        for (int k : {1, 2, 3, 5, 7}) {
            // The sheet is computed once and only the settings change between layouts, so both are
            // set anew on each pass. The odd counts leave the last line of two levels half filled.
            out.smetFldsIn = smetFlds;
            out.levelTitles = names.mid(0, k);
            const auto clashes = mirt::test::HeadingClashes(*AnDocLayout(out));
            EXPECT_TRUE(clashes.empty())
                << k << " levels, accounts " << smetFlds << ":\n" << mirt::test::Describe(clashes);
        }
}

} // namespace
