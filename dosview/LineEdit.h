// The one-line editor and the number check of the number entry, apart from drawing.
#pragma once

#include "Keys.h"

#include <optional>
#include <string>
#include <vector>

namespace pageview {

class LineEditor {
public:
    enum class Result { Continue, Accept, Escape, Terminator };

    // allowed: the bytes that may be typed (empty: every byte 32..255).
    LineEditor(std::string text, int fieldLength, std::string allowed = {},
               std::vector<Key> terminators = {});

    Result Handle(const KeyEvent &ev);
    // The text as edited (trimmed once editing has ended).
    const std::string &Text() const { return mText; }
    int Cursor() const { return mCursor; }
    bool Insert() const { return mInsert; }
    Key ExitKey() const { return mExitKey; }

private:
    bool Allowed(unsigned char ch) const;
    int WordStartBefore(int pos) const;
    int WordStartAfter(int pos) const;
    Result Finish(Result r, Key k);

    std::string mText, mOriginal, mAllowed;
    std::vector<Key> mTerminators;
    int mLength;
    int mCursor = 0;
    bool mInsert = true;
    Key mExitKey = Key::None;
};

// The value of a number entry's text, or nothing when it is not a whole number or lies
// outside min..max (no limits when the two are equal).
std::optional<long> ParseNumberEntry(const std::string &text, long min, long max);

} // namespace pageview
