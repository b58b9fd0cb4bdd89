// The report viewer's state and page arithmetic, apart from drawing: which body lines a
// page shows, the highlighted row, sideways scrolling, the frozen columns and the step.
#pragma once

#include "Keys.h"
#include "Report.h"

#include <functional>
#include <string>
#include <vector>

namespace pageview {

// What the screen must redraw after a key.
enum class ViewAction { None, MoveLine, Page, Full, Status, Freeze, LineMode, Print, Quit };

struct StatusItem {
    int col;           // 1-based screen column
    std::string text;  // DOS code page
    int highlight;     // leading characters in the highlight colour
};

class ViewState {
public:
    using LineSource = std::function<std::string(int32_t)>;

    ViewState(const Report &report, LineSource source, int x1, int y1, int x2, int y2,
              bool enterAllowed);

    ViewAction HandleKey(Key key);

    // Refills the current page from its first record, keeping the cursor row (after printing).
    void RefillPage();
    // The window's last row moved (43/50-line mode, terminal resize).
    void SetBottom(int y2);

    // F2: resets the view to nothing frozen and step 1; true when a split is to be chosen,
    // false when freezing was switched off.
    bool BeginFreeze();
    void MoveSplit(int delta);
    void EndFreeze();
    int Split() const { return mSplit; }

    // Parts of a title or page line as drawn: the frozen columns and the scrolling part.
    std::string FrozenPart(const std::string &line) const;
    std::string ScrollPart(const std::string &line) const;
    // "СТР." + page + "-" + count, right-aligned in 13 positions.
    std::string PageMark() const;
    std::vector<StatusItem> StatusLine() const;
    // The key a click on status-line column col stands for.
    Key MouseKey(int col) const;

    const std::vector<std::string> &Buffer() const { return mBuffer; }
    int Rows() const { return mRows; }
    int FirstBodyRow() const { return mFirstBodyRow; }
    int WindowWidth() const { return mWinWidth; }
    int LineWidth() const { return mLineWidth; }
    int Cursor() const { return mCursor; }
    int OldCursor() const { return mOldCursor; }
    int Page() const { return mPage; }
    int PageCount() const { return mPageCount; }
    int Top() const { return mTop; }
    int Step() const { return mStep; }
    int FrozenWidth() const { return mF; }
    int ScrollStart() const { return mS; }
    int VisibleCount() const { return mC; }
    bool AtLeft() const { return mAtLeft; }
    bool AtRight() const { return mAtRight; }
    bool Frozen() const { return mFrozen; }
    bool EnterAllowed() const { return mEnterAllowed; }
    int X1() const { return mX1; }
    int Y1() const { return mY1; }
    int Y2() const { return mY2; }

private:
    void Layout();
    void ResetScroll();
    void Fill();

    const Report &mReport;
    LineSource mSource;
    int mX1, mY1, mX2, mY2;
    bool mEnterAllowed;
    int mLineWidth = 0;
    int mRows = 1;
    int mFirstBodyRow = 0;
    int mWinWidth = 80;
    int mF = 1, mS = 1, mC = 0;
    int mStep = 10, mSavedStep = 10;
    bool mAtLeft = true, mAtRight = true;
    int mPage = 1, mPageCount = 1;
    int mTop = 1;
    int mCursor = 1, mOldCursor = 1;
    bool mFrozen = false;
    int mSplit = 2;
    std::vector<std::string> mBuffer;
};

} // namespace pageview
