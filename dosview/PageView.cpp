// PAGEVIEW: shows a DOS report file page by page on the terminal and prints it.
#include "Colors.h"
#include "DosErr.h"
#include "Mik.h"
#include "PrintDriver.h"
#include "PrintSetup.h"
#include "Report.h"
#include "Screen.h"
#include "StrUtil.h"
#include "ViewState.h"

#include <cstdlib>
#include <ncursesw/curses.h>
#include <unistd.h>

using namespace pageview;
using namespace pageview::screen;
using mirtcore::Pad;

namespace {

ColorSets gColors;
PrinterSettings gPrinter;
Report gReport;

const std::string kWarning = " ВНИМАНИЕ ";

std::string CurrentDir()
{
    char buf[4096];
    return getcwd(buf, sizeof buf) ? Utf8ToMik(buf) : std::string();
}

std::string DosError(int code)
{
    return Mik("ДОС-ГРЕШКА:") + mirtcore::UpCaseStrDos(mirtcore::ConvToDOS(mirtcore::DosMessage(code)));
}

// Output that failed ends the program with the run time's error code, after saying why.
[[noreturn]] void IoFailure(int code)
{
    MessageBox(Mik(kWarning), {"", DosError(code), "", "", "", Mik("НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ...")},
               true, KeySet::AnyKey);
    Shutdown();
    std::exit(code);
}

// The print dialog, the printer requests and the progress box on the terminal.
class TerminalPrintUi : public PrintUi {
public:
    void PageFileMissing(const std::string &nameMik) override
    {
        MessageBox(Mik(kWarning),
                   {"", Mik("НА ДИСКА НЕ Е НАМЕРЕН ФАЙЛА С ДАННИТЕ"),
                    Mik("ЗА ПЕЧАТ: ") + nameMik + ".",
                    Mik("НЕВЪЗМОЖНО ОТПЕЧАТВАНЕ НА СПРАВКАТА. "), "",
                    Mik("НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ...")},
                   true, KeySet::AnyKey);
    }

    bool Dialog(const Allowed &allowed, PrintRequest &req) override;

    bool AskPrinter(bool notReady, bool nextSheet) override
    {
        CloseMessageBox();
        std::vector<std::string> lines;
        if (notReady) {
            lines = {Mik("ПЕЧАТАЩОТО УСТРОЙСТВО НЕ Е ВКЛЮЧЕНО"), Mik("ИЛИ НЕ Е ГОТОВО.")};
        } else {
            lines = {"", nextSheet ? Mik("ПОСТАВЕТЕ СЛЕДВАЩИЯ ЛИСТ И")
                                   : Mik("ВКЛЮЧЕТЕ ПРИНТЕРА И ПОСТАВЕТЕ ЛИСТ.")};
        }
        lines.push_back(Mik("НАТИСНЕТЕ КЛАВИШ:"));
        lines.push_back(Mik("\"Д\" -  ЗА ДА ПРОДЪЛЖИТЕ,"));
        lines.push_back(Mik("\"Н\" -  ЗА ОТКАЗ ОТ ПЕЧАТ."));
        for (auto &l : lines)
            l = Pad(l, 38);
        return MessageBox(Mik(" ОТПЕЧАТВАНЕ...  "), lines, notReady, KeySet::YesNo);
    }

    bool PageRange(int pageCount, int &first, int &last) override;

    void Progress(char kind, int page) override
    {
        if (kind == 'P')
            MessageBox(Mik(" ОТПЕЧАТВАНЕ...  "),
                       {"", Pad(Mik("ПЕЧАТ НА СТРАНИЦА: ") + std::to_string(page), 25), "",
                        Pad(Mik("<ESC> - ПРЕКЪСВАНЕ НА ПЕЧАТА"), 25)},
                       false, KeySet::Empty);
        else if (!mFileBoxShown) {
            MessageBox(Mik(" ЗАПИС...  "),
                       {"", Mik("ЗАПИСВАНЕ НА ДАННИТЕ ВЪВ ФАЙЛ!"), "", Mik("МОЛЯ, ПОЧАКАЙТЕ... ")},
                       false, KeySet::Empty);
            mFileBoxShown = true;
        }
    }

    void CloseProgress() override
    {
        CloseMessageBox();
        mFileBoxShown = false;
    }

    bool EscPressed() override
    {
        for (KeyEvent ev = PollKey(); ev.key != Key::None; ev = PollKey())
            if (ev.key == Key::Esc)
                return true;
        return false;
    }

private:
    std::unique_ptr<Frame> PrintWindow()
    {
        auto w = std::make_unique<Frame>(8, 8, 72, 17, Attr{0, 7}, Attr{15, 7}, Mik("  ПЕЧАТ  "),
                                         Attr{15, 0}, true);
        if (!w->Ok())
            FatalBox(3);
        return w;
    }

    bool mFileBoxShown = false;
};

void ShadowLabel(WINDOW *w, int col, int row, const std::string &text, int n, Attr a, Attr b)
{
    Put(w, row, col, text.substr(0, n), AttrOf(a));
    Put(w, row, col + n, text.substr(std::min<size_t>(n, text.size())), AttrOf(b));
    Attr shadow{8, 7};
    Put(w, row, col + static_cast<int>(text.size()), "\xDF", AttrOf(shadow));
    Put(w, row + 1, col + 1, std::string(text.size(), '\xDC'), AttrOf(shadow));
}

bool TerminalPrintUi::Dialog(const Allowed &allowed, PrintRequest &req)
{
    auto win = PrintWindow();
    WINDOW *w = win->Win();
    const int label = AttrOf(Attr{0, 7});
    const int value = AttrOf(Attr{15, 0});
    PrintChoice choice(allowed);
    std::string fileName;
    int field = 0; // 0 device, 1 paper or file name, 2 font
    const int markEnd[3][2] = {{29, 63}, {63, 63}, {32, 32}};

    Put(w, 1, 2, Mik(" ИЗХОДНО У-ВО: "), label);
    Put(w, 5, 2, Mik("    ВИД ШРИФТ:"), label);
    ShadowLabel(w, 12 - 8, 8, Mik("ИНТЕРВАЛ-ПРОМЯНА"), 8, Attr{14, 0}, Attr{15, 0});
    ShadowLabel(w, 35 - 8, 8, Mik("ENTER-ПЕЧАТ"), 5, Attr{14, 0}, Attr{15, 0});
    ShadowLabel(w, 54 - 8, 8, Mik("ESC - ОТКАЗ"), 3, Attr{14, 0}, Attr{15, 0});

    auto draw = [&] {
        for (int f = 0; f < 3; ++f) {
            int row = 1 + 2 * f;
            Put(w, row, 17, " ", label);
            Fill(w, row, 18, 46, label);
        }
        Put(w, 1, 18, Pad(DeviceText(choice.device), 11), value);
        if (choice.ToFile()) {
            Put(w, 3, 2, Mik("  ИМЕ НА ФАЙЛ: "), label);
            Put(w, 3, 18, Pad(fileName, 45), value);
        } else {
            Put(w, 3, 2, Mik("ФОРМАТ-ХАРТИЯ:") + " ", label);
            Put(w, 3, 18, PaperText(choice.paper), value);
        }
        Put(w, 5, 18, FontText(choice.font), value);
        int row = 1 + 2 * field;
        Put(w, row, 17, "\x10", label);
        Put(w, row, markEnd[field][choice.ToFile() ? 1 : 0] , "\x11", label);
        Refresh();
    };

    for (;;) {
        draw();
        KeyEvent ev;
        if (field == 1 && choice.ToFile()) {
            ev.key = EditLine(w, 3, 18, 45, value, fileName, "", {Key::Up, Key::Down});
        } else {
            ev = ReadKey();
        }
        switch (ev.key) {
        case Key::Up: field = (field + 2) % 3; break;
        case Key::Down: field = (field + 1) % 3; break;
        case Key::Char:
            if (ev.ch != ' ')
                break;
            if (field == 0)
                choice.NextDevice();
            else if (field == 1)
                choice.NextPaper();
            else
                choice.NextFont();
            break;
        case Key::Enter: {
            std::string path;
            if (choice.ToFile()) {
                fileName = mirtcore::Trim(fileName);
                if (fileName.empty())
                    break;
                path = MikToUtf8(fileName);
                if (!CanWriteFile(path)) {
                    MessageBox(Mik("  ГРЕШКА... "),
                               {Mik("НЕВАЛИДНО ИМЕ НА   "), Mik("ФАЙЛ ИЛИ ДИРЕКТОРИЯ"), "",
                                Mik("МОЛЯ, ПОПРАВЕТЕ... ")},
                               true, KeySet::AnyKey);
                    break;
                }
            }
            req.kind = OutputKind(choice.device);
            req.fileName = path;
            req.paper = choice.paper;
            req.font = choice.font;
            return true;
        }
        case Key::Esc: return false;
        default: break;
        }
    }
}

bool TerminalPrintUi::PageRange(int pageCount, int &first, int &last)
{
    auto win = PrintWindow();
    WINDOW *w = win->Win();
    const int label = AttrOf(Attr{0, 7});
    const int value = AttrOf(Attr{15, 0});
    long values[2] = {first, last};
    auto caption = [&](int i) {
        const char *text = i == 0 ? "ОТ СТРАНИЦА <" : "ДО СТРАНИЦА <";
        Put(w, 1 + i, 2, Mik(text) + mirtcore::LeftPad(std::to_string(values[i]), 2) + ">:", label);
    };
    for (int i = 0; i < 2; ++i) {
        caption(i);
        Put(w, 1 + i, 21, Pad(std::to_string(values[i]), 3), value);
    }
    std::string f10 = Mik("<F10-ПЕЧАТ>"), end = Mik("<CTRL-END-КРАЙ НА ПЕЧАТ>");
    Put(w, 4, (win->Width() - static_cast<int>(f10.size())) / 2, f10, label);
    Put(w, 5, (win->Width() - static_cast<int>(end.size())) / 2, end, label);
    int field = 0;
    for (;;) {
        Key k = EditNumber(w, 1 + field, 21, 3, value, 1, pageCount, values[field],
                           {Key::Up, Key::Down, Key::F10, Key::CtrlEnd});
        switch (k) {
        case Key::F10:
            first = static_cast<int>(values[0]);
            last = static_cast<int>(values[1]);
            return true;
        // Esc stands for Ctrl-End on terminals that do not send it.
        case Key::CtrlEnd:
        case Key::Esc: return false;
        case Key::Up: field = (field + 1) % 2; break;
        default: field = (field + 1) % 2; break;
        }
    }
}

// The viewer's screen: window rows of the view state drawn on the terminal.
class ViewScreen {
public:
    explicit ViewScreen(ViewState &v) : mV(v) {}

    int ScreenRow(int windowRow) const { return mV.Y1() + windowRow - 2; } // 0-based
    int StatusRow() const { return mV.Y2(); }                              // 0-based

    void DrawAll()
    {
        erase();
        const int normal = AttrOf(ReportText(gColors));
        for (int r = 1; r <= mV.Y2() - mV.Y1() + 1; ++r)
            Fill(stdscr, ScreenRow(r), 0, mV.WindowWidth(), normal);
        for (size_t i = 0; i < gReport.head.size(); ++i)
            Put(stdscr, ScreenRow(static_cast<int>(i) + 1), 0,
                gReport.head[i].substr(0, mV.WindowWidth()), normal);
        DrawTitles(-1);
        DrawPage();
        DrawStatus(false);
        Refresh();
    }

    void DrawTitles(int split)
    {
        int row = static_cast<int>(gReport.head.size()) + 1;
        for (const auto &t : gReport.title)
            DrawLine(row++, t, AttrOf(ReportText(gColors)), split);
    }

    void DrawPage()
    {
        const auto &buf = mV.Buffer();
        for (int i = 0; i < static_cast<int>(buf.size()); ++i) {
            bool high = i + 1 == mV.Cursor() && i < mV.Rows();
            DrawLine(mV.FirstBodyRow() + i + 1, buf[i],
                     AttrOf(high ? HighLine(gColors) : ReportText(gColors)), -1, high);
        }
        DrawMark();
    }

    void DrawRow(int i)
    {
        bool high = i == mV.Cursor();
        DrawLine(mV.FirstBodyRow() + i, mV.Buffer()[i - 1],
                 AttrOf(high ? HighLine(gColors) : ReportText(gColors)), -1, high);
        DrawMark();
    }

    // A title or page line: the frozen columns, then the scrolling part; during the
    // freeze selection the first `split` characters in the frozen colour.
    void DrawLine(int windowRow, const std::string &line, int attr, int split, bool high = false)
    {
        int y = ScreenRow(windowRow);
        Fill(stdscr, y, 0, mV.WindowWidth(), attr);
        if (split >= 0) {
            std::string s = Pad(line, mV.WindowWidth()).substr(0, mV.WindowWidth());
            Put(stdscr, y, 0, s.substr(0, split), AttrOf(FrozenText(gColors)));
            Put(stdscr, y, split, s.substr(split), attr);
            return;
        }
        std::string frozen = mV.FrozenPart(line);
        int frozenAttr = high ? attr : AttrOf(FrozenText(gColors));
        Put(stdscr, y, 0, frozen, mV.Frozen() ? frozenAttr : attr);
        Put(stdscr, y, mV.FrozenWidth() - 1, mV.ScrollPart(line), attr);
    }

    void DrawMark()
    {
        int y = ScreenRow(1);
        const int normal = AttrOf(ReportText(gColors));
        Fill(stdscr, y, mV.WindowWidth() - 12, 12, normal);
        Put(stdscr, y, mV.WindowWidth() - 13, mV.PageMark(), normal);
    }

    void DrawStatus(bool blinkF2)
    {
        int y = StatusRow();
        Fill(stdscr, y, 0, 80, AttrOf(Attr{15, 0}));
        for (const auto &item : mV.StatusLine()) {
            bool blink = blinkF2 && item.col == 20;
            Put(stdscr, y, item.col - 1, item.text.substr(0, item.highlight),
                AttrOf(StatusHigh(gColors), blink));
            if (static_cast<int>(item.text.size()) > item.highlight)
                Put(stdscr, y, item.col - 1 + item.highlight, item.text.substr(item.highlight),
                    AttrOf(StatusText(gColors)));
        }
    }

private:
    ViewState &mV;
};

KeyEvent ViewerKey(const ViewState &v, int statusRow)
{
    for (;;) {
        KeyEvent ev = ReadKey();
        if (ev.key != Key::Mouse)
            return ev;
        if (ev.row - 1 == statusRow) {
            Key k = v.MouseKey(ev.col);
            if (k != Key::None)
                return {k};
        }
    }
}

void ViewReport(const std::string &pageFile, int x1, int y1, int x2, int y2, bool enterAllowed)
{
    PageFile pages;
    if (!pages.Open(pageFile)) {
        MessageBox(Mik(kWarning),
                   {"", Mik("НА ДИСКА НЕ Е НАМЕРЕН ФАЙЛА С ДАННИ ЗА"),
                    Mik("ПЕЧАТ: ") + Utf8ToMik(pageFile) + ".",
                    Pad(Mik("ОТПЕЧАТВАНЕТО НА СПРАВКАТА Е НЕВЪЗМОЖНО!"), 40), "",
                    Mik("НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ...")},
                   true, KeySet::AnyKey);
        return;
    }
    ViewState v(gReport, [&](int32_t n) { return pages.Read(n); }, x1, y1, x2, y2, enterAllowed);
    ViewScreen scr(v);
    bool bigMode = false;
    scr.DrawAll();

    for (;;) {
        KeyEvent ev = ViewerKey(v, scr.StatusRow());
        if (ev.key == Key::Resize) {
            if (bigMode && Lines() < v.Y2() + 1) {
                bigMode = false;
                v.SetBottom(y2);
            }
            scr.DrawAll();
            continue;
        }
        switch (v.HandleKey(ev.key)) {
        case ViewAction::MoveLine:
            scr.DrawRow(v.OldCursor());
            scr.DrawRow(v.Cursor());
            Refresh();
            break;
        case ViewAction::Page:
            scr.DrawPage();
            Refresh();
            break;
        case ViewAction::Full:
            scr.DrawAll();
            break;
        case ViewAction::Status:
            scr.DrawStatus(false);
            Refresh();
            break;
        case ViewAction::Freeze: {
            bool select = v.BeginFreeze();
            scr.DrawAll();
            if (!select)
                break;
            auto drawSplit = [&] {
                if (gReport.title.empty())
                    scr.DrawLine(v.FirstBodyRow() + v.Cursor(), v.Buffer()[v.Cursor() - 1],
                                 AttrOf(HighLine(gColors)), v.Split());
                else
                    scr.DrawTitles(v.Split());
                scr.DrawStatus(true);
                Refresh();
            };
            drawSplit();
            for (;;) {
                KeyEvent k = ViewerKey(v, scr.StatusRow());
                if (k.key == Key::F2)
                    break;
                if (k.key == Key::Right)
                    v.MoveSplit(1);
                else if (k.key == Key::Left)
                    v.MoveSplit(-1);
                else if (k.key == Key::Resize)
                    scr.DrawAll();
                drawSplit();
            }
            v.EndFreeze();
            scr.DrawAll();
            break;
        }
        case ViewAction::LineMode: {
            // 43 or 50 lines where the terminal has them.
            int rows = Lines() >= 50 ? 50 : Lines() >= 43 ? 43 : 0;
            if (bigMode) {
                bigMode = false;
                v.SetBottom(y2);
            } else if (rows) {
                bigMode = true;
                v.SetBottom(y2 + rows - 25);
            }
            scr.DrawAll();
            break;
        }
        case ViewAction::Print: {
            pages.Close();
            TerminalPrintUi ui;
            try {
                PrintReport(pageFile, gReport, gPrinter, ui);
            } catch (const IoError &e) {
                IoFailure(e.dosCode);
            }
            CloseMessageBox();
            pages.Open(pageFile);
            v.RefillPage();
            scr.DrawAll();
            break;
        }
        case ViewAction::Quit:
            return;
        default:
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    Init();
    InitColors("COLORS.DAT", Monochrome(), gColors);
    gPrinter = ReadPrintDosIni("PRINTDOS.INI");
    bkgdset(AttrOf(Attr{7, 0}));
    erase();
    Refresh();

    if (argc < 2) {
        Put(stdscr, 0, 0, Mik("МОЛЯ ИЗПОЛЗВАЙТЕ ФОРМАТ: PAGEVIEW  <ИМЕ НА ФАЙЛ>"), AttrOf(Attr{7, 0}));
        Put(stdscr, 1, 0, Mik("НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ..."), AttrOf(Attr{7, 0}));
        Refresh();
        KeyEvent ev;
        do
            ev = ReadKey();
        while (ev.key == Key::Resize || ev.key == Key::Mouse);
        Shutdown();
        return 0;
    }

    LoadResult r = LoadReportFile(argv[1], "SPR.LST", gReport);
    if (r.status == LoadStatus::ReadFailed) {
        Shutdown();
        return r.dosCode;
    }
    if (r.status != LoadStatus::Ok) {
        MessageBox(Mik(kWarning), LoadErrorLines(r, Utf8ToMik(argv[1]), CurrentDir()), true,
                   KeySet::AnyKey);
    } else {
        ViewReport("SPR.LST", 1, 2, 80, 24, true);
    }
    Shutdown();
    return 0;
}
