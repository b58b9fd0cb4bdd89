#include "ChartSession.h"
#include "Help.h"
#include "HelpNom.h"
#include "HelpSmet.h"
#include "KeyTableForm.h"
#include "SelSmet.h"
#include "RptSmet.h"
#include "SmetPlan.h"
#include "SmetTbl.h"

#include "RegTestSupport.h"
#include "FbFixture.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace mirt::reg;

namespace {

// The offscreen application first, then one fresh company for each test.
struct AppFirst
{
    AppFirst() { regtest::App(); }
};

class ChartForms : public ::testing::Test, public AppFirst
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        ASSERT_TRUE(fb.loadSmallChart());
        ChartSession &s = ChartSess();
        s.db = &fb.db();
        s.WorkYear = 2024;
        s.SysTotalDec = 2;
        s.CfgSmetPlan = true;
        s.SysName = QStringLiteral("Тест ООД");
        Exec("INSERT INTO NOMDEF (NDEF_CODE, NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN, NDEFNAME) "
             "VALUES (17, 'Обекти', 'R', 2, 'ОБЕКТИ')");
        Exec("INSERT INTO NOM VALUES (17, '5', 'Цех', 5, 'ЦЕХ')");
        Exec("INSERT INTO NOM VALUES (17, '41', 'Склад', 41, 'СКЛАД')");
    }
    void TearDown() override { ChartSess().db = nullptr; }
    void Exec(const QString &sql, const QVariantList &v = {})
    {
        mirt::db::WriteGuard g(fb.db().IBTrans());
        QSqlQuery q = fb.db().query();
        ASSERT_TRUE(fb.db().exec(q, sql, v)) << fb.db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    void PostOn(const QString &smet, const QStringList &codes)
    {
        mirt::test::DocSpec d;
        d.postings = {{{smet, codes, {}}, {"702", {}, {}}, 10}};
        QString err;
        mirt::db::WriteGuard g(fb.db().IBTrans());
        ASSERT_GT(mirt::test::postDocument(fb.db(), d, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    SmetRow Row(const QString &code)
    {
        TSmetDM dm(fb.db(), 2, 2024, true);
        SmetRow r;
        dm.ReadSmet(code, &r);
        return r;
    }

    mirt::test::FbDatabase fb;
    regtest::Recorder rec;
};

} // namespace

TEST_F(ChartForms, AccountChooserLocatesTheSearchText)
{
    THelpSmetForm f;
    f.SearchText = "453";
    f.show();
    EXPECT_EQ(f.GetSmetka(), "4531");
    EXPECT_EQ(f.GetName(), QStringLiteral("ДДС покупки"));
    f.hide();
    f.SearchText.clear();
    f.show();
    EXPECT_EQ(f.GetSmetka(), "302");
}

TEST_F(ChartForms, ItemChooserProposesTheNextCodeAndRefusesUsedItems)
{
    HelpNomDef = 17;
    THelpNomForm f;
    f.WorkByCode = true;
    f.show();
    ASSERT_EQ(f.model()->rowCount(), 2);
    EXPECT_EQ(f.GetCode(), "5"); // by index: 5 before 41
    ASSERT_TRUE(f.insertRow());
    EXPECT_EQ(f.currentValue("NOM_CODE").toString(), "42");
    f.model()->setData(f.model()->index(f.currentRow(), 1), QStringLiteral("Офис"));
    ASSERT_TRUE(f.postEdit()) << rec.messages.join("|").toStdString();
    QSqlQuery q = fb.db().query();
    fb.db().exec(q, "SELECT NOM_INDEX, NOMNAME FROM NOM WHERE NDEF_CODE = 17 AND NOM_CODE = '42'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 42);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("ОФИС"));

    // An item used by an analytic account cannot be deleted.
    Exec("INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1) VALUES ('611', 'Цехове', 1, 17)");
    PostOn("611", {"5"});
    f.setCurrentRow(f.model()->find("NOM_CODE", "5"));
    EXPECT_FALSE(f.deleteRow());
    EXPECT_EQ(rec.messages.last(),
              QStringLiteral("Код: 5-Цех от номенклатура: 17 се използва в аналитични сметки.\rИзтриването се отхвърля."));
    // An unused one asks first.
    rec.answers = {true};
    f.setCurrentRow(f.model()->find("NOM_CODE", "41"));
    EXPECT_TRUE(f.deleteRow());
    EXPECT_EQ(rec.questions.last(), QStringLiteral("Изтриване на Склад. Сигурни ли сте ?"));
    EXPECT_EQ(f.model()->rowCount(), 2);

    // A letter in a numeric code is refused.
    ASSERT_TRUE(f.insertRow());
    EXPECT_FALSE(f.model()->setData(f.model()->index(f.currentRow(), 0), "4A"));
    EXPECT_EQ(rec.messages.last(), QStringLiteral("Невалидни данни! Кодът трябва да е цифров.\rМоля коригирайте."));
}

TEST_F(ChartForms, ItemsOfContractorsCannotBeAddedHere)
{
    HelpNomDef = 8;
    THelpNomForm f;
    f.show();
    EXPECT_FALSE(f.insertRow());
    EXPECT_TRUE(rec.messages.last().contains(QStringLiteral("Запис на нови позиции в номенклатурите")));
}

TEST_F(ChartForms, AnalyticTypesBuiltInAndUsedCannotBeDeleted)
{
    THelpForm f;
    f.SortByCode = true;
    f.show();
    f.setCurrentRow(f.model()->find("NDEF_CODE", 8));
    EXPECT_FALSE(f.deleteRow());
    EXPECT_EQ(rec.messages.last(), QStringLiteral("Служебните номенклатури от 1 до 16 не могат да бъдат изтрити!"));
    EXPECT_EQ(rec.captions.last(), QStringLiteral("МИРТ-УЗА предупреждение..."));
    Exec("INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1) VALUES ('611', 'Цехове', 1, 17)");
    f.setCurrentRow(f.model()->find("NDEF_CODE", 17));
    EXPECT_FALSE(f.deleteRow());
    EXPECT_EQ(rec.messages.last(),
              QStringLiteral("Номенклатура: 17-Обекти се използва в аналитични сметки.\rИзтриването се отхвърля."));
    EXPECT_EQ(f.GetCode(), 17);
    EXPECT_EQ(f.GetName(), QStringLiteral("Обекти"));
}

TEST_F(ChartForms, TreeEditorSavesSubAccountsAndClosesLevelGaps)
{
    TSmetForm f;
    f.show();
    ASSERT_GT(f.SmetTree->topLevelItemCount(), 0);
    f.NewBtnClick();
    f.SmetEdit->setText("611");
    f.NameEdit->setText(QStringLiteral("Разходи"));
    f.LevelGrid->item(0, 0)->setText("8");
    f.LevelGrid->item(2, 0)->setText("17"); // the name follows the typed code
    EXPECT_EQ(f.LevelGrid->item(2, 1)->text(), QStringLiteral("Обекти"));
    ASSERT_TRUE(f.SaveBtnClick()) << rec.messages.join("|").toStdString();
    SmetRow r = Row("611");
    EXPECT_EQ(r.stru.anals, 2);
    EXPECT_EQ(r.stru.anal[1], 17);

    f.NewBtnClick();
    f.SmetEdit->setText("611/1");
    f.NameEdit->setText(QStringLiteral("Цех 1"));
    ASSERT_TRUE(f.SaveBtnClick());
    EXPECT_EQ(Row("611").stru.anals, 0);
    EXPECT_EQ(Row("611").subSmets, 1);
    auto *main = f.SmetTree->findItems(QStringLiteral("611 Разходи"), Qt::MatchExactly).value(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->childCount(), 1);

    // Refusals leave the stored account.
    f.ShowAccount("302");
    f.LevelGrid->item(1, 0)->setText("10");
    EXPECT_FALSE(f.SaveBtnClick());
    EXPECT_EQ(rec.messages.last(), QStringLiteral("Недопустимо комбиниране на материално аналитично ниво с отчитане на материални запаси в натура.\rЗаписът се отхвърля."));
    f.LevelGrid->item(1, 0)->setText("x");
    EXPECT_EQ(rec.messages.last(), QStringLiteral("Моля въведете код на номенклатира в диапазона от 1 до 9999!"));
    EXPECT_TRUE(f.LevelGrid->item(1, 0)->text().isEmpty());

    // Deleting the only sub-account.
    f.ShowAccount("611/1");
    rec.answers = {true};
    ASSERT_TRUE(f.DelBtnClick());
    EXPECT_EQ(Row("611").subSmets, 0);
    EXPECT_TRUE(f.SmetEdit->text().isEmpty());
}

TEST_F(ChartForms, TreeEditorCommandsByClicksAndRadioArrows)
{
    // Clicked as a user does, "&Нов" was lost to a reload of the shown account (the next
    // account's name then went onto 702) and "&Запис" after a typed code read the account
    // again over the typed name; the arrows of the radio groups moved the focus but did not
    // check the button, so a kind chosen by the keys was never saved.
    TSmetForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto type = [](const QString &text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
    };
    auto key = [](int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); };
    const QString name702 = Row("702").name;
    ASSERT_FALSE(name702.isEmpty());
    f.ShowAccount("702");
    QTest::mouseClick(f.SmetEdit, Qt::LeftButton);
    QTest::mouseClick(f.NewBtn, Qt::LeftButton);
    EXPECT_TRUE(f.SmetEdit->text().isEmpty());
    ASSERT_EQ(QApplication::focusWidget(), f.SmetEdit);
    type("304");
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.NameEdit);
    type(QStringLiteral("Стоки"));
    // The status by the arrows, from a button that is not the checked one (an account shown
    // while the focus was in the group checks another): " пасивна".
    f.StatusGroup->button(1)->setChecked(true);
    f.StatusGroup->button(0)->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(f.StatusGroup->checkedId(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(f.StatusGroup->checkedId(), 2);
    EXPECT_EQ(QApplication::focusWidget(), f.StatusGroup->button(2));
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    EXPECT_EQ(f.StatusGroup->checkedId(), 2);
    f.QuantGroup->button(3)->setChecked(true);
    f.QuantGroup->button(0)->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(f.QuantGroup->checkedId(), 1);
    key(Qt::Key_Up);
    EXPECT_EQ(f.QuantGroup->checkedId(), 0);
    QTest::mouseClick(f.SaveBtn, Qt::LeftButton);
    EXPECT_EQ(Row("304").name, QStringLiteral("Стоки")) << rec.messages.join("|").toStdString();
    EXPECT_EQ(Row("304").status, 2);
    EXPECT_EQ(Row("702").name, name702);

    // The name typed first, then the code, then one click on "&Запис".
    QTest::mouseClick(f.NewBtn, Qt::LeftButton);
    QTest::mouseClick(f.NameEdit, Qt::LeftButton);
    type(QStringLiteral("Продукция"));
    QTest::mouseClick(f.SmetEdit, Qt::LeftButton);
    type("303");
    QTest::mouseClick(f.SaveBtn, Qt::LeftButton);
    EXPECT_EQ(Row("303").name, QStringLiteral("Продукция")) << rec.messages.join("|").toStdString();
    EXPECT_EQ(Row("702").name, name702);
}

TEST_F(ChartForms, TreeEditorAsksBeforeTypedChangesAreLostAndSavesOnYes)
{
    // The chart editor closed by Escape or its exit button with a typed name and dropped it
    // without a word.
    const QString name702 = Row("702").name;
    struct Case
    {
        const char *how;
        bool answer;
        QString stored;
    } cases[] = {{"escape, No", false, name702}, {"exit button, Yes", true, QStringLiteral("Приходи")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TSmetForm f;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.ShowAccount("702");
        rec.questions.clear();
        f.NameEdit->setText(QStringLiteral("Приходи"));
        rec.answers = {c.answer};
        if (QString(c.how).startsWith("escape"))
            QTest::keyClick(f.NameEdit, Qt::Key_Escape);
        else
            QTest::mouseClick(f.ExitBtn, Qt::LeftButton);
        ASSERT_EQ(rec.questions.size(), 1);
        EXPECT_TRUE(rec.questions[0].startsWith("Промените по сметка 702 не са записани"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(Row("702").name, c.stored);
    }
    {
        TSmetForm f;
        f.show();
        f.ShowAccount("702");
        rec.questions.clear();
        QTest::keyClick(f.SmetEdit, Qt::Key_Escape);
        EXPECT_TRUE(rec.questions.isEmpty()) << "nothing typed, nothing asked";
        EXPECT_FALSE(f.isVisible());
    }
    // The name goes back, for the suite's other cases.
    TSmetForm f;
    f.ShowAccount("702");
    f.NameEdit->setText(name702);
    ASSERT_TRUE(f.SaveBtnClick()) << rec.messages.join("|").toStdString();
}

TEST_F(ChartForms, ChartPrintHasOneLinePerLevel)
{
    TSmetForm f;
    bool shown = false;
    f.RunPreview = [&](TRptFormSmet &rep) {
        shown = true;
        EXPECT_GT(rep.PageCount(), 0);
        EXPECT_EQ(rep.Title(), QStringLiteral("С М Е Т К О П Л А Н"));
        EXPECT_GE(rep.Model()->rowCount(), 7);
    };
    f.show();
    f.PrintBtnClick();
    EXPECT_TRUE(shown);
}

TEST_F(ChartForms, AccountCheckListGivesCountFirstAndCodes)
{
    TSelSmetForm f;
    QTimer::singleShot(0, &f, [&] { f.ExitBtn->click(); });
    f.ShowModal();
    EXPECT_EQ(f.SelCount, 0);
    EXPECT_TRUE(f.SelList.isEmpty());
    EXPECT_EQ(f.LastIndex, f.SmetList->count() - 1);
    QTimer::singleShot(0, &f, [&] {
        f.SmetList->item(1)->setCheckState(Qt::Checked);
        f.SmetList->item(3)->setCheckState(Qt::Checked);
        f.ExitBtn->click();
    });
    f.ShowModal();
    EXPECT_EQ(f.SelCount, 2);
    EXPECT_EQ(f.FirstSmetka, "401");
    EXPECT_EQ(f.SelectedCodes(), QStringList({"401", "4532"}));
    EXPECT_EQ(f.SelList, "\"401\",\"4532\"");
    EXPECT_EQ(f.SmetList->item(3)->checkState(), Qt::Checked); // readable after the close
    // A new activation clears the checks.
    QTimer::singleShot(0, &f, [&] { f.SelAllBtn->click(); f.ClearBtn->click(); f.ExitBtn->click(); });
    f.ShowModal();
    EXPECT_EQ(f.SelCount, 0);
}

TEST_F(ChartForms, DuplicateGroupIsRefused)
{
    TSmetGrForm f;
    f.show();
    ASSERT_TRUE(f.insertRow());
    f.model()->setData(f.model()->index(f.currentRow(), 0), "60");
    f.model()->setData(f.model()->index(f.currentRow(), 1), QStringLiteral("Разходи"));
    ASSERT_TRUE(f.postEdit()) << rec.messages.join("|").toStdString();
    ASSERT_TRUE(f.insertRow());
    f.model()->setData(f.model()->index(f.currentRow(), 0), "60");
    EXPECT_FALSE(f.postEdit());
    EXPECT_TRUE(rec.messages.last().startsWith(QStringLiteral("ВНИМАНИЕ! Грешka ->> ")));
    EXPECT_TRUE(rec.messages.last().endsWith(QStringLiteral(" <<- при запис в БД - таблица SMETGR! \rВероятна причина дублиране на запис.")));
    // Deleting a special account asks with its number.
    TSpecSmetForm s;
    s.show();
    s.setCurrentRow(s.model()->find("DANNOMER", "401"));
    ASSERT_GE(s.currentRow(), 0);
    rec.answers = {false};
    EXPECT_FALSE(s.deleteRow());
    EXPECT_EQ(rec.questions.last(), QStringLiteral("Изтриване на специална сметка 401.\rСигурни ли сте ?"));
}

TEST_F(ChartForms, TableEditorWritesRowsWithTheirChecks)
{
    TSmetTblForm t;
    t.show();
    ASSERT_TRUE(t.insertRow());
    const int r = t.currentRow();
    auto set = [&](int col, const QVariant &v) { return t.model()->setData(t.model()->index(r, col), v); };
    EXPECT_TRUE(set(0, "6 13"));
    EXPECT_FALSE(t.postEdit()); // no name: refused, the row stays in edit
    EXPECT_TRUE(t.model()->editing());
    EXPECT_TRUE(set(1, QStringLiteral("Разходи за ремонт")));
    EXPECT_FALSE(set(2, QStringLiteral("никаква")));
    EXPECT_EQ(rec.messages.last(), QStringLiteral("Въведени са некоректни данни в полетата: Статус, Натури, Год.прикл. Записът на данните се пропуска"));
    // The kind and the natural units from the popup menus of their columns.
    auto pick = [&](int col, const QString &word) {
        t.grid()->setCurrentIndex(t.model()->index(r, col));
        emit t.grid()->customContextMenuRequested(t.grid()->visualRect(t.model()->index(r, col)).center());
        for (QMenu *m : t.findChildren<QMenu *>())
            if (m->isVisible())
                for (QAction *a : m->actions())
                    if (a->text() == word) {
                        m->hide();
                        a->trigger();
                        return true;
                    }
        return false;
    };
    EXPECT_TRUE(pick(2, QStringLiteral("активна")));
    EXPECT_TRUE(pick(11, QStringLiteral("материали")));
    EXPECT_TRUE(set(6, "17")); // level 2 filled, level 1 empty: closed up
    EXPECT_TRUE(t.postEdit()) << rec.messages.join("|").toStdString();
    EXPECT_TRUE(t.Changed);
    SmetRow s = Row("613");
    EXPECT_EQ(s.name, QStringLiteral("Разходи за ремонт"));
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.stru.anals, 1);
    EXPECT_EQ(s.stru.anal[0], 17);
    EXPECT_EQ(s.stru.quant, 2);
    // The accounts without balances and turnovers, and back.
    PostOn("501", {});
    t.EmptyBtnClick();
    EXPECT_EQ(t.EmptyBtn->text(), QStringLiteral("&Показване на всички сметки"));
    EXPECT_LT(t.model()->find("SDEF_SMETKA", "702"), 0);
    EXPECT_GE(t.model()->find("SDEF_SMETKA", "613"), 0);
    t.EmptyBtnClick();
    EXPECT_GE(t.model()->find("SDEF_SMETKA", "702"), 0);
}
