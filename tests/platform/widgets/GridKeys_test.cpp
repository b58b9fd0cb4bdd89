// The grid keys on a real table view: one step per key with or without an open editor, the
// editor's text in the model first, a refused text keeping the cursor, the editors the model
// asks for.
#include "support/TestApp.h"
#include "GridKeys.h"
#include "support/QtWarnings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using mirt::widgets::GridKeys;

namespace {

QApplication &App()
{
    return mirt::test::testApp("gridkeys_test");
}

// Three rows of three cells; "x" is refused; column 1 of row 0 has a pick list, column 2 a mask.
class Model : public QStandardItemModel
{
public:
    Model() : QStandardItemModel(3, 3)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                setItem(r, c, new QStandardItem(QString("%1%2").arg(r).arg(c)));
        item(0, 1)->setData(QStringList{"Дт", "Кт"}, mirt::widgets::PickListRole);
        item(0, 1)->setText("Дт");
        item(0, 2)->setData("00.00.0000; ", mirt::widgets::InputMaskRole);
    }
    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        writes << v.toString();
        if (v.toString() == "x")
            return false;
        return QStandardItemModel::setData(i, v, role);
    }
    QStringList writes;
};

class GridKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setModel(&model);
        keys = new GridKeys(&view, {Qt::Key_Tab, Qt::Key_Return, Qt::Key_F1},
                            [this](int key, Qt::KeyboardModifiers) {
                                steps << key;
                                if (key == Qt::Key_F1)
                                    return true;
                                const QModelIndex i = view.currentIndex();
                                view.setCurrentIndex(model.index(i.row(), i.column() + 1));
                                return true;
                            });
        keys->committed = [this] {
            ++commits;
            openAtCommit = keys->editing();
        };
        view.setEditTriggers(QAbstractItemView::AnyKeyPressed);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        view.setCurrentIndex(model.index(1, 0));
    }
    // Each character to the widget that has the focus, as the keyboard gives it.
    void Type(const QString &text)
    {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
    }
    void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), m);
    }
    int Col() const { return view.currentIndex().column(); }
    int Row() const { return view.currentIndex().row(); }

    QApplication &app = App(); // before the widgets
    Model model;
    QTableView view;
    GridKeys *keys = nullptr;
    QList<int> steps;
    int commits = 0;
    bool openAtCommit = true;
};

} // namespace

TEST_F(GridKeysTest, OneKeyIsOneStepWithOrWithoutAnEditor)
{
    struct Case
    {
        const char *name;
        const char *typed; // nothing: no editor open
        int key;
    } cases[] = {
        {"Tab without an editor", "", Qt::Key_Tab},
        {"Tab in an editor", "7", Qt::Key_Tab},
        {"Enter without an editor", "", Qt::Key_Return},
        {"Enter in an editor", "8", Qt::Key_Return},
    };
    for (const Case &c : cases) {
        view.setCurrentIndex(model.index(1, 0));
        steps.clear();
        model.writes.clear();
        commits = 0;
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(keys->editing(), *c.typed != 0) << c.name;
        Key(c.key);
        EXPECT_EQ(steps, QList<int>{c.key}) << c.name;
        EXPECT_EQ(Col(), 1) << c.name;
        EXPECT_FALSE(keys->editing()) << c.name;
        if (*c.typed) {
            EXPECT_EQ(model.item(1, 0)->text(), c.typed) << c.name;
            EXPECT_EQ(commits, 1) << c.name;
            EXPECT_FALSE(openAtCommit) << c.name;
        } else {
            EXPECT_TRUE(model.writes.isEmpty()) << c.name;
        }
    }
}

TEST_F(GridKeysTest, RefusedTextKeepsTheCursorAndTheOldValue)
{
    Type("x");
    Key(Qt::Key_Tab);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(Col(), 0);
    EXPECT_FALSE(keys->editing());
    EXPECT_EQ(model.item(1, 0)->text(), "10");
    EXPECT_EQ(model.writes, QStringList{"x"});
}

TEST_F(GridKeysTest, UntouchedEditorWritesNothing)
{
    view.edit(model.index(1, 0));
    ASSERT_TRUE(keys->editing());
    Key(Qt::Key_Tab);
    EXPECT_TRUE(model.writes.isEmpty());
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(steps, QList<int>{Qt::Key_Tab});
}

TEST_F(GridKeysTest, OtherKeysOfTheGridReachItThroughTheEditor)
{
    // F1 of an open editor: the text first, then the grid's own handling.
    Type("5");
    Key(Qt::Key_F1);
    EXPECT_EQ(model.item(1, 0)->text(), "5");
    EXPECT_EQ(steps, QList<int>{Qt::Key_F1});
    // An arrow key commits and moves as the grid does.
    Type("6");
    Key(Qt::Key_Up);
    EXPECT_EQ(model.item(1, 0)->text(), "6");
    EXPECT_EQ(Row(), 0);
    EXPECT_FALSE(keys->editing());
}

TEST_F(GridKeysTest, EditorsFollowTheModel)
{
    view.setCurrentIndex(model.index(0, 1));
    view.edit(model.index(0, 1));
    auto *combo = qobject_cast<QComboBox *>(keys->editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Дт");
    Key(Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "Кт");
    Key(Qt::Key_Tab);
    EXPECT_EQ(model.item(0, 1)->text(), "Кт");
    EXPECT_EQ(Col(), 2);

    view.edit(model.index(0, 2));
    auto *line = qobject_cast<QLineEdit *>(keys->editor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->inputMask(), "00.00.0000");
    EXPECT_TRUE(keys->commit());
}

TEST_F(GridKeysTest, FocusComesBackToTheGridAfterAMessageOfTheCheck)
{
    // The refusal's message box takes the focus while the text is being written.
    struct Boxing : Model
    {
        bool setData(const QModelIndex &i, const QVariant &v, int role) override
        {
            QDialog box;
            QTimer::singleShot(0, &box, &QDialog::accept);
            box.exec();
            return Model::setData(i, v, role);
        }
    } boxing;
    view.setModel(&boxing);
    view.setCurrentIndex(boxing.index(1, 0));
    Type("x");
    Key(Qt::Key_Tab);
    // Written once, though the box took the editor's focus.
    EXPECT_EQ(boxing.writes, QStringList{"x"});
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(QApplication::focusWidget(), &view);
    EXPECT_EQ(Col(), 0);
    Type("7");
    EXPECT_TRUE(keys->editing());
}

TEST_F(GridKeysTest, EllipsisOpensTheChooserAfterTheTypedText)
{
    QList<QModelIndex> clicked;
    QObject::connect(keys, &GridKeys::ellipsisClicked, [&](const QModelIndex &i) { clicked << i; });
    model.item(1, 0)->setData(true, mirt::widgets::EllipsisRole);
    // On the cell: a click on the button at its right edge.
    const QRect cell = view.visualRect(model.index(1, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0], model.index(1, 0));
    // In the editor: the text is stored before the chooser opens.
    Type("4");
    auto *line = qobject_cast<QLineEdit *>(keys->editor());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->actions().size(), 1);
    line->actions()[0]->trigger();
    EXPECT_EQ(model.item(1, 0)->text(), "4");
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_FALSE(keys->editing());
    // A cell without the role has no button.
    view.setCurrentIndex(model.index(2, 0));
    const QRect plain = view.visualRect(model.index(2, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(plain.right() - 4, plain.center().y()));
    EXPECT_EQ(clicked.size(), 2);
}

namespace {

// A model that rebuilds its rows on every write, as the entry and register grids do.
class ResettingModel : public QStandardItemModel
{
public:
    ResettingModel() : QStandardItemModel(2, 2)
    {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                setItem(r, c, new QStandardItem(QString("%1%2").arg(r).arg(c)));
    }
    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        beginResetModel();
        const bool ok = QStandardItemModel::setData(i, v, role);
        endResetModel();
        return ok;
    }
};

} // namespace

TEST(GridKeysReset, AWriteThatRebuildsTheRowsClosesTheEditorOnce)
{
    // A write that rebuilt the rows closed the editor with them, and the grid was then asked to
    // close it again: "closeEditor called with an editor that does not belong to this view" on
    // standard error at each such cell, by a step key and by a click elsewhere alike.
    App();
    mirt::test::QtWarnings qt;
    ResettingModel model;
    QWidget form;
    auto *view = new QTableView(&form);
    auto *other = new QLineEdit(&form);
    auto *lay = new QVBoxLayout(&form);
    lay->addWidget(view);
    lay->addWidget(other);
    view->setModel(&model);
    auto *keys = new GridKeys(view, {Qt::Key_Tab}, [](int, Qt::KeyboardModifiers) { return true; });
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto type = [](const QString &text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
    };
    view->setFocus();
    view->setCurrentIndex(model.index(0, 0));
    type("a");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(model.item(0, 0)->text().toStdString(), "a");
    view->setFocus();
    view->setCurrentIndex(model.index(1, 1));
    type("b");
    QTest::mouseClick(other, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(model.item(1, 1)->text().toStdString(), "b");
    EXPECT_FALSE(keys->editing());
    EXPECT_TRUE(qt.messages.isEmpty()) << qt.messages.join('\n').toStdString();
}
