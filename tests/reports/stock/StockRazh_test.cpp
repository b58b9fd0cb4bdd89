// Movement reports on the fixture's ledger: deliveries, consumption, the sales report with the
// book values of its sales and profit, sales, currency receipts and expenditure at the
// central bank's rate, and the document lines of the by-documents variants.
#include "StockFixture.h"

using namespace mirt::stock;
using stocktest::StockSuite;

class StockRazhTest : public StockSuite<StockRazhTest>
{
protected:
    static void SetUpTestSuite()
    {
        StockSuite::SetUpTestSuite();
        // A receipt booked below the central bank's rate, in a year of its own.
        mirt::db::WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_NE(mirt::test::postDocument(db(), stocktest::Doc("ПКО", "9", {2025, 1, 10},
                                                                {stocktest::Cur("503", "501", "EURO", 100, 195.00, 1.95583, true)}),
                                           &err),
                  0)
            << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    static QStringList Rows(const TMatDat &dat, int valueDec = 2)
    {
        QStringList out;
        for (const RazhRow &r : dat.ReadRazh()) {
            QStringList cells;
            for (const QString &k : r.fld)
                if (!k.isEmpty())
                    cells << k;
            cells << r.valKey << r.quant.toString(3) << r.docst.toString(2) << r.otcquant.toString(3)
                  << r.dostst.toString(2) << CalcRazh(r, valueDec).profit.toString(2);
            if (r.rowKind)
                cells << QStringLiteral("G%1").arg(r.rowKind);
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(StockRazhTest, DeliveriesAndConsumptionByItem)
{
    Open(Family::Stock);
    PrepResult r = RunReport(5); // code 6
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Debit of a stock account: 1126 into 302/2, 1125 moved into 304.
    EXPECT_EQ(Rows(*dat), QStringList({"125|Брашно||1.000|10.00|0.000|10.00|0.00",
                                       "126|Захар||5.000|20.50|0.000|20.50|0.00"}));
    EXPECT_EQ(r.layout.title, "ДОСТАВКА НА МАТЕРИАЛИ (СУМАРНО)");
    EXPECT_EQ(r.view.caption, "ДОСТАВКИ НА МАТЕРИАЛИ (СУМАРНО) ОТ 01.03.2024 ДО 31.03.2024 ГОД.");
    EXPECT_FALSE(TMatDat::Field(dat->RazhFields, "Profit")->visible);
    r = RunReport(7); // code 8: 3 issued, 2 sold at book value, 1 moved
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Rows(*dat), QStringList({"125|Брашно||6.000|60.00|0.000|60.00|0.00"}));
}

TEST_F(StockRazhTest, SalesReportComparesSalesWithTheirBookValue)
{
    Open(Family::Stock);
    PrepResult r = RunReport(9); // code 10
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Rows(*dat), QStringList({"125|Брашно||2.000|40.00|2.000|20.00|20.00"}));
    EXPECT_TRUE(TMatDat::Field(dat->RazhFields, "Profit")->visible);
    // By accounts the book value lands on the revenue account, beside its sales.
    Group(true, false);
    r = RunReport(9);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Rows(*dat), QStringList({"703||2.000|40.00|2.000|20.00|20.00|G1",
                                       "703|125|Брашно||2.000|40.00|2.000|20.00|20.00"}));
    Group(false, false);
    r = RunReport(11); // code 12, sales
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Rows(*dat), QStringList({"125|Брашно||2.000|40.00|0.000|0.00|40.00"}));
    EXPECT_EQ(r.layout.title, "ПРОДАЖБИ НА МАТЕРИАЛИ (СУМАРНО)");
}

TEST_F(StockRazhTest, ByDocumentsKeepsEveryDocumentUnderItsRow)
{
    Open(Family::Stock);
    PrepResult r = RunReport(6); // code 7
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.viewKind, 7);
    QList<RazhDocLine> lines = dat->ReadRazhDoc({"126", "Захар", "", "", ""}, "");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].nomer, " 2");
    EXPECT_EQ(lines[0].data, "15.03.2024");
    EXPECT_EQ(lines[0].docS.toString(2), "20.50");
    // The sales report by documents: the sale and its book value as two rows of the document.
    r = RunReport(10); // code 11
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    lines = dat->ReadRazhDoc({"125", "Брашно", "", "", ""}, "");
    ASSERT_EQ(lines.size(), 2);
    int sale = lines[0].docS.isZero() ? 1 : 0;
    EXPECT_EQ(lines[sale].qu.toString(3), "2.000");
    EXPECT_EQ(CalcRazhDoc(lines[sale]).edCena.toString(4), "20.0000");
    EXPECT_EQ(lines[1 - sale].qu.toString(3), "2.000");
    EXPECT_EQ(CalcRazhDoc(lines[1 - sale]).otcCena.toString(4), "10.0000");
    EXPECT_EQ(Rows(*dat), QStringList({"125|Брашно||2.000|40.00|2.000|20.00|20.00"}));
}

TEST_F(StockRazhTest, CurrencyReceiptsAtTheCentralBankRate)
{
    Open(Family::Currency);
    PrepResult r = RunReport(5); // receipts
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QList<RazhRow> rows = dat->ReadRazh();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].fld[0], "EURO");
    EXPECT_EQ(rows[0].otssuma.toString(2), "195.58"); // 100 x 1.95583
    EXPECT_EQ(rows[0].ddssuma.toString(2), "0.00");
    EXPECT_EQ(r.layout.title, "ПРИХОД НА ВАЛУТА (СУМАРНО)");
    // Receipts by documents in January 2025: booked 195.00 against 195.58 at the rate.
    Period({2025, 1, 1}, {2025, 1, 31});
    r = RunReport(6);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QList<RazhDocLine> lines = dat->ReadRazhDoc({"EURO", "Евро", "", "", ""}, "");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].otsS.toString(2), "195.58");
    EXPECT_EQ(lines[0].dds.toString(2), "-0.58");
    EXPECT_EQ(dat->ReadRazh().at(0).ddssuma.toString(2), "-0.58");
}

TEST_F(StockRazhTest, CurrencyExpenditure)
{
    Open(Family::Currency);
    const PrepResult r = RunReport(7);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QList<RazhRow> rows = dat->ReadRazh();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].quant.toString(2), "50.00");
    EXPECT_EQ(rows[0].docst.toString(2), "97.79");
    EXPECT_EQ(rows[0].otssuma.toString(2), "97.79"); // 50 x 1.95583 = 97.7915
    EXPECT_TRUE(TMatDat::Field(dat->RazhFields, "DOSTST")->visible);
}

TEST_F(StockRazhTest, NoMovementsGiveTheMessage)
{
    Open(Family::Stock);
    Period({2024, 1, 1}, {2024, 1, 31});
    const PrepResult r = RunReport(5);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.hasRows);
    EXPECT_EQ(r.message, "НЕ СА НАМЕРЕНИ ДАННИ ЗА ИЗБРАНИЯ ПЕРИОД.");
}

TEST_F(StockRazhTest, SalesByDocumentsHaveTheirOwnCaptionWord)
{
    Open(Family::Stock);
    const PrepResult r = RunReport(12); // code 13
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.view.caption, "ПРОДАЖБА НА МАТЕРИАЛИ (ПО ДОКУМЕНТИ) ОТ 01.03.2024 ДО 31.03.2024 ГОД.");
    EXPECT_EQ(r.layout.title, "ПРОДАЖБИ НА МАТЕРИАЛИ (ПО ДОКУМЕНТИ)");
}
