#include "LookupDialog.h"

#include "../RegTestSupport.h"
#include "support/QtWarnings.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace mirt::lookup;

namespace {

void TypeText(QWidget *w, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QList<QVariantList> Accounts()
{
    return {{"401", "Доставчици"}, {"411", "Клиенти"},  {"501", "Каса в лева"},
            {"503", "Разпл. сметка"}, {"602", "Външни услуги"}, {"702", "Приходи от услуги"},
            {"4531", "ДДС покупки"}, {"4532", "ДДС продажби"}};
}

// A dialog over the accounts with the two orders of the nomenclature choosers.
struct AppFirst
{
    AppFirst() { regtest::App(); }
};

struct Fixture : AppFirst
{
    Fixture()
    {
        d.model()->setColumns({{"CODE", "Код"}, {"NAME", "Наименование"}});
        d.setLoader([](LookupModel &m, QString *) {
            m.setRows({"CODE", "NAME"}, Accounts());
            return true;
        });
        d.setOrders({{"Сортиране по код", {{"CODE"}, "CODE"}, 0, "Въведете част от код: ",
                      "Търсене по код"},
                     {"Сортиране по име", {{"NAME"}, "NAME"}, 1, "Въведете част от име: ",
                      "Търсене по име"}});
        d.setFilterButtons("Избор", "Филтър");
    }
    QString current(const char *f = "CODE") { return d.currentValue(f).toString(); }
    LookupDialog d;
};

} // namespace

TEST(LookupDialog, TypingLocatesAndEmptyBoxSwitchesFilterOff)
{
    Fixture f;
    f.d.show();
    EXPECT_EQ(f.current(), "401");
    TypeText(f.d.searchBox(), "45");
    EXPECT_EQ(f.current(), "4531");
    f.d.searchBox()->setText("");
    TypeText(f.d.searchBox(), "5");
    EXPECT_EQ(f.current(), "501");
    // Begins-with filter, then an empty box shows all rows again on the first one.
    f.d.applyFilter(FilterMode::BeginsWith);
    EXPECT_EQ(f.d.model()->rowCount(), 2);
    f.d.searchBox()->clear();
    EXPECT_EQ(f.d.model()->rowCount(), 8);
    EXPECT_EQ(f.d.currentRow(), 0);
}

TEST(LookupDialog, CyrillicSearchByNameAndContainsFilter)
{
    Fixture f;
    f.d.show();
    f.d.grid()->horizontalHeader()->sectionClicked(1); // title click: order by name
    EXPECT_EQ(f.d.orderIndex(), 1);
    EXPECT_EQ(f.d.model()->highlightColumn(), 1);
    TypeText(f.d.searchBox(), "кл");
    EXPECT_EQ(f.current("NAME"), QStringLiteral("Клиенти"));
    f.d.searchBox()->setText("услуги");
    f.d.findChildren<QPushButton *>().at(2)->click(); // "Филтър": contains
    EXPECT_EQ(f.d.model()->rowCount(), 2);
    EXPECT_EQ(f.d.model()->filterMode(), FilterMode::Contains);
    // Switching order clears the search box and the filter.
    f.d.setOrderIndex(0);
    EXPECT_TRUE(f.d.searchBox()->text().isEmpty());
    EXPECT_EQ(f.d.model()->rowCount(), 8);
}

TEST(LookupDialog, StartTextLocatesTheNearestMatchOnActivation)
{
    Fixture f;
    f.d.setStartText("4539");
    f.d.show();
    EXPECT_EQ(f.current(), "4531");
    EXPECT_EQ(f.d.searchBox()->text(), "4539");
    f.d.hide();
    f.d.setStartText("9");
    f.d.show();
    EXPECT_EQ(f.current(), "401");
}

TEST(LookupDialog, ExplicitSearchesReportMisses)
{
    regtest::Recorder rec;
    Fixture f;
    f.d.setNotFoundText(QStringLiteral("Не e намерена такава сметка."));
    f.d.show();
    f.d.searchBox()->setText("99");
    EXPECT_FALSE(f.d.locateText("99", true));
    EXPECT_EQ(rec.messages, QStringList{QStringLiteral("Не e намерена такава сметка.")});
    // Popup "Търсене по име": an input box, then a partial locate on the name.
    rec.inputs = {QStringLiteral("разпл")};
    f.d.popupMenu()->actions().at(3)->trigger();
    EXPECT_EQ(rec.prompts.last(), QStringLiteral("Въведете част от име: "));
    EXPECT_EQ(f.current(), "503");
    rec.inputs = {QStringLiteral("")};
    f.d.popupMenu()->actions().at(2)->trigger();
    EXPECT_EQ(rec.messages.last(), QStringLiteral("Не са намерени записи."));
}

TEST(LookupDialog, MultiSelectKeepsSelectionOrderAcrossFilters)
{
    Fixture f;
    f.d.setMultiSelect(true);
    f.d.show();
    auto *sel = f.d.grid()->selectionModel();
    auto pick = [&](const char *code) {
        sel->select(f.d.model()->index(f.d.model()->find("CODE", code), 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    pick("602");
    pick("411");
    f.d.searchBox()->setText("7");
    f.d.applyFilter(FilterMode::BeginsWith);
    pick("702");
    f.d.searchBox()->clear();
    QStringList codes;
    for (const QVariantMap &r : f.d.selectedRecords())
        codes << r.value("CODE").toString();
    EXPECT_EQ(codes, QStringList({"602", "411", "702"}));
    EXPECT_EQ(sel->selectedRows().size(), 3);
    EXPECT_FALSE(f.d.model()->isEditable());
    f.d.clearSelection();
    EXPECT_EQ(f.d.selectedCount(), 0);
}

namespace {

// A writer that refuses empty names and records what was written.
struct Writer : LookupWriter
{
    bool newRecord(QVariantMap *d) override
    {
        d->insert("CODE", "999");
        return true;
    }
    bool post(QVariantMap &rec, bool isNew, QString *focus, bool *) override
    {
        if (rec.value("NAME").toString().isEmpty()) {
            *focus = "NAME";
            return false;
        }
        posted << rec.value("CODE").toString() + (isNew ? "+" : "");
        return true;
    }
    bool remove(const QVariantMap &rec) override
    {
        removed << rec.value("CODE").toString();
        return true;
    }
    bool checkCell(const QString &field, QVariant &v) override
    {
        if (field == "CODE")
            v = v.toString().remove(' ');
        return true;
    }
    QStringList posted, removed;
};

} // namespace

TEST(LookupDialog, EditorModeWritesThroughTheWriter)
{
    Fixture f;
    Writer w;
    f.d.setWriter(&w);
    f.d.setMode(LookupDialog::Mode::Editor);
    f.d.show();
    EXPECT_FALSE(f.d.okButton()->isVisible());
    EXPECT_TRUE(f.d.exitButton()->isVisible());
    EXPECT_FALSE(f.d.choose());

    ASSERT_TRUE(f.d.insertRow());
    EXPECT_EQ(f.current(), "999");
    EXPECT_FALSE(f.d.postEdit()); // empty name refused, the row stays in edit
    EXPECT_TRUE(f.d.model()->editing());
    EXPECT_EQ(f.d.grid()->currentIndex().column(), 1);
    f.d.model()->setData(f.d.model()->index(f.d.currentRow(), 0), "9 9 8");
    f.d.model()->setData(f.d.model()->index(f.d.currentRow(), 1), QStringLiteral("Нова"));
    EXPECT_TRUE(f.d.postEdit());
    EXPECT_EQ(w.posted, QStringList{"998+"});
    EXPECT_EQ(f.current(), "998");

    f.d.setCurrentRow(0);
    ASSERT_EQ(f.d.currentRow(), 0) << f.d.model()->editing();
    ASSERT_TRUE(f.d.model()->isEditable());
    ASSERT_FALSE(f.d.model()->editing());
    ASSERT_TRUE(f.d.deleteRow());
    EXPECT_EQ(w.removed, QStringList{"401"});
    EXPECT_EQ(f.d.model()->rowCount(), 8);
}

TEST(LookupDialog, ChooserKeysAndOptionsRestore)
{
    Fixture f;
    auto saved = f.d.saveOptions();
    f.d.setMultiSelect(true);
    f.d.navigator()->hide();
    f.d.restoreOptions(saved);
    EXPECT_FALSE(f.d.multiSelect());
    EXPECT_FALSE(f.d.navigator()->isHidden());

    f.d.show();
    f.d.setCurrentRow(4); // 401, 411, 4531, 4532, 501: codes in text order
    QTest::keyClick(&f.d, Qt::Key_F4);
    EXPECT_EQ(f.d.result(), QDialog::Accepted);
    EXPECT_EQ(f.current(), "501");
    f.d.show();
    QTest::keyClick(&f.d, Qt::Key_F12);
    EXPECT_EQ(f.d.result(), QDialog::Rejected);
}

TEST(LookupDialog, FirstCharacterAfterPlusAndAClickLandsInTheCell)
{
    // "+" and then a click on the new row's cell opened the editor only a double-click
    // interval later, and the keys typed meanwhile went to the grid's search: "USD" was
    // stored as "SD" in every register built on this dialog.
    Fixture f;
    Writer w;
    f.d.setWriter(&w);
    f.d.setMode(LookupDialog::Mode::Editor);
    f.d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.d));
    QToolBar *nav = f.d.navigator();
    QTest::mouseClick(nav->widgetForAction(nav->actions()[4]), Qt::LeftButton); // "+"
    ASSERT_TRUE(f.d.model()->editingNew());
    const int row = f.d.currentRow();
    auto click = [&](int col) {
        const QRect cell = f.d.grid()->visualRect(f.d.model()->index(row, col));
        QTest::mouseClick(f.d.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    };
    auto type = [](const QString &text) {
        for (QChar ch : text)
            TypeText(QApplication::focusWidget(), ch);
    };
    auto post = [&] {
        QTest::mouseClick(nav->widgetForAction(nav->actions()[7]), Qt::LeftButton); // "✓"
        return f.d.model()->value(f.d.model()->find("CODE", "999"), "NAME").toString().toStdString();
    };
    click(1);
    type(QStringLiteral("USD"));
    EXPECT_EQ(post(), "USD");
    EXPECT_EQ(w.posted, QStringList{"999+"});
    // Typed into the selected cell again, the text replaces the cell's.
    click(1);
    type(QStringLiteral("ИСК"));
    EXPECT_EQ(post(), "ИСК");
    // A click waiting to open its editor opens none on the row once "+" has left it.
    click(1);
    QTest::mouseClick(nav->widgetForAction(nav->actions()[4]), Qt::LeftButton);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(f.d.grid()->indexWidget(f.d.model()->index(f.d.model()->find("CODE", "999"), 1)), nullptr);
    EXPECT_EQ(f.d.grid()->indexWidget(f.d.grid()->currentIndex()), nullptr);
}

TEST(LookupDialog, PlusRightAfterPostWritesTheNewRowOnly)
{
    // "+" clicked soon after "✓" left a cell editor open on the row just written, and the keys
    // typed for the new row overwrote it (a contractor's IBAN became the next one's name); the
    // grid also warned that it was asked to close an editor it no longer held.
    mirt::test::QtWarnings qt;
    Fixture f;
    Writer w;
    f.d.setWriter(&w);
    f.d.setMode(LookupDialog::Mode::Editor);
    f.d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.d));
    QToolBar *nav = f.d.navigator();
    auto button = [&](int i) { QTest::mouseClick(nav->widgetForAction(nav->actions()[i]), Qt::LeftButton); };
    auto type = [](const QString &text) {
        for (QChar ch : text)
            TypeText(QApplication::focusWidget(), ch);
    };
    // The name of the first row edited in its cell and written.
    f.d.grid()->setFocus();
    f.d.grid()->setCurrentIndex(f.d.model()->index(0, 1));
    type(QStringLiteral("Доставчици ООД"));
    button(7); // "✓"
    ASSERT_EQ(w.posted, QStringList{"401"});
    // A click on the written cell, "✓" and "+" within a second, then the new name.
    const QRect cell = f.d.grid()->visualRect(f.d.model()->index(0, 1));
    QTest::mouseClick(f.d.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    button(7);
    QTest::qWait(300);
    button(4); // "+"
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(f.d.model()->editingNew());
    // The keys go to the new row's cell (its code), then its name by a click.
    type(QStringLiteral("998"));
    const QRect name = f.d.grid()->visualRect(f.d.model()->index(f.d.currentRow(), 1));
    QTest::mouseClick(f.d.grid()->viewport(), Qt::LeftButton, {}, name.center());
    QTest::mouseClick(f.d.grid()->viewport(), Qt::LeftButton, {}, name.center());
    type(QStringLiteral("ТЪРГОВИЯ АД"));
    button(7);
    EXPECT_EQ(w.posted, (QStringList{"401", "998+"}));
    EXPECT_EQ(f.d.model()->value(f.d.model()->find("CODE", "998"), "NAME").toString(),
              QStringLiteral("ТЪРГОВИЯ АД"));
    EXPECT_EQ(f.d.model()->value(f.d.model()->find("CODE", "401"), "NAME").toString(),
              QStringLiteral("Доставчици ООД"));
    EXPECT_TRUE(qt.messages.isEmpty()) << qt.messages.join('\n').toStdString();
}

// Closing a register wrote its pending row and dropped it without a word when the writer
// refused it (an empty name): the typed row was lost. The form now stays open on the row
// unless the user chooses to leave it.
TEST(LookupDialog, ARefusedRowOnClosingIsLeftOnlyWhenTheUserSaysSo)
{
    Fixture f;
    Writer w;
    regtest::Recorder rec;
    f.d.setWriter(&w);
    f.d.setMode(LookupDialog::Mode::Editor);
    f.d.show();
    ASSERT_TRUE(f.d.insertRow());
    f.d.model()->setData(f.d.model()->index(f.d.currentRow(), 0), "997");

    for (bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "exit button");
        rec.answers = {false};
        if (byEscape)
            QTest::keyClick(f.d.exitButton(), Qt::Key_Escape);
        else
            QTest::mouseClick(f.d.exitButton(), Qt::LeftButton);
        EXPECT_TRUE(f.d.isVisible());
        EXPECT_TRUE(f.d.model()->editing());
    }
    ASSERT_EQ(rec.questions.size(), 2);
    rec.answers = {true};
    f.d.close();
    EXPECT_FALSE(f.d.isVisible());
    EXPECT_FALSE(f.d.model()->editing());
    EXPECT_TRUE(w.posted.isEmpty());
}
