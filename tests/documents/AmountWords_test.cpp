#include "AmountWords.h"

#include <gtest/gtest.h>

#include <cstdint>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }
QT_END_NAMESPACE

using namespace mirt::docs;

namespace {

struct WordsCase
{
    std::int64_t value;
    const char *words;
};

// The cases the printed invoices show, the feminine thousands and the hundreds of 600.
const WordsCase kWords[] = {
    {0, ""},
    {5, "пет"},
    {11, "единадесет"},
    {19, "деветнадесет"},
    {20, "двадесет"},
    {21, "двадесет и един"},
    {100, "сто"},
    {101, "сто и един"},
    {120, "сто и двадесет"},
    {125, "сто двадесет и пет"},
    {600, "шестстотин"},
    {666, "шестстотин шестдесет и шест"},
    {1000, "хиляда"},
    {1001, "хиляда и един"},
    {1005, "хиляда и пет"},
    {1250, "хиляда двеста и петдесет"},
    {1999, "хиляда деветстотин деветдесет и девет"},
    {2000, "две хиляди"},
    {2100, "две хиляди и сто"},
    {11000, "единадесет хиляди"},
    {21345, "двадесет и една хиляди триста четиридесет и пет"},
    {22002, "двадесет и две хиляди и два"},
    {600000, "шестстотин хиляди"},
    {1000000, "милион"},
    {1000001, "милион и един"},
    {1500000, "милион и петстотин хиляди"},
    {2001000, "два милиона и една хиляда"},
    {2000001, "два милиона и един"},
    {1000000000, "милиард"},
    {1001000000, "милиард и един милион"},
    {2147483647, "два милиарда сто четиридесет и седем милиона четиристотин осемдесет и три "
                 "хиляди шестстотин четиридесет и седем"},
    // Past the 32-bit range the words go on.
    {5000000000LL, "пет милиарда"},
    {999999999999LL, "деветстотин деветдесет и девет милиарда деветстотин деветдесет и девет "
                     "милиона деветстотин деветдесет и девет хиляди деветстотин деветдесет и "
                     "девет"},
};

} // namespace

TEST(AmountToWords, CasesOfTheWordTables)
{
    for (const WordsCase &c : kWords)
        EXPECT_EQ(AmountToWords(c.value, true), QString::fromUtf8(c.words)) << c.value;
}

TEST(AmountToWords, SignOnlyInTheInvoiceVariant)
{
    EXPECT_EQ(AmountToWords(-15, true), QStringLiteral("минус петнадесет"));
    EXPECT_EQ(AmountToWords(-15, false), QStringLiteral("петнадесет"));
    EXPECT_EQ(AmountToWords(-2000, true), QStringLiteral("минус две хиляди"));
}

TEST(AmountToWords, GroupWordsAndJoining)
{
    EXPECT_EQ(GroupToWords(GroupKind::Thousands, "001"), QStringLiteral("една хиляда "));
    EXPECT_EQ(GroupToWords(GroupKind::Thousands, "002"), QStringLiteral("две хиляди "));
    EXPECT_EQ(GroupToWords(GroupKind::Millions, "001", "x"), QStringLiteral("и един милион "));
    EXPECT_EQ(GroupToWords(GroupKind::Billions, "003"), QStringLiteral("три милиарда "));
    EXPECT_EQ(GroupToWords(GroupKind::Units, "100", "две хиляди "), QStringLiteral("и сто "));
    EXPECT_EQ(GroupToWords(GroupKind::Units, "602"), QStringLiteral("шестстотин и два "));
}

TEST(AmountWithStotinki, LevaAndStotinki)
{
    struct Case
    {
        double total;
        const char *text;
    } cases[] = {
        {1250.30, "хиляда двеста и петдесет лв. и 30 ст."},
        {0.30, " лв. и 30 ст."},
        {0, " лв."},
        {600, "шестстотин лв."},
        {15.05, "петнадесет лв. и 5 ст."},
        {-15.30, "минус петнадесет лв. и 30 ст."},
        // A credit note below one lev keeps its sign.
        {-0.30, "минус лв. и 30 ст."},
        // Halves round away from zero on the decimal value, as every amount does.
        {2.675, "два лв. и 68 ст."},
        {1.005, "един лв. и 1 ст."},
        {0.125, " лв. и 13 ст."},
        // More decimals than stotinki carry into the leva instead of " и 100 ст.".
        {10.996, "единадесет лв."},
        {1999.999, "две хиляди лв."},
        {3000000000.5, "три милиарда лв. и 50 ст."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AmountWithStotinki(c.total), QString::fromUtf8(c.text)) << c.total;
}
