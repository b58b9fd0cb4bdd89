// Printer settings from PRINTDOS.INI, the paper formats and fonts a report's width allows,
// and the choices of the print dialog, apart from drawing.
#pragma once

#include <array>
#include <string>

namespace pageview {

struct PrinterSettings {
    std::string kind = "MATRIX"; // only "MATRIX", exactly so, selects the matrix printer
    std::string device = "LPT1";
    int margin = 0;
    bool Matrix() const { return kind == "MATRIX"; }
};

// Reads the first three lines by position (the value after the first "="); a missing file
// keeps the defaults. Each line loses only its line end.
PrinterSettings ReadPrintDosIni(const std::string &path);

constexpr int kPapers = 7;
constexpr int kFonts = 5;
constexpr int kMaxReportWidth = 232;
constexpr int kContinuousPageLength = 66;

struct PaperFormat {
    const char *text; // UTF-8
    bool singleSheets;
    int pageLength;
    std::array<int, kFonts> maxWidth; // pica, elite, condensed pica, condensed elite, condensed
};

const PaperFormat &Paper(int no);       // 1..7
std::string PaperText(int no);          // DOS code page
std::string FontText(int no);           // 1..5, in 12 positions
std::string DeviceText(int no);         // 1..3
char OutputKind(int device);            // 'P', 'F', 'E'
// The ESC/P bytes that set a matrix printer to the font.
std::string FontSetup(int font);

// Which papers and fonts a report of this width can use.
class Allowed {
public:
    explicit Allowed(int reportWidth);
    bool PaperOk(int paper) const;
    bool FontOk(int paper, int font) const;
    int FirstPaper() const;           // 0 when none is allowed
    int FirstFont(int paper) const;   // 0 when none is allowed
    int Width() const { return mWidth; }

private:
    int mWidth;
};

// Body lines on a printed page of the paper.
int BodyLinesPerPage(int paper, int headCount, int titleCount);

// The print dialog's three choices and the Space key on each.
struct PrintChoice {
    explicit PrintChoice(const Allowed &a);
    void NextDevice();
    void NextPaper();
    void NextFont();
    bool ToFile() const { return device != 1; }

    const Allowed &allowed;
    int device = 1;
    int paper = 1;
    int font = 1;
};

// Whether a file of this name can be written, without changing an existing file and
// without leaving a new one behind.
bool CanWriteFile(const std::string &path);

} // namespace pageview
