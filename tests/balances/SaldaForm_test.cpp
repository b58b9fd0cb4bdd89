// The opening-balance and opening-turnover forms offscreen, driven by keys: a plain account
// saved from its boxes; one Tab or Enter per cell whether a cell editor is open or not, each
// edit stored in the work tables, the side's pick list and the levels an account does not
// have skipped; the order by a level's title; the questions before an analytic row goes; the
// choosers filling several lines at once; the popup menus of each grid and kind; the prints.
#include "BalTestSupport.h"
#include "OpeningGrid.h"
#include "Report.h"
#include "Salda.h"
#include "SmallChartSuite.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

// The choosers as the user would answer them: a level's item, or the items chosen for lines.
class FakeChoosers : public TOpeningChoosers
{
public:
    // Records the nomenclature and the search text as "8:1" and answers with the preset item, so a
    // test can check what the form asked for. Unless the test sets an item, the answer is an empty
    // optional.
    std::optional<QString> Item(int nom, const QString &, bool, const QString &search) override
    {
        asked << QStringLiteral("%1:%2").arg(nom).arg(search);
        return item;
    }
    // Logs into the same list as Item, so the order of chooser calls of both kinds can be checked
    // together.
    QStringList Lines(int quantSet) override
    {
        asked << QStringLiteral("lines %1").arg(quantSet);
        return lines;
    }
    std::optional<QString> item;
    QStringList lines;
    QStringList asked;
};

// Drives real form widgets through keyboard focus. Focus, the active window and the processing of
// events therefore matter in the helpers, and balances saved by one case stay in the database for
// the next.
class OpeningForms : public BalanceSuite<OpeningForms>
{
protected:
    static void SetUpTestSuite()
    {
        BalanceSuite::SetUpTestSuite();
        QString error;
        // Suppliers by contractor and object.
        ASSERT_TRUE(AddAccount(db(), "405", "Доставчици по обекти", 2, {8, 3}, 0, &error)) << S(error);
    }
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        SetSession(work.dir.path());
        SysName = "Мирт ООД";
        rec.answers.clear();
    }
    // The form on an account, loaded, active and with its own choosers.
    template <class Form>
    std::unique_ptr<Form> Open(const QString &smetka)
    {
        // The choosers are handed over before the form is shown or loaded, so no real chooser can
        // open. The form is made the active window because QApplication::focusWidget, which Key
        // and Type send to, depends on it. The account is loaded by the button, as a user would do
        // it.
        auto f = std::make_unique<Form>(fb->db(), work.db);
        auto c = std::make_unique<FakeChoosers>();
        // The form takes ownership in the next line; the raw pointer kept here is valid only as
        // long as the form lives.
        choosers = c.get();
        f->SetChoosers(std::move(c));
        f->show();
        QApplication::setActiveWindow(f.get());
        f->CBoxSmet->setCurrentText(smetka);
        QTest::mouseClick(f->BtnLoad, Qt::LeftButton);
        return f;
    }
    static void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Sent to whatever has the focus, not to the grid: with a cell editor open the key must
        // reach the editor. The pending events are then processed, so that the cursor and the
        // focus have settled before the test looks at them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), m);
        QApplication::processEvents();
    }
    static void Type(const QString &text)
    {
        // The focus widget is looked up again for each character, because the first one may open a
        // cell editor that has to receive the rest. The character travels as the event's text,
        // without a key code of its own.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        QApplication::processEvents();
    }
    // Reads the text the grid displays, so it checks the model and not the engine's row behind it.
    static QString Cell(QTableView *g, int r, int c) { return g->model()->index(r, c).data().toString(); }
    static QAction *Item(QMenu *m, const QString &text)
    {
        // The whole text must match, ampersand included; an item that is not found gives a null
        // pointer.
        for (QAction *a : m->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QString WorkAnal(const QString &field)
    {
        QSqlQuery q(work.db);
        if (!q.exec("SELECT " + field + " FROM WANAL ORDER BY AnalKey") || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }

    WorkDb work{"balances_forms"};
    Recorder rec;
    FakeChoosers *choosers = nullptr;
};

TEST_F(OpeningForms, PlainAccountIsSavedFromItsBoxes)
{
    rec.answers = {true};
    auto form = Open<TSaldaForm>("501");
    ASSERT_EQ(form->Tag, 1);
    EXPECT_EQ(S(form->CBoxMesec->itemText(0)), "януари");
    EXPECT_TRUE(form->CBoxMesec->itemText(3).isEmpty());
    // Only the number was entered; loading completes the box with the account's name.
    EXPECT_EQ(S(form->CBoxSmet->currentText()), "501 Каса в левове");
    EXPECT_TRUE(form->EditDt->isEnabled());
    EXPECT_FALSE(form->GridAnal->isVisible());
    // The amount uses a decimal comma and must arrive in the database as 25.5.
    form->EditDt->setText("25,5");
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_DOUBLE_EQ(ObOpening(fb->db(), "501", 1), 25.5) << S(rec.messages.join("\n"));
    // After a successful save the form lets go of the account, and its box is empty again.
    EXPECT_TRUE(form->CBoxSmet->currentText().isEmpty());
    form->close();
}

TEST_F(OpeningForms, EscapeWithATypedAmountAsksAndSavesOnYes)
{
    // An amount typed into the box and Escape at once closed the form without the amount: it
    // was taken only when the box was left.
    auto form = Open<TSaldaForm>("501");
    // The focus stays in the box up to the Escape, so the typed amount has not been taken by
    // leaving the box.
    form->EditDt->setFocus();
    // Typed over whatever balance another case left on 501.
    form->EditDt->selectAll();
    QTest::keyClicks(form->EditDt, "42");
    rec.questions.clear();
    rec.answers = {true};
    QTest::keyClick(form->EditDt, Qt::Key_Escape);
    // Exactly one question is expected. The yes to it both saves the 42 and lets the form close.
    EXPECT_EQ(rec.questions, QStringList({"Запис на направените промени в началното салдо на "
                                          "сметката за месеца! Моля потвърдете."}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_DOUBLE_EQ(ObOpening(fb->db(), "501", 1), 42) << S(rec.messages.join("\n"));
}

TEST_F(OpeningForms, EachTabOrEnterIsOneStepAndEveryCellIsStored)
{
    auto form = Open<TSaldaForm>("405");
    QTableView *g = form->GridAnal;
    ASSERT_TRUE(g->isVisible());
    TAnalGridModel &m = form->AnalModel();
    // Levels beyond the account's two have no title and a narrow column.
    EXPECT_EQ(S(m.headerData(m.LevelColumn(2), Qt::Horizontal, Qt::DisplayRole).toString()), "Обекти");
    EXPECT_EQ(S(m.headerData(m.LevelColumn(3), Qt::Horizontal, Qt::DisplayRole).toString()), "");
    EXPECT_EQ(g->columnWidth(m.LevelColumn(3)), 30);

    // The button at position 4 of the navigator adds an analytic row; position 5, used in later
    // tests, deletes one.
    QTest::mouseClick(form->dbnAnal->widgetForAction(form->dbnAnal->actions().at(4)), Qt::LeftButton);
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(S(Cell(g, 0, 0)), "Kt") << "a supplier's row starts on the credit side";
    EXPECT_EQ(g->currentIndex().column(), m.SideColumn());
    // Type and Key below go to the focused widget, so the grid must have taken the focus from the
    // navigator's button.
    ASSERT_EQ(QApplication::focusWidget(), g);

    // The pick list: a key opens it on the side, Tab stores the choice and moves on.
    Type("D");
    ASSERT_NE(qobject_cast<QComboBox *>(QApplication::focusWidget()), nullptr);
    Key(Qt::Key_Tab);
    // The choice is checked twice, in the engine's row and in the work table, because an edit has
    // to reach both.
    EXPECT_EQ(S(form->engine().rows[0].vid), "Dt");
    EXPECT_EQ(S(WorkAnal("Vid")), "Dt");
    EXPECT_EQ(g->currentIndex().column(), m.LevelColumn(1));

    // Typed codes: the editor's Tab stores the cell (with the name looked up) and steps once.
    Type("1");
    ASSERT_NE(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nullptr);
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(form->engine().rows[0].names[0]), "Доставчик ЕООД");
    EXPECT_EQ(S(WorkAnal("Anal1")), "1");
    EXPECT_EQ(g->currentIndex().column(), m.LevelColumn(2));
    // Enter does the same; the third level's column is skipped to the amount.
    Type("2");
    Key(Qt::Key_Return);
    EXPECT_EQ(S(WorkAnal("AnalName2")), "Склад 2");
    // Account 405 has two levels, so one Enter from level 2 passes over the unused columns and
    // lands on the amount.
    EXPECT_EQ(g->currentIndex().column(), m.AmountColumn());
    Type("12,5");
    Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(form->engine().rows[0].suma, 12.5);
    EXPECT_EQ(S(WorkAnal("Suma")), "12.5");
    // Without an editor one key is one step too; back from the amount skips the sixth level.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(g->currentIndex().column(), m.LevelColumn(2));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(g->currentIndex().column(), m.LevelColumn(1));
    // A column the account does not have is never entered.
    g->setCurrentIndex(m.index(0, m.LevelColumn(5)));
    QApplication::processEvents();
    EXPECT_EQ(g->currentIndex().column(), m.AmountColumn());
    g->setCurrentIndex(m.index(0, m.LevelColumn(6)));
    QApplication::processEvents();
    EXPECT_EQ(g->currentIndex().column(), m.LevelColumn(2));

    // An unknown code is refused: the message, the cursor stays, nothing changes.
    g->setCurrentIndex(m.index(0, m.LevelColumn(1)));
    Type("99");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(rec.messages.last()), "Непознат елемент в номенклатура 8-Контрагенти!");
    EXPECT_EQ(g->currentIndex().column(), m.LevelColumn(1));
    // The work table and the cell both still hold the earlier code 1, so the refused 99 was
    // written nowhere.
    EXPECT_EQ(S(WorkAnal("Anal1")), "1");
    EXPECT_EQ(S(Cell(g, 0, m.LevelColumn(1))), "1");

    // F1 opens the level's chooser with the cell's code; its choice fills code and name.
    choosers->item = QStringLiteral("2");
    Key(Qt::Key_F1);
    // The search text is the cell's code 1, not the refused 99. A single entry also shows that
    // none of the keys before opened a chooser.
    EXPECT_EQ(choosers->asked, QStringList({"8:1"}));
    EXPECT_EQ(S(WorkAnal("AnalName1")), "Клиент АД");
    form->close();
}

TEST_F(OpeningForms, LevelTitlesOrderTheRowsBothWaysAndTheSideColumnBringsBackEntryOrder)
{
    // The balances saved here would be loaded by the suite's other tests of 405.
    const auto remove405 = qScopeGuard([this] {
        // Declared before the form, this guard runs after the form is destroyed, and also when a
        // failed ASSERT leaves the test early. The account's structure is read first, because
        // Delete names no account and works on the one the document has loaded.
        TOpeningDoc d(fb->db(), work.db, OpeningMode::Saldo);
        EXPECT_TRUE(d.CreateWTables());
        EXPECT_EQ(d.SmetStru("405"), TOpeningDoc::Stru::Ok);
        EXPECT_TRUE(d.Delete());
    });
    {
        // The block ends this document's life before the form starts to use the same work tables.
        TOpeningDoc d(fb->db(), work.db, OpeningMode::Saldo);
        ASSERT_TRUE(d.CreateWTables());
        ASSERT_EQ(d.SmetStru("405"), TOpeningDoc::Stru::Ok);
        // Entered as 2/1, 1/2, 1/1, an order that is sorted by neither level, so the order seen
        // after loading cannot be the one of entry.
        for (const auto &[a, b, s] : {std::tuple{"2", "1", 30.0}, {"1", "2", 20.0}, {"1", "1", 10.0}}) {
            OpenRow r;
            r.vid = "Kt";
            d.SetLevelText(r, 1, a, true);
            d.SetLevelText(r, 2, b, true);
            r.suma = s;
            d.rows << r;
        }
        ASSERT_TRUE(d.Save());
    }
    auto form = Open<TSaldaForm>("405");
    TAnalGridModel &m = form->AnalModel();
    QTableView *g = form->GridAnal;
    auto order = [&] {
        QStringList out;
        // Each row becomes "level 1/level 2", read from the displayed cells.
        for (int r = 0; r < m.rowCount(); ++r)
            out << Cell(g, r, m.LevelColumn(1)) + '/' + Cell(g, r, m.LevelColumn(2));
        return out;
    };
    auto title = [&](int level) {
        return S(m.headerData(m.LevelColumn(level), Qt::Horizontal, Qt::DisplayRole).toString());
    };
    auto click = [&](int column) {
        // The click goes to the header's viewport, which receives the mouse events, at the middle
        // of the section and away from the edges where a drag would resize it.
        QHeaderView *h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    };
    // Loaded rows come in the database's order, shown by the first level.
    EXPECT_EQ(order(), QStringList({"1/1", "1/2", "2/1"}));
    EXPECT_EQ(title(2), "Обекти");
    click(m.LevelColumn(2));
    EXPECT_EQ(title(2), "v Обекти");
    // Sorted by object, ascending. 1/1 and 2/1 have the same object and keep the order they had.
    EXPECT_EQ(order(), QStringList({"1/1", "2/1", "1/2"}));
    click(m.LevelColumn(2));
    EXPECT_EQ(title(2), "^ Обекти");
    // Descending is not the plain reverse of the list: 1/2 comes first, but the equal rows 1/1 and
    // 2/1 still keep their order.
    EXPECT_EQ(order(), QStringList({"1/2", "1/1", "2/1"}));
    click(m.LevelColumn(1));
    EXPECT_EQ(title(1), "v Контрагенти");
    // The mark belongs to one level at a time, so ordering by the first level clears it from the
    // second.
    EXPECT_EQ(title(2), "Обекти");
    // The side column has no order of its own: a click on it drops the sorting and brings back the
    // order in which the rows were loaded.
    click(m.SideColumn());
    EXPECT_EQ(title(1), "Контрагенти");
    EXPECT_EQ(order(), QStringList({"1/1", "1/2", "2/1"})) << "the order they were entered in";
    form->close();
}

TEST_F(OpeningForms, AnAnalyticRowGoesOnlyAfterTheQuestion)
{
    auto form = Open<TSaldaForm>("405");
    QTableView *g = form->GridAnal;
    QAction *add = Item(form->AnalMenu, "&Нова аналитична сметка");
    ASSERT_NE(add, nullptr);
    // Two rows, as many as the cases below delete between them.
    add->trigger();
    add->trigger();
    ASSERT_EQ(form->AnalModel().rowCount(), 2);
    g->setFocus();
    // The cases run one after another on the same form, so "left" depends on the cases before it:
    // four refusals keep both rows, then two confirmed deletions leave 1 and 0.
    struct Case
    {
        const char *how;
        std::deque<bool> answers;
        QStringList questions;
        int left;
    };
    // The question common to every way of deleting. F3 and the menu first ask one of their own,
    // and a no to that one ends the matter; the navigator asks only this one.
    const QString sure = "Изтриване на аналитичност. Сигурни ли сте ?";
    const QString f3 = "Изтриване на текущия аналитичен ред ?";
    const QString menu = "Изтриване на аналитичност от началното салдо на сметката за месеца! Моля потвърдете.";
    const Case cases[] = {
        {"F3", {false}, {f3}, 2},
        {"F3", {true, false}, {f3, sure}, 2},
        {"menu", {true, false}, {menu, sure}, 2},
        {"navigator", {false}, {sure}, 2},
        {"F3", {true, true}, {f3, sure}, 1},
        {"menu", {true, true}, {menu, sure}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        rec.questions.clear();
        rec.answers = c.answers;
        if (QString(c.how) == "F3")
            QTest::keyClick(g, Qt::Key_F3);
        else if (QString(c.how) == "menu")
            Item(form->AnalMenu, "&Изтриване на аналитична сметка")->trigger();
        else
            form->dbnAnal->actions().at(5)->trigger();
        // Comparing the whole list shows that a refused first question is not followed by the
        // second.
        EXPECT_EQ(rec.questions, c.questions);
        EXPECT_EQ(form->AnalModel().rowCount(), c.left);
        // The grid's model and the engine's rows must shrink together, or the cursor would point
        // at a different row than the one edited.
        EXPECT_EQ(int(form->engine().rows.size()), c.left);
    }
    QSqlQuery q(work.db);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM WANAL") && q.next());
    // The deletions have reached the work table too, not just the rows held in memory.
    EXPECT_EQ(q.value(0).toInt(), 0);
    form->close();
}

TEST_F(OpeningForms, ChooserFillsSeveralLinesAndSkipsTheOnesAlreadyThere)
{
    auto form = Open<TSaldaForm>("402");
    ASSERT_TRUE(form->GridVal->isVisible());
    // Currency lines hang on an analytic row, so one has to exist before a line can be added.
    Item(form->AnalMenu, "&Нова аналитична сметка")->trigger();
    const int row = form->CurRow();
    ASSERT_GE(row, 0);
    Item(form->ValMenu, "&Ново валутно салдо на аналитична сметка")->trigger();
    QTableView *v = form->GridVal;
    // The menu item itself moves the focus to the line grid, so typing can start without a further
    // step.
    ASSERT_EQ(QApplication::focusWidget(), v);
    Type("USD");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(Cell(v, 0, 1)), "Щатски долар");
    EXPECT_EQ(v->currentIndex().column(), 1);
    // Several chosen at once: each a new line, the one the row has skipped with a warning.
    v->setCurrentIndex(form->LinesModel().index(0, 0));
    // EURO is new and USD is already on the row, so two lines are expected afterwards and not
    // three.
    choosers->lines = {"EURO", "USD"};
    Key(Qt::Key_F1);
    EXPECT_EQ(choosers->asked, QStringList({"lines 1"}));
    ASSERT_EQ(form->LinesModel().rowCount(), 2);
    EXPECT_EQ(S(Cell(v, 1, 0)), "EURO");
    EXPECT_EQ(S(rec.messages.last()), "USD Щатски долар вече е въведена!");
    EXPECT_EQ(rec.beeps, 1);
    QSqlQuery q(work.db);
    // Ordered by WKey, the table gives the lines as they were added: the typed USD first, then the
    // chosen EURO.
    ASSERT_TRUE(q.exec("SELECT Val FROM WVAL ORDER BY WKey"));
    QStringList stored;
    while (q.next())
        stored << q.value(0).toString();
    EXPECT_EQ(stored, QStringList({"USD", "EURO"}));
    // A quantity and a rate give the value; the navigator's delete asks first.
    v->setCurrentIndex(form->LinesModel().index(1, 3));
    Type("10");
    Key(Qt::Key_Tab);
    Type("1,95583");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(Cell(v, 1, 5)), "19.56");
    rec.questions.clear();
    // The answer is no, so the question must appear and both lines must remain.
    rec.answers = {false};
    form->DBNav->actions().at(5)->trigger();
    EXPECT_EQ(rec.questions,
              QStringList({"Изтриване на валутно салдо от аналитичната сметка за месеца! Моля потвърдете."}));
    EXPECT_EQ(form->LinesModel().rowCount(), 2);
    form->close();
}

TEST_F(OpeningForms, PopupMenusNameTheirItemsByFormAndKind)
{
    struct Case
    {
        OpeningMode mode;
        const char *smetka;
        QStringList lines; // the line grid's menu
    };
    // Each form is opened with a currency account, 402, and a stock account, 302. The texts are
    // compared character for character, ampersands and blanks included, so a change of wording in
    // a menu has to be repeated here.
    const Case cases[] = {
        {OpeningMode::Saldo, "402",
         {"&Ново валутно салдо на аналитична сметка", "&Изтриване на валутно салдо от аналитична сметка",
          "И&зтриване на всички въведени валутни салда към аналична сметка", "Н&aчало на таблицата",
          "&Край на таблицата", "&Презареждане на сметкаъа",
          "&Отпечатване валутните салда за аналитична сметка", "Н&ачална салдова ведомост",
          "К&лавиши за управление"}},
        {OpeningMode::Saldo, "302",
         {"&Нова натурa за аналитична сметка", "&Изтриване на натура за аналитична сметка",
          "И&зтриване на всички въведени натури към аналитична сметка", "Н&aчало на таблицата",
          "&Край на таблицата", "&Презареждане на сметкаъа",
          "&Отпечатване на начални салда на натурите за аналитична сметка", "&Салдова ведомост",
          "К&лавиши за управление"}},
        {OpeningMode::Oborot, "402",
         {"&Нов оборот във  валута за аналитичната сметка",
          "&Изтриване на оборота във валута от аналитичната сметка",
          "И&зтриване на всички валутни обороти за аналитична сметка ", "Н&aчало на таблицата",
          "&Край на таблицата", "&Презареждане на сметкаъа",
          "&Отпечатване на валутните обороти за аналитична сметка", "О&бороти по сметките",
          "К&лавиши за управление"}},
        {OpeningMode::Oborot, "302",
         {"&Нов оборот в натура за аналитична сметка", "&Изтриване на оборота на натура от аналитична сметка",
          "И&зтриване на всички обороти за натури от аналитична сметкаа ", "Н&aчало на таблицата",
          "&Край на таблицата", "&Презареждане на сметката",
          "&Отпечатване на оборотите в натура за аналитична сметка", "О&бороти по сметките",
          "К&лавиши за управление"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.smetka);
        // Held by the common base class, because the opening balances and the opening turnovers
        // are two different form classes.
        std::unique_ptr<TOpeningForm> form;
        if (c.mode == OpeningMode::Saldo)
            form = Open<TSaldaForm>(c.smetka);
        else
            form = Open<TNacOborForm>(c.smetka);
        QStringList anal, lines;
        for (QAction *a : form->AnalMenu->actions())
            anal << a->text();
        // Account 302 keeps its lines in the materials grid with its own menu, 402 in the currency
        // grid; the grid of the other kind must stay hidden.
        const bool stock = QString(c.smetka) == "302";
        for (QAction *a : (stock ? form->MatMenu : form->ValMenu)->actions())
            lines << a->text();
        // This menu does not depend on the kind of account. Only its seventh item changes, between
        // the balance sheet and the turnovers.
        EXPECT_EQ(anal, QStringList({"&Нова аналитична сметка", "&Изтриване на аналитична сметка",
                                     "Н&aчало на таблицата", "&Край на таблицата", "&Презареждане на сметката",
                                     "&Отпечатване на аналитичните сметки",
                                     c.mode == OpeningMode::Saldo ? "&Салдова ведомост" : "О&бороти по сметките",
                                     "&Аналитични сметки по код", "К&лавиши за управление"}));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(form->GridMat->isVisible(), stock);
        EXPECT_EQ(form->GridVal->isVisible(), !stock);
        if (stock) {
            EXPECT_EQ(S(form->LinesModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()), "Материали");
        }
        form->close();
    }
}

TEST_F(OpeningForms, PrintsFollowTheAccountAndAskForTheMonth)
{
    auto form = Open<TSaldaForm>("302");
    // Gives the form an analytic row, so that the prints of its lines have an account to refer to.
    Item(form->AnalMenu, "&Нова аналитична сметка")->trigger();
    QStringList titles;
    // Takes the place of the preview window: the finished report is passed to this function, which
    // notes its title and returns at once.
    form->ShowLayout = [&](report::Report &r) { titles << r.Title(); };
    QTest::keyClick(form->GridAnal, Qt::Key_F10);
    Item(form->MatMenu, "&Отпечатване на начални салда на натурите за аналитична сметка")->trigger();
    Item(form->MatMenu, "&Салдова ведомост")->trigger();
    Item(form->AnalMenu, "&Отпечатване на аналитичните сметки")->trigger();
    // One title for each of the four prints, in the order they were asked for: F10 on the analytic
    // grid, then two items of the materials menu and one of the analytic menu. The third names the
    // form's month, January.
    EXPECT_EQ(titles, QStringList({"Аналитична начална ведомост - материали",
                                   "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА МАТЕРИАЛИТЕ", "НАЧАЛНИ САЛДА ЗА МЕСЕЦ ЯНУАРИ",
                                   " Аналичини салда по сметка"}));
    EXPECT_EQ(form->Tag, 1) << "the form is not activated again after a preview";
    form->close();
}

} // namespace
