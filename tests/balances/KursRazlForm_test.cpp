// The revaluation form offscreen: the exchange-rate register opened from it shows the rates of
// the accounting date only, the level titles follow the current account, and the print bands
// each account over its currencies with the account's footer and the summary.
#include "BalTestSupport.h"
#include "KursRazl.h"
#include "Report.h"
#include "RegSession.h"
#include "UiRecorder.h"
#include "VKurs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

TEST(KursRazlFormTest, RatesOfTheDateTitlesOfTheCurrentAccountAndThePrint)
{
    test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << S(fb.error());
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << S(error);
    ASSERT_TRUE(AddAccounts(fb.db(), &error)) << S(error);
    ASSERT_TRUE(AddRevaluationLedger(fb.db(), &error)) << S(error);
    {
        // A bank account kept by objects, and a rate of another day that the filter leaves out.
        ASSERT_TRUE(AddAccount(fb.db(), "505", "Валутна сметка по обекти", 1, {3}, 1, &error)) << S(error);
        db::WriteGuard g(fb.db().IBTrans());
        QSqlQuery q = fb.db().query();
        ASSERT_TRUE(fb.db().exec(q, "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_BNBKURS) VALUES "
                                    "('2024-03-29', 'USD', 1.85)"));
        ASSERT_TRUE(g.commit());
        test::DocSpec doc;
        doc.numb = "5";
        doc.postings = {{{"505", {"2"}, {{true, "USD", 10, 18, 1.8}}}, {"501", {}, {}}, 18}};
        db::WriteGuard w(fb.db().IBTrans());
        ASSERT_GT(test::postDocument(fb.db(), doc, &error), 0) << S(error);
        ASSERT_TRUE(w.commit());
    }
    WorkDb work("balances_kursform");
    SetSession(work.dir.path());
    SysName = "Мирт ООД";
    reg::Session().db = &fb.db();
    reg::Session().WorkDir = work.dir.path();
    Recorder rec;
    reg::TVKursForm rates;
    VKursForm = &rates;
    TKursRazlForm form(fb.db(), work.db);
    form.showRates = [](const QString &date) { VKursForm->ShowForDate(date); };
    form.show();
    QTest::keyClick(&form, Qt::Key_F10);
    ASSERT_TRUE(form.ValPage->isVisible()) << S(rec.messages.join('\n'));
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join('\n'));

    // The register shows the rates of 31.03.2024 only, with the date in its filter box.
    QStringList shown;
    QString filterText;
    bool filterOn = false;
    QObject::connect(&rates, &lookup::LookupDialog::activated, &rates, [&] {
        QTimer::singleShot(0, &rates, [&] {
            for (int r = 0; r < rates.model()->rowCount(); ++r)
                shown << rates.model()->index(r, 0).data().toString() + ' ' +
                             rates.model()->index(r, 1).data().toString();
            filterText = rates.EditFilter->text();
            filterOn = rates.BtnFilter->isEnabled() && rates.model()->filtered();
            rates.reject();
        });
    });
    QTest::mouseClick(form.BtnVKurs, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({"31.03.2024 EURO", "31.03.2024 JPY", "31.03.2024 USD"}));
    EXPECT_EQ(S(filterText), "31.03.2024");
    EXPECT_TRUE(filterOn);

    // The bank sheet lists 503 without levels, then 505 by objects: the title follows the row.
    form.ValPage->setCurrentIndex(int(KursSheet::Bank));
    QTableWidget *accounts = form.SumGrids[0];
    ASSERT_EQ(accounts->rowCount(), 2);
    accounts->setFocus();
    accounts->setCurrentCell(0, 0);
    EXPECT_EQ(S(accounts->horizontalHeaderItem(1)->text()), "");
    QTest::keyClick(accounts, Qt::Key_Down);
    EXPECT_EQ(S(accounts->horizontalHeaderItem(1)->text()), "ОБЕКТИ");
    EXPECT_EQ(form.Grids[0]->rowCount(), 1) << "the lines of the current account";
    // The figures stood left-aligned on the screen while the print put them right.
    for (int c = 0; c < form.Grids[0]->columnCount(); ++c) {
        const QTableWidgetItem *it = form.Grids[0]->item(0, c);
        ASSERT_NE(it, nullptr) << c;
        EXPECT_EQ(bool(it->textAlignment() & Qt::AlignRight), c >= 2) << c << " " << S(it->text());
    }

    QStringList pages;
    form.ShowLayout = [&](report::Report &r) { pages = r.PageTexts(); };
    QTest::keyClick(&form, Qt::Key_F11);
    ASSERT_EQ(pages.size(), 1);
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    EXPECT_EQ(S(pages[0]),
              S("Мирт ООД | " + today + " | Стр. 1\n"
                "ПРЕОЦЕНКА НА ВАЛУТАТА\n"
                "КЪМ 31.03.2024 ГОД.\n"
                "Валута | Наименование | Мярка | Кол-во | Текущ курс | Стойност | Фиксинг | "
                "По фиксинга | Вал.разл.\n"
                "СМЕТКА | 503 | Разплащателна сметка\n"
                "EURO | Евро | 1 | 100.00 | 1.960000 | 196.00 | 1.955830 | 195.58 | -0.42\n"
                "USD | Щатски долар | 1 | 100.00 | 1.800000 | 180.00 | 1.900000 | 190.00 | 10.00\n"
                "Общо | 376.00 | 385.58 | 9.58\n"
                "СМЕТКА | 505 | Валутна сметка по обекти\n"
                "Склад 2\n"
                "USD | Щатски долар | 1 | 10.00 | 1.800000 | 18.00 | 1.900000 | 19.00 | 1.00\n"
                "Общо | 18.00 | 19.00 | 1.00\n"
                "О Б Щ О | 394.00 | 404.58 | 10.58\n"));

    // Suppliers print with the signs turned: what is owed, and a positive loss.
    form.ValPage->setCurrentIndex(int(KursSheet::Dostav));
    QTest::keyClick(&form, Qt::Key_F11);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("ПРЕОЦЕНКА НА ЗАДЪЛЖЕНИЯТА КЪМ ДОСТАВЧИЦИ\n"));
    EXPECT_TRUE(pages[0].contains("СМЕТКА | 402 | Доставчици валута\nДоставчик ЕООД\n"
                                  "USD | Щатски долар | 1 | 50.00 | 1.800000 | 90.00 | 1.900000 | "
                                  "95.00 | 5.00\nОбщо | 90.00 | 95.00 | 5.00\n"))
        << S(pages[0]);
    form.close();
    VKursForm = nullptr;
}

} // namespace

namespace {

TEST(KursRazlFormTest, PreparationWithoutCurrencyAccountsSaysSo)
{
    // In a company without currency accounts "Подготовка" showed nothing and said nothing: the
    // user could not tell a finished run with nothing to revalue from one that did not start.
    test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << S(fb.error());
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << S(error);
    WorkDb work("balances_kursform_empty");
    SetSession(work.dir.path());
    reg::Session().db = &fb.db();
    reg::Session().WorkDir = work.dir.path();
    Recorder rec;
    test::UiRecorder ui;
    TKursRazlForm form(fb.db(), work.db);
    form.show();
    QTest::mouseClick(form.ProcessBtn, Qt::LeftButton);
    EXPECT_FALSE(form.ValPage->isVisible());
    ASSERT_EQ(ui.messages.size(), 1) << S(rec.messages.join('\n'));
    EXPECT_TRUE(ui.messages[0].startsWith("Подготовката приключи: няма валутни наличности за "
                                          "преоценка към "))
        << S(ui.messages[0]);
    EXPECT_FALSE(form.SaveBtn->isEnabled());
}

} // namespace
