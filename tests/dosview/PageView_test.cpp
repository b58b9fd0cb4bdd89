// PAGEVIEW itself on a terminal: a detached tmux session of a fixed size runs it, keys are
// sent to it and the screen is read back.
#include "Util.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

std::string Run(const std::string &cmd)
{
    std::string out;
    std::FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

std::string Quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool HaveTmux()
{
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// One private tmux server with one window, 80 x 25 unless told.
class Terminal {
public:
    Terminal(const std::string &dir, const std::string &command, int columns = 80)
        // A server of its own each time: the one a case before killed may still be going away.
        : mSocket("pageview-test-" + std::to_string(getpid()) + "-" + std::to_string(++sCount))
    {
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANG", "C.UTF-8", 1);
        std::string inner = "cd " + Quote(dir) + " && LANG=C.UTF-8 LC_ALL=C.UTF-8 " + command +
                            "; echo RC=$?; sleep 120";
        Tmux("new-session -d -s pv -x " + std::to_string(columns) + " -y 25 " + Quote(inner));
    }
    ~Terminal() { Tmux("kill-server"); }

    std::string Tmux(const std::string &args)
    {
        return Run("tmux -u -f /dev/null -L " + mSocket + " " + args + " 2>&1");
    }
    std::string Screen() { return Tmux("capture-pane -p -t pv"); }
    void Keys(const std::string &keys) { Tmux("send-keys -t pv " + keys); }

    // Waits until the screen shows every text, for at most 15 seconds.
    bool WaitFor(std::initializer_list<std::string> texts)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            std::string s = Screen();
            bool all = true;
            for (const auto &t : texts)
                all = all && s.find(t) != std::string::npos;
            if (all)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    static inline int sCount = 0;
    std::string mSocket;
};

const std::string kPageView = std::string(MIRT_BIN_DIR) + "/PAGEVIEW";

} // namespace

TEST(PageViewTerminal, PagesThroughAReport)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    WriteBytes(dir / "DOSSPR.TXT", ReadBytes(Fixture("report.txt")));
    Terminal term(dir.path.string(), Quote(kPageView) + " DOSSPR.TXT");
    ASSERT_TRUE(term.WaitFor({"СТР.1-5", "ОБОРОТНА ВЕДОМОСТ", "РЕД 016 НА СПРАВКАТА",
                              "ESC-ИЗХОД", "Ins/Del-СТЪПКА: 10"}))
        << term.Screen();
    EXPECT_EQ(term.Screen().find("РЕД 017"), std::string::npos);

    term.Keys("NPage");
    ASSERT_TRUE(term.WaitFor({"СТР.2-", "РЕД 017 НА СПРАВКАТА", "РЕД 032 НА СПРАВКАТА"}))
        << term.Screen();
    EXPECT_EQ(term.Screen().find("РЕД 016"), std::string::npos);

    term.Keys("Escape");
    ASSERT_TRUE(term.WaitFor({"RC=0"})) << term.Screen();
    // The page file and the colour sets are left in the current directory.
    EXPECT_EQ(std::filesystem::file_size(dir / "SPR.LST"), 72u * 256u);
    EXPECT_EQ(std::filesystem::file_size(dir / "COLORS.DAT"), 18u * 268u);
}

TEST(PageViewTerminal, WithoutAFileShowsTheUsage)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    Terminal term(dir.path.string(), Quote(kPageView));
    ASSERT_TRUE(term.WaitFor({"МОЛЯ ИЗПОЛЗВАЙТЕ ФОРМАТ: PAGEVIEW  <ИМЕ НА ФАЙЛ>",
                              "НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ..."}))
        << term.Screen();
    term.Keys("x");
    ASSERT_TRUE(term.WaitFor({"RC=0"})) << term.Screen();
}

TEST(PageViewTerminal, MessageBoxOfTheFortyColumnScreenTakesColumnsOneToFortyRowsTenToNineteen)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    Terminal term(dir.path.string(), Quote(kPageView) + " NONE.TXT", 40);
    ASSERT_TRUE(term.WaitFor({"ВНИМАНИЕ"})) << term.Screen();
    std::vector<std::string> rows;
    std::string screen = term.Screen(), line;
    for (char c : screen + "\n") {
        if (c == '\n') {
            rows.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    ASSERT_GE(rows.size(), 20u) << screen;
    // Rows 10 and 19 (1-based) are the frame: a corner at column 1.
    EXPECT_EQ(rows[9].rfind("\u250C", 0), 0u) << screen;
    EXPECT_EQ(rows[18].rfind("\u2514", 0), 0u) << screen;
    EXPECT_NE(rows[9].find("ВНИМАНИЕ"), std::string::npos) << screen;
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(rows[r].find_first_not_of(' '), std::string::npos) << "row " << r + 1 << "\n" << screen;
    term.Keys("Enter");
    ASSERT_TRUE(term.WaitFor({"RC=0"})) << term.Screen();
}

TEST(PageViewTerminal, MissingReportIsReportedAndEndsWithZero)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    Terminal term(dir.path.string(), Quote(kPageView) + " NONE.TXT");
    ASSERT_TRUE(term.WaitFor({"ВНИМАНИЕ", "ПРИ ЗАРЕЖДАНЕ НА ФАЙЛА ЗА ПЕЧАТ: NONE.TXT"}))
        << term.Screen();
    term.Keys("Enter");
    ASSERT_TRUE(term.WaitFor({"RC=0"})) << term.Screen();
}

TEST(PageViewTerminal, PrintsToAFileAndReturnsToTheSamePage)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    WriteBytes(dir / "DOSSPR.TXT", ReadBytes(Fixture("report.txt")));
    WriteBytes(dir / "PRINTDOS.INI", "KIND=MATRIX\r\nPORT=LPT1\r\nMARGIN=0\r\n");
    Terminal term(dir.path.string(), Quote(kPageView) + " DOSSPR.TXT");
    ASSERT_TRUE(term.WaitFor({"СТР.1-5"})) << term.Screen();
    term.Keys("NPage");
    ASSERT_TRUE(term.WaitFor({"СТР.2-5"})) << term.Screen();
    term.Keys("Down Down Enter");
    ASSERT_TRUE(term.WaitFor({"ПЕЧАТ", "ИЗХОДНО У-ВО:", "ПРИНТЕР"})) << term.Screen();
    term.Keys("Space Down");
    ASSERT_TRUE(term.WaitFor({"ИМЕ НА ФАЙЛ:"})) << term.Screen();
    term.Keys("'изход.txt' Enter");
    ASSERT_TRUE(term.WaitFor({"ОТ СТРАНИЦА < 1>:"})) << term.Screen();
    term.Keys("F10");
    ASSERT_TRUE(term.WaitFor({"СТР.2-5", "РЕД 017 НА СПРАВКАТА"})) << term.Screen();
    EXPECT_EQ(ReadBytes(dir / "изход.txt"), ReadBytes(Fixture("print-matrix.txt")));
    term.Keys("Escape");
    ASSERT_TRUE(term.WaitFor({"RC=0"})) << term.Screen();
}

TEST(PageViewTerminal, OpensTheReportThatTheProgramWrites)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    WriteBytes(dir / "DOSSPR.TXT", ReadBytes(std::string(MIRT_FIXTURES_DIR) + "/output/DOSSPR.TXT"));
    Terminal term(dir.path.string(), Quote(kPageView) + " DOSSPR.TXT");
    ASSERT_TRUE(term.WaitFor({"СТР.1-1", "СМЕТКА: 401", "|401   |ДОСТАВЧИЦИ          |     1234.50|",
                              "|СМЕТКА|    НАИМЕНОВАНИЕ    |    СУМА    |"}))
        << term.Screen();
    term.Keys("Escape");
    ASSERT_TRUE(term.WaitFor({"RC=0"})) << term.Screen();
}
