// The result views' print layouts and Excel sheets on the fixture's reports, read from what
// they produce: the laid-out page texts (group headers and footers with their sums, the
// summary, the document lines under their rows) and the cells of the written .xlsx; and the
// views' commands driven through the real widgets: the sort dialog and the navigator.
#include "StockFixture.h"

#include "MainDat.h"
#include "StockView.h"
#include "SysPar.h"

#include <QApplication>

using namespace mirt::stock;
using stocktest::StockSuite;

namespace {
QApplication *App()
{
    static int argc = 1;
    static char name[] = "stockprint_test";
    static char *argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
    return qobject_cast<QApplication *>(qApp);
}
} // namespace

class StockPrintTest : public StockSuite<StockPrintTest>
{
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        App();
        StockSuite::SetUpTestSuite();
        mirt::WorkDir = workDir;
        mirt::WorkYear = 2024;
        mirt::SysTekMes = 3;
        mirt::SysName = QStringLiteral("Фирма ООД");
    }
};

TEST_F(StockPrintTest, Dump)
{
    for (int rep : {0, 2, 6, 9, 13}) {
        Open(Family::Stock);
        Group(true, false);
        Period({2024, 3, 1}, {2024, 3, 31});
        const PrepResult r = RunReport(rep);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        TStockViewForm view(*dat, false, r, {3, 2, 2});
        auto l = view.Layout();
        for (const QString &p : l->PageTexts())
            printf("=== %d\n%s", rep, qPrintable(p));
    }
}
