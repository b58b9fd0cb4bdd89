#include "Report.h"
#include "StrUtil.h"
#include "Util.h"

#include <gtest/gtest.h>

using namespace pageview;

namespace {

std::string Record(const std::string &s)
{
    std::string r(kRecordSize, '\0');
    r[0] = static_cast<char>(s.size());
    r.replace(1, s.size(), s);
    return r;
}

} // namespace

TEST(LoadReportFile, SortsTagsAndWritesTheBodyToThePageFile)
{
    TempDir dir;
    Report rep;
    LoadResult r = LoadReportFile(Fixture("tags.txt"), dir / "SPR.LST", rep);
    ASSERT_EQ(r.status, LoadStatus::Ok);

    // Tags in any case are recognised and their text kept in upper case.
    ASSERT_EQ(rep.head.size(), 3u);
    EXPECT_EQ(rep.head[0], M("ОБОРОТНА ВЕДОМОСТ"));
    EXPECT_EQ(rep.head[1], M("ЗА МЕСЕЦ МАЙ 2024 ГОД."));
    EXPECT_EQ(rep.head[2], M("ФИРМА ООД"));
    ASSERT_EQ(rep.title.size(), 3u);
    EXPECT_EQ(rep.title[1], M("|СМЕТКА|НАИМЕНОВАНИЕ  | СУМА  |"));
    EXPECT_EQ(rep.title[0], std::string(31, '-'));
    // The later closing rule wins.
    EXPECT_EQ(rep.closing, std::string(31, '-'));
    EXPECT_EQ(rep.filler, "|      |              |       |");

    // Body lines in order, upper-cased, trailing blanks kept; a blank before a tag makes
    // a body line; the narrower first line stays as it is.
    std::vector<std::string> body = {
        M("|411   |КЛИЕНТИ       |  10.00|"),
        M(" <HEAD>НЕ Е ЗАГЛАВИЕ"),
        M("|501   |КАСА          |1200.50|   "),
        M("|503   |РАЗПЛАЩАТЕЛНА СМЕТКА|   5.00|"),
        std::string(31, '-'),
    };
    EXPECT_EQ(rep.bodyCount, 5);
    std::string expected = Record("");
    for (const auto &b : body)
        expected += Record(b);
    EXPECT_EQ(ReadBytes(dir / "SPR.LST"), expected);

    PageFile pages;
    ASSERT_TRUE(pages.Open(dir / "SPR.LST"));
    EXPECT_EQ(pages.Read(1), body[0]);
    EXPECT_EQ(pages.Read(3), body[2]);
    EXPECT_EQ(pages.Read(6), "");
}

TEST(LoadReportFile, FoldsOnlyLettersAndKeepsLineLimits)
{
    TempDir dir;
    std::string longLine(300, 'x');
    std::string text = std::string("\xA0\xBF\x80\x9F az AZ \xC4\xD3\xE0 \x7F") + "\r\n" +
                       longLine + "\n" + "lf only\r" + "cr only\r\n" + "\x1A" + "after eof\r\n";
    WriteBytes(dir / "R.TXT", text);
    Report rep;
    ASSERT_EQ(LoadReportFile(dir / "R.TXT", dir / "SPR.LST", rep).status, LoadStatus::Ok);
    ASSERT_EQ(rep.bodyCount, 4);
    EXPECT_TRUE(rep.head.empty());
    EXPECT_TRUE(rep.closing.empty());
    EXPECT_TRUE(rep.filler.empty());
    PageFile pages;
    ASSERT_TRUE(pages.Open(dir / "SPR.LST"));
    EXPECT_EQ(pages.Read(1), "\x80\x9F\x80\x9F AZ AZ \xC4\xD3\xE0 \x7F");
    EXPECT_EQ(pages.Read(2), std::string(255, 'X'));
    EXPECT_EQ(pages.Read(3), "LF ONLY");
    EXPECT_EQ(pages.Read(4), "CR ONLY");
}

TEST(LoadReportFile, KeepsTenHeadersAndFifteenTitles)
{
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += "<HEAD>h" + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 17; ++i)
        text += "<TITLE>t" + std::to_string(i) + "\r\n";
    text += "body\r\n";
    WriteBytes(dir / "R.TXT", text);
    Report rep;
    ASSERT_EQ(LoadReportFile(dir / "R.TXT", dir / "SPR.LST", rep).status, LoadStatus::Ok);
    ASSERT_EQ(rep.head.size(), 10u);
    ASSERT_EQ(rep.title.size(), 15u);
    EXPECT_EQ(rep.head.back(), "H10");
    EXPECT_EQ(rep.title.back(), "T15");
    EXPECT_EQ(rep.bodyCount, 1);
}

TEST(LoadReportFile, ReportsFailuresWithTheirBoxes)
{
    TempDir dir;
    Report rep;
    LoadResult missing = LoadReportFile(dir / "NONE.TXT", dir / "SPR.LST", rep);
    EXPECT_EQ(missing.status, LoadStatus::OpenReport);
    EXPECT_EQ(missing.dosCode, 2);
    auto lines = LoadErrorLines(missing, "NONE.TXT", "/tmp/work");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].substr(0, 11), M("ДОС-ГРЕШКА:"));
    EXPECT_EQ(lines[0].size(), 55u);
    EXPECT_EQ(lines[1], mirtcore::Pad(M("ПРИ ЗАРЕЖДАНЕ НА ФАЙЛА ЗА ПЕЧАТ: ") + "NONE.TXT", 55));
    EXPECT_EQ(lines[2], mirtcore::Pad(M("ОТ ДИРЕКТОРИЯ ") + "/TMP/WORK", 55));
    EXPECT_EQ(lines[3], mirtcore::Pad(M("ОТПЕЧАТВАНЕТО НА СПРАВКАТА Е НЕВЪЗМОЖНО!"), 40));
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], M("НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ..."));

    // The page file's directory is missing: the report opens but SPR.LST cannot be made.
    LoadResult noDir = LoadReportFile(Fixture("tags.txt"), dir / "NODIR/SPR.LST", rep);
    EXPECT_EQ(noDir.status, LoadStatus::CreatePageFile);
    EXPECT_EQ(LoadErrorLines(noDir, "", "/W")[1],
              mirtcore::Pad(M("ПРИ ПОДГОТОВКА НА ФАЙЛА ЗА ПЕЧАТ: SPR.LST"), 55));
}

TEST(LoadReportFile, ANewLoadLeavesTheOldPageFileToItsReader)
{
    TempDir dir;
    Report rep;
    ASSERT_EQ(LoadReportFile(Fixture("tags.txt"), dir / "SPR.LST", rep).status, LoadStatus::Ok);
    PageFile first;
    ASSERT_TRUE(first.Open(dir / "SPR.LST"));
    ASSERT_EQ(LoadReportFile(Fixture("report.txt"), dir / "SPR.LST", rep).status, LoadStatus::Ok);
    EXPECT_EQ(first.Read(1), M("|411   |КЛИЕНТИ       |  10.00|"));
}

TEST(LoadReportFile, ReadsTheReportThatTheProgramWrites)
{
    TempDir dir;
    Report rep;
    std::string written = std::string(MIRT_FIXTURES_DIR) + "/output/DOSSPR.TXT";
    ASSERT_EQ(LoadReportFile(written, dir / "SPR.LST", rep).status, LoadStatus::Ok);
    ASSERT_EQ(rep.head.size(), 4u);
    EXPECT_EQ(rep.head[3], M("СМЕТКА: 401"));
    ASSERT_EQ(rep.title.size(), 3u);
    EXPECT_EQ(rep.title[1], M("|СМЕТКА|    НАИМЕНОВАНИЕ    |    СУМА    |"));
    EXPECT_EQ(rep.closing, std::string(42, '-'));
    EXPECT_EQ(rep.bodyCount, 5);
    PageFile pages;
    ASSERT_TRUE(pages.Open(dir / "SPR.LST"));
    EXPECT_EQ(pages.Read(1), M("|401   |ДОСТАВЧИЦИ          |     1234.50|"));
}
