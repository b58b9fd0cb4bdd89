#include "Report.h"

#include "DosErr.h"
#include "Mik.h"
#include "StrUtil.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pageview {

using mirtcore::DosCodeOfErrno;
using mirtcore::UpCaseStrDos;

bool ReadDosLine(std::FILE *f, std::string &line)
{
    line.clear();
    int c = std::getc(f);
    if (c == EOF || c == 0x1A)
        return false;
    while (c != EOF && c != 0x1A) {
        if (c == '\n')
            return true;
        if (c == '\r') {
            int d = std::getc(f);
            if (d != '\n' && d != EOF)
                std::ungetc(d, f);
            return true;
        }
        if (line.size() < mirtcore::kMaxLen)
            line += static_cast<char>(c);
        c = std::getc(f);
    }
    if (c == 0x1A)
        std::ungetc(c, f);
    return true;
}

namespace {

struct FileCloser {
    std::FILE *f;
    ~FileCloser()
    {
        if (f)
            std::fclose(f);
    }
};

bool WriteRecord(std::FILE *f, const std::string &s)
{
    unsigned char rec[kRecordSize] = {};
    size_t n = std::min(s.size(), mirtcore::kMaxLen);
    rec[0] = static_cast<unsigned char>(n);
    std::memcpy(rec + 1, s.data(), n);
    return std::fwrite(rec, 1, kRecordSize, f) == kRecordSize;
}

bool Starts(const std::string &s, const char *tag)
{
    return s.compare(0, std::strlen(tag), tag) == 0;
}

} // namespace

LoadResult LoadReportFile(const std::string &reportPath, const std::string &pageFile,
                          Report &report)
{
    report = Report{};
    FileCloser in{std::fopen(reportPath.c_str(), "rb")};
    if (!in.f)
        return {LoadStatus::OpenReport, DosCodeOfErrno(errno)};
    // A viewer still open on the old page file keeps reading its own copy.
    ::unlink(pageFile.c_str());
    FileCloser out{std::fopen(pageFile.c_str(), "wb")};
    if (!out.f)
        return {LoadStatus::CreatePageFile, DosCodeOfErrno(errno)};
    if (!WriteRecord(out.f, ""))
        return {LoadStatus::ReadFailed, DosCodeOfErrno(errno)};

    std::string raw;
    while (ReadDosLine(in.f, raw)) {
        std::string line = UpCaseStrDos(raw);
        if (Starts(line, "<HEAD>")) {
            if (static_cast<int>(report.head.size()) < kMaxHead)
                report.head.push_back(line.substr(6));
        } else if (Starts(line, "<TITLE>")) {
            if (static_cast<int>(report.title.size()) < kMaxTitle)
                report.title.push_back(line.substr(7));
        } else if (Starts(line, "<EMPTYLINE>")) {
            report.filler = line.substr(11);
        } else if (Starts(line, "<ENDLINE>")) {
            report.closing = line.substr(9);
        } else {
            if (!WriteRecord(out.f, line))
                return {LoadStatus::WriteBody, DosCodeOfErrno(errno)};
            ++report.bodyCount;
        }
    }
    if (std::ferror(in.f))
        return {LoadStatus::ReadFailed, DosCodeOfErrno(errno ? errno : EIO)};
    std::FILE *f = out.f;
    out.f = nullptr;
    if (std::fclose(f) != 0)
        return {LoadStatus::ReadFailed, DosCodeOfErrno(errno)};
    return {};
}

std::vector<std::string> LoadErrorLines(const LoadResult &r, const std::string &reportNameMik,
                                        const std::string &curDirMik)
{
    using mirtcore::Pad;
    std::string first = Mik("ДОС-ГРЕШКА:") +
                        UpCaseStrDos(mirtcore::ConvToDOS(mirtcore::DosMessage(r.dosCode)));
    std::string second, third;
    switch (r.status) {
    case LoadStatus::OpenReport:
        second = Mik("ПРИ ЗАРЕЖДАНЕ НА ФАЙЛА ЗА ПЕЧАТ: ") + reportNameMik;
        third = Mik("ОТ ДИРЕКТОРИЯ ") + UpCaseStrDos(curDirMik);
        break;
    case LoadStatus::CreatePageFile:
        second = Mik("ПРИ ПОДГОТОВКА НА ФАЙЛА ЗА ПЕЧАТ: SPR.LST");
        third = Mik("В ДИРЕКТОРИЯ ") + curDirMik;
        break;
    default:
        second = Mik("ПРИ ЗАПИС НА ФАЙЛА ЗА ПЕЧАТ: SPR.LST");
        third = Mik("В ДИРЕКТОРИЯ: ") + curDirMik;
        break;
    }
    return {Pad(first, 55),
            Pad(second, 55),
            Pad(third, 55),
            Pad(Mik("ОТПЕЧАТВАНЕТО НА СПРАВКАТА Е НЕВЪЗМОЖНО!"), 40),
            "",
            Mik("НАТИСНЕТЕ ПРОИЗВОЛЕН КЛАВИШ...")};
}

PageFile::~PageFile()
{
    Close();
}

bool PageFile::Open(const std::string &path)
{
    Close();
    mFile = std::fopen(path.c_str(), "rb");
    return mFile != nullptr;
}

void PageFile::Close()
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
}

std::string PageFile::Read(int32_t n)
{
    if (!mFile || n < 0)
        return {};
    unsigned char rec[kRecordSize];
    if (std::fseek(mFile, static_cast<long>(n) * static_cast<long>(kRecordSize), SEEK_SET) != 0 ||
        std::fread(rec, 1, kRecordSize, mFile) != kRecordSize)
        return {};
    return std::string(reinterpret_cast<const char *>(rec + 1), rec[0]);
}

} // namespace pageview
