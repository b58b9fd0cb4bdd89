// The print driver: lays the page file out into printed pages (header with the page mark,
// titles, body, closing rule), with the matrix printer's control codes, page ranges and
// single sheets, or writes it as a comma-separated Windows-1251 file for Excel.
#pragma once

#include "PrintSetup.h"
#include "Printer.h"
#include "Report.h"

#include <functional>
#include <string>

namespace pageview {

// The choices of the print dialog.
struct PrintRequest {
    char kind = 'P';      // 'P' printer, 'F' text file, 'E' Excel text
    std::string fileName; // file system name for 'F' and 'E'
    int paper = 1;
    int font = 1;
};

// What the driver asks of the screen.
class PrintUi {
public:
    virtual ~PrintUi() = default;
    virtual void PageFileMissing(const std::string &nameMik) = 0;
    virtual bool Dialog(const Allowed &allowed, PrintRequest &req) = 0;
    // The "put in paper" request (the first sheet or, with nextSheet, the next one);
    // notReady adds the printer's not-ready lines. True for yes.
    virtual bool AskPrinter(bool notReady, bool nextSheet) = 0;
    virtual bool PageRange(int pageCount, int &first, int &last) = 0;
    virtual void Progress(char kind, int page) = 0;
    virtual void CloseProgress() = 0;
    // A key is waiting and it is Esc (other waiting keys are dropped).
    virtual bool EscPressed() = 0;
};

enum class PrintEnd { Done, Cancelled, Escaped, Refused };

// One comma-separated line of a report line; barCells: the line's cells are between bars,
// otherwise between runs of two or more blanks.
std::string CsvLine(const std::string &line, bool barCells = true);
// Whether the report separates its cells with bars.
bool ReportHasBars(const Report &report, const std::string &firstBodyLine);

struct PrintJob {
    char kind = 'P';
    int linesPerPage = 1;
    bool singleSheet = false;
    int font = 1;
};

// Steps from the set-up string to the end of the job, on an open output.
PrintEnd WriteReport(const Report &report, PageFile &pages, const PrinterSettings &settings,
                     const PrintJob &job, OutputSink &out, PrintUi &ui,
                     const std::function<bool()> &printerReady);

// The whole print command on the page file; throws IoError when the output fails.
PrintEnd PrintReport(const std::string &pageFile, const Report &report,
                     const PrinterSettings &settings, PrintUi &ui);

} // namespace pageview
