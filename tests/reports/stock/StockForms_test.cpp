// Offscreen smoke tests of the thin forms: the stock selector runs its report from the
// controls, and the result view shows the rows with the subtotal rows coloured.
#include "StockGuiFixture.h"

#include "ChartForms.h"
#include "LookupDialog.h"
#include "MainDat.h"
#include "RegForms.h"
#include "RegSession.h"
#include "RowOrderGrid.h"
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
#include <QMouseEvent>
#include <QTimer>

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

TEST_F(StockFormsTest, LevelChoosersListTheLevelsOwnRegisters)
{
    // The analytic levels of contractors, currencies and stock items opened the nomenclature
    // items' dialog, which never holds their items: the chooser came up empty and the codes
    // could only be typed.
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    mirt::reg::Session().db = &db();
    mirt::reg::Session().WorkYear = 2024;
    mirt::reg::CreateRegisterForms(nullptr);
    mirt::reg::CreateChartForms(nullptr);
    struct Case
    {
        Family family;
        const char *account;
        int row;
        QStringList listed; // names the chooser shows
        const char *line;   // the pick-list line of its first row
    } cases[] = {
        {Family::Stock, "401", 0, {"Доставчик ЕООД", "Клиент АД"}, "1 Доставчик ЕООД"},
        {Family::Stock, "302", 1, {"Брашно", "Захар"}, "125 Брашно"},
        {Family::Currency, "503", 0, {"Евро", "Щатски долар"}, "EURO Евро"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        TSprMatForm form(c.family, *dat);
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        form.DtSmet->setFocus();
        for (QChar ch : QString::fromUtf8(c.account))
            QTest::sendKeyEvent(QTest::Click, form.DtSmet, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        ASSERT_GT(form.Sel().stru.analCount, c.row);
        form.DtAnal->setFocus();
        form.DtAnal->setCurrentCell(c.row, 1);
        QStringList shown;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<mirt::lookup::LookupDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            opened = true;
            const QAbstractItemModel *m = d->grid()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int col = 0; col < m->columnCount(); ++col)
                    shown << m->index(r, col).data().toString();
            d->grid()->setCurrentIndex(m->index(0, 0));
            d->accept();
        });
        QTest::keyClick(form.DtAnal, Qt::Key_F1);
        ASSERT_TRUE(opened);
        for (const QString &name : c.listed)
            EXPECT_TRUE(shown.contains(name)) << name.toStdString() << ": " << shown.join(", ").toStdString();
        EXPECT_EQ(form.DtAnalList->toPlainText(), QString::fromUtf8(c.line));
        EXPECT_EQ(form.DtAnal->item(c.row, 1)->text(), "избор");
        form.close();
    }
    mirt::reg::FreeChartForms();
    mirt::reg::FreeRegisterForms();
    mirt::reg::Session().db = nullptr;
}

TEST_F(StockFormsTest, TheGroupingOrderNumbersItsRowsWhateverTheirOrder)
{
    // The ordering list of the stock and currency selectors had no column of row numbers, so
    // the user could not see which level comes first once a row was dragged.
    ASSERT_NO_FATAL_FAILURE(OpenDat());
    struct Case
    {
        Family family;
        QStringList captions;
    } cases[] = {{Family::Stock, {"Сметка", "Обект", "Материали"}},
                 {Family::Currency, {"Сметка", "Банка", "Валута"}}};
    for (const Case &c : cases) {
        TSprMatForm form(c.family, *dat);
        form.show();
        QApplication::processEvents();
        for (QCheckBox *box : {form.ByAccounts, form.ByObjects}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        }
        ASSERT_TRUE(form.ByAccounts->isChecked() && form.ByObjects->isChecked());
        auto rows = [&] {
            QStringList out;
            for (int r = 0; r < form.SortGrid->rowCount(); ++r)
                out << form.SortGrid->item(r, 0)->text() + ' ' + form.SortGrid->item(r, 1)->text();
            return out;
        };
        EXPECT_EQ(rows(), (QStringList{"1 " + c.captions[0], "2 " + c.captions[1], "3 " + c.captions[2]}));
        // The last row dragged to the top: the captions move, the numbers stay.
        QWidget *vp = form.SortGrid->viewport();
        const QPoint from = form.SortGrid->visualItemRect(form.SortGrid->item(2, 1)).center();
        const QPoint to = form.SortGrid->visualItemRect(form.SortGrid->item(0, 1)).center();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        EXPECT_EQ(rows(), (QStringList{"1 " + c.captions[2], "2 " + c.captions[0], "3 " + c.captions[1]}));
        form.CollectState();
        EXPECT_EQ(form.Sel().st.sortGrid, (QStringList{c.captions[2], c.captions[0], c.captions[1]}));
        form.close();
    }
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
