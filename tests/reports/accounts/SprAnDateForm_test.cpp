// The analytical sheet by documents on the screen: a fresh activation sets the working month,
// choosing the account fills the options grid, the processing run fills both grids, and a
// title click orders the documents.
#include "SprAnDateForm.h"

#include "AccountsLedger.h"
#include "MainDat.h"
#include "SysPar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace mirt::accounts;

namespace {

class SprAnDateFormTest : public mirt::test::AccountsLedger<SprAnDateFormTest>
{
};

TEST_F(SprAnDateFormTest, ProcessFillsTheSheetAndItsDocuments)
{
    mirt::WorkYear = 2024;
    TSprAnDateForm form(db(), mWork, mDir.path());
    form.show();
    EXPECT_EQ(form.Tag, 1);
    EXPECT_TRUE(form.StartDate->text().startsWith("01."));
    EXPECT_FALSE(form.BtnPrint->isEnabled());
    form.Smetka->setText("401");
    EXPECT_EQ(form.GridOpt->item(0, 0)->text(), "1 Контрагенти");
    EXPECT_TRUE(form.GridOpt->isEnabled());
    form.StartDate->setText("10.03.2024");
    form.EndDate->setText("20.03.2024");
    ASSERT_TRUE(form.BtnProcessClick());
    EXPECT_TRUE(form.BtnPrint->isEnabled());
    const QAbstractItemModel *sheet = form.GridAnal->model();
    ASSERT_EQ(sheet->rowCount(), 4);
    EXPECT_EQ(sheet->data(sheet->index(2, 0)).toString(), "ОБЩО");
    EXPECT_EQ(sheet->data(sheet->index(0, 8)).toString(), "150.10");
    const QAbstractItemModel *docs = form.GridAnDoc->model();
    ASSERT_EQ(docs->rowCount(), 2);
    EXPECT_EQ(docs->data(docs->index(0, 7)).toString(), "15.03.2024");
    form.GridAnDocTitleBtnClick(16); // "Дт сума"
    EXPECT_EQ(docs->data(docs->index(0, 7)).toString(), "18.03.2024");
    form.GridAnDoc->setCurrentIndex(docs->index(0, 7));
    EXPECT_GT(form.CurrentDocKey(), 0);
    form.reject();
    EXPECT_EQ(form.Tag, 0);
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
