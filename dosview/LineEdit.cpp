#include "LineEdit.h"

#include "StrUtil.h"

#include <algorithm>

namespace pageview {

LineEditor::LineEditor(std::string text, int fieldLength, std::string allowed,
                       std::vector<Key> terminators)
    : mText(std::move(text)), mOriginal(mText), mAllowed(std::move(allowed)),
      mTerminators(std::move(terminators)), mLength(std::max(1, fieldLength))
{
    if (static_cast<int>(mText.size()) > mLength)
        mText.resize(mLength);
}

bool LineEditor::Allowed(unsigned char ch) const
{
    if (mAllowed.empty())
        return ch >= 32;
    return mAllowed.find(static_cast<char>(ch)) != std::string::npos;
}

int LineEditor::WordStartBefore(int pos) const
{
    while (pos > 0 && mText[pos - 1] == ' ')
        --pos;
    while (pos > 0 && mText[pos - 1] != ' ')
        --pos;
    return pos;
}

int LineEditor::WordStartAfter(int pos) const
{
    int n = static_cast<int>(mText.size());
    while (pos < n && mText[pos] != ' ')
        ++pos;
    while (pos < n && mText[pos] == ' ')
        ++pos;
    return pos;
}

LineEditor::Result LineEditor::Finish(Result r, Key k)
{
    mExitKey = k;
    if (r == Result::Escape)
        mText = mOriginal;
    mText = mirtcore::RTrim(mirtcore::LTrim(mText));
    return r;
}

LineEditor::Result LineEditor::Handle(const KeyEvent &ev)
{
    int n = static_cast<int>(mText.size());
    if (std::find(mTerminators.begin(), mTerminators.end(), ev.key) != mTerminators.end())
        return Finish(Result::Terminator, ev.key);
    switch (ev.key) {
    case Key::Char:
        if (!Allowed(ev.ch))
            break;
        if (mInsert) {
            if (n < mLength)
                mText.insert(mText.begin() + mCursor, static_cast<char>(ev.ch)), ++mCursor;
        } else if (mCursor < n) {
            mText[mCursor++] = static_cast<char>(ev.ch);
        } else if (n < mLength) {
            mText += static_cast<char>(ev.ch);
            ++mCursor;
        }
        break;
    case Key::Left: mCursor = std::max(0, mCursor - 1); break;
    case Key::Right: mCursor = std::min(n, mCursor + 1); break;
    case Key::Home: mCursor = 0; break;
    case Key::End: mCursor = n; break;
    case Key::CtrlLeft: mCursor = WordStartBefore(mCursor); break;
    case Key::CtrlRight: mCursor = WordStartAfter(mCursor); break;
    case Key::Backspace:
        if (mCursor > 0)
            mText.erase(--mCursor, 1);
        break;
    case Key::Del:
        if (mCursor < n)
            mText.erase(mCursor, 1);
        break;
    case Key::AltW: mText.erase(mCursor, WordStartAfter(mCursor) - mCursor); break;
    case Key::AltE: mText.erase(mCursor); break;
    case Key::AltB:
        mText.erase(0, mCursor);
        mCursor = 0;
        break;
    case Key::AltY:
        mText.clear();
        mCursor = 0;
        break;
    case Key::AltR:
        mText = mOriginal;
        mCursor = 0;
        break;
    case Key::Ins: mInsert = !mInsert; break;
    case Key::Enter: return Finish(Result::Accept, Key::Enter);
    case Key::Esc: return Finish(Result::Escape, Key::Esc);
    default: break;
    }
    mCursor = std::clamp(mCursor, 0, static_cast<int>(mText.size()));
    return Result::Continue;
}

std::optional<long> ParseNumberEntry(const std::string &text, long min, long max)
{
    std::string t = mirtcore::Trim(text);
    if (t.empty() || t.size() > 9)
        return std::nullopt;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9')
            return std::nullopt;
    long v = std::stol(t);
    if (min != max && (v < min || v > max))
        return std::nullopt;
    return v;
}

} // namespace pageview
