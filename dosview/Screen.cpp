#include "Screen.h"

#include "LineEdit.h"
#include "Mik.h"
#include "StrUtil.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <ncursesw/curses.h>
#include <ncursesw/panel.h>

namespace pageview::screen {

namespace {

bool gColour = false;
int gCtrlLeft = -1, gCtrlRight = -1, gCtrlEnd = -1;
std::unique_ptr<Frame> gOpenBox;

constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

int KeyCode(const char *cap)
{
    char *seq = tigetstr(const_cast<char *>(cap));
    if (!seq || seq == reinterpret_cast<char *>(-1))
        return -1;
    int code = key_defined(seq);
    return code > 0 ? code : -1;
}

KeyEvent FromCurses(int rc, wint_t ch)
{
    KeyEvent ev;
    if (rc == ERR)
        return ev;
    if (rc == KEY_CODE_YES) {
        int k = static_cast<int>(ch);
        if (k == gCtrlLeft) return {Key::CtrlLeft};
        if (k == gCtrlRight) return {Key::CtrlRight};
        if (k == gCtrlEnd) return {Key::CtrlEnd};
        switch (k) {
        case KEY_UP: return {Key::Up};
        case KEY_DOWN: return {Key::Down};
        case KEY_LEFT: return {Key::Left};
        case KEY_RIGHT: return {Key::Right};
        case KEY_PPAGE: return {Key::PgUp};
        case KEY_NPAGE: return {Key::PgDn};
        case KEY_HOME: return {Key::Home};
        case KEY_END: return {Key::End};
        case KEY_IC: return {Key::Ins};
        case KEY_DC: return {Key::Del};
        case KEY_BACKSPACE: return {Key::Backspace};
        case KEY_ENTER: return {Key::Enter};
        case KEY_F(1): return {Key::F1};
        case KEY_F(2): return {Key::F2};
        case KEY_F(7): return {Key::F7};
        case KEY_F(10): return {Key::F10};
        case KEY_RESIZE: return {Key::Resize};
        case KEY_MOUSE: {
            MEVENT m;
            if (getmouse(&m) == OK &&
                (m.bstate & (BUTTON1_CLICKED | BUTTON1_PRESSED | BUTTON1_DOUBLE_CLICKED)))
                return {Key::Mouse, 0, m.x + 1, m.y + 1};
            return ev;
        }
        default: return ev;
        }
    }
    switch (ch) {
    case '\n':
    case '\r': return {Key::Enter};
    case '\t': return {Key::Tab};
    case 8:
    case 127: return {Key::Backspace};
    case 27: {
        // Alt-letter arrives as Esc followed by the letter.
        nodelay(stdscr, TRUE);
        wint_t next;
        int r = wget_wch(stdscr, &next);
        nodelay(stdscr, FALSE);
        if (r == OK) {
            switch (next) {
            case 'w': case 'W': return {Key::AltW};
            case 'e': case 'E': return {Key::AltE};
            case 'b': case 'B': return {Key::AltB};
            case 'y': case 'Y': return {Key::AltY};
            case 'r': case 'R': return {Key::AltR};
            default: unget_wch(static_cast<wchar_t>(next)); break;
            }
        } else if (r == KEY_CODE_YES) {
            unget_wch(static_cast<wchar_t>(next));
        }
        return {Key::Esc};
    }
    default: break;
    }
    if (ch < 32)
        return ev;
    unsigned char b = UnicodeToMik(static_cast<char32_t>(ch));
    if (!b)
        return ev;
    return {Key::Char, b};
}

} // namespace

void Init()
{
    std::setlocale(LC_ALL, "");
    if (!std::getenv("ESCDELAY"))
        set_escdelay(60);
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED | BUTTON1_DOUBLE_CLICKED, nullptr);
    mouseinterval(0);
    gColour = has_colors();
    if (gColour) {
        start_color();
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                init_pair(static_cast<short>(1 + fg * 8 + bg), kCursesColour[fg],
                          kCursesColour[bg]);
    }
    gCtrlLeft = KeyCode("kLFT5");
    gCtrlRight = KeyCode("kRIT5");
    gCtrlEnd = KeyCode("kEND5");
}

void Shutdown()
{
    gOpenBox.reset();
    curs_set(1);
    endwin();
}

bool Monochrome()
{
    return !gColour;
}

int Lines()
{
    return LINES;
}

bool FortyColumns()
{
    // A DOS screen had 40 or 80 columns: a terminal narrower than 80 is the 40-column one.
    return COLS < 80;
}

int AttrOf(Attr a, bool blink)
{
    int attr = 0;
    if (gColour) {
        attr = COLOR_PAIR(1 + (a.fg & 7) * 8 + (a.bg & 7));
        if (a.fg & 8)
            attr |= A_BOLD;
    } else {
        if (a.bg & 7)
            attr |= A_REVERSE;
        if (a.fg & 8)
            attr |= A_BOLD;
    }
    if (blink)
        attr |= A_BLINK;
    return attr;
}

void Put(WINDOW *w, int row, int col, const std::string &mik, int attr)
{
    if (!w || mik.empty())
        return;
    std::wstring ws;
    ws.reserve(mik.size());
    for (unsigned char b : mik)
        ws += static_cast<wchar_t>(MikToUnicode(b));
    wattrset(w, attr);
    int room = getmaxx(w) - col;
    if (room <= 0 || row < 0 || row >= getmaxy(w))
        return;
    mvwaddnwstr(w, row, col, ws.c_str(), std::min<int>(room, static_cast<int>(ws.size())));
}

void Fill(WINDOW *w, int row, int col, int count, int attr)
{
    if (count > 0)
        Put(w, row, col, std::string(static_cast<size_t>(count), ' '), attr);
}

void Refresh()
{
    wnoutrefresh(stdscr);
    for (PANEL *p = panel_above(nullptr); p; p = panel_above(p))
        touchwin(panel_window(p));
    update_panels();
    doupdate();
}

KeyEvent ReadKey()
{
    for (;;) {
        wint_t ch;
        int rc = wget_wch(stdscr, &ch);
        KeyEvent ev = FromCurses(rc, ch);
        if (ev.key != Key::None)
            return ev;
    }
}

KeyEvent PollKey()
{
    nodelay(stdscr, TRUE);
    wint_t ch;
    int rc = wget_wch(stdscr, &ch);
    nodelay(stdscr, FALSE);
    return FromCurses(rc, ch);
}

void Tone()
{
    beep();
}

Frame::Frame(int x1, int y1, int x2, int y2, Attr body, Attr frame, const std::string &headerMik,
             Attr header, bool blinkHeader)
{
    mWidth = x2 - x1 + 1;
    mHeight = y2 - y1 + 1;
    mWin = newwin(mHeight, mWidth, y1 - 1, x1 - 1);
    if (!mWin)
        return;
    mPanel = new_panel(mWin);
    mBody = AttrOf(body);
    int fa = AttrOf(frame);
    const std::string top = std::string(1, '\xDA') + std::string(mWidth - 2, '\xC4') + '\xCF';
    const std::string bottom = std::string(1, '\xC0') + std::string(mWidth - 2, '\xC4') + '\xD9';
    Put(mWin, 0, 0, top, fa);
    for (int r = 1; r < mHeight - 1; ++r) {
        Put(mWin, r, 0, "\xD3", fa);
        Put(mWin, r, mWidth - 1, "\xD3", fa);
    }
    // The bottom right corner is written last so that the cursor never has to wrap.
    Put(mWin, mHeight - 1, 0, bottom, fa);
    Clear();
    if (!headerMik.empty()) {
        int col = std::max(1, (mWidth - static_cast<int>(headerMik.size())) / 2);
        Put(mWin, 0, col, headerMik.substr(0, mWidth - 2), AttrOf(header, blinkHeader));
    }
}

Frame::~Frame()
{
    if (mPanel)
        del_panel(mPanel);
    if (mWin)
        delwin(mWin);
    touchwin(stdscr);
    Refresh();
}

void Frame::Clear()
{
    for (int r = 1; r < mHeight - 1; ++r)
        Fill(mWin, r, 1, mWidth - 2, mBody);
}

namespace {

bool InSet(const KeyEvent &ev, KeySet keys, bool &yes)
{
    unsigned char c = ev.ch;
    bool isYes = ev.key == Key::Char && (c == 'D' || c == 'd' || c == 0x84 || c == 0xA4);
    bool isNo = ev.key == Key::Char && (c == 'N' || c == 'n' || c == 0x8D || c == 0xAD);
    yes = isYes;
    switch (keys) {
    case KeySet::AnyKey: return ev.key == Key::Enter || (ev.key == Key::Char && c >= 32);
    case KeySet::YesNo: return isYes || isNo;
    default: return true;
    }
}

} // namespace

bool MessageBox(const std::string &header, const std::vector<std::string> &lines, bool tone,
                KeySet keys)
{
    gOpenBox.reset();
    // Columns 10-70, rows 9-16 inside the frame; the 40-column screen has no room around its
    // columns 1-40, rows 10-19, so there the frame is their border.
    auto box = FortyColumns()
                   ? std::make_unique<Frame>(1, 10, 40, 19, Attr{15, 4}, Attr{15, 4}, header, Attr{14, 0})
                   : std::make_unique<Frame>(9, 8, 71, 17, Attr{15, 4}, Attr{15, 4}, header, Attr{14, 0});
    if (box->Ok()) {
        int inner = box->Width() - 2;
        for (size_t i = 0; i < lines.size() && i < 6; ++i) {
            std::string s = mirtcore::Pad(lines[i], inner).substr(0, inner);
            int row = i < 5 ? static_cast<int>(i) + 1 : 7;
            Put(box->Win(), row, 1, s, i < 5 ? box->BodyAttr() : AttrOf(Attr{14, 0}));
        }
    }
    Refresh();
    if (tone)
        Tone();
    bool yes = false;
    switch (keys) {
    case KeySet::Empty:
        gOpenBox = std::move(box);
        return false;
    case KeySet::Yes:
        InSet(ReadKey(), keys, yes);
        return yes;
    default:
        for (;;) {
            KeyEvent ev = ReadKey();
            if (ev.key == Key::Resize) {
                Refresh();
                continue;
            }
            if (InSet(ev, keys, yes))
                return yes;
        }
    }
}

void CloseMessageBox()
{
    gOpenBox.reset();
}

void FatalBox(int kind)
{
    std::string second = kind == 1
        ? Mik("СЪЖАЛЯВАМ, МАХ ДОСТЪПНА ПАМЕТ ПОД ДОС = 0 БАЙТА.")
        : Mik("ГРЕШКА ПРИ ВИЗУАЛИЗАЦИЯ НА СПРАВКАТА!");
    MessageBox(Mik("  ФАТАЛНА ГРЕШКА  "),
               {"", second, Mik("НЕВЪЗМОЖНО ОТПЕЧАТВАНЕ !"), "", "",
                Mik("НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ...")},
               true, KeySet::AnyKey);
    Shutdown();
    std::exit(0);
}

Key EditLine(WINDOW *w, int row, int col, int length, int attr, std::string &text,
             const std::string &allowed, const std::vector<Key> &terminators)
{
    LineEditor ed(text, length, allowed, terminators);
    curs_set(1);
    for (;;) {
        Put(w, row, col, mirtcore::Pad(ed.Text(), length), attr);
        wmove(w, row, col + ed.Cursor());
        curs_set(ed.Insert() ? 1 : 2);
        Refresh();
        wmove(w, row, col + ed.Cursor());
        wrefresh(w);
        KeyEvent ev = ReadKey();
        if (ev.key == Key::Resize)
            continue;
        if (ed.Handle(ev) != LineEditor::Result::Continue)
            break;
    }
    curs_set(0);
    text = ed.Text();
    Put(w, row, col, mirtcore::Pad(text, length), attr);
    return ed.ExitKey();
}

Key EditNumber(WINDOW *w, int row, int col, int width, int attr, long min, long max,
               long &value, const std::vector<Key> &terminators)
{
    std::string text = std::to_string(value);
    for (;;) {
        Key k = EditLine(w, row, col, width, attr, text, "0123456789+- ", terminators);
        if (k == Key::Esc || k == Key::CtrlEnd)
            return k;
        if (auto v = ParseNumberEntry(text, min, max)) {
            value = *v;
            return k;
        }
        if (width < 39) {
            Tone();
        } else {
            Put(w, row, col, Mik(" Невалидно число. Натиснете клавиш... "), attr);
            Refresh();
            ReadKey();
        }
    }
}

} // namespace pageview::screen
