// The main book's DOS report: 115 characters, the account blocks closed by dash lines, the
// period's total after its own dash line.
#include "SprGlavOut.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"
#include "Office.h"


using namespace mirt::accounts;
using mirt::test::DosLines;

namespace {

class GlavOutTest : public mirt::test::AccountsLedger<GlavOutTest>
{
};

TEST_F(GlavOutTest, DosReportAndExcel)
{
    TSprGlavDat e(db(), mWork);
    e.params.startMes = e.params.endMes = 3;
    e.params.smetka = "40";
    e.params.workYear = 2024;
    ASSERT_TRUE(e.Process().ok);
    GlavOutput o{e.Rows(), GlavPeriodText(3, 3, 2024), "40", "Фирма ООД", "Потребител", 2};
    const QStringList l = DosLines(GlavDos(o).Bytes());
    const QString dashes(115, '-');
    ASSERT_EQ(l.size(), 9 + 7 + 3);
    EXPECT_EQ(l[0], "<Head>" + mirt::PrnTitle(115, "Г Л А В Н А   К Н И Г А", ' '));
    EXPECT_EQ(l[1], "<Head>" + mirt::PrnTitle(115, "за месец март 2024 год.", ' '));
    EXPECT_EQ(l[3], "<Head>Сметка: 40");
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

} // namespace
