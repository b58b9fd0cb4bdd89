// Smoke test of the opening-balance form offscreen: activation over the engine, an account
// chosen and loaded, a balance typed and saved with the confirmation.
#include "BalTestSupport.h"
#include "Salda.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

TEST(SaldaFormTest, PlainAccountIsSavedThroughTheForm)
{
    test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << S(fb.error());
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << S(error);
    WorkDb work("balances_form");
    SetSession(work.dir.path());
    Recorder rec;
    rec.answers = {true};
    TSaldaForm form(fb.db(), work.db);
    form.show();
    ASSERT_EQ(form.Tag, 1);
    EXPECT_EQ(S(form.CBoxMesec->itemText(0)), "януари");
    EXPECT_TRUE(form.CBoxMesec->itemText(3).isEmpty());
    form.CBoxSmet->setCurrentText("501");
    form.BtnLoadClick();
    EXPECT_EQ(S(form.CBoxSmet->currentText()), "501 Каса в левове");
    EXPECT_TRUE(form.EditDt->isEnabled());
    EXPECT_FALSE(form.GridAnal->isVisible());
    form.EditDt->setText("25,5");
    ASSERT_TRUE(form.BtnSaveClick()) << S(rec.messages.join("\n"));
    EXPECT_DOUBLE_EQ(ObOpening(fb.db(), "501", 1), 25.5);
    EXPECT_TRUE(form.CBoxSmet->currentText().isEmpty());

    // An account with levels shows the grid of its analytic accounts.
    form.CBoxSmet->setCurrentText("401");
    form.BtnLoadClick();
    EXPECT_TRUE(form.GridAnal->isVisible());
    EXPECT_FALSE(form.EditDt->isEnabled());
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
