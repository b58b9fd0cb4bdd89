#include "SmetStru.h"

#include <gtest/gtest.h>

using namespace mirt::reg;

namespace {

AccountStru S(std::initializer_list<int> levels, int quant = 0)
{
    AccountStru s;
    for (int l : levels)
        s.anal[s.anals++] = l;
    s.quant = quant;
    return s;
}

struct DecideCase
{
    const char *name;
    const char *smetka;
    StruFacts facts;
    AccountStru wanted;
    StruDecision expected;
};

} // namespace

TEST(SmetStruOk, DecisionTable)
{
    const DecideCase cases[] = {
        {"new main account is always accepted", "411", {false, false, true, {}}, S({8}, 0),
         StruDecision::Accept},
        {"new sub-account of a main account without data", "411/1", {false, false, false, {}},
         S({8}), StruDecision::Accept},
        {"new sub-account of a main account with data", "411/1", {false, false, true, {}},
         S({8}), StruDecision::RefuseMainHasData},
        {"existing account without data changes freely", "304", {true, false, false, S({8}, 0)},
         S({17, 3}, 2), StruDecision::Accept},
        {"natural units cannot be switched on", "304", {true, true, false, S({8}, 0)},
         S({8}, 2), StruDecision::RefuseQuantOn},
        {"natural units cannot be switched off", "304", {true, true, false, S({3}, 2)},
         S({3}, 0), StruDecision::RefuseQuantOff},
        {"natural units cannot change kind", "304", {true, true, false, S({3}, 2)},
         S({3}, 4), StruDecision::RefuseQuantChange},
        {"same structure with data is accepted", "411", {true, true, false, S({8, 17})},
         S({8, 17}), StruDecision::Accept},
        {"an added level asks for restructuring", "411", {true, true, false, S({8})},
         S({8, 17}), StruDecision::AskRestructure},
        {"a removed level asks for restructuring", "411", {true, true, false, S({8, 17})},
         S({8}), StruDecision::AskRestructure},
        {"another nomenclature at a level asks", "411", {true, true, false, S({8, 17})},
         S({8, 18}), StruDecision::AskRestructure},
        {"unused level slots do not count", "411", {true, true, false, S({8})},
         [] { AccountStru s = S({8}); s.anal[3] = 99; return s; }(), StruDecision::Accept},
    };
    for (const DecideCase &c : cases)
        EXPECT_EQ(DecideStru(QString::fromUtf8(c.smetka), c.facts, c.wanted), c.expected) << c.name;
}

TEST(SmetStruOk, RefusalTexts)
{
    EXPECT_EQ(RefusalText(StruDecision::RefuseMainHasData, "411/1"),
              QStringLiteral("По главната сметка: 411 има въведени данни! \rСметката не може да бъде "
                             "преструктурирана на подсметки.\rМоля, създайте нова сметка."));
    EXPECT_EQ(RefusalText(StruDecision::RefuseQuantOn, "304"),
              QStringLiteral("По сметка: 304 има въведени данни!\rОтчитането на натури "
                             "(валута,материални запаси) не може да бъде включено.\rМоля, "
                             "създайте нова сметка."));
    EXPECT_TRUE(RefusalText(StruDecision::Accept, "304").isEmpty());
    EXPECT_TRUE(RestructureWarning().endsWith(
        QStringLiteral("ЖЕЛАЕТЕ ЛИ ДА СЕ ПРОДЪЛЖИТЕ С ПРЕСТРУКТУРИРАНЕ НА СМЕТКАТА ?")));
}

TEST(SmetStru, CombinationRules)
{
    EXPECT_TRUE(CombinationError(S({8, 9}, 0)).isEmpty());
    EXPECT_TRUE(CombinationError(S({8, 9}, 1)).startsWith(
        QStringLiteral("Недопустимо комбиниране на валутно аналитично ниво")));
    EXPECT_TRUE(CombinationError(S({10}, 1)).isEmpty());
    for (int q = 2; q <= 7; ++q)
        EXPECT_TRUE(CombinationError(S({3, 15}, q)).startsWith(
            QStringLiteral("Недопустимо комбиниране на материално аналитично ниво")))
            << q;
    EXPECT_TRUE(CombinationError(S({9}, 2)).isEmpty());
}

TEST(SmetStru, EmptyLevelBetweenFilledOnesIsClosedUp)
{
    AccountStru s = CloseUpLevels({8, 0, 17, 0, 0, 3}, 0);
    EXPECT_EQ(s.anals, 3);
    EXPECT_EQ(s.anal, (Levels{8, 17, 3, 0, 0, 0}));
}

TEST(LevelMap, Cases)
{
    struct Case
    {
        const char *name;
        AccountStru old, wanted;
        std::array<int, 6> map;
    };
    const Case cases[] = {
        {"unchanged", S({8, 17}), S({8, 17}), {0, 1, -1, -1, -1, -1}},
        {"level added at the end", S({8}), S({8, 17}), {0, -1, -1, -1, -1, -1}},
        {"level added in front", S({8}), S({17, 8}), {-1, 0, -1, -1, -1, -1}},
        {"first level removed", S({8, 17, 3}), S({17, 3}), {1, 2, -1, -1, -1, -1}},
        {"levels swapped", S({8, 17}), S({17, 8}), {1, 0, -1, -1, -1, -1}},
        {"nomenclature replaced", S({8, 17}), S({8, 18}), {0, -1, -1, -1, -1, -1}},
        {"later old level of the same nomenclature wins", S({8, 8}), S({8}),
         {1, -1, -1, -1, -1, -1}},
        {"all levels removed", S({8, 17}), S({}), {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LevelMap(c.old, c.wanted), c.map) << c.name;
}

TEST(LevelMap, CodesUnderTheNewStructure)
{
    const Codes old{"K1", "A7", "", "", "", ""};
    EXPECT_EQ(MapCodes(LevelMap(S({8, 17}), S({8, 17, 3})), 3, old),
              (Codes{"K1", "A7", "0", "", "", ""}));
    EXPECT_EQ(MapCodes(LevelMap(S({8, 17}), S({17})), 1, old), (Codes{"A7", "", "", "", "", ""}));
    EXPECT_EQ(MapCodes(LevelMap(S({8, 17}), S({})), 0, old), Codes{});
}

TEST(RestructLine, SevenFieldsOfTwentyRoundTrip)
{
    const Codes c{"K1", "Ж 12", "0", "", "", ""};
    const QString line = RestructLine(12345, c);
    ASSERT_EQ(line.size(), 140);
    EXPECT_EQ(line.left(20), QStringLiteral("12345").leftJustified(20));
    EXPECT_EQ(line.mid(40, 20), QStringLiteral("Ж 12").leftJustified(20));
    qint64 key = 0;
    Codes back;
    ASSERT_TRUE(ParseRestructLine(line, &key, &back));
    EXPECT_EQ(key, 12345);
    // Spaces are removed when the codes are read back for the lookup.
    EXPECT_EQ(back, (Codes{"K1", "Ж12", "0", "", "", ""}));
    EXPECT_FALSE(ParseRestructLine("short", &key, &back));
}

TEST(ObjectLevel, LastLevelOfNomenclature3Or5ElseLevel1)
{
    EXPECT_EQ(GetObjectLevel(S({3, 8, 5})).level, 3);
    EXPECT_EQ(GetObjectLevel(S({3, 8, 5})).nom, 5);
    EXPECT_EQ(GetObjectLevel(S({8, 3, 17})).level, 2);
    EXPECT_EQ(GetObjectLevel(S({8, 17})).level, 1);
    EXPECT_EQ(GetObjectLevel(S({8, 17})).nom, 8);
    EXPECT_EQ(GetObjectLevel(S({})).level, 0);
    EXPECT_EQ(GetObjectLevel(S({})).nom, 0);
}

TEST(SmetStru, MainAccountAndWords)
{
    EXPECT_EQ(MainAccount("411/12/3"), "411");
    EXPECT_EQ(MainAccount("411"), "411");
    EXPECT_EQ(QuantCaption(7), QStringLiteral("Животни за угояване"));
    EXPECT_EQ(QuantWord(6), QStringLiteral("мл.животни"));
    EXPECT_TRUE(QuantWord(0).isEmpty());
    EXPECT_EQ(StatusWord(2), QStringLiteral("пасивна"));
    EXPECT_TRUE(StatusWord(3).isEmpty());
}
