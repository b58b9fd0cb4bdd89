// The selector's rules: what each operator enables and resets, the analytic rows of an
// account from a real chart, the pick lists a changed account empties, the date check and the
// state the builders read.
#include "SprHronDat.h"

#include "SmallChartSuite.h"

#include <QFile>
#include <QTemporaryDir>

using namespace mirt::chrono;

TEST(SprHronRules, AmountOffersOnlyComparisons)
{
    TSprHronDat d;
    d.SelectField(FldSuma);
    for (int op : {int(O1From), int(O1Starts), int(O1Contains), int(O1Choice)}) {
        const OperView v = d.ChooseOper1(op);
        EXPECT_EQ(v.oper1, O1None) << op;
        EXPECT_EQ(d.filters[FldSuma].oper1, O1None) << op;
    }
    EXPECT_EQ(d.ChooseOper1(O1Ge).oper1, O1Ge);
}

TEST(SprHronRules, FromSetsToAndOtherOperatorsUndoIt)
{
    TSprHronDat d;
    d.SelectField(FldNumb);
    OperView v = d.ChooseOper1(O1From);
    EXPECT_EQ(v.oper2, O2To);
    EXPECT_TRUE(v.mask1Enabled);
    EXPECT_TRUE(v.mask2Enabled);
    d.SetMask1("5");
    d.SetMask2("9");
    // Leaving "от" resets the second operator "до".
    v = d.ChooseOper1(O1Gt);
    EXPECT_EQ(v.oper2, O2None);
    EXPECT_EQ(d.filters[FldNumb].oper2, O2None);
    EXPECT_FALSE(v.mask2Enabled) << "with no second operator the second pattern is off";
    EXPECT_EQ(v.mask1, "5");
    // "до" without "от" is undone.
    v = d.ChooseOper2(O2To);
    EXPECT_EQ(v.oper2, O2None);
    v = d.ChooseOper2(O2Lt);
    EXPECT_EQ(v.oper2, O2Lt);
    EXPECT_TRUE(v.mask2Enabled);
}

TEST(SprHronRules, OperatorsClearWhatTheyDoNotUse)
{
    struct Case
    {
        int oper;
        bool mask1, parList, keepsMask1, keepsMask2;
    };
    const Case cases[] = {
        {O1None, false, false, false, false},  {O1Eq, true, false, true, false},
        {O1Ge, true, false, true, true},       {O1Starts, true, false, true, false},
        {O1Choice, false, true, false, false},
    };
    for (const Case &c : cases) {
        TSprHronDat d;
        d.SelectField(FldArc);
        d.ChooseOper1(O1Gt);
        d.ChooseOper2(O2Le);
        d.SetMask1("a");
        d.SetMask2("b");
        const OperView v = d.ChooseOper1(c.oper);
        EXPECT_EQ(v.mask1Enabled, c.mask1) << c.oper;
        EXPECT_EQ(v.parListEnabled, c.parList) << c.oper;
        EXPECT_EQ(v.loadParList, c.oper == O1Choice) << c.oper;
        EXPECT_EQ(d.filters[FldArc].mask1.isEmpty(), !c.keepsMask1) << c.oper;
        EXPECT_EQ(d.filters[FldArc].mask2.isEmpty(), !c.keepsMask2) << c.oper;
    }
}

TEST(SprHronRules, EachFieldKeepsItsOwnFilter)
{
    TSprHronDat d;
    d.SelectField(FldType);
    d.ChooseOper1(O1Eq);
    d.SetMask1("ПКО");
    d.SelectField(FldNumb);
    d.ChooseOper1(O1Starts);
    d.SetMask1("1");
    const OperView v = d.SelectField(FldType);
    EXPECT_EQ(v.oper1, O1Eq);
    EXPECT_EQ(v.mask1, "ПКО");
    EXPECT_EQ(d.filters[FldNumb].mask1, "1");
    d.ClearFilters();
    EXPECT_EQ(d.filters[FldType].oper1, O1None);
    EXPECT_TRUE(d.filters[FldNumb].mask1.isEmpty());
    EXPECT_EQ(d.CurField, FldType) << "the current field outlives the reset";
}

TEST(SprHronRules, NoCurrentFieldChangesNothing)
{
    TSprHronDat d;
    d.ChooseOper1(O1Eq);
    d.SetMask1("x");
    for (int f = 1; f <= FieldCount; ++f)
        EXPECT_EQ(d.filters[f].oper1, O1None);
}

TEST(SprHronRules, DocumentDatePatternsMustBeDates)
{
    TSprHronDat d;
    d.SelectField(FldDate);
    d.ChooseOper1(O1From);
    d.SetMask1("01.03.2024");
    d.SetMask2("31.03.2024");
    EXPECT_TRUE(d.CheckDates().isEmpty());
    d.SetMask2("32.03.2024");
    EXPECT_EQ(d.CheckDates(), "Невалиден формат на поле за дата на документа");
}

TEST(SprHronRules, StateForTheBuilders)
{
    TSprHronDat d;
    d.dt.count = 2;
    d.dt.quant = 2;
    SelectorInput in;
    in.periodGroup = 1;
    in.year = 2024;
    in.startDate = {2024, 3, 1};
    in.endDate = {2024, 3, 31};
    in.dtSmet = " 302 ";
    in.dtCells[1] = "1";
    in.dtCells[2] = "%25";
    in.dtCells[3] = "ignored beyond the rows";
    const HronState st = MakeHronState(d, in);
    EXPECT_FALSE(st.period.byMonths);
    EXPECT_EQ(st.dt.smet, "302");
    EXPECT_EQ(st.dt.analCount, 2);
    EXPECT_EQ(st.dt.cells[2], "%25");
    EXPECT_TRUE(st.dt.cells[3].isEmpty());
    EXPECT_EQ(LastDay(2024, 2), QDate(2024, 2, 29));
}

class SprHronChart : public mirt::test::SmallChartSuite<SprHronChart>
{
};

TEST_F(SprHronChart, AnalyticRowsOfAnAccount)
{
    AnalRows r;
    ASSERT_TRUE(GetSmetStru(db(), "302", &r));
    EXPECT_EQ(r.count, 2) << "one level and the stock row";
    EXPECT_EQ(r.code[1], 3);
    EXPECT_EQ(r.name[1], "Обекти");
    EXPECT_EQ(r.code[2], 10);
    EXPECT_EQ(r.name[2], "Материали");
    ASSERT_TRUE(GetSmetStru(db(), "503", &r));
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.code[1], 9);
    EXPECT_EQ(r.name[1], "Валута");
    ASSERT_TRUE(GetSmetStru(db(), "501", &r));
    EXPECT_EQ(r.count, 0);
    EXPECT_FALSE(GetSmetStru(db(), "999", &r));
    EXPECT_EQ(r.count, 0);
}

TEST_F(SprHronChart, ChangedAccountEmptiesItsSidesListsOnly)
{
    QTemporaryDir dir;
    for (int r = 1; r <= 7; ++r)
        for (const char *stem : {"DTLIST", "KTLIST"})
            ASSERT_TRUE(WritePickList(PickListPath(dir.path(), stem, r), {"1 Склад 1"}, nullptr));
    TSprHronDat d;
    // An account not in the chart empties nothing.
    EXPECT_FALSE(d.ChangeAccount(db(), dir.path(), true, "99", nullptr));
    QStringList codes;
    ASSERT_TRUE(ReadPickList(PickListPath(dir.path(), "DTLIST", 5), &codes, nullptr));
    EXPECT_EQ(codes, QStringList{"1"});
    // 501 has no analytic rows, yet all seven debit lists are emptied.
    EXPECT_TRUE(d.ChangeAccount(db(), dir.path(), true, "501", nullptr));
    for (int r = 1; r <= 7; ++r) {
        ASSERT_TRUE(ReadPickList(PickListPath(dir.path(), "DTLIST", r), &codes, nullptr));
        EXPECT_TRUE(codes.isEmpty()) << r;
        ASSERT_TRUE(ReadPickList(PickListPath(dir.path(), "KTLIST", r), &codes, nullptr));
        EXPECT_EQ(codes, QStringList{"1"}) << r;
    }
}

TEST(SprHronLists, UnreadableListIsCreatedEmpty)
{
    QTemporaryDir dir;
    const QString path = PickListPath(dir.path(), "PARLIST", 4);
    EXPECT_TRUE(LoadListLines(path).isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_TRUE(WritePickList(path, {"ПКО Приходен касов ордер", "ФАКТУРА"}, nullptr));
    EXPECT_EQ(LoadListLines(path), (QStringList{"ПКО Приходен касов ордер", "ФАКТУРА"}));
}
