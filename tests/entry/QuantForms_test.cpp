#include "QuantForms.h"

#include "LocalDb.h"
#include "MainDat.h"
#include "SmallChartSuite.h"
#include "SysPar.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace mirt;
using namespace mirt::entry;

namespace {

std::string S(const QString &s) { return s.toStdString(); }

class QuantFormsTest : public test::SmallChartSuite<QuantFormsTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        ASSERT_TRUE(seed::SeedWorkDatabase(work.path(), &error)) << S(error);
        wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "quantforms", false);
        WorkDir = work.path();
        WorkYear = 2024;
        SysTekMes = 3;
        SysTotalDec = 2;
        SysValDec = 2;
        SysCenaDec = 2;
        SysMatDec = 3;
        SysDDSReg = false;
    }
    void TearDown() override
    {
        wdb = QSqlDatabase();
        local::Close("quantforms");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    QuantProtocol Protocol(const char *smetka, int kind)
    {
        QuantProtocol p;
        p.WorkMonth = 3;
        p.DocType = "МО";
        p.DocNumb = "7";
        p.DocDate = "15.03.2024";
        p.Smetka = smetka;
        p.DtSide = true;
        p.AnalText = "1";
        p.QuantSet = kind;
        p.RowKey = 1;
        p.DocDateValue = QDate(2024, 3, 15);
        return p;
    }
    bool Type(TQuantForm &f, int row, int col, const char *text)
    {
        return f.model.setData(f.model.index(row, col - 1), QString::fromUtf8(text));
    }

    QTemporaryDir work;
    QSqlDatabase wdb;
    regtest::Recorder rec;
};

} // namespace

TEST_F(QuantFormsTest, CurrencyLinesTypedInTheGridGiveTheRowsValue)
{
    TEntryVForm f(db(), wdb, "EVAL");
    QuantProtocol p = Protocol("503", 1);
    f.Open(p);
    EXPECT_EQ(S(f.windowTitle()), "Валута");
    EXPECT_EQ(S(f.FldPoluc->text()), "1");  // a debit row: the receiver
    EXPECT_EQ(S(f.FldAnal->text()), "");
    EXPECT_EQ(S(f.model.headerData(VcBNB - 1, Qt::Horizontal, Qt::DisplayRole).toString()), "По фиксинг");
    f.NewLineClick();
    ASSERT_EQ(f.model.rowCount(), 1);
    EXPECT_FALSE(Type(f, 0, VcVal, "XXX"));
    EXPECT_EQ(S(rec.messages.last()), "Непознат вид валута!");
    ASSERT_TRUE(Type(f, 0, VcVal, "USD"));
    ASSERT_TRUE(Type(f, 0, VcQuant, "100"));
    ASSERT_TRUE(Type(f, 0, VcKurs, "1.8"));
    EXPECT_EQ(S(f.model.index(0, VcName - 1).data().toString()), "Щатски долар");
    EXPECT_EQ(S(f.model.index(0, VcSuma - 1).data().toString()), "180.00");
    EXPECT_EQ(S(f.model.index(0, VcKurs - 1).data().toString()), "1.800000");
    f.Finish(p);
    EXPECT_DOUBLE_EQ(p.TotalSum, 180);
    EXPECT_TRUE(p.Changed);

    // Opened again, the row's line is there; an empty new line is dropped on closing.
    TEntryVForm g(db(), wdb, "EVAL");
    QuantProtocol again = Protocol("503", 1);
    g.Open(again);
    ASSERT_EQ(g.model.rowCount(), 1);
    g.NewLineClick();
    g.Finish(again);
    EXPECT_DOUBLE_EQ(again.TotalSum, 180);
}

TEST_F(QuantFormsTest, StockLinesHideTheVatAndCurrencyColumnsAndSumTheValues)
{
    TEntryMForm f(db(), wdb, "EMAT");
    QuantProtocol p = Protocol("302", 2);
    f.Open(p);
    EXPECT_EQ(S(f.windowTitle()), "Материали");
    EXPECT_EQ(S(f.model.headerData(McMat - 1, Qt::Horizontal, Qt::DisplayRole).toString()), "Материали");
    EXPECT_TRUE(f.Grid->isColumnHidden(McDDS - 1));  // not registered for VAT
    EXPECT_FALSE(f.Grid->isColumnHidden(McQuant - 1));
    f.NewLineClick();
    ASSERT_TRUE(Type(f, 0, McMat, "125"));
    ASSERT_TRUE(Type(f, 0, McQuant, "4"));
    ASSERT_TRUE(Type(f, 0, McCena, "2.5"));
    EXPECT_EQ(S(f.model.index(0, McLevaSt - 1).data().toString()), "10.00");
    EXPECT_EQ(S(f.model.index(0, McQuant - 1).data().toString()), "4.000");
    f.Finish(p);
    EXPECT_DOUBLE_EQ(p.TotalSum, 10);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
