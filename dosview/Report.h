// Loading of the DOS report file: header, title, filler and closing lines kept in memory,
// the body written to the page file SPR.LST, which the viewer and the printer read by number.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pageview {

constexpr int kMaxHead = 10;
constexpr int kMaxTitle = 15;
constexpr size_t kRecordSize = 256;

// The loaded report (all texts in the DOS code page, upper-cased).
struct Report {
    std::vector<std::string> head;  // at most kMaxHead
    std::vector<std::string> title; // at most kMaxTitle
    std::string filler;             // the "<EMPTYLINE>" row
    std::string closing;            // the "<ENDLINE>" rule
    int32_t bodyCount = 0;
};

enum class LoadStatus { Ok, OpenReport, CreatePageFile, WriteBody, ReadFailed };

struct LoadResult {
    LoadStatus status = LoadStatus::Ok;
    int32_t dosCode = 0; // DOS error code of the failure
};

// Reads one text line of a DOS file the way the DOS run time does: CR LF, LF or CR end it,
// Ctrl-Z ends the file, and only the first 255 characters are kept. False at end of file.
bool ReadDosLine(std::FILE *f, std::string &line);

// Sorts the report file's lines and writes the body into pageFile (rewritten).
LoadResult LoadReportFile(const std::string &reportPath, const std::string &pageFile,
                          Report &report);

// The six lines of the box that reports a failed load (DOS code page, padded).
std::vector<std::string> LoadErrorLines(const LoadResult &r, const std::string &reportNameMik,
                                        const std::string &curDirMik);

// The page file read by record number; record 0 is the empty first record.
class PageFile {
public:
    PageFile() = default;
    ~PageFile();
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;

    bool Open(const std::string &path);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }
    // The line of record n, empty when the record cannot be read.
    std::string Read(int32_t n);

private:
    std::FILE *mFile = nullptr;
};

} // namespace pageview
