// The DOS reports and Excel sheets of the turnover sheets: the account block with its documents
// and their count, both parts spanning one width, and the month sheet's total line.
#include "ObOut.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "PrintedOverlap.h"
#include "Report.h"

#include <QSqlQuery>


using namespace mirt::accounts;
using mirt::test::DosLines;

namespace {

// Checks the DOS, Excel and print outputs of two turnover sheets, by documents and by months. An
// engine first fills the work tables through mWork; ObOutput then carries only that connection and
// the heading texts, and the outputs read the rows from the tables. Process therefore has to
// succeed before an output is made, and both kinds of sheet share one work database within a test.
class ObOutTest : public mirt::test::AccountsLedger<ObOutTest>
{
protected:
    // The sheet by documents of 401 from 10 to 20 March, computed into the work tables.
    ObOutput ByDocuments()
    {
        TSprObDateDat e(db(), mWork);
        e.params.startText = "10.03.2024";
        e.params.endText = "20.03.2024";
        e.params.smetka = "401";
        e.params.workYear = 2024;
        EXPECT_TRUE(e.Process().ok);
        // The engine ends with this function, but its rows stay in the work tables that o.work
        // leads to. The period texts are left for each test to set, as the outputs use different
        // ones.
        ObOutput o;
        o.work = mWork;
        o.smetka = "401";
        o.company = "Фирма ООД";
        return o;
    }
};

// Drops the tag before a line's text: "<Title>|Сметка" gives "|Сметка". A line without a tag comes
// back whole.
QString Body(const QString &line)
{
    return line.startsWith('<') ? line.mid(line.indexOf('>') + 1) : line;
}

TEST_F(ObOutTest, ByDocumentsBlocks)
{
    ObOutput o = ByDocuments();
    o.period = PeriodText("10.03.2024", "20.03.2024");
    o.excelPeriod = o.period;
    o.user = "Потребител";
    const QStringList l = DosLines(ObDocDos(o).Bytes());
    ASSERT_GE(l.size(), 20);
    EXPECT_EQ(l[3], "<Head>Сметка: 401");
    // The documents (82 characters) widen the accounts (65) by two each, the first by three.
    for (int i = 4; i < l.size(); ++i)
        EXPECT_EQ(Body(l[i]).size(), 82) << i << " " << l[i].toStdString();
    // Eight columns of 9, 14, 9, 9 and four times 8 make 73, and nine bars bring the line to 82.
    EXPECT_EQ(l[5], "<Title>|" + mirt::Pad("Сметка", 9) + "|" + mirt::Pad("Наименование", 14) +
                        "|" + mirt::Pad("Дебит", 9) + "|" + mirt::Pad("Кредит", 9) + "|" +
                        mirt::Pad("Дебит", 8) + "|" + mirt::Pad("Кредит", 8) + "|" +
                        mirt::Pad("Дебит", 8) + "|" + mirt::Pad("Кредит", 8) + "|");
    const QStringList body = l.mid(11);
    EXPECT_TRUE(body[0].startsWith("|401       Доставчици    "));
    EXPECT_TRUE(body[1].startsWith("|Осчетоводен Тип док. Описание    Номер Дата"));
    // Fields of 72 characters, the opening bar and nine blanks make 82. A document line ends with
    // a blank, not a bar.
    EXPECT_EQ(body[3], "|" + mirt::Pad("12.03.2024", 11) + " " + mirt::Pad("ФАКТУРА", 8) + " " +
                           mirt::Pad("Документ 12", 11) + " " + mirt::Pad("12", 5) + " " +
                           mirt::Pad("12.03.2024", 10) + " " + mirt::Pad("1", 5) + " " +
                           mirt::Pad("1", 6) + " " + "    0.00" + " " + "   20.20" + " ");
    // The credit is 20.20 + 0.30 = 20.50, the debit the single 30.30. The text part of 64 puts
    // both sums under the documents' amounts.
    EXPECT_EQ(body[6], mirt::Pad("| БРОЙ ДОКУМЕНТИ ЗА СМЕТКА 401 = 3", 64) + "   30.30" + " " +
                           "   20.50" + " ");
    EXPECT_EQ(body[7], QString(82, '-'));
    EXPECT_TRUE(body[8].startsWith("|ОБЩО"));
    EXPECT_EQ(body[9], QString(82, '-'));
    EXPECT_EQ(body.size(), 10);

    mirt::office::Worksheet sh("Обор.док1");
    ObDocWriteSheet(o, sh);
    EXPECT_EQ(sh.DisplayText(1, 3), "ОБОРОТНА ВЕДОМОСТ ПО ДОКУМЕНТИ");
    EXPECT_EQ(sh.DisplayText(3, 6), "Дт начало ");
    EXPECT_EQ(sh.DisplayText(4, 1), "401");
    // The opening credit. With the turnovers it leads to the closing one in the layout test:
    // 150.10 + 20.50 - 30.30 = 140.30.
    EXPECT_EQ(sh.DisplayText(4, 7), "150.10");
    EXPECT_EQ(sh.DisplayText(5, 7), "Архивен No");
    EXPECT_EQ(sh.DisplayText(6, 1), "12.03.2024");
    // The three documents take rows 6 to 8 and the total follows at once: the sheet has no row for
    // their count.
    EXPECT_EQ(sh.DisplayText(9, 1), "ОБЩО");
}

TEST_F(ObOutTest, MonthSheetTotalLine)
{
    TSprOborDat e(db(), mWork);
    e.params.startMes = e.params.endMes = 3;
    e.params.workYear = 2024;
    ASSERT_TRUE(e.Process().ok);
    ObOutput o;
    o.work = mWork;
    o.period = "ЗА МЕСЕЦ МАРТ 2024 год.";
    // The sheet has a period text of its own, here differing from the DOS one only in the capitals
    // of the last word.
    o.excelPeriod = "ЗА МЕСЕЦ МАРТ 2024 ГОД.";
    o.company = "Фирма ООД";
    const QStringList l = DosLines(OborDos(o).Bytes());
    ASSERT_EQ(l.size(), 10 + 3 + 3);
    EXPECT_EQ(l[2], "<Head>" + mirt::Pad("Фирма ООД", 60)); // no account line without a text
    EXPECT_TRUE(l[10].startsWith("|302"));
    EXPECT_TRUE(l[14].startsWith("| О Б Щ О"));
    // Debit and credit turnover must agree, since each posting enters both: 1069.60 + 30.30 =
    // 1099.90.
    EXPECT_TRUE(l[14].contains(" 1099.90 1099.90 ")) << l[14].toStdString();
    EXPECT_TRUE(l[5].contains("|краймо |крайно |")) << l[5].toStdString();
    // The flag changes the wording of the closing columns' heading, so both texts are compared
    // letter for letter.
    o.consolidated = true;
    EXPECT_TRUE(DosLines(OborDos(o).Bytes())[5].contains("|крайно |крайно |"));
    mirt::office::Worksheet sh("Об.ведомост по дати1");
    OborWriteSheet(o, sh);
    EXPECT_EQ(sh.DisplayText(1, 4), "О Б О Р О Т Н А   В Е Д О М О С Т");
    EXPECT_EQ(sh.DisplayText(2, 4), "ЗА МЕСЕЦ МАРТ 2024 ГОД.");
    EXPECT_EQ(sh.DisplayText(7, 1), "ОБЩО");
    // The closing credit: 100.00 + 1069.60 - 30.30 = 1139.30.
    EXPECT_EQ(sh.DisplayText(7, 8), "1139.30");
}

TEST_F(ObOutTest, LayoutsPrintAccountsDocumentsAndTotals)
{
    ObOutput o = ByDocuments();
    o.layoutPeriod = "периода от 10.03.2024 до 20.03.2024 год.";
    // Each account with its documents, their total and count; the total row last, alone.
    const auto docLayout = ObDocLayout(o);
    const QString docs = docLayout->PageTexts().join('\n');
    EXPECT_TRUE(mirt::test::HeadingClashes(*docLayout).empty())
        << mirt::test::Describe(mirt::test::HeadingClashes(*docLayout));
    EXPECT_TRUE(docs.contains(
        "ОБОРОТНА ВЕДОМОСТ ПО ДОКУМЕНТИ\nпериода от 10.03.2024 до 20.03.2024 год.\nСметка: 401\n"
        "СМЕТКА | НАИМЕНОВАНИЕ | НАЧАЛНО САЛДО | О Б О Р О Т И | КРАЙНО САЛДО\n"
        "Дебит | Кредит | Дебит | Кредит | Дебит | Кредит\n"
        "Осчеоводен | Тип док. | Наименование | Номер и дата на документ | Архив и архивен No | "
        "Дт сума | Кт сума\n"
        "401 | Доставчици | 0.00 | 150.10 | 30.30 | 20.50 | 0.00 | 140.30\n"
        "12.03.2024 | ФАКТУРА | Документ 12 | 12/12.03.24 | 1/1 | 0.00 | 20.20\n"
        "15.03.2024 | ФАКТУРА | Документ 7 | 7/15.03.24 | 1/1 | 30.30 | 0.00\n"
        "18.03.2024 | ФАКТУРА | Документ 9 | 9/18.03.24 | 1/1 | 0.00 | 0.30\n"
        "О Б Щ О | Брой документи: | 3 | 30.30 | 20.50\n"
        "ОБЩО | 0.00 | 150.10 | 30.30 | 20.50 | 0.00 | 140.30\n"))
        << docs.toStdString();
    // Nothing may print after the total row, not even a blank line from the summary.
    EXPECT_TRUE(docs.endsWith("140.30\n")) << "an empty summary";

    // The month engine works on the same database, so the sheet by documents has already been
    // turned into text above.
    TSprOborDat m(db(), mWork);
    m.params.startMes = m.params.endMes = 3;
    m.params.workYear = 2024;
    ASSERT_TRUE(m.Process().ok);
    // With an empty account the month sheet prints no account line.
    o.smetka.clear();
    o.layoutPeriod = "ЗА МЕСЕЦ МАРТ 2024 ГОД.";
    // A summary row of sub-accounts prints bold; the total goes to the summary band.
    QSqlQuery q(mWork);
    // The row goes in after Process and before OborLayout reads the table. It must not be added to
    // the total, which already holds 401: the debit turnover stays 1 099.90 and does not become 1
    // 130.20.
    ASSERT_TRUE(q.exec("INSERT INTO MAINOBOR (Smetka, SmetName, DtNac, KtNac, DtOb, KtOb, DtKr, "
                       "KtKr) VALUES ('401*', 'Доставчици', 0, 100, 30.3, 1069.6, 0, 1139.3)"));
    const auto month = OborLayout(o);
    EXPECT_TRUE(mirt::test::HeadingClashes(*month).empty())
        << mirt::test::Describe(mirt::test::HeadingClashes(*month));
    const QString page = month->PageTexts().join('\n');
    EXPECT_TRUE(page.contains("СМЕТКА | НАИМЕНОВАНИЕ НА | НАЧАЛНО САЛДО | О Б О Р О Т И | "
                              "КРАЙНО САЛДО\nСМЕТКАТА | Дебит"))
        << page.toStdString();
    // A balance on the unusual side stays in its column with a minus, and the total takes it so: 1
    // 169.60 - 30.30 = 1 139.30 in the debit.
    EXPECT_TRUE(page.contains("501 | Каса в левове | 0.00 | 0.00 | 0.00 | 30.30 | -30.30 | 0.00\n"
                              "О Б Щ О | 100.00 | 100.00 | 1 099.90 | 1 099.90 | 1 139.30 | 1 139.30"))
        << page.toStdString();
    int boldStars = 0, boldPlain = 0;
    for (const mirt::report::PrintedText &t : month->Texts()) {
        // The total row prints 1 139.30 too, so only the detail band is counted.
        if (t.band != mirt::report::BandKind::Detail)
            continue;
        // The plain 401 row closes with the same 1 139.30, hence the test for bold: only the
        // starred row's code and closing credit may count, which makes two.
        if (t.text == "401*" || (t.text == "1 139.30" && t.bold))
            boldStars += t.bold;
        if (t.text == "401" || t.text == "302")
            boldPlain += t.bold;
    }
    EXPECT_EQ(boldStars, 2);
    EXPECT_EQ(boldPlain, 0);
}

TEST(ObOutText, ChosenAccountsAreListedQuoted)
{
    // A list of accounts takes the place of the text; the text is used only when the list is
    // empty.
    EXPECT_EQ(AccountsHeading("избор", {"302", "401"}), "Сметки: '302','401'");
    EXPECT_EQ(AccountsHeading("40", {}), "Сметка: 40");
    EXPECT_EQ(AccountsHeading("", {}), "");
}

} // namespace
