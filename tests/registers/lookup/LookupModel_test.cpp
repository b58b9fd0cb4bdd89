/*
 * Checks the row model behind the lookup lists without a window: sorting, filtering, locating and
 * editing rows held in memory. Most tests load the same six items, then set an order, which names
 * the fields to sort by and the one field that filters and searches read. Row numbers passed in
 * and returned count the rows as currently shown, so they change with the order, the filter and a
 * committed edit. The last test uses its own rows to cover date values.
 */
#include "LookupModel.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mirt::lookup;

namespace {

// Nomenclature items: code, numeric index, name and its upper-cased copy.
LookupModel *Items()
{
    // The caller owns the model; the tests put it in a unique_ptr at once.
    auto *m = new LookupModel;
    // Only two of the four fields get a column. NOM_INDEX and NOMNAME stay out of the grid but can
    // still be sorted by, searched and read through value().
    m->setColumns({{"NOM_CODE", "Код"}, {"NOM_NAME", "Наименование"}});
    QList<QVariantList> rows = {
        {"10", 10LL, "ябълки", "ЯБЪЛКИ"},  {"2", 2LL, "Банани", "БАНАНИ"},
        {"100", 100LL, "Zeta", "ZETA"},    {"21", 21LL, "банички", "БАНИЧКИ"},
        {"1", 1LL, "Ёлха", "ЁЛХА"},        {"31", 31LL, "Ананас", "АНАНАС"},
    };
    m->setRows({"NOM_CODE", "NOM_INDEX", "NOM_NAME", "NOMNAME"}, rows);
    return m;
}

// Reads one field down the shown rows, so a single comparison checks both which rows pass the
// filter and their order.
QStringList Shown(const LookupModel &m, const QString &f)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.value(r, f).toString();
    return out;
}

} // namespace

TEST(LookupModel, OrdersByIndexNumericallyAndByTextInWin1251Order)
{
    std::unique_ptr<LookupModel> m(Items());
    m->setOrder({{"NOM_INDEX"}, "NOM_CODE"});
    // The index is compared as a number, so 2 comes before 10; by the text code below, "100" comes
    // before "2".
    EXPECT_EQ(Shown(*m, "NOM_CODE"), QStringList({"1", "2", "10", "21", "31", "100"}));
    m->setOrder({{"NOM_CODE"}, "NOM_CODE"});
    EXPECT_EQ(Shown(*m, "NOM_CODE"), QStringList({"1", "10", "100", "2", "21", "31"}));
    // Latin before Cyrillic; Ё (0xA8) before А (0xC0) in the code page.
    m->setOrder({{"NOMNAME"}, "NOMNAME"});
    EXPECT_EQ(Shown(*m, "NOMNAME"),
              QStringList({"ZETA", "ЁЛХА", "АНАНАС", "БАНАНИ", "БАНИЧКИ", "ЯБЪЛКИ"}));
}

TEST(LookupModel, FilterBeginsWithAndContainsOnUpperCasedSearchField)
{
    std::unique_ptr<LookupModel> m(Items());
    m->setOrder({{"NOM_INDEX"}, "NOM_CODE"});
    // "Избор" by code 1: 1, 10..19, 100...; "Филтър" also 21, 31.
    m->setFilter(FilterMode::BeginsWith, "1");
    EXPECT_EQ(Shown(*m, "NOM_CODE"), QStringList({"1", "10", "100"}));
    m->setFilter(FilterMode::Contains, "1");
    EXPECT_EQ(Shown(*m, "NOM_CODE"), QStringList({"1", "10", "21", "31", "100"}));
    EXPECT_EQ(FilterModeLetter(m->filterMode()), "F");

    // Names are matched upper-cased on both sides: "бан" finds "Банани" and "банички".
    m->setOrder({{"NOMNAME"}, "NOM_NAME"});
    m->setFilter(FilterMode::BeginsWith, "бан");
    EXPECT_EQ(Shown(*m, "NOM_NAME"), QStringList({"Банани", "банички"}));
    m->setFilter(FilterMode::Contains, "нас");
    EXPECT_EQ(Shown(*m, "NOM_NAME"), QStringList({"Ананас"}));
    // Folding is MirtLib's: а..я only, so ё stays ё.
    m->setFilter(FilterMode::Contains, "Ёл");
    // "Ёл" folds to "ЁЛ", the start of the folded "ЁЛХА". The next filter, "ёл", becomes "ёЛ",
    // which no name contains.
    EXPECT_EQ(Shown(*m, "NOM_NAME"), QStringList({"Ёлха"}));
    m->setFilter(FilterMode::Contains, "ёл");
    EXPECT_EQ(m->rowCount(), 0);
    // An empty text switches the filter off even though a mode is given.
    m->setFilter(FilterMode::BeginsWith, "");
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_FALSE(m->filtered());
}

TEST(LookupModel, LocateByPrefixIgnoringCase)
{
    std::unique_ptr<LookupModel> m(Items());
    m->setOrder({{"NOMNAME"}, "NOMNAME"});
    // The prefix has to match in full: "бани" passes over "Банани", which is sorted first, and
    // stops at "банички".
    EXPECT_EQ(m->value(m->locate("бани"), "NOM_NAME").toString(), QStringLiteral("банички"));
    EXPECT_EQ(m->value(m->locate("Я"), "NOM_NAME").toString(), QStringLiteral("ябълки"));
    EXPECT_EQ(m->locate("ЮЮ"), -1);
    // A missing text leaves the nearest partial match, else the first row.
    EXPECT_EQ(m->value(m->locateNearest("банXYZ"), "NOM_NAME").toString(), QStringLiteral("Банани"));
    // No name starts with this letter, so not even one character matches and the result is row 0,
    // where locate would give -1.
    EXPECT_EQ(m->locateNearest("Щ"), 0);
    // Locate on another field than the search field.
    EXPECT_EQ(m->value(m->locate("NOM_CODE", "3"), "NOM_NAME").toString(), QStringLiteral("Ананас"));
    EXPECT_EQ(m->find("NOM_CODE", "21"), m->locate("банич"));
}

TEST(LookupModel, LocateWorksInsideAFilter)
{
    std::unique_ptr<LookupModel> m(Items());
    m->setOrder({{"NOM_INDEX"}, "NOM_CODE"});
    // The filter hides code 2 itself, so the search for "2" below has to settle on "21".
    m->setFilter(FilterMode::Contains, "1");
    EXPECT_EQ(m->locate("2"), 2); // 1, 10, 21, 31, 100: "21" is the third shown row
    EXPECT_EQ(m->locate("31"), 3);
}

TEST(LookupModel, EditBufferNewRowStaysLastUntilCommitted)
{
    std::unique_ptr<LookupModel> m(Items());
    m->setOrder({{"NOM_INDEX"}, "NOM_CODE"});
    int r = m->appendNew({{"NOM_CODE", "32"}});
    EXPECT_EQ(r, 6);
    m->setEditValue("NOM_NAME", "Круши");
    EXPECT_EQ(m->value(r, "NOM_NAME").toString(), QStringLiteral("Круши"));
    // The commit adds the fields that the user doesn't type and sorts the row into place. The row
    // number from appendNew no longer holds, so the returned one replaces it.
    r = m->commitEdit({{"NOM_INDEX", 32LL}, {"NOMNAME", "КРУШИ"}});
    EXPECT_EQ(m->value(r, "NOM_CODE").toString(), "32");
    EXPECT_EQ(r, 5); // between 31 and 100
    // Cancelling an edit of an existing row brings its values back.
    ASSERT_TRUE(m->beginEdit(0));
    m->setEditValue("NOM_NAME", "X");
    m->cancelEdit();
    EXPECT_EQ(m->value(0, "NOM_NAME").toString(), QStringLiteral("Ёлха"));
    // A cancelled new row disappears.
    m->appendNew({});
    m->cancelEdit();
    // Seven are the six items and the committed 32; the cancelled row leaves no trace.
    EXPECT_EQ(m->rowCount(), 7);
    m->removeShownRow(0);
    EXPECT_EQ(m->rowCount(), 6);
}

TEST(LookupModel, CompareWin1251)
{
    EXPECT_LT(CompareWin1251("A", "А"), 0);   // Latin before Cyrillic
    EXPECT_LT(CompareWin1251("АБ", "АВ"), 0);
    EXPECT_LT(CompareWin1251("Я", "а"), 0);   // upper case before lower case
    EXPECT_EQ(CompareWin1251("Ж", "Ж"), 0);
    EXPECT_LT(CompareWin1251("40", "401"), 0);
}

TEST(LookupModel, DatesShowAndFilterAsTheUserWritesThemAndOrderByTheDate)
{
    LookupModel m;
    m.setColumns({{"VALK_DATA", "Дата"}, {"VALK_VAL", "Валута"}});
    m.setRows({"VALK_DATA", "VALK_VAL"}, {{QDate(2024, 3, 31), "USD"},
                                           {QDate(2024, 1, 5), "EUR"},
                                           {QDate(2024, 3, 31), "EUR"}});
    // The second sort field settles equal dates: on 31.03.2024 EUR comes before USD, although it
    // was loaded after it.
    m.setOrder({{"VALK_DATA", "VALK_VAL"}, "VALK_DATA"});
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), "05.01.2024");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::EditRole).toDate(), QDate(2024, 1, 5));
    m.setFilter(FilterMode::BeginsWith, "31.03.2024");
    EXPECT_EQ(Shown(m, "VALK_VAL"), QStringList({"EUR", "USD"}));
    m.setFilter(FilterMode::BeginsWith, "2024-03");
    // The filter compares the displayed text, so the ISO form of a date matches nothing.
    EXPECT_EQ(m.rowCount(), 0);
    // The last filter hid all rows, and locate looks only among shown ones, so it has to be
    // removed first.
    m.setFilter(FilterMode::None, {});
    EXPECT_EQ(m.locate("05.01"), 0);
}
