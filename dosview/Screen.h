// The DOS text screen on an ncursesw terminal: colours of DOS attributes, MIK text drawn as
// Unicode, framed windows on panels, the message boxes, the line editor and the keys.
#pragma once

#include "Colors.h"
#include "Keys.h"

#include <string>
#include <vector>

typedef struct _win_st WINDOW;
typedef struct panel PANEL;

namespace pageview::screen {

void Init();
void Shutdown();
bool Monochrome();
int Lines();
// The 40-column text modes (0 and 1): message boxes take their own place there.
bool FortyColumns();

// The curses attribute of a DOS attribute (bright foregrounds bold, blinking backgrounds
// as their dark colour).
int AttrOf(Attr a, bool blink = false);

// Writes MIK bytes at a 0-based position of a window.
void Put(WINDOW *w, int row, int col, const std::string &mik, int attr);
void Fill(WINDOW *w, int row, int col, int count, int attr);
// Brings the terminal up to date: the background, then the panels over it.
void Refresh();

KeyEvent ReadKey();
// A key that is already waiting, or Key::None.
KeyEvent PollKey();
void Tone();

// A framed window on a panel that restores what it covers when it goes.
class Frame {
public:
    // Screen columns and rows, 1-based, frame included.
    Frame(int x1, int y1, int x2, int y2, Attr body, Attr frame, const std::string &headerMik,
          Attr header, bool blinkHeader = false);
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    WINDOW *Win() const { return mWin; }
    bool Ok() const { return mWin != nullptr; }
    int Width() const { return mWidth; }
    // Clears the inside in the body colour.
    void Clear();
    int BodyAttr() const { return mBody; }

private:
    WINDOW *mWin = nullptr;
    PANEL *mPanel = nullptr;
    int mWidth = 0, mHeight = 0;
    int mBody = 0;
};

enum class KeySet { AnyKey, YesNo, Yes, Empty };

// The framed message box: lines 1-5 in the body, line 6 two rows lower in the header
// colour. With KeySet::Empty the box stays open until CloseMessageBox.
bool MessageBox(const std::string &header, const std::vector<std::string> &lines, bool tone,
                KeySet keys);
void CloseMessageBox();

// The fatal error box; ends the program with exit code 0.
[[noreturn]] void FatalBox(int kind);

// Edits a line in place at a 0-based window position; returns the exit key (Enter, Esc or
// a terminator) and leaves the trimmed text in `text`.
Key EditLine(WINDOW *w, int row, int col, int length, int attr, std::string &text,
             const std::string &allowed, const std::vector<Key> &terminators);
// Edits a number; refuses values that are not numbers or lie outside min..max.
Key EditNumber(WINDOW *w, int row, int col, int width, int attr, long min, long max,
               long &value, const std::vector<Key> &terminators);

} // namespace pageview::screen
