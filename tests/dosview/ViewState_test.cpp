#include "StrUtil.h"
#include "Util.h"
#include "ViewState.h"

#include <gtest/gtest.h>

using namespace pageview;

namespace {

// A report whose body line n is "L<n>" padded to `width`, held in memory.
struct ViewFixture {
    Report report;
    std::vector<std::string> body;
    ViewFixture(int lines, int width, int heads = 3, int titles = 3)
    {
        for (int i = 0; i < heads; ++i)
            report.head.push_back("HEAD" + std::to_string(i + 1));
        for (int i = 0; i < titles; ++i)
            report.title.push_back("TITLE" + std::to_string(i + 1));
        report.filler = "|    |";
        report.closing = "======";
        for (int i = 1; i <= lines; ++i)
            body.push_back(mirtcore::Pad("L" + std::to_string(i), width));
        report.bodyCount = lines;
    }
    ViewState View()
    {
        return ViewState(report, [this](int32_t n) { return body.at(n - 1); }, 1, 2, 80, 24, true);
    }
};

} // namespace

TEST(ViewState, LaysOutPagesBetweenTitlesAndTheClosingRule)
{
    ViewFixture f(40, 44);
    ViewState v = f.View();
    EXPECT_EQ(v.Rows(), 16); // 23 window rows less 3 headers, 3 titles and the closing rule
    EXPECT_EQ(v.FirstBodyRow(), 6);
    EXPECT_EQ(v.PageCount(), 3);
    EXPECT_EQ(v.PageMark(), mirtcore::LeftPad(M("СТР.1-3"), 13));
    ASSERT_EQ(v.Buffer().size(), 17u);
    EXPECT_EQ(v.Buffer()[0], f.body[0]);
    EXPECT_EQ(v.Buffer()[16], mirtcore::Pad("======", 44));

    // The last page: 8 body lines, then filler rows, then the closing rule.
    EXPECT_EQ(v.HandleKey(Key::PgDn), ViewAction::Page);
    EXPECT_EQ(v.HandleKey(Key::PgDn), ViewAction::Page);
    EXPECT_EQ(v.HandleKey(Key::PgDn), ViewAction::None);
    EXPECT_EQ(v.Page(), 3);
    EXPECT_EQ(v.Buffer()[0], f.body[32]);
    EXPECT_EQ(v.Buffer()[7], f.body[39]);
    EXPECT_EQ(v.Buffer()[8], mirtcore::Pad("|    |", 44));
    EXPECT_EQ(v.Buffer()[15], mirtcore::Pad("|    |", 44));
    EXPECT_EQ(v.Buffer()[16], mirtcore::Pad("======", 44));
    EXPECT_EQ(v.HandleKey(Key::PgUp), ViewAction::Page);
    EXPECT_EQ(v.Page(), 2);
    EXPECT_EQ(v.Cursor(), 1);
}

TEST(ViewState, ScrollsByOneLineAtTheEdgesOfThePage)
{
    ViewFixture f(40, 44);
    ViewState v = f.View();
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(v.HandleKey(Key::Down), ViewAction::MoveLine);
    EXPECT_EQ(v.Cursor(), 16);
    // From the last row of page 1: lines 2..17, and the indicator says page 2.
    EXPECT_EQ(v.HandleKey(Key::Down), ViewAction::Page);
    EXPECT_EQ(v.Top(), 2);
    EXPECT_EQ(v.Buffer()[0], f.body[1]);
    EXPECT_EQ(v.Buffer()[15], f.body[16]);
    EXPECT_EQ(v.Page(), 2);
    EXPECT_EQ(v.PageMark(), mirtcore::LeftPad(M("СТР.2-3"), 13));
    for (int i = 1; i < 16; ++i)
        v.HandleKey(Key::Up);
    EXPECT_EQ(v.Cursor(), 1);
    EXPECT_EQ(v.HandleKey(Key::Up), ViewAction::Page);
    EXPECT_EQ(v.Top(), 1);
    EXPECT_EQ(v.Page(), 1);
    EXPECT_EQ(v.HandleKey(Key::Up), ViewAction::None);

    // The cursor walks into the filler rows of the last page, which has no later line.
    v.HandleKey(Key::PgDn);
    v.HandleKey(Key::PgDn);
    for (int i = 1; i < 16; ++i)
        v.HandleKey(Key::Down);
    EXPECT_EQ(v.Cursor(), 16);
    EXPECT_EQ(v.HandleKey(Key::Down), ViewAction::None);
}

TEST(ViewState, ScrollsSidewaysByTheStepAndStopsAtTheEnds)
{
    ViewFixture wide(5, 100);
    ViewState v = wide.View();
    EXPECT_TRUE(v.AtLeft());
    EXPECT_FALSE(v.AtRight());
    EXPECT_EQ(v.VisibleCount(), 80);
    EXPECT_EQ(v.HandleKey(Key::Right), ViewAction::Full);
    EXPECT_EQ(v.ScrollStart(), 11);
    v.HandleKey(Key::Right);
    EXPECT_EQ(v.ScrollStart(), 21); // 11 + 80 + 10 is not below 100: to the right end
    EXPECT_TRUE(v.AtRight());
    EXPECT_EQ(v.HandleKey(Key::Right), ViewAction::None);
    EXPECT_EQ(v.ScrollPart(wide.body[0]), wide.body[0].substr(20, 80));
    v.HandleKey(Key::Left);
    EXPECT_EQ(v.ScrollStart(), 11);
    v.HandleKey(Key::Left);
    EXPECT_EQ(v.ScrollStart(), 1);
    EXPECT_TRUE(v.AtLeft());
    EXPECT_EQ(v.HandleKey(Key::Left), ViewAction::None);

    // A report narrower than the window counts as at both ends.
    ViewFixture narrow(5, 44);
    ViewState n = narrow.View();
    EXPECT_TRUE(n.AtLeft());
    EXPECT_TRUE(n.AtRight());
    EXPECT_EQ(n.HandleKey(Key::Right), ViewAction::None);
    EXPECT_EQ(n.HandleKey(Key::Left), ViewAction::None);
    EXPECT_EQ(n.VisibleCount(), 44);

    // The step stays within 1..25.
    for (int i = 0; i < 30; ++i)
        v.HandleKey(Key::Ins);
    EXPECT_EQ(v.Step(), 25);
    for (int i = 0; i < 30; ++i)
        v.HandleKey(Key::Del);
    EXPECT_EQ(v.Step(), 1);
}

TEST(ViewState, FreezesTheChosenLeftColumns)
{
    ViewFixture f(5, 120);
    ViewState v = f.View();
    v.HandleKey(Key::Ins); // the horizontal step is now 11 columns
    v.HandleKey(Key::Right);
    ASSERT_TRUE(v.BeginFreeze());
    EXPECT_EQ(v.ScrollStart(), 1);
    EXPECT_EQ(v.Step(), 1);
    for (int i = 0; i < 8; ++i)
        v.MoveSplit(1);
    v.MoveSplit(-1);
    EXPECT_EQ(v.Split(), 9);
    v.EndFreeze();
    EXPECT_TRUE(v.Frozen());
    EXPECT_EQ(v.Step(), 11);
    EXPECT_EQ(v.FrozenWidth(), 10);
    EXPECT_EQ(v.VisibleCount(), 71);
    EXPECT_EQ(v.FrozenPart(f.body[0]), f.body[0].substr(0, 9));
    v.HandleKey(Key::Right);
    EXPECT_EQ(v.ScrollStart(), 21);
    EXPECT_EQ(v.ScrollPart(f.body[0]), f.body[0].substr(20, 71));

    // F2 again switches freezing off.
    EXPECT_FALSE(v.BeginFreeze());
    EXPECT_FALSE(v.Frozen());
    EXPECT_EQ(v.FrozenWidth(), 1);
    EXPECT_EQ(v.ScrollStart(), 1);

    // The split stays within the window.
    ASSERT_TRUE(v.BeginFreeze());
    for (int i = 0; i < 100; ++i)
        v.MoveSplit(1);
    EXPECT_EQ(v.Split(), 80);
    for (int i = 0; i < 100; ++i)
        v.MoveSplit(-1);
    EXPECT_EQ(v.Split(), 1);
}

TEST(ViewState, StatusLineAndItsMouseColumns)
{
    ViewFixture f(5, 44);
    ViewState v = f.View();
    auto items = v.StatusLine();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, "\x18 \x19 \x1A \x1B PgUp PgDn");
    EXPECT_EQ(items[1].col, 20);
    EXPECT_EQ(items[1].text, M("F2-ФИКСИРАНЕ/ОТМЯНА"));
    EXPECT_EQ(items[2].text, M("Enter-ПЕЧАТ"));
    EXPECT_EQ(items[5].col, 78);
    EXPECT_EQ(items[5].text, "10");

    struct Case {
        int col;
        Key key;
    } cases[] = {{1, Key::Up},     {2, Key::None},  {3, Key::Down},  {5, Key::Right},
                 {7, Key::Left},   {9, Key::PgUp},  {12, Key::PgUp}, {13, Key::None},
                 {14, Key::PgDn},  {17, Key::PgDn}, {20, Key::F2},   {38, Key::F2},
                 {40, Key::Enter}, {50, Key::Enter}, {52, Key::Esc}, {60, Key::Esc},
                 {62, Key::Ins},   {64, Key::Ins},  {66, Key::Del},  {68, Key::Del},
                 {70, Key::None}};
    for (const auto &c : cases)
        EXPECT_EQ(v.MouseKey(c.col), c.key) << "column " << c.col;
}

TEST(ViewState, LongerWindowKeepsTheFirstLineShown)
{
    ViewFixture f(100, 44);
    ViewState v = f.View();
    v.HandleKey(Key::PgDn);
    v.HandleKey(Key::PgDn); // lines 33..48
    v.SetBottom(49);        // 50-line screen: 41 rows
    EXPECT_EQ(v.Rows(), 41);
    EXPECT_EQ(v.PageCount(), 3);
    EXPECT_EQ(v.Page(), 1);
    v.SetBottom(24);
    EXPECT_EQ(v.Rows(), 16);
    EXPECT_EQ(v.Page(), 1);
}

TEST(ViewState, ReportWithoutBodyStillShowsOnePage)
{
    ViewFixture f(0, 0, 1, 2);
    f.report.title = {"------------", "| A  |  B  |"};
    ViewState v = f.View();
    EXPECT_EQ(v.PageCount(), 1);
    EXPECT_EQ(v.LineWidth(), 12);
    EXPECT_EQ(v.ScrollPart(f.report.title[1]), "| A  |  B  |");
    EXPECT_EQ(v.HandleKey(Key::Down), ViewAction::MoveLine);
}
