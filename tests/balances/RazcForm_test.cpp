// Smoke test of the leva settlements form offscreen: the list, and a payment handed to the
// entry form (here a stand-in that posts the prepared rows) after which the row leaves the list.
#include "BalTestSupport.h"
#include "Razceti.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableWidget>
#include <QPushButton>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

TEST(RazcFormTest, PaymentThroughTheEntryFormTakesTheRowOffTheList)
{
    test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << S(fb.error());
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << S(error);
    ASSERT_TRUE(AddAccounts(fb.db(), &error)) << S(error);
    {
        test::DocSpec doc;
        doc.postings = {{{"501", {}, {}}, {"401", {"1"}, {}}, 75}};
        db::WriteGuard g(fb.db().IBTrans());
        ASSERT_GT(test::postDocument(fb.db(), doc, &error), 0) << S(error);
        ASSERT_TRUE(g.commit());
    }
    WorkDb work("balances_razcform");
    SetSession(work.dir.path());
    Recorder rec;
    TRazcetiForm form(fb.db(), work.db);
    int shown = 0;
    form.showEntry = [&] {
        ++shown;
        // The entry form posts what the hand-over tables hold.
        QSqlQuery q(work.db);
        ASSERT_TRUE(q.exec("SELECT Smet, Anal1, Suma FROM WSMETP ORDER BY Row"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + "/" + q.value(1).toString() + "/" + q.value(2).toString();
        ASSERT_EQ(rows, (QStringList{"401/1/0", "501//75.00"}));
        test::DocSpec doc;
        doc.numb = "2";
        doc.postings = {{{"401", {"1"}, {}}, {"501", {}, {}}, 75}};
        db::WriteGuard g(fb.db().IBTrans());
        QString err;
        ASSERT_GT(test::postDocument(fb.db(), doc, &err), 0) << S(err);
        ASSERT_TRUE(g.commit());
    };
    form.show();
    form.ProcessBtnClick();
    ASSERT_EQ(form.DostavGrid->rowCount(), 1);
    EXPECT_TRUE(form.PayBtn->isEnabled());
    form.PayBtnClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form.DostavGrid->rowCount(), 0);
    EXPECT_FALSE(form.PayBtn->isEnabled());
    form.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
