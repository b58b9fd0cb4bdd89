// Balances on a real main database: stock on hand with and without grouping, the filters and
// the analytic-level conditions, the selector's checks, the reports without issues and below
// minimum, the inventory list and the revaluation of currency. Every figure is worked out by
// hand from the ledger of StockFixture.h.
#include "StockFixture.h"

#include <QFile>

using namespace mirt::stock;
using stocktest::StockSuite;

class StockBalTest : public StockSuite<StockBalTest>
{
};

TEST_F(StockBalTest, StockOnHandWithoutGroupingSumsAllStockAccounts)
{
    Open(Family::Stock);
    const PrepResult r = RunReport(0);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_TRUE(r.hasRows);
    // 1125: 10 - 3 - 2 - 1 on 302 and 1 on 304; 1126: 5 on 302/2.
    EXPECT_EQ(NalRows(*dat, false), QStringList({"125|Брашно|5.000|50.00", "126|Захар|5.000|20.50"}));
    EXPECT_EQ(r.view.caption, "НАЛИЧНОСТ ОТ МАТЕРИАЛИ КЪМ 31.03.2024");
    EXPECT_EQ(r.layout.title, "СПРАВКА ЗА НАЛИЧНОСТИТЕ ОТ МАТЕРИАЛИ");
    EXPECT_EQ(r.layout.period, "КЪМ 31.03.2024");
    EXPECT_EQ(sel->SortOrder, "300");
    EXPECT_EQ(dat->NalFields[0].label, "Материали");
    EXPECT_EQ(dat->NalFields[12].label, "Количество");
    EXPECT_FALSE(dat->NalFields[2].visible); // two key columns without grouping
}

TEST_F(StockBalTest, GroupRowsComeBeforeTheirMembers)
{
    Open(Family::Stock);
    Group(true, false); // "Сметка", item
    ASSERT_TRUE(RunReport(0).ok);
    EXPECT_EQ(NalRows(*dat, false),
              QStringList({"302|9.000|60.50|G1", "302|125|Брашно|4.000|40.00", "302|126|Захар|5.000|20.50",
                           "304|1.000|10.00|G1", "304|125|Брашно|1.000|10.00"}));
    // The item dragged to the first row: item rows only, keyed item first.
    sel->st.sortGrid = QStringList({"Материали", "Сметка"});
    ASSERT_TRUE(RunReport(0).ok);
    EXPECT_EQ(NalRows(*dat, false),
              QStringList({"125|Брашно|302|4.000|40.00", "125|Брашно|304|1.000|10.00",
                           "126|Захар|302|5.000|20.50"}));
}

TEST_F(StockBalTest, AccountsAndObjectsGiveTwoGroupLevels)
{
    Open(Family::Stock);
    Group(true, true);
    const PrepResult r = RunReport(0);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.view.subtotalMode, 3);
    EXPECT_EQ(NalRows(*dat, false),
              QStringList({"302|9.000|60.50|G1", "302|1|Склад 1|4.000|40.00|G2",
                           "302|1|Склад 1|125|Брашно|4.000|40.00", "302|2|Склад 2|5.000|20.50|G2",
                           "302|2|Склад 2|126|Захар|5.000|20.50", "304|1.000|10.00|G1",
                           "304|1|Склад 1|1.000|10.00|G2", "304|1|Склад 1|125|Брашно|1.000|10.00"}));
}

TEST_F(StockBalTest, FiltersAndAnalyticLevelsNarrowTheBalance)
{
    Open(Family::Stock);
    struct Case
    {
        const char *name;
        std::function<void(TStockSel &)> set;
        QStringList rows;
    } cases[] = {
        {"account =", [](TStockSel &s) { s.st.filters[1] = {1, 0, "304", ""}; }, {"125|Брашно|1.000|10.00"}},
        {"object starts with", [](TStockSel &s) { s.st.filters[2] = {8, 0, "2", ""}; }, {"126|Захар|5.000|20.50"}},
        {"item from..to", [](TStockSel &s) { s.st.filters[3] = {7, 3, "126", "130"}; }, {"126|Захар|5.000|20.50"}},
        {"item > and <=", [](TStockSel &s) { s.st.filters[3] = {2, 2, "100", "125"}; }, {"125|Брашно|5.000|50.00"}},
        {"DtSmet with an object", [](TStockSel &s) { s.st.dtSmet = "302"; s.st.dtAnal[1] = "1"; }, {"125|Брашно|4.000|40.00"}},
        {"DtSmet with a typed condition", [](TStockSel &s) { s.st.dtSmet = "302"; s.st.dtAnal[2] = "&>= 126"; }, {"126|Захар|5.000|20.50"}},
    };
    for (const Case &c : cases) {
        sel->st.filters = {};
        sel->st.dtSmet.clear();
        sel->st.dtAnal = {};
        c.set(*sel);
        const PrepResult r = RunReport(0);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
        EXPECT_EQ(NalRows(*dat, false), c.rows) << c.name;
    }
}

TEST_F(StockBalTest, PickListsSelectTheirCodesAndAnEmptyListNothing)
{
    Open(Family::Stock);
    QString err;
    ASSERT_TRUE(sel->WriteList(sel->ParListPath(3), {"126 Захар", "", "125 Брашно"}, &err));
    sel->st.filters[3].oper1 = 10;
    ASSERT_TRUE(RunReport(0).ok);
    EXPECT_EQ(NalRows(*dat, false), QStringList({"126|Захар|5.000|20.50"})); // stops at the blank line
    ASSERT_TRUE(sel->EmptyList(sel->ParListPath(3), &err));
    const PrepResult r = RunReport(0);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.hasRows);
    EXPECT_EQ(r.message, "НЕ СА НАМЕРЕНИ ДАННИ ЗА НАЛИЧНОСТИ ОТ МАТЕРИАЛИ КЪМ 31.03.2024");
    // "избор" on an analytic level of DtSmet
    sel->st.filters = {};
    sel->st.dtSmet = "302";
    ASSERT_TRUE(sel->WriteList(sel->DtListPath(1), {"2 Склад 2"}, &err));
    sel->st.dtAnal[1] = "избор";
    ASSERT_TRUE(RunReport(0).ok);
    EXPECT_EQ(NalRows(*dat, false), QStringList({"126|Захар|5.000|20.50"}));
}

TEST_F(StockBalTest, TypedLevelConditionsOnlyTakeKnownOperators)
{
    QString op, operand;
    EXPECT_TRUE(ParseUserCond("&<= 12", &op, &operand));
    EXPECT_EQ(op, "<=");
    EXPECT_EQ(operand, "12");
    EXPECT_TRUE(ParseUserCond("&like '1%'", &op, &operand));
    EXPECT_EQ(op, "LIKE");
    EXPECT_EQ(operand, "1%");
    EXPECT_FALSE(ParseUserCond("&1=1 OR", &op, &operand));
    EXPECT_FALSE(ParseUserCond("&; DELETE FROM MAT", &op, &operand));
    EXPECT_FALSE(ParseUserCond("&=", &op, &operand));

    Open(Family::Stock);
    sel->st.dtSmet = "302";
    sel->st.dtAnal[1] = "&) OR (1=1";
    const PrepResult r = RunReport(0);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("Неразрешено условие")) << r.message.toStdString();
}

TEST_F(StockBalTest, SelectorChecksStopOrAdjustTheRun)
{
    Open(Family::Stock);
    sel->st.dtSmet = "309";
    QStringList warnings;
    QString err;
    EXPECT_FALSE(sel->CheckRun(&warnings, &err));
    EXPECT_EQ(err, "Сметка 309 не е намерена в сметкоплана!\nМоля коригирайте.");

    sel->st.dtSmet = "601";
    Group(false, true);
    err.clear();
    EXPECT_TRUE(sel->CheckRun(&warnings, &err));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Сметка 601 не се отчита аналитично по обекти\n"));
    EXPECT_FALSE(sel->st.byObjects);
    EXPECT_TRUE(sel->st.sortGrid.isEmpty());

    sel->st.dtSmet.clear();
    Period({2024, 3, 2}, {2024, 3, 1});
    EXPECT_FALSE(sel->CheckRun(&warnings, &err));
    EXPECT_EQ(err, DatesMessage());

    Period({2024, 3, 1}, {2024, 3, 31});
    ASSERT_TRUE(sel->CheckRun(&warnings, &err));
    EXPECT_TRUE(sel->run.wholeMonths);
    Period({2024, 3, 2}, {2024, 3, 31});
    ASSERT_TRUE(sel->CheckRun(&warnings, &err));
    EXPECT_FALSE(sel->run.wholeMonths);
    EXPECT_EQ(sel->run.kindQuantDec, 3);
}

TEST_F(StockBalTest, OperatorsKeepTheirPairing)
{
    Open(Family::Stock);
    sel->SetOper1(1, 7); // "от" forces "до"
    EXPECT_EQ(sel->st.filters[1].oper2, 3);
    sel->SetOper1(1, 2); // another first operator resets it
    EXPECT_EQ(sel->st.filters[1].oper2, 0);
    sel->st.filters[1].mask1 = "x";
    sel->SetOper1(1, 10);
    EXPECT_TRUE(sel->st.filters[1].mask1.isEmpty());
}

TEST_F(StockBalTest, KindChangeEmptiesTheItemPickList)
{
    Open(Family::Stock);
    QString err;
    ASSERT_TRUE(sel->WriteList(sel->ParListPath(3), {"125 Брашно"}, &err));
    sel->st.filters[3].oper1 = 10;
    sel->SetKind(3);
    EXPECT_EQ(sel->st.filters[3].oper1, 0);
    QFile f(sel->ParListPath(3));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());
    EXPECT_EQ(sel->ParamNames().at(2), "Стоки");
}

TEST_F(StockBalTest, ObjectChooserIsCaptionedByItsNomenclature)
{
    Open(Family::Stock);
    EXPECT_EQ(sel->ObjectChooserCaption(), "Обекти");
    Open(Family::Currency);
    EXPECT_EQ(sel->ObjectChooserCaption(), "Обекти 2");
    // Without the nomenclature the chooser keeps its own caption.
    mirt::db::WriteGuard g(db().IBTrans());
    QSqlQuery q = db().query();
    ASSERT_TRUE(db().exec(q, "UPDATE NOMDEF SET NDEF_CODE = ? WHERE NDEF_CODE = ?", {95, 5}));
    EXPECT_EQ(sel->ObjectChooserCaption(), "Банки и валутни каси");
    g.rollback();
}

TEST_F(StockBalTest, NumericCodesArePaddedForTheirOrder)
{
    mirt::db::Database &d = db();
    {
        mirt::db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, "UPDATE NOMDEF SET NDEF_MAXLEN = ? WHERE NDEF_CODE = ?", {5, 10}));
        ASSERT_TRUE(g.commit());
    }
    Open(Family::Stock);
    EXPECT_EQ(dat->MatCodeWidth[1], 5);
    EXPECT_EQ(dat->MatCodeWidth[3], 0);
    sel->st.nameBox = false; // name first
    ASSERT_TRUE(RunReport(0).ok);
    EXPECT_EQ(NalRows(*dat, false), QStringList({"Брашно|  125|5.000|50.00", "Захар|  126|5.000|20.50"}));
    {
        mirt::db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, "UPDATE NOMDEF SET NDEF_MAXLEN = ? WHERE NDEF_CODE = ?", {0, 10}));
        ASSERT_TRUE(g.commit());
    }
}

TEST_F(StockBalTest, BelowMinimumListsOnlyItemsUnderIt)
{
    Open(Family::Stock);
    const PrepResult r = RunReport(4);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // 1125: 5 on hand against 6; 1126: exactly at its minimum of 5, not listed.
    ASSERT_EQ(NalRows(*dat, false), QStringList({"125|Брашно|5.000|50.00"}));
    const NalRow row = dat->ReadNal(true).at(0);
    EXPECT_EQ(row.minzap.toString(3), "6.000");
    EXPECT_EQ(CalcNal(row, 2).razl.toString(3), "1.000");
    EXPECT_EQ(r.view.caption, "МАТЕРИАЛИ ПОД МИНИМАЛНИ ЗАПАСИ КЪМ 31.03.2024");
    EXPECT_TRUE(TMatDat::Field(dat->NalFields, "Razl")->visible);
}

TEST_F(StockBalTest, WithoutIssuesLeavesOutItemsIssuedInThePeriod)
{
    Open(Family::Stock);
    sel->st.startDate = {2024, 3, 1};
    sel->st.endDate = {2024, 3, 31};
    PrepResult r = RunReport(3);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // 1125 was issued on 10.03, 20.03 and 25.03; 1126 never.
    EXPECT_EQ(NalRows(*dat, false), QStringList({"126|Захар|5.000|20.50"}));
    EXPECT_FALSE(dat->ReadNal(false).at(0).lastDay.isValid());
    EXPECT_EQ(r.view.caption, "МАТЕРИАЛИ БЕЗ РАЗХОД ЗА ПЕРИОДА ОТ 01.03.2024 ДО 31.03.2024 Г.");
    // A period before its issues: listed with the last issue, which lies after the period.
    sel->st.startDate = {2024, 2, 1};
    sel->st.endDate = {2024, 3, 9};
    r = RunReport(3);
    ASSERT_TRUE(r.ok);
    const QList<NalRow> rows = dat->ReadNal(false);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].lastDay, QDate(2024, 3, 25));
    // An issue on the start date counts as inside the period.
    sel->st.startDate = {2024, 3, 25};
    sel->st.endDate = {2024, 3, 30};
    ASSERT_TRUE(RunReport(3).ok);
    EXPECT_EQ(dat->ReadNal(false).size(), 1);
    sel->st.startDate = {2024, 3, 31};
    sel->st.endDate = {2024, 3, 1};
    r = RunReport(3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "ВНИМАНИЕ! Началната дата не може да бъде по-голяма от крайната. Моля коригирайте.");
}

TEST_F(StockBalTest, InventoryListKeepsGroups)
{
    Open(Family::Stock);
    Group(true, false);
    const PrepResult r = RunReport(13);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.viewKind, 8);
    EXPECT_EQ(r.view.caption, "ИНВЕНТАРИЗАЦИОНЕН ОПИС НА МАТЕРИАЛИ КЪМ 31.03.2024");
    EXPECT_EQ(NalRows(*dat, false).size(), 5);
    EXPECT_FALSE(TMatDat::Field(dat->NalFields, "SrCena")->visible);
}

TEST_F(StockBalTest, CurrencyBalancesAndRevaluation)
{
    Open(Family::Currency);
    PrepResult r = RunReport(0);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(NalRows(*dat, false, 2), QStringList({"EURO|Евро|50.00|97.79", "USD|Щатски долар|100.00|180.00"}));
    EXPECT_EQ(r.view.caption, QStringLiteral("НАЛИЧНОСТ ОТ ВАЛУТ") + "A КЪМ 31.03.2024");

    r = RunReport(9);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QList<NalRow> rows = dat->ReadNal(true);
    ASSERT_EQ(rows.size(), 2);
    // EURO: no rate in VKURS, the register's 1.95583: 50 x 1.95583 = 97.79, no difference.
    EXPECT_EQ(rows[0].minzap.toString(5), "1.95583");
    NalCalc c = CalcNal(rows[0], 2);
    EXPECT_EQ(c.fixing.toString(2), "97.79");
    EXPECT_EQ(c.valRazl.toString(2), "0.00");
    // USD: 1.75 on 31.03.2024: 175.00 against 180.00 in the books.
    EXPECT_EQ(rows[1].minzap.toString(2), "1.75");
    c = CalcNal(rows[1], 2);
    EXPECT_EQ(c.fixing.toString(2), "175.00");
    EXPECT_EQ(c.valRazl.toString(2), "5.00");
    EXPECT_EQ(TMatDat::Field(dat->NalFields, "MINZAP")->label, "Курс БНБ");
    EXPECT_EQ(r.layout.title, "ПРЕОЦЕНКА НА ВАЛУТАТА ПО ФИКСИНГА НА БНБ");
}

TEST_F(StockBalTest, CurrencyWithoutExpenditureListsCurrenciesNeverSpent)
{
    Open(Family::Currency);
    sel->st.startDate = {2024, 3, 1};
    sel->st.endDate = {2024, 3, 31};
    const PrepResult r = RunReport(3);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(NalRows(*dat, false, 2), QStringList({"USD|Щатски долар|100.00|180.00"}));
    EXPECT_EQ(dat->NalFields[0].label, "Валута");
}
