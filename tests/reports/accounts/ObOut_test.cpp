// The DOS reports and Excel sheets of the turnover sheets: the account block with its documents
// and their count, both parts spanning one width, and the month sheet's total line.
#include "ObOut.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"
#include "Office.h"


using namespace mirt::accounts;
using mirt::test::DosLines;

namespace {

class ObOutTest : public mirt::test::AccountsLedger<ObOutTest>
{
};

QString Body(const QString &line)
{
    return line.startsWith('<') ? line.mid(line.indexOf('>') + 1) : line;
}

TEST_F(ObOutTest, ByDocumentsBlocks)
{
    TSprObDateDat e(db(), mWork);
    e.params.startText = "10.03.2024";
    e.params.endText = "20.03.2024";
    e.params.smetka = "401";
    e.params.workYear = 2024;
    ASSERT_TRUE(e.Process().ok);
    ObOutput o;
    o.work = mWork;
    o.period = PeriodText("10.03.2024", "20.03.2024");
    o.excelPeriod = o.period;
    o.smetka = "401";
    o.company = "Фирма ООД";
    o.user = "Потребител";
    const QStringList l = DosLines(ObDocDos(o).Bytes());
    ASSERT_GE(l.size(), 20);
    EXPECT_EQ(l[3], "<Head>Сметка: 401");
    // The documents (82 characters) widen the accounts (65) by two each, the first by three.
    for (int i = 4; i < l.size(); ++i)
        EXPECT_EQ(Body(l[i]).size(), 82) << i << " " << l[i].toStdString();
    EXPECT_EQ(l[5], "<Title>|" + mirt::Pad("Сметка", 9) + "|" + mirt::Pad("Наименование", 14) +
                        "|" + mirt::Pad("Дебит", 9) + "|" + mirt::Pad("Кредит", 9) + "|" +
                        mirt::Pad("Дебит", 8) + "|" + mirt::Pad("Кредит", 8) + "|" +
                        mirt::Pad("Дебит", 8) + "|" + mirt::Pad("Кредит", 8) + "|");
    const QStringList body = l.mid(11);
    EXPECT_TRUE(body[0].startsWith("|401       Доставчици    "));
    EXPECT_TRUE(body[1].startsWith("|Осчетоводен Тип док. Описание    Номер Дата"));
    EXPECT_EQ(body[3], "|" + mirt::Pad("12.03.2024", 11) + " " + mirt::Pad("ФАКТУРА", 8) + " " +
                           mirt::Pad("Документ 12", 11) + " " + mirt::Pad("12", 5) + " " +
                           mirt::Pad("12.03.2024", 10) + " " + mirt::Pad("1", 5) + " " +
                           mirt::Pad("1", 6) + " " + "    0.00" + " " + "   20.20" + " ");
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
    EXPECT_EQ(sh.DisplayText(4, 7), "150.10");
    EXPECT_EQ(sh.DisplayText(5, 7), "Архивен No");
    EXPECT_EQ(sh.DisplayText(6, 1), "12.03.2024");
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
    o.excelPeriod = "ЗА МЕСЕЦ МАРТ 2024 ГОД.";
    o.company = "Фирма ООД";
    const QStringList l = DosLines(OborDos(o).Bytes());
    ASSERT_EQ(l.size(), 10 + 3 + 3);
    EXPECT_EQ(l[2], "<Head>" + mirt::Pad("Фирма ООД", 60)); // no account line without a text
    EXPECT_TRUE(l[10].startsWith("|302"));
    EXPECT_TRUE(l[14].startsWith("| О Б Щ О"));
    EXPECT_TRUE(l[14].contains(" 1099.90 1099.90 ")) << l[14].toStdString();
    EXPECT_TRUE(l[5].contains("|краймо |крайно |")) << l[5].toStdString();
    o.consolidated = true;
    EXPECT_TRUE(DosLines(OborDos(o).Bytes())[5].contains("|крайно |крайно |"));
    mirt::office::Worksheet sh("Об.ведомост по дати1");
    OborWriteSheet(o, sh);
    EXPECT_EQ(sh.DisplayText(1, 4), "О Б О Р О Т Н А   В Е Д О М О С Т");
    EXPECT_EQ(sh.DisplayText(2, 4), "ЗА МЕСЕЦ МАРТ 2024 ГОД.");
    EXPECT_EQ(sh.DisplayText(7, 1), "ОБЩО");
    EXPECT_EQ(sh.DisplayText(7, 8), "1139.30");
}

TEST(ObOutText, ChosenAccountsAreListedQuoted)
{
    EXPECT_EQ(AccountsHeading("избор", {"302", "401"}), "Сметки: '302','401'");
    EXPECT_EQ(AccountsHeading("40", {}), "Сметка: 40");
    EXPECT_EQ(AccountsHeading("", {}), "");
}

} // namespace
