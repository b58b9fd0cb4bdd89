#include "CodePage.h"
#include "PrintDriver.h"
#include "StrUtil.h"
#include "Util.h"

#include <gtest/gtest.h>

using namespace pageview;

namespace {

// Answers the driver's questions from a script and counts them.
struct ScriptedUi : PrintUi {
    PrintRequest request;
    bool dialogOk = true;
    bool rangeOk = true;
    int first = 0, last = 0;   // 0: keep the offered value
    int yesAnswers = 100;      // printer requests answered yes before a no
    int escAfterLines = -1;    // Esc waits before this many printed lines
    int dialogs = 0, ranges = 0, asks = 0, escChecks = 0, missing = 0;
    std::vector<int> progress;

    void PageFileMissing(const std::string &) override { ++missing; }
    bool Dialog(const Allowed &, PrintRequest &req) override
    {
        ++dialogs;
        req = request;
        return dialogOk;
    }
    bool AskPrinter(bool, bool) override { return asks++ < yesAnswers; }
    bool PageRange(int, int &f, int &l) override
    {
        ++ranges;
        if (first)
            f = first;
        if (last)
            l = last;
        return rangeOk;
    }
    void Progress(char, int page) override { progress.push_back(page); }
    void CloseProgress() override {}
    bool EscPressed() override { return escChecks++ == escAfterLines; }
};

struct Loaded {
    TempDir dir;
    Report report;
    std::string pageFile;
    explicit Loaded(const std::string &reportPath)
    {
        pageFile = dir / "SPR.LST";
        EXPECT_EQ(LoadReportFile(reportPath, pageFile, report).status, LoadStatus::Ok);
    }
};

// The golden file's bytes; MIRT_UPDATE_GOLDEN=1 rewrites it from the output first.
std::string Golden(const char *name, const std::string &actual)
{
    if (const char *u = std::getenv("MIRT_UPDATE_GOLDEN"); u && std::string(u) == "1")
        WriteBytes(Fixture(name), actual);
    return ReadBytes(Fixture(name));
}

} // namespace

TEST(CsvLine, CellsBetweenBarsInWindows1251)
{
    struct Case {
        std::string line, csv;
    } cases[] = {
        {M("|411   |КЛИЕНТИ   ООД |  10.00|"), mirtcore::Utf8ToCp1251("411,КЛИЕНТИ ООД,10.00")},
        {"A |  | B|tail", "A, ,B"},
        {"|x|", "x"},
        {std::string(20, '-'), ""},
        {"\xD3" "a\xD3" "b\xD3", "a,b"},
        {"|SMITH, JOHN|SAY \"HI\"|1.5|", "\"SMITH, JOHN\",\"SAY \"\"HI\"\"\",1.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvLine(c.line), c.csv) << c.line;

    // Reports that separate columns by blanks.
    EXPECT_EQ(CsvLine("411    CLIENTS LTD     10.00  ", false), "411,CLIENTS LTD,10.00");
    EXPECT_EQ(CsvLine("------ ------", false), "");
}

TEST(PrintReport, MatrixPrinterFileWithItsControlCodes)
{
    Loaded l(Fixture("report.txt"));
    PrinterSettings matrix; // MATRIX on LPT1
    ScriptedUi ui;
    ui.request = {'F', l.dir / "OUT.TXT", 1, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, matrix, ui), PrintEnd::Done);
    EXPECT_EQ(ui.ranges, 1);
    EXPECT_EQ(ui.asks, 0); // files need no paper
    std::string out = ReadBytes(l.dir / "OUT.TXT");
    EXPECT_EQ(out, Golden("print-matrix.txt", out));
    EXPECT_EQ(out.substr(0, 3), "\x12\x1BP");
    EXPECT_EQ(out.substr(out.size() - 3), "\x12\r\n");
    EXPECT_NE(out.find(mirtcore::Pad(M("ФИРМА ООД"), 37) + M(" СТР. 2") + "\r\n"),
              std::string::npos);
}

TEST(PrintReport, PagePrinterFileWithAPageRange)
{
    Loaded l(Fixture("report.txt"));
    PrinterSettings laser;
    laser.kind = "LASER";
    laser.margin = 2;
    ScriptedUi ui;
    ui.request = {'F', l.dir / "OUT.TXT", 1, 1};
    ui.first = 2;
    EXPECT_EQ(PrintReport(l.pageFile, l.report, laser, ui), PrintEnd::Done);
    std::string out = ReadBytes(l.dir / "OUT.TXT");
    EXPECT_EQ(out, Golden("print-page-p2.txt", out));
    EXPECT_EQ(out.find('\x12'), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
    EXPECT_EQ(ui.progress, std::vector<int>{2});
}

TEST(PrintReport, RangeEndingBeforeTheReportOnAMatrixPrinter)
{
    Loaded l(Fixture("report.txt"));
    PrinterSettings matrix;
    matrix.device = l.dir / "printer.out";
    ScriptedUi ui;
    ui.request = {'P', "", 2, 3};
    ui.last = 1;
    EXPECT_EQ(PrintReport(l.pageFile, l.report, matrix, ui), PrintEnd::Done);
    EXPECT_EQ(ui.asks, 1);
    std::string out = ReadBytes(l.dir / "printer.out");
    EXPECT_EQ(out, Golden("print-matrix-p1.txt", out));
    EXPECT_EQ(out.substr(0, 4), "\x12\x1BP\x0F");
    // 64 lines, two empty lines to the continuous length of 66, then DC2 alone.
    EXPECT_EQ(out.substr(out.size() - 5), "\r\n\r\n\x12");
}

TEST(PrintReport, ExcelTextHoldsTheCaptionRowsAndTheBody)
{
    Loaded l(Fixture("report.txt"));
    ScriptedUi ui;
    ui.request = {'E', l.dir / "OUT.CSV", 1, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, PrinterSettings{}, ui), PrintEnd::Done);
    std::string out = ReadBytes(l.dir / "OUT.CSV");
    EXPECT_EQ(out, Golden("print-excel.txt", out));
    std::string firstLines = mirtcore::Utf8ToCp1251("КОД,НАИМЕНОВАНИЕ,СУМА\r\n"
                                                    "001,РЕД 001 НА СПРАВКАТА,3.01\r\n");
    EXPECT_EQ(out.substr(0, firstLines.size()), firstLines);
    EXPECT_EQ(out.find('\x12'), std::string::npos);
}

TEST(PrintReport, OnePageReportWithoutHeadersAndTheCancelledPaths)
{
    TempDir dir;
    WriteBytes(dir / "R.TXT", "<ENDLINE>====\r\n|A|\r\n|B|\r\n");
    Loaded l(dir / "R.TXT");
    PrinterSettings laser;
    laser.kind = "LASER";
    ScriptedUi ui;
    ui.request = {'F', l.dir / "OUT.TXT", 1, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, laser, ui), PrintEnd::Done);
    EXPECT_EQ(ui.ranges, 0); // one page: no range prompt
    EXPECT_EQ(ReadBytes(l.dir / "OUT.TXT"), "|A|\r\n|B|\r\n====\r\n\f\r\n");

    // Esc in the dialog writes nothing.
    ScriptedUi esc;
    esc.dialogOk = false;
    esc.request = {'F', l.dir / "NONE.TXT", 1, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, laser, esc), PrintEnd::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(l.dir / "NONE.TXT"));

    // "No" to the paper request prints nothing.
    ScriptedUi no;
    no.yesAnswers = 0;
    laser.device = l.dir / "printer.out";
    no.request = {'P', "", 1, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, laser, no), PrintEnd::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(l.dir / "printer.out"));

    // A missing page file is reported.
    ScriptedUi gone;
    EXPECT_EQ(PrintReport(l.dir / "NONE.LST", l.report, laser, gone), PrintEnd::Cancelled);
    EXPECT_EQ(gone.missing, 1);
    EXPECT_EQ(gone.dialogs, 0);
}

TEST(PrintReport, CancelledRangeClosesTheMatrixSetUp)
{
    Loaded l(Fixture("report.txt"));
    ScriptedUi ui;
    ui.rangeOk = false;
    ui.request = {'F', l.dir / "OUT.TXT", 1, 2};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, PrinterSettings{}, ui), PrintEnd::Cancelled);
    EXPECT_EQ(ReadBytes(l.dir / "OUT.TXT"), "\x12\x1BM\x12\r\n");
}

TEST(PrintReport, FormFeedLineEndsThePageAndAddsOne)
{
    TempDir dir;
    std::string text = "<HEAD>H\r\n<ENDLINE>==\r\n";
    for (int i = 1; i <= 3; ++i)
        text += "|" + std::to_string(i) + "|\r\n";
    text += "\f\r\n|4|\r\n";
    WriteBytes(dir / "R.TXT", text);
    Loaded l(dir / "R.TXT");
    PrinterSettings laser;
    laser.kind = "LASER";
    // 62 body lines a page: 5 lines are one page, the form feed makes two.
    ScriptedUi ui;
    ui.request = {'F', l.dir / "OUT.TXT", 1, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, laser, ui), PrintEnd::Done);
    std::string out = ReadBytes(l.dir / "OUT.TXT");
    std::string mark1 = "H" + M(" СТР. 1"), mark2 = "H" + M(" СТР. 2");
    EXPECT_EQ(out, mark1 + "\r\n|1|\r\n|2|\r\n|3|\r\n\r\n==\r\n\f\r\n" + mark2 +
                       "\r\n|4|\r\n==\r\n\f\r\n");
    EXPECT_EQ(ui.progress, (std::vector<int>{1, 2}));
}

TEST(PrintReport, SingleSheetsAskForEachSheetAndEscStops)
{
    Loaded l(Fixture("report.txt"));
    PrinterSettings laser;
    laser.kind = "LASER";
    laser.device = l.dir / "printer.out";
    // Format 1 is single sheets: the second sheet is refused.
    ScriptedUi refuse;
    refuse.yesAnswers = 1;
    refuse.request = {'P', "", 1, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, laser, refuse), PrintEnd::Refused);
    EXPECT_EQ(refuse.asks, 2);
    std::string out = ReadBytes(l.dir / "printer.out");
    EXPECT_EQ(out.substr(out.size() - 6), "\f\r\n\f\r\n");

    // Esc waiting before the 11th line stops the job; the lines sent stay sent.
    ScriptedUi esc;
    esc.escAfterLines = 10;
    esc.request = {'P', "", 2, 1};
    EXPECT_EQ(PrintReport(l.pageFile, l.report, laser, esc), PrintEnd::Escaped);
    out = ReadBytes(l.dir / "printer.out");
    EXPECT_NE(out.find(M("|010   |РЕД 010")), std::string::npos);
    EXPECT_EQ(out.find(M("|011   |")), std::string::npos);
}

TEST(ResolvePrinter, DosNamesPathsAndQueues)
{
    struct Case {
        const char *device;
        PrinterTarget::Kind kind;
        const char *name;
    } cases[] = {
        {"LPT1", PrinterTarget::Device, "/dev/lp0"}, {"lpt2:", PrinterTarget::Device, "/dev/lp1"},
        {"PRN", PrinterTarget::Device, "/dev/lp0"},  {"/dev/null", PrinterTarget::Device, "/dev/null"},
        {"/tmp/x.prn", PrinterTarget::Path, "/tmp/x.prn"}, {"office", PrinterTarget::Queue, "office"},
    };
    for (const auto &c : cases) {
        PrinterTarget t = ResolvePrinter(c.device);
        EXPECT_EQ(t.kind, c.kind) << c.device;
        EXPECT_EQ(t.name, c.name) << c.device;
    }
    EXPECT_FALSE(PrinterReady({PrinterTarget::Device, "/nonexistent/lp9"}));
    EXPECT_FALSE(PrinterReady({PrinterTarget::Path, "/nonexistent/dir/file"}));
}
