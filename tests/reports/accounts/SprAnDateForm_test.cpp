// The analytical sheet by documents on the screen: a fresh activation sets the working month,
// choosing the account fills the options grid, the processing run fills both grids, and a
// title click orders the documents.
#include "support/TestApp.h"
#include "SprAnDateForm.h"
#include "SprAnalForm.h"
#include "SprOborForm.h"

#include "AccountsLedger.h"
#include "MainDat.h"
#include "PrintSel.h"
#include "SysPar.h"
#include "app/ShellFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QTimer>
#include <QToolButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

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

// The user moves the stock level above the objects with Ctrl+Up in the options grid (or by
// dragging its row number): the sheet's first column is then the stock level.
TEST_F(SprAnDateFormTest, MovedLevelRowsRegroupTheSheet)
{
    mirt::WorkYear = 2024;
    TSprAnDateForm form(db(), mWork, mDir.path());
    form.show();
    form.Smetka->setText("302");
    ASSERT_EQ(form.GridOpt->item(0, 0)->text(), "1 Обекти");
    ASSERT_EQ(form.GridOpt->item(1, 0)->text(), "2 Материали");
    form.GridOpt->item(0, 1)->setText("1");
    form.GridOpt->setFocus();
    form.GridOpt->setCurrentCell(1, 0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
    QApplication::sendEvent(form.GridOpt, &up);
    EXPECT_EQ(form.GridOpt->item(0, 0)->text(), "2 Материали");
    EXPECT_EQ(form.GridOpt->item(1, 0)->text(), "1 Обекти");
    EXPECT_EQ(form.GridOpt->item(1, 1)->text(), "1") << "the filter moves with its level";
    EXPECT_EQ(form.GridOpt->currentRow(), 0);
    form.StartDate->setText("01.02.2024");
    form.EndDate->setText("31.03.2024");
    ASSERT_TRUE(form.BtnProcessClick());
    const QAbstractItemModel *sheet = form.GridAnal->model();
    EXPECT_EQ(sheet->headerData(0, Qt::Horizontal).toString(), "Материали");
    EXPECT_EQ(sheet->headerData(1, Qt::Horizontal).toString(), "Обекти");
    EXPECT_TRUE(sheet->data(sheet->index(0, 0)).toString().contains("Брашно"))
        << sheet->data(sheet->index(0, 0)).toString().toStdString();

    // Dragging row 2's number to the top does the same; the rows keep their visual order.
    form.GridOpt->verticalHeader()->moveSection(1, 0);
    EXPECT_EQ(form.GridOpt->item(0, 0)->text(), "1 Обекти");
    EXPECT_EQ(form.GridOpt->verticalHeader()->logicalIndex(0), 0);
    form.reject();
}

// Alt+Down in a date field opens its calendar under the field's title; "Следващ месец" and
// Enter put the day a month later into the field.
TEST_F(SprAnDateFormTest, DateFieldsPickTheirDayFromACalendar)
{
    mirt::WorkYear = 2024;
    TSprAnDateForm form(db(), mWork, mDir.path());
    form.show();
    form.StartDate->setText("15.03.2024");
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget *dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        for (QToolButton *b : dlg->findChildren<QToolButton *>())
            if (b->toolTip() == "Следващ месец")
                b->click();
        auto *cal = dlg->findChild<QCalendarWidget *>();
        ASSERT_NE(cal, nullptr);
        QWidget *days = cal->findChild<QTableView *>();
        ASSERT_NE(days, nullptr);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(days, &enter);
        if (dlg->isVisible())
            dlg->close();
    });
    QKeyEvent open(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(form.StartDate, &open);
    EXPECT_EQ(title, "От дата");
    EXPECT_EQ(form.StartDate->text(), "15.04.2024");
    form.reject();
}

TEST_F(SprAnDateFormTest, MonthSheetDrillsIntoTheSheetByDocumentsForItsRow)
{
    mirt::WorkYear = 2024;
    TSprAnDateForm docs(db(), mWork, mDir.path());
    TSprAnalForm form(db(), mWork, mDir.path());
    form.DocForm = &docs;
    form.show();
    form.Smetka->setText("401");
    form.StartMes->setValue(2);
    form.EndMes->setValue(3);
    ASSERT_TRUE(form.BtnProcessClick());
    const QAbstractItemModel *sheet = form.GridAnal->model();
    ASSERT_EQ(sheet->rowCount(), 4);
    EXPECT_EQ(sheet->data(sheet->index(3, 0)).toString(), "САЛДО");
    form.GridAnal->setCurrentIndex(sheet->index(1, 0));
    QString start, end;
    OptGrid grid;
    ASSERT_TRUE(form.DrillPreset(&start, &end, &grid));
    EXPECT_EQ(start, "01.02.2024");
    EXPECT_EQ(end, "31.03.2024");
    EXPECT_EQ(grid[0].label, "1 Контрагенти");
    EXPECT_EQ(grid[0].filter, "2");
    form.GridAnal->setCurrentIndex(sheet->index(2, 0));
    EXPECT_FALSE(form.DrillPreset(&start, &end, &grid)); // nothing from "ОБЩО"
    form.GridAnal->setCurrentIndex(sheet->index(3, 0));
    ASSERT_TRUE(form.DrillPreset(&start, &end, &grid));
    EXPECT_EQ(grid[0].filter, "");

    // The preset sheet by documents keeps the caller's period, account and filter.
    docs.Preset("01.02.2024", "31.03.2024", "401", {{{"1 Контрагенти", "2"}}});
    docs.show();
    EXPECT_EQ(docs.StartDate->text(), "01.02.2024");
    EXPECT_TRUE(docs.GridOpt->isEnabled());
    ASSERT_TRUE(docs.BtnProcessClick());
    EXPECT_EQ(docs.GridAnal->model()->rowCount(), 3);
    docs.reject();
    form.reject();
}

TEST_F(SprAnDateFormTest, TurnoverSheetOpensTheSheetByDocumentsOfItsRow)
{
    mirt::WorkYear = 2024;
    TSprObDateForm obDate(db(), mWork);
    TSprOborForm form(db(), mWork);
    form.ObDateForm = &obDate;
    form.show();
    // Without parameters the working month is January: open the months up to March.
    form.StartMes->setMaximum(3);
    form.EndMes->setMaximum(3);
    form.StartMes->setValue(3);
    form.EndMes->setValue(3);
    ASSERT_TRUE(form.BtnProcessClick());
    const QAbstractItemModel *m = form.GridObor->model();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->data(m->index(3, 0)).toString(), "ОБЩО");
    EXPECT_EQ(m->data(m->index(3, 4)).toString(), "1099.90");
    form.GridObor->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(form.CurrentSmetka(), "401");

    // What the double click presets, run by hand: the months as dates, the account, "Шаблон".
    obDate.Preset("01.03.2024", "31.03.2024", "401", false);
    obDate.show();
    EXPECT_EQ(obDate.StartDate->text(), "01.03.2024");
    ASSERT_TRUE(obDate.BtnProcessClick());
    const QAbstractItemModel *a = obDate.GridObor->model();
    ASSERT_EQ(a->rowCount(), 2);
    EXPECT_EQ(a->data(a->index(0, 5)).toString(), "1069.60");
    EXPECT_EQ(obDate.GridObDoc->model()->rowCount(), 5);
    obDate.reject();
    form.reject();
}

TEST_F(SprAnDateFormTest, F10BuildsTheTurnoverSheetAndThenOffersItsPrint)
{
    mirt::test::UiScope ui;
    mirt::WorkYear = 2024;
    mirt::CreatePrintForms();
    TSprObDateForm form(db(), mWork);
    form.show();
    int offered = 0;
    // The print choice, when it comes, is counted and cancelled.
    auto press = [&](QWidget *focus, bool f10) {
        QTimer::singleShot(0, &form, [&] {
            if (QApplication::activeModalWidget() == PrintSelForm) {
                ++offered;
                PrintSelForm->reject();
            }
        });
        focus->setFocus();
        if (f10)
            QTest::keyClick(focus, Qt::Key_F10);
        else
            form.BtnProcess->click();
        QApplication::processEvents();
    };
    form.StartDate->setText("31.03.2024");
    form.EndDate->setText("01.03.2024");
    press(form.Smetka, true);
    EXPECT_EQ(offered, 0) << "a refused run builds nothing to print";
    ASSERT_FALSE(ui.ui.messages.isEmpty());
    EXPECT_TRUE(ui.ui.messages.last().text.startsWith(QStringLiteral("Неправилно зададен период!")));

    form.StartDate->setText("01.03.2024");
    form.EndDate->setText("31.03.2024");
    press(form.BtnExit, true);  // the form's key, whichever control has the focus
    EXPECT_EQ(offered, 1);
    EXPECT_GT(form.GridObor->model()->rowCount(), 0);
    EXPECT_TRUE(form.BtnPrint->isEnabled());

    // The processing button alone processes; a refused F10 run offers no print of the cleared
    // sheet even though printing was enabled by the run before.
    press(form.BtnProcess, false);
    EXPECT_EQ(offered, 1);
    form.EndDate->setText("01.01.2023");
    press(form.Smetka, true);
    EXPECT_EQ(offered, 1);
    form.reject();
    mirt::FreePrintForms();
}

} // namespace

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}
