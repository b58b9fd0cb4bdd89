#include "PrintSetup.h"

#include "Mik.h"
#include "Report.h"
#include "StrUtil.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pageview {

PrinterSettings ReadPrintDosIni(const std::string &path)
{
    PrinterSettings s;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return s;
    std::string line;
    for (int i = 1; i <= 3 && ReadDosLine(f, line); ++i) {
        size_t eq = line.find('=');
        std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
        if (i == 1)
            s.kind = value;
        else if (i == 2)
            s.device = value;
        else {
            // A value that is not a whole decimal number in 0..255 gives no margin.
            bool digits = !value.empty() && value.size() <= 3 &&
                          std::all_of(value.begin(), value.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
            int m = digits ? std::stoi(value) : 0;
            s.margin = m <= 255 ? m : 0;
        }
    }
    std::fclose(f);
    return s;
}

namespace {
const PaperFormat kPaperTable[kPapers] = {
    {"A4-МАШИНОПИСНИ ЛИСТОВЕ", true, 64, {80, 96, 136, 160, 136}},
    {"A4-НЕПРЕКЪСНАТА ХАРТИЯ", false, 64, {80, 96, 136, 160, 136}},
    {"А4-ОБЪРНАТИ МАШНОПИСНИ ЛИСТОВЕ", true, 42, {110, 136, 198, 232, 232}},
    {"A3-НЕПРЕКЪСНАТА (ШИРОЧИНА ДО 350 ММ)", false, 64, {110, 136, 198, 232, 232}},
    {"A3-ПО ЛИСТОВЕ (ШИРОЧИНА до 350 ММ)", true, 64, {110, 136, 198, 232, 232}},
    {"A3-НЕПРЕКЪСНАТА (ШИРОЧИНА НАД 350 ММ)", false, 64, {136, 163, 198, 232, 232}},
    {"A3-ПО ЛИСТОВЕ (ШИРОЧИНА НАД 350 ММ)", true, 64, {136, 163, 198, 232, 232}},
};
} // namespace

const PaperFormat &Paper(int no)
{
    return kPaperTable[std::clamp(no, 1, kPapers) - 1];
}

std::string PaperText(int no)
{
    return Mik(Paper(no).text);
}

std::string FontText(int no)
{
    static const char *const texts[kFonts] = {
        "ШРИФТ \"ПИКА\"", "ШРИФТ \"ЕЛИТ\"", "СГЪСТЕН ПИКА", "СГЪСТЕН ЕЛИТ", "КОНДЕНЗИРАН"};
    return mirtcore::Pad(Mik(texts[std::clamp(no, 1, kFonts) - 1]), 12);
}

std::string DeviceText(int no)
{
    static const char *const texts[3] = {"ПРИНТЕР", "ФАЙЛ", "Excel txt"};
    return Mik(texts[std::clamp(no, 1, 3) - 1]);
}

char OutputKind(int device)
{
    return device == 1 ? 'P' : device == 2 ? 'F' : 'E';
}

std::string FontSetup(int font)
{
    switch (font) {
    case 1: return "\x12\x1BP";
    case 2: return "\x12\x1BM";
    case 3: return "\x12\x1BP\x0F";
    case 4: return "\x12\x1BM\x0F";
    default: return "\x12\x0F";
    }
}

Allowed::Allowed(int reportWidth) : mWidth(std::min(reportWidth, kMaxReportWidth)) {}

bool Allowed::FontOk(int paper, int font) const
{
    return Paper(paper).maxWidth[font - 1] >= mWidth;
}

bool Allowed::PaperOk(int paper) const
{
    for (int f = 1; f <= kFonts; ++f)
        if (FontOk(paper, f))
            return true;
    return false;
}

int Allowed::FirstPaper() const
{
    for (int p = 1; p <= kPapers; ++p)
        if (PaperOk(p))
            return p;
    return 0;
}

int Allowed::FirstFont(int paper) const
{
    for (int f = 1; f <= kFonts; ++f)
        if (FontOk(paper, f))
            return f;
    return 0;
}

int BodyLinesPerPage(int paper, int headCount, int titleCount)
{
    // Headers and titles longer than the sheet still print one body line per page.
    return std::max(1, Paper(paper).pageLength - headCount - titleCount - 1);
}

PrintChoice::PrintChoice(const Allowed &a) : allowed(a)
{
    paper = std::max(1, a.FirstPaper());
    font = std::max(1, a.FirstFont(paper));
}

void PrintChoice::NextDevice()
{
    device = device % 3 + 1;
    if (ToFile())
        font = 1;
    else
        font = std::max(1, allowed.FirstFont(paper));
}

void PrintChoice::NextPaper()
{
    if (paper < kPapers)
        ++paper;
    else
        paper = std::max(1, allowed.FirstPaper());
    font = std::max(1, allowed.FirstFont(paper));
}

void PrintChoice::NextFont()
{
    if (font < kFonts)
        ++font;
    else
        font = std::max(1, allowed.FirstFont(paper));
}

bool CanWriteFile(const std::string &path)
{
    struct stat st {};
    bool existed = ::stat(path.c_str(), &st) == 0;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    if (!existed)
        ::unlink(path.c_str());
    return true;
}

} // namespace pageview
