// Offscreen smoke tests of the thin forms: the stock selector runs its report from the
// controls, and the result view shows the rows with the subtotal rows coloured.
#include "StockGuiFixture.h"

#include "MainDat.h"
#include "SprMat.h"
#include "StockView.h"
#include "SysPar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include "DateCalendar.h"
#include "DateFields.h"
#include <QLabel>
#include <QListWidget>
#include <QStandardItemModel>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace mirt::stock;

class StockFormsTest : public stocktest::StockGuiSuite<StockFormsTest>
{
};

TEST_F(StockFormsTest, SelectorRunsStockOnHandGroupedByAccounts)
{
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    TMatDat &d = *dat;
    TSprMatForm form(Family::Stock, d);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.SprGroup->currentRow(), 0);
    form.ByAccounts->setChecked(true);
    EXPECT_EQ(form.SortGrid->count(), 2);
    bool ran = false;
    const PrepResult r = form.RunSelected(&ran);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.view.caption, "НАЛИЧНОСТ ОТ МАТЕРИАЛИ КЪМ 31.03.2024");

    TStockViewForm view(d, false, r, {3, 2, 2});
    ASSERT_EQ(view.GridMat->model()->rowCount(), 5);
    // The account's group row is coloured, its item rows are not.
    auto *m = qobject_cast<QStandardItemModel *>(view.GridMat->model());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->item(0, 0)->text(), "302");
    EXPECT_EQ(m->item(0, 0)->background().color(), QColor(255, 255, 225));
    EXPECT_EQ(m->item(1, 0)->background().style(), Qt::NoBrush);
    form.close();
}

TEST_F(StockFormsTest, DetailedViewShowsTheLinesOfTheCurrentRow)
{
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    TMatDat &d = *dat;
    TSprMatForm form(Family::Stock, d);
    form.show();
    QApplication::processEvents();
    form.SprGroup->setCurrentRow(2);
    bool ran = false;
    const PrepResult r = form.RunSelected(&ran);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    TStockViewForm view(d, false, r, {3, 2, 2});
    ASSERT_TRUE(view.GridDoc);
    EXPECT_EQ(view.GridDoc->model()->rowCount(), 4); // the four lines of 1125 in March
    view.GridMat->selectRow(1);
    EXPECT_EQ(view.GridDoc->model()->rowCount(), 1);
    form.close();
}

TEST_F(StockFormsTest, CurrencyColumnsFollowTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    TMatDat &d = *dat;
    TSprMatForm form(Family::Stock, d);
    form.show();
    QApplication::processEvents();
    form.SprGroup->setCurrentRow(5); // deliveries
    bool ran = false;
    const PrepResult r = form.RunSelected(&ran);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    mirt::SysExUseVal = false;
    TStockViewForm view(d, false, r, {3, 2, 2});
    ASSERT_TRUE(view.ValView);
    const int without = view.GridMat->model()->columnCount();
    view.ValView->setChecked(true);
    EXPECT_EQ(view.GridMat->model()->columnCount(), without + 3); // currency, its price and value
    form.close();
}

TEST_F(StockFormsTest, TypingALevelConditionClearsItsPickList)
{
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    TMatDat &d = *dat;
    TSprMatForm form(Family::Stock, d);
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    auto type = [](QWidget *w, const QString &text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    };
    form.DtSmet->setFocus();
    type(form.DtSmet, "302");
    ASSERT_TRUE(form.DtAnal->isEnabled());
    // Only the condition of a row that names a level can be chosen or edited.
    EXPECT_FALSE(form.DtAnal->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form.DtAnal->item(0, 1)->flags() & Qt::ItemIsEditable);
    const int levels = form.Sel().stru.analCount; // objects and the quantity level
    ASSERT_EQ(levels, 2);
    EXPECT_EQ(form.DtAnal->item(levels, 1)->flags(), Qt::NoItemFlags);

    // A pick list typed for level 1 makes its condition "избор".
    QTest::mouseClick(form.DtAnal->viewport(), Qt::LeftButton, {},
                      form.DtAnal->visualRect(form.DtAnal->model()->index(0, 1)).center());
    form.DtAnalList->setFocus();
    type(form.DtAnalList, "1 Склад 1");
    form.DtAnal->setFocus();
    EXPECT_EQ(form.DtAnal->item(0, 1)->text(), "избор");
    QFile list(form.Sel().DtListPath(1));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().startsWith("1 "));
    list.close();

    // Typing a condition into the cell drops the list.
    QTest::keyClick(form.DtAnal, Qt::Key_5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits on the next turn of the loop
    EXPECT_EQ(form.DtAnal->item(0, 1)->text(), "5");
    EXPECT_TRUE(form.DtAnalList->toPlainText().isEmpty());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().isEmpty());
    form.close();
}

TEST_F(StockFormsTest, EveryMnemonicOfTheSelectorHasItsField)
{
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    TMatDat &d = *dat;
    TSprMatForm form(Family::Stock, d);
    form.show();
    QApplication::processEvents();
    // Without a buddy a label shows its "&" as a character and the Alt key reaches nothing.
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (label->text().contains('&')) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
    QLabel *from = nullptr;
    for (QLabel *label : form.findChildren<QLabel *>())
        if (label->text() == QStringLiteral(" &От дата"))
            from = label;
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->buddy(), static_cast<QWidget *>(form.FromDate));
    form.close();
}

TEST_F(StockFormsTest, TheSelectorsDatesAreTheProgramsOwnFields)
{
    // The stock and currency selectors' dates were Qt's date editors with their own English
    // calendar, unlike every other date field of the program.
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    for (Family family : {Family::Stock, Family::Currency}) {
        TSprMatForm form(family, *dat);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        mirt::test::ExpectNoQtDateEdit(&form, "selector");
        form.SprGroup->setCurrentRow(1); // a report over a period of documents
        ASSERT_TRUE(form.FromDate->isEnabled());
        mirt::test::ExpectProgramDateField(form.FromDate, " &От дата");
        mirt::test::ExpectProgramDateField(form.ToDate, " &До дата");
        form.SprGroup->setCurrentRow(3); // stock without issues between two dates
        ASSERT_TRUE(form.StartDate->isEnabled());
        mirt::test::ExpectProgramDateField(form.StartDate, "&Начална дата");
        mirt::test::ExpectProgramDateField(form.EndDate, "&Крайна дата");
        form.close();
    }
}
