// Keys as the viewer's logic sees them, apart from how the terminal delivers them.
#pragma once

namespace pageview {

enum class Key {
    None, Char, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, Backspace,
    CtrlLeft, CtrlRight, CtrlEnd, F1, F2, F7, F10, Enter, Esc, Tab,
    AltW, AltE, AltB, AltY, AltR, Mouse, Resize
};

struct KeyEvent {
    Key key = Key::None;
    unsigned char ch = 0; // the DOS-code-page byte of Key::Char
    int col = 0, row = 0; // 1-based screen position of Key::Mouse
};

} // namespace pageview
