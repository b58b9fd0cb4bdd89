#include "NomRules.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mirt::nom;

namespace {

struct OrderCase
{
    const char *what;
    int nom;
    OrderState before;
    QStringList codes;
    OrderState after;
};

class DecideOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(DecideOrderTest, Case)
{
    const OrderCase &c = GetParam();
    OrderState got = DecideOrder(c.nom, c.before, c.codes);
    EXPECT_EQ(got.align, c.after.align) << c.what;
    EXPECT_EQ(got.maxLen, c.after.maxLen) << c.what;
}

const OrderState L0{"L", 0};

INSTANTIATE_TEST_SUITE_P(
    RecalcNomOrder, DecideOrderTest,
    ::testing::Values(
        OrderCase{"numeric codes longer than the maximum turn right-aligned", 20, {"L", 2},
                  {"7", "12", "103"}, {"R", 3}},
        OrderCase{"one code with a letter makes it left-aligned, length 0", 20, {"R", 3},
                  {"7", "12", "103", "A7"}, L0},
        OrderCase{"a long enough maximum leaves a left-aligned one alone", 20, {"L", 3},
                  {"7", "12", "103"}, {"L", 3}},
        OrderCase{"a larger maximum is kept", 20, {"R", 5}, {"7", "12"}, {"R", 5}},
        OrderCase{"no items: left-aligned", 20, {"R", 4}, {}, L0},
        OrderCase{"only the number 0: left-aligned", 20, {"R", 4}, {"0", "00"}, L0},
        OrderCase{"a decimal is no whole number", 20, {"R", 1}, {"1.5", "2"}, L0},
        OrderCase{"a number past 64 bits is no whole number", 20, {"R", 1},
                  {"99999999999999999999"}, L0},
        OrderCase{"codes past 32 bits are numbers", 20, L0, {"12345678901234"}, {"R", 14}},
        OrderCase{"a negative largest counts its sign", 20, L0, {"-5", "-17"}, {"R", 2}},
        OrderCase{"leading zeros count by the number", 20, L0, {"007"}, {"R", 1}},
        OrderCase{"free-text nomenclature 9000", 9000, L0, {"A7"}, {"R", 10}},
        OrderCase{"free-text nomenclature 9999", 9999, {"R", 3}, {}, {"R", 10}},
        OrderCase{"8999 is an ordinary nomenclature", 8999, L0, {}, L0},
        OrderCase{"10000 is an ordinary nomenclature", 10000, L0, {"123"}, {"R", 3}}));

TEST(NomIndex, FollowsAlignmentAndStockKind)
{
    struct
    {
        int nom;
        const char *align, *code;
        int64_t index;
    } cases[] = {
        {20, "R", "103", 103},
        {20, "L", "103", 0},
        {20, "", "12", 12},              // an empty alignment reads as right-aligned
        {11, "R", "5", 25},              // stock kind 2 followed by the code
        {10, "R", "007", 1007},
        {15, "R", "42", 642},
        {20, "R", "A7", 0},
        {20, "R", "12345678901234567", 12345678901234567LL},
        {12, "R", "9999999999999999999", 0}, // the kind digit pushes it past 64 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(NomIndex(c.nom, c.align, c.code), c.index) << c.nom << " " << c.code;
}

TEST(NomIndex, RegisterRows)
{
    EXPECT_EQ(RegisterIndex("R", "000123"), 123);
    EXPECT_EQ(RegisterIndex("L", "000123"), 0);
    EXPECT_EQ(RegisterIndex("R", "EUR"), 0);
    EXPECT_EQ(RegisterIndex("R", "2100000000123"), 2100000000123LL);
}

TEST(CodeNumber, StrictWholeNumbers)
{
    EXPECT_EQ(CodeNumber("42"), 42);
    EXPECT_EQ(CodeNumber("-42"), -42);
    EXPECT_EQ(CodeNumber("+42"), 42);
    EXPECT_EQ(CodeNumber("9223372036854775807"), INT64_MAX);
    for (const char *bad : {"", "-", "+", "4 2", "4a", "1.0", "9223372036854775808", "+-1"})
        EXPECT_FALSE(CodeNumber(bad).has_value()) << bad;
    EXPECT_EQ(CodeIndex("5000000000"), 5000000000LL);
    EXPECT_EQ(CodeIndex("X1"), 0);
}

QStringList Passing(const QStringList &values, const QString &text, FilterMode mode)
{
    QStringList r;
    std::copy_if(values.begin(), values.end(), std::back_inserter(r),
                 [&](const QString &v) { return FilterPasses(v, text, mode); });
    return r;
}

TEST(Filter, BeginsWithAndContainsOnCodes)
{
    QStringList codes;
    for (int i = 1; i <= 40; ++i)
        codes << QString::number(i);
    codes << "100" << "200";
    QStringList begins{"1", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "100"};
    EXPECT_EQ(Passing(codes, "1", FilterModeOf("S")), begins);
    QStringList contains = begins;
    contains.insert(11, "21");
    contains.insert(12, "31");
    EXPECT_EQ(Passing(codes, "1", FilterModeOf("F")), contains);
}

TEST(Filter, IgnoresCaseOfCyrillicAndLatin)
{
    EXPECT_TRUE(FilterPasses("Материали", "мат", FilterMode::BeginsWith));
    EXPECT_TRUE(FilterPasses("склад Abc", "АБВ", FilterMode::Contains) == false);
    EXPECT_TRUE(FilterPasses("склад Abc", "ABC", FilterMode::Contains));
    EXPECT_FALSE(FilterPasses("Материали", "али", FilterMode::BeginsWith));
    EXPECT_TRUE(FilterPasses("Материали", "али", FilterMode::Contains));
}

TEST(ItemRules, ProposedCode)
{
    EXPECT_EQ(ProposedItemCode(41), "42");
    EXPECT_EQ(ProposedItemCode(std::nullopt), "1");
    EXPECT_EQ(ProposedItemCode(0), "1");
    EXPECT_EQ(ProposedItemCode(-3), "1");
    EXPECT_EQ(ProposedItemCode(4294967296LL), "4294967297");
}

TEST(ItemRules, EnteredCodeOfRightAlignedNomenclature)
{
    EXPECT_EQ(CleanItemCode(" 1 2 3 "), "123");
    EXPECT_TRUE(ItemCodeOk("R", "1 2"));
    EXPECT_TRUE(ItemCodeOk("R", "-3"));
    EXPECT_TRUE(ItemCodeOk("R", "12345678901"));
    EXPECT_FALSE(ItemCodeOk("R", "A1"));
    EXPECT_FALSE(ItemCodeOk("R", "0"));
    EXPECT_TRUE(ItemCodeOk("L", "A1"));
}

TEST(ItemRules, ChecksBeforeWriteInOrder)
{
    EXPECT_EQ(CheckItem(20, "", ""), ItemCheck::EmptyCode);
    EXPECT_EQ(CheckItem(20, "1", ""), ItemCheck::EmptyName);
    EXPECT_EQ(CheckItem(9, "0", "X"), ItemCheck::ZeroCode);
    EXPECT_EQ(CheckItem(9, "1", "X"), ItemCheck::RegisterNom);
    EXPECT_EQ(CheckItem(1, "1", "X"), ItemCheck::RegisterNom);
    EXPECT_EQ(CheckItem(16, "1", "X"), ItemCheck::Ok);
    EXPECT_EQ(CheckItem(2, "00", "X"), ItemCheck::Ok);
    EXPECT_TRUE(ItemCheckMessage(ItemCheck::Ok).isEmpty());
    EXPECT_TRUE(ItemCheckMessage(ItemCheck::ZeroCode).contains("\"0\"\r"));
}

TEST(NomKinds, Ranges)
{
    for (int c : {1, 8, 9, 10, 15})
        EXPECT_TRUE(IsRegisterNom(c)) << c;
    for (int c : {2, 7, 16, 17})
        EXPECT_FALSE(IsRegisterNom(c)) << c;
    EXPECT_TRUE(IsBuiltInNom(16));
    EXPECT_FALSE(IsBuiltInNom(17));
    EXPECT_FALSE(IsBuiltInNom(0));
    EXPECT_EQ(AlignWord("L"), "ляво");
    EXPECT_EQ(AlignWord(""), "дясно");
    EXPECT_EQ(AlignFromWord("ляво"), "L");
    EXPECT_EQ(AlignFromWord("нещо"), "R");
}

TEST(NomMessages, Composed)
{
    EXPECT_EQ(msg::ItemUsed("7", "Склад", 17),
              "Код: 7-Склад от номенклатура: 17 се използва в аналитични сметки.\r"
              "Изтриването се отхвърля.");
    EXPECT_EQ(msg::ConfirmDeleteNom(17, "Обекти"), "Изтриване на 17 Обекти. Сигурни ли сте ?");
    EXPECT_EQ(msg::ItemWriteError("duplicate", "7", "Склад", 17, "Обекти"),
              "ВНИМАНИЕ! Грешka: DUPLICATE\rпри запис на елемент: 7 Склад\r"
              "от номенклатура: 17 Обекти");
}

} // namespace
