#include "SmetPlanDat.h"

#include "FbFixture.h"
#include "RegTestSupport.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace mirt::reg;

namespace {

class SmetPlanDatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        ASSERT_TRUE(fb.loadSmallChart());
    }
    SmetRow Row(const QString &code)
    {
        SmetRow r;
        EXPECT_TRUE(dm.ReadSmet(code, &r));
        return r;
    }
    SmetRow Make(const QString &code, std::initializer_list<int> levels, int quant = 0)
    {
        SmetRow r;
        r.smetka = code;
        r.name = QStringLiteral("Сметка ") + code;
        for (int l : levels)
            r.stru.anal[r.stru.anals++] = l;
        r.stru.quant = quant;
        return r;
    }
    TSmetPlanDat::SaveResult Save(const SmetRow &r)
    {
        QString err;
        auto res = plan.SaveAccount(r, plan.LevelsOf(r), &err);
        lastError = err;
        return res;
    }

    mirt::test::FbDatabase fb;
    regtest::Recorder rec;
    TSmetDM dm{fb.db(), 2, 2024, true};
    TSmetPlanDat plan{dm, fb.db()};
    QString lastError;
};

} // namespace

TEST(SmetPlanChecks, TreeEditorRefusalsInTheirOrder)
{
    struct Case
    {
        const char *name;
        AccountInput in;
        QString expected;
    };
    auto in = [](QString code, QString name, LevelGrid lv = {}, int quant = 0) {
        AccountInput a;
        a.smetka = code;
        a.name = name;
        a.levels = lv;
        a.quant = quant;
        return a;
    };
    const Case cases[] = {
        {"empty code", in(" ", "Каса"), "Не са въведени всички данни. Записът се отхвърля."},
        {"empty name", in("501", ""), "Не са въведени всички данни. Записът се отхвърля."},
        {"level without a name", in("411", "Клиенти", {{{8, "Контрагенти"}, {17, ""}}}),
         "Не е въведено наименование на номенклатура!"},
        {"two levels of one nomenclature", in("411", "Клиенти", {{{8, "К"}, {0, ""}, {8, "К"}}}),
         "Аналитични нива с една и съща номенклатура!"},
        {"currency level on a currency account", in("502", "Каса", {{{9, "Валути"}}}, 1),
         "Недопустимо комбиниране на валутно аналитично ниво с отчитане на натури във валута.\rЗаписът се отхвърля."},
        {"stock level on a stock account", in("302", "М", {{{3, "О"}, {10, "Мат"}}}, 2),
         "Недопустимо комбиниране на материално аналитично ниво с отчитане на материални запаси в натура.\rЗаписът се отхвърля."},
    };
    for (const Case &c : cases) {
        SmetRow out;
        EXPECT_EQ(CheckTreeInput(c.in, &out), c.expected) << c.name;
    }
    // Spaces go from the code; a gap between levels is closed up.
    SmetRow out;
    ASSERT_TRUE(CheckTreeInput(in(" 4 11/ 1", "Клиенти", {{{8, "К"}, {0, ""}, {17, "Обекти"}}}), &out).isEmpty());
    EXPECT_EQ(out.smetka, "411/1");
    EXPECT_EQ(out.stru.anals, 2);
    EXPECT_EQ(out.stru.anal[1], 17);
}

TEST(SmetPlanChecks, TableEditorRefusals)
{
    SmetRow r;
    bool show = false;
    EXPECT_EQ(CheckTableInput(r, false, &show), "Моля въведете номер на сметка!");
    r.smetka = "501";
    EXPECT_EQ(CheckTableInput(r, false, &show), "Моля въведете наименование на сметката!");
    EXPECT_FALSE(show);
    EXPECT_EQ(CheckTableInput(r, true, &show), "Моля въведете наименование на сметката!");
    EXPECT_TRUE(show);
    r.name = "Каса";
    r.status = 3;
    EXPECT_EQ(CheckTableInput(r, false, &show),
              "Въведени са некоректни данни в полетата: Статус, Натури. Записът на данните се пропуска");
    r.status = 0;
    EXPECT_TRUE(CheckTableInput(r, false, &show).isEmpty());
}

TEST_F(SmetPlanDatTest, SavingASubAccountTurnsItsMainAccountIntoAGroupingAccount)
{
    ASSERT_EQ(Save(Make("611", {8, 17}, 0)), TSmetPlanDat::SaveResult::Saved) << lastError.toStdString();
    ASSERT_EQ(Save(Make("611/1", {17})), TSmetPlanDat::SaveResult::Saved) << lastError.toStdString();
    ASSERT_EQ(Save(Make("611/2", {})), TSmetPlanDat::SaveResult::Saved);
    SmetRow main = Row("611");
    EXPECT_EQ(main.name, QStringLiteral("Сметка 611"));
    EXPECT_EQ(main.stru.anals, 0);
    EXPECT_EQ(main.stru.anal, Levels{});
    EXPECT_EQ(main.stru.quant, 0);
    EXPECT_EQ(main.status, 0);
    EXPECT_EQ(main.subSmets, 2);
    EXPECT_EQ(Row("611/1").stru.anal[0], 17);
    // Re-saving the main account keeps its count.
    ASSERT_EQ(Save(main), TSmetPlanDat::SaveResult::Saved);
    EXPECT_EQ(Row("611").subSmets, 2);

    // Deleting the sub-accounts one by one lowers the count to 0.
    QString err;
    auto v = plan.DeleteCheck("611/1");
    ASSERT_TRUE(v.allowed);
    EXPECT_EQ(v.text, QStringLiteral("Изтриване на сметка: 611/1"));
    EXPECT_EQ(v.caption, QStringLiteral("МИРТ-УЗА потвърждение..."));
    ASSERT_TRUE(plan.DeleteRun("611/1", v.group, &err)) << err.toStdString();
    EXPECT_EQ(Row("611").subSmets, 1);
    ASSERT_TRUE(plan.DeleteRun("611/2", false, &err));
    EXPECT_EQ(Row("611").subSmets, 0);
    EXPECT_TRUE(Row("611").exists());
}

TEST_F(SmetPlanDatTest, DeletingAGroupTakesItsSubAccounts)
{
    ASSERT_EQ(Save(Make("612", {})), TSmetPlanDat::SaveResult::Saved);
    ASSERT_EQ(Save(Make("612/1", {})), TSmetPlanDat::SaveResult::Saved);
    ASSERT_EQ(Save(Make("612/2", {})), TSmetPlanDat::SaveResult::Saved);
    ASSERT_EQ(Save(Make("6121", {})), TSmetPlanDat::SaveResult::Saved);
    auto v = plan.DeleteCheck("612");
    ASSERT_TRUE(v.allowed);
    EXPECT_TRUE(v.group);
    EXPECT_EQ(v.text, QStringLiteral("Изтриване на сметка: 612 заедно с включените в нея подсметки ?"));
    QString err;
    ASSERT_TRUE(plan.DeleteRun("612", true, &err));
    EXPECT_FALSE(Row("612").exists());
    EXPECT_FALSE(Row("612/2").exists());
    EXPECT_TRUE(Row("6121").exists());
}

TEST_F(SmetPlanDatTest, AccountWithDataCannotBeDeletedNorGetSubAccounts)
{
    mirt::db::WriteGuard g(fb.db().IBTrans());
    QString err;
    ASSERT_GT(mirt::test::postDocument(fb.db(), mirt::test::sampleDocument(), &err), 0)
        << err.toStdString();
    ASSERT_TRUE(g.commit());
    auto v = plan.DeleteCheck("401");
    EXPECT_FALSE(v.allowed);
    EXPECT_EQ(v.text, QStringLiteral("По сметка: 401 има въведени данни!\rСметката не може да бъде изтрита."));
    EXPECT_EQ(v.caption, QStringLiteral("МИРТ-УЗА проверка..."));
    EXPECT_EQ(Save(Make("401/1", {8})), TSmetPlanDat::SaveResult::Refused);
    EXPECT_EQ(rec.messages.last(), RefusalText(StruDecision::RefuseMainHasData, "401/1"));
    EXPECT_FALSE(Row("401/1").exists());
    // A restructuring asked for by the save and the new definition go together.
    rec.answers = {true, true};
    ASSERT_EQ(Save(Make("401", {8, 17})), TSmetPlanDat::SaveResult::Saved) << lastError.toStdString();
    EXPECT_EQ(Row("401").stru.anals, 2);
    QSqlQuery q = fb.db().query();
    fb.db().exec(q, "SELECT COUNT(*) FROM LINK WHERE SMETKA = '401' AND ANAL2 = '0'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_TRUE(fb.problems(2024).isEmpty());
}

TEST_F(SmetPlanDatTest, PrintRowsOneLinePerLevel)
{
    ASSERT_EQ(Save(Make("611", {8, 3, 999})), TSmetPlanDat::SaveResult::Saved);
    QList<SmetRptRow> rows;
    ASSERT_TRUE(plan.PrintRows(&rows));
    int i = 0;
    while (i < rows.size() && rows[i].smetka != "611")
        ++i;
    ASSERT_LT(i + 2, rows.size());
    EXPECT_EQ(rows[i].SmetName(), QStringLiteral("611 Сметка 611"));
    EXPECT_EQ(rows[i].vidSmetka, QStringLiteral("смесена"));
    EXPECT_EQ(rows[i].analCode, 8);
    EXPECT_TRUE(rows[i + 1].SmetName().isEmpty());
    EXPECT_EQ(rows[i + 1].analCode, 3);
    EXPECT_EQ(rows[i + 2].AnalNivo(), QStringLiteral("999 непозната!"));
    for (const SmetRptRow &r : rows) {
        if (r.smetka == "302") {
            EXPECT_EQ(r.naturi, QStringLiteral("Материали"));
        }
    }
}
