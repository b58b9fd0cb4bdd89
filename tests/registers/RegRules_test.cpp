#include "RegRules.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace mirt::reg;

TEST(KontrSearch, PlanFollowsTheSortColumn)
{
    struct Case
    {
        const char *name;
        QString field, text;
        SearchPlan::Kind kind;
        QVariant value;
        bool insert;
    } cases[] = {
        {"no text goes to the first row", "KONT_BULSTAT", "", SearchPlan::First, {}, false},
        {"8 characters of an ID only position", "KONT_BULSTAT", "12345678", SearchPlan::Prefix,
         "12345678", false},
        {"9 characters are a whole ID", "KONT_BULSTAT", "123456789", SearchPlan::Exact,
         "123456789", true},
        {"blanks do not count", "KONT_BULSTAT", "1234 5678 9", SearchPlan::Exact, "123456789",
         true},
        {"13 characters", "KONT_BULSTAT", "1234567890123", SearchPlan::Exact, "1234567890123",
         true},
        {"numeric code order reads a number", "KONT_INDEX", " 12 3", SearchPlan::Exact,
         qlonglong(123), false},
        {"a 15-digit code fits the 64-bit index", "KONT_INDEX", "123456789012345",
         SearchPlan::Exact, qlonglong(123456789012345LL), false},
        {"names are upper-cased", "KONTNAME", "мирт", SearchPlan::ExactThenPrefix, "МИРТ", false},
        {"VAT numbers too", "KONT_DAN", "bg1234", SearchPlan::ExactThenPrefix, "BG1234", false},
    };
    for (const Case &c : cases) {
        SearchPlan p = KontrSearchPlan(c.field, c.text);
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_EQ(p.field, c.field) << c.name;
        if (c.kind != SearchPlan::First) {
            EXPECT_EQ(p.value, c.value) << c.name;
        }
        EXPECT_EQ(p.insertWhenMissing, c.insert) << c.name;
    }
}

TEST(KontrSearch, LocateOnRows)
{
    const QList<QVariant> ids{"111222333", "121212", "123456789", "123999"};
    EXPECT_EQ(Locate(ids, KontrSearchPlan("KONT_BULSTAT", "123")), 2);
    EXPECT_EQ(Locate(ids, KontrSearchPlan("KONT_BULSTAT", "123456789")), 2);
    // A whole ID that nobody has: no row, the register starts a new one.
    EXPECT_EQ(Locate(ids, KontrSearchPlan("KONT_BULSTAT", "999999999")), -1);
    const QList<QVariant> names{"АГРО", "МИРТ ООД", "МИРТЕКС"};
    EXPECT_EQ(Locate(names, KontrSearchPlan("KONTNAME", "миртекс")), 2);
    EXPECT_EQ(Locate(names, KontrSearchPlan("KONTNAME", "мир")), 1);
    EXPECT_EQ(Locate(names, KontrSearchPlan("KONTNAME", "ЯВОР")), -1);
    const QList<QVariant> index{qlonglong(5), qlonglong(100), qlonglong(99)};
    EXPECT_EQ(Locate(index, KontrSearchPlan("KONT_INDEX", "99")), 2);
    EXPECT_EQ(Locate(index, KontrSearchPlan("KONT_BULSTAT", "")), 0);
    EXPECT_EQ(Locate({}, KontrSearchPlan("KONT_BULSTAT", "")), -1);
}

TEST(KontrSearch, SortFields)
{
    EXPECT_EQ(KontrSortField(1, true), "KONT_INDEX");
    EXPECT_EQ(KontrSortField(1, false), "KONT_CODE");
    EXPECT_EQ(KontrSortField(2, false), "KONT_BULSTAT");
    EXPECT_EQ(KontrSortField(3, false), "KONT_DAN");
    EXPECT_EQ(KontrSortField(4, true), "KONTNAME");
    EXPECT_EQ(KontrSortField(0, true), "");
}

TEST(NextCodes, Table)
{
    using O = std::optional<int64_t>;
    EXPECT_EQ(NextIndexCode(std::nullopt), "1");
    EXPECT_EQ(NextIndexCode(O(0)), "1");
    EXPECT_EQ(NextIndexCode(O(-4)), "1");
    EXPECT_EQ(NextIndexCode(O(41)), "42");
    EXPECT_EQ(NextIndexCode(O(9999999999LL)), "10000000000");

    struct MatCase
    {
        O max;
        const char *code;
    } mats[] = {{O(199), "100"}, {O(19), "10"}, {O(11), "2"}, {O(31007), "1008"},
                {O(1), "1"},     {O(0), "1"},   {std::nullopt, "1"}};
    for (const MatCase &c : mats)
        EXPECT_EQ(NextMatCode(c.max), c.code) << (c.max ? *c.max : -1);
}

TEST(NextCodes, PrefilledContractorNeverCollides)
{
    QSet<QString> codes;
    auto exists = [&](const QString &c) { return codes.contains(c); };
    EXPECT_EQ(NextKontrCode(std::nullopt, true, exists), "000001");
    // The last row in text order is "99" while "100" exists: the largest number wins.
    codes = {"99", "100"};
    EXPECT_EQ(NextKontrCode(100, false, exists), "101");
    // Only codes with letters: no number in use, and the proposal is still free.
    codes = {"ABC", "000001"};
    EXPECT_EQ(NextKontrCode(0, false, exists), "2");
    codes = {"7", "8"};
    EXPECT_EQ(NextKontrCode(7, false, exists), "9");
}

TEST(StockKeys, KindDigitAndCode)
{
    EXPECT_EQ(MatKey(3, "125"), "3125");
    EXPECT_EQ(MatIndex("3125"), 3125);
    // 21 characters overflow 32 bits but the index column is 64-bit.
    EXPECT_EQ(MatIndex(MatKey(1, "234567890123")), 1234567890123LL);
    EXPECT_EQ(MatIndex(MatKey(2, "A7")), 0);
    EXPECT_EQ(MatKindOf("Стоки"), 3);
    EXPECT_EQ(MatKindOf("Животни за угояване"), 6);
    EXPECT_EQ(MatKindOf("нещо"), 0);
    EXPECT_EQ(MatKindNames().size(), 6);
}

TEST(Checks, CodesAndWidths)
{
    EXPECT_EQ(CleanCode(" 1 2 "), "12");
    EXPECT_TRUE(NumericCodeOk("12"));
    EXPECT_FALSE(NumericCodeOk("0"));
    EXPECT_FALSE(NumericCodeOk("ABC"));
    EXPECT_FALSE(NumericCodeOk(""));

    QHash<QString, QVariant> row{{"MAT_CODE", "1"}, {"MAT_NAME", QString(40, QChar(u'Я'))}};
    EXPECT_EQ(CheckWidths(MatColumns(), row), "");
    row["MAT_NAME"] = QString(41, QChar(u'Я'));
    const QString msg = CheckWidths(MatColumns(), row);
    EXPECT_TRUE(msg.contains("\"Наименование\"")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("40")) << msg.toStdString();
    EXPECT_FALSE(CheckWidths(ValColumns(), {{"VAL_CODE", "EUROS"}}).isEmpty());
    EXPECT_TRUE(CheckWidths(KontrColumns(), {{"KONT_NAME", QString(50, 'x')}}).isEmpty());
}
