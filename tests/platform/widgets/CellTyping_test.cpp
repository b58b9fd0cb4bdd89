// A click on a grid's selected cell and the keys typed right after it, over the edit triggers
// the program's grids use; and the arrow keys of radio buttons, grouped and side by side.
#include "CellTyping.h"
#include "RadioKeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "celltyping_test";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

void Type(const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
}

TEST(CellTyping, KeysTypedRightAfterAClickOnTheSelectedCellLandInIt)
{
    // Qt opened the editor of a click on the selected cell a double-click interval late and
    // gave the keys typed meanwhile to the grid's search: "USD" became "SD" (or nothing).
    App();
    using V = QAbstractItemView;
    const struct
    {
        const char *grid;
        QAbstractItemView::EditTriggers triggers;
        QAbstractItemView::SelectionBehavior selection;
    } cases[] = {
        {"registers", V::DoubleClicked | V::SelectedClicked | V::EditKeyPressed | V::AnyKeyPressed,
         V::SelectRows},
        {"chooser that edits", V::SelectedClicked | V::EditKeyPressed | V::AnyKeyPressed,
         V::SelectRows},
        {"nomenclature items", V::AllEditTriggers, V::SelectItems},
        {"opening balances", V::AnyKeyPressed | V::DoubleClicked | V::SelectedClicked,
         V::SelectItems},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grid);
        QStandardItemModel model(3, 2);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 2; ++col)
                model.setItem(r, col, new QStandardItem(QStringLiteral("старо")));
        QDialog form;
        auto *view = new QTableView(&form);
        (new QVBoxLayout(&form))->addWidget(view);
        view->setModel(&model);
        view->setSelectionBehavior(c.selection);
        mirt::widgets::SetEditTriggers(view, c.triggers);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        view->setFocus();
        view->setCurrentIndex(model.index(1, 1));
        auto click = [&](int row) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(model.index(row, 1)).center());
        };
        click(1);
        Type("USD");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(model.item(1, 1)->text().toStdString(), "USD");
        // A click waiting for its editor opens none once the cursor has moved on.
        view->setFocus();
        view->setCurrentIndex(model.index(1, 1));
        click(1);
        view->setCurrentIndex(model.index(2, 1));
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        if (!c.triggers.testFlag(V::CurrentChanged)) {
            EXPECT_EQ(view->indexWidget(model.index(1, 1)), nullptr);
        }
        EXPECT_EQ(model.item(1, 1)->text().toStdString(), "USD");
    }
}

TEST(RadioKeys, ArrowsCheckTheButtonTheyMoveTo)
{
    // The arrows moved the focus from a button that was not the checked one without checking
    // the next: a choice made with the keys was never taken.
    App();
    QDialog form;
    auto *lay = new QVBoxLayout(&form);
    auto *box = new QWidget(&form);
    auto *boxLay = new QVBoxLayout(box);
    QButtonGroup group;
    QList<QRadioButton *> grouped, beside;
    for (int i = 0; i < 3; ++i) {
        grouped << new QRadioButton(QString::number(i), &form);
        lay->addWidget(grouped[i]);
        group.addButton(grouped[i], i);
        beside << new QRadioButton(QString::number(i), box);
        boxLay->addWidget(beside[i]);
    }
    lay->addWidget(box);
    mirt::widgets::ArrowsCheckRadios(&group);
    mirt::widgets::ArrowsCheckRadios(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const QList<QRadioButton *> &set : {grouped, beside}) {
        set[2]->setChecked(true);
        set[0]->setFocus();
        QTest::keyClick(set[0], Qt::Key_Down);
        EXPECT_TRUE(set[1]->isChecked());
        EXPECT_TRUE(set[1]->hasFocus());
        QTest::keyClick(set[1], Qt::Key_Right);
        EXPECT_TRUE(set[2]->isChecked());
        QTest::keyClick(set[2], Qt::Key_Down); // the last keeps the choice
        EXPECT_TRUE(set[2]->isChecked());
        QTest::keyClick(set[2], Qt::Key_Up);
        EXPECT_TRUE(set[1]->isChecked());
        EXPECT_FALSE(set[2]->isChecked());
    }
}

} // namespace
