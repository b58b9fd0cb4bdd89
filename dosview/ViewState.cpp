#include "ViewState.h"

#include "Mik.h"
#include "StrUtil.h"

#include <algorithm>

namespace pageview {

using mirtcore::Pad;

ViewState::ViewState(const Report &report, LineSource source, int x1, int y1, int x2, int y2,
                     bool enterAllowed)
    : mReport(report), mSource(std::move(source)), mX1(x1), mY1(y1), mX2(x2), mY2(y2),
      mEnterAllowed(enterAllowed)
{
    if (mReport.bodyCount > 0) {
        mLineWidth = static_cast<int>(mSource(1).size());
    } else {
        // No body line gives no width; the titles and rules still deserve to be seen.
        for (const auto &t : mReport.title)
            mLineWidth = std::max(mLineWidth, static_cast<int>(t.size()));
        mLineWidth = std::max(mLineWidth, static_cast<int>(mReport.filler.size()));
        mLineWidth = std::max(mLineWidth, static_cast<int>(mReport.closing.size()));
    }
    mWinWidth = mX2 - mX1 + 1;
    Layout();
    ResetScroll();
    Fill();
}

void ViewState::Layout()
{
    int head = static_cast<int>(mReport.head.size());
    int title = static_cast<int>(mReport.title.size());
    mFirstBodyRow = head + title;
    // Headers and titles that fill the window still leave one body row.
    mRows = std::max(1, (mY2 - mY1 - 1) - head - title + 1);
    int32_t n = mReport.bodyCount;
    mPageCount = std::max<int32_t>(1, n / mRows + (n % mRows ? 1 : 0));
    mPage = std::clamp(mPage, 1, mPageCount);
    mCursor = std::clamp(mCursor, 1, mRows);
}

void ViewState::ResetScroll()
{
    if (mLineWidth > mWinWidth)
        mC = std::max(0, mWinWidth - mF + 1);
    else
        mC = std::max(0, mLineWidth - mF + 1);
    mS = mF;
    mAtLeft = true;
    mAtRight = mLineWidth <= mWinWidth;
}

void ViewState::Fill()
{
    mBuffer.clear();
    for (int i = 0; i < mRows; ++i) {
        int32_t rec = mTop + i;
        if (rec >= 1 && rec <= mReport.bodyCount)
            mBuffer.push_back(Pad(mSource(rec), mLineWidth));
        else
            mBuffer.push_back(Pad(mReport.filler, mLineWidth));
    }
    mBuffer.push_back(Pad(mReport.closing, mLineWidth));
}

void ViewState::RefillPage()
{
    mTop = (mPage - 1) * mRows + 1;
    Fill();
}

void ViewState::SetBottom(int y2)
{
    mY2 = y2;
    int first = mTop;
    Layout();
    mPage = std::clamp((first - 1) / mRows + 1, 1, mPageCount);
    mTop = (mPage - 1) * mRows + 1;
    Fill();
}

ViewAction ViewState::HandleKey(Key key)
{
    mOldCursor = mCursor;
    switch (key) {
    case Key::Up:
        if (mCursor > 1) {
            --mCursor;
            return ViewAction::MoveLine;
        }
        if (mTop > 1) {
            --mTop;
            mPage = (mTop + mRows - 1) / mRows;
            Fill();
            return ViewAction::Page;
        }
        return ViewAction::None;
    case Key::Down:
        if (mCursor < mRows) {
            ++mCursor;
            return ViewAction::MoveLine;
        }
        if (mTop + mRows - 1 < mReport.bodyCount) {
            ++mTop;
            mPage = (mTop + mRows - 1 + mRows - 1) / mRows;
            Fill();
            return ViewAction::Page;
        }
        return ViewAction::None;
    case Key::PgUp:
    case Key::PgDn: {
        int target = mPage + (key == Key::PgUp ? -1 : 1);
        if (target < 1 || target > mPageCount)
            return ViewAction::None;
        mPage = target;
        mCursor = 1;
        RefillPage();
        return ViewAction::Page;
    }
    case Key::Left:
        if (mAtLeft)
            return ViewAction::None;
        if (mS - mStep > mF) {
            mS -= mStep;
        } else {
            mS = mF;
            mAtLeft = true;
        }
        mAtRight = false;
        return ViewAction::Full;
    case Key::Right:
        if (mAtRight)
            return ViewAction::None;
        if (mS + mC + mStep < mLineWidth) {
            mS += mStep;
        } else {
            mS = std::max(mF, mLineWidth - mC + 1);
            mAtRight = true;
        }
        mAtLeft = false;
        return ViewAction::Full;
    case Key::Ins:
        if (mStep < 25)
            ++mStep;
        return ViewAction::Status;
    case Key::Del:
        if (mStep > 1)
            --mStep;
        return ViewAction::Status;
    case Key::F2:
        return ViewAction::Freeze;
    case Key::F7:
        return ViewAction::LineMode;
    case Key::Enter:
        return mEnterAllowed ? ViewAction::Print : ViewAction::None;
    case Key::Esc:
        return ViewAction::Quit;
    default:
        return ViewAction::None;
    }
}

bool ViewState::BeginFreeze()
{
    mSavedStep = mStep;
    mF = 1;
    mStep = 1;
    ResetScroll();
    if (mFrozen) {
        mFrozen = false;
        return false;
    }
    mSplit = 2;
    return true;
}

void ViewState::MoveSplit(int delta)
{
    mSplit = std::clamp(mSplit + delta, 1, mWinWidth);
}

void ViewState::EndFreeze()
{
    mFrozen = true;
    mStep = mSavedStep;
    mF = mSplit + 1;
    ResetScroll();
}

std::string ViewState::FrozenPart(const std::string &line) const
{
    std::string s = Pad(line, mLineWidth);
    return s.substr(0, std::min<size_t>(s.size(), static_cast<size_t>(mF - 1)));
}

std::string ViewState::ScrollPart(const std::string &line) const
{
    std::string s = Pad(line, mLineWidth);
    if (mC <= 0 || static_cast<size_t>(mS - 1) >= s.size())
        return {};
    return s.substr(mS - 1, mC);
}

std::string ViewState::PageMark() const
{
    std::string mark = Mik("СТР.") + std::to_string(mPage) + "-" + std::to_string(mPageCount);
    return mirtcore::LeftPad(mark, 13);
}

std::vector<StatusItem> ViewState::StatusLine() const
{
    std::string arrows;
    for (unsigned char c : {24, 25, 26, 27}) {
        arrows += static_cast<char>(c);
        arrows += ' ';
    }
    std::vector<StatusItem> items = {
        {1, arrows + "PgUp PgDn", 17},
        {20, Mik("F2-ФИКСИРАНЕ/ОТМЯНА"), 2},
    };
    if (mEnterAllowed)
        items.push_back({40, Mik("Enter-ПЕЧАТ"), 5});
    items.push_back({52, Mik("ESC-ИЗХОД"), 3});
    items.push_back({62, Mik("Ins/Del-СТЪПКА:"), 7});
    items.push_back({78, Pad(std::to_string(mStep), 2), 2});
    return items;
}

Key ViewState::MouseKey(int col) const
{
    if (col == 1) return Key::Up;
    if (col == 3) return Key::Down;
    if (col == 5) return Key::Right;
    if (col == 7) return Key::Left;
    if (col >= 9 && col <= 12) return Key::PgUp;
    if (col >= 14 && col <= 17) return Key::PgDn;
    if (col >= 20 && col <= 38) return Key::F2;
    if (col >= 40 && col <= 50) return mEnterAllowed ? Key::Enter : Key::None;
    if (col >= 52 && col <= 60) return Key::Esc;
    if (col >= 62 && col <= 64) return Key::Ins;
    if (col >= 66 && col <= 68) return Key::Del;
    return Key::None;
}

} // namespace pageview
