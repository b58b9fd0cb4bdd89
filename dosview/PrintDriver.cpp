#include "PrintDriver.h"

#include "Mik.h"
#include "StrUtil.h"

#include <algorithm>

namespace pageview {

using mirtcore::Pad;

namespace {

constexpr char kBar = static_cast<char>(211);
const std::string kEol = "\r\n";

std::string Bars(std::string s)
{
    std::replace(s.begin(), s.end(), kBar, '|');
    return s;
}

std::string CsvCell(const std::string &text)
{
    std::string cell = mirtcore::Trim(text);
    if (cell.empty())
        return " ";
    if (cell.find_first_of(",\"") == std::string::npos)
        return cell;
    std::string q = "\"";
    for (char c : cell) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

} // namespace

std::string CsvLine(const std::string &line, bool barCells)
{
    std::vector<std::string> cells;
    if (barCells) {
        std::string s = line;
        std::replace(s.begin(), s.end(), '|', kBar);
        size_t pos = (!s.empty() && s[0] == kBar) ? 1 : 0;
        size_t bar;
        while ((bar = s.find(kBar, pos)) != std::string::npos) {
            cells.push_back(CsvCell(s.substr(pos, bar - pos)));
            pos = bar + 1;
        }
    } else {
        std::string s = mirtcore::Trim(line);
        if (s.find_first_not_of("-= ") == std::string::npos)
            return {};
        size_t pos = 0;
        while (pos < line.size()) {
            size_t start = line.find_first_not_of(' ', pos);
            if (start == std::string::npos)
                break;
            size_t end = line.find("  ", start);
            if (end == std::string::npos)
                end = line.size();
            cells.push_back(CsvCell(line.substr(start, end - start)));
            pos = end;
        }
    }
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            out += ',';
        out += cells[i];
    }
    return mirtcore::ConvToWin(out);
}

bool ReportHasBars(const Report &report, const std::string &firstBodyLine)
{
    auto has = [](const std::string &s) { return s.find_first_of(std::string("|") + kBar) != std::string::npos; };
    if (has(firstBodyLine))
        return true;
    return std::any_of(report.title.begin(), report.title.end(), has);
}

PrintEnd WriteReport(const Report &report, PageFile &pages, const PrinterSettings &settings,
                     const PrintJob &job, OutputSink &out, PrintUi &ui,
                     const std::function<bool()> &printerReady)
{
    const bool excel = job.kind == 'E';
    const bool matrix = settings.Matrix();
    const std::string margin(static_cast<size_t>(settings.margin), ' ');
    const int32_t count = report.bodyCount;
    const int lpp = std::max(1, job.linesPerPage);
    const std::string line1 = count > 0 ? pages.Read(1) : std::string();
    const int width = std::min(static_cast<int>(line1.size()), kMaxReportWidth);
    const bool bars = ReportHasBars(report, line1);
    const int heads = static_cast<int>(report.head.size());
    const int titles = static_cast<int>(report.title.size());

    int pageCount = count / lpp + (count % lpp ? 1 : 0);
    if (!excel && matrix)
        out.Write(FontSetup(job.font));

    int first = 1, last = pageCount;
    if (pageCount >= 2 && !ui.PageRange(pageCount, first, last)) {
        if (!excel && matrix)
            out.Write("\x12" + kEol);
        return PrintEnd::Cancelled;
    }
    ui.Progress(job.kind, first);

    int counter = 0;   // lines written on the page
    int bodyOnPage = 0;
    auto put = [&](const std::string &s) {
        out.Write(margin + Bars(s) + kEol);
        ++counter;
    };
    auto head = [&](int page) {
        counter = 0;
        bodyOnPage = 0;
        if (excel) {
            // The rules around the caption rows carry no cells.
            for (int i = 1; i + 1 < titles; ++i) {
                out.Write(CsvLine(report.title[i], bars) + kEol);
                ++counter;
            }
            return;
        }
        for (int i = 0; i + 1 < heads; ++i)
            put(report.head[i]);
        if (heads > 0) {
            std::string mark = Mik(" СТР. ") + std::to_string(page);
            int room = width - static_cast<int>(mark.size());
            put(Pad(mirtcore::RTrim(report.head[heads - 1]), std::max(0, room)) + mark);
        }
        for (const auto &t : report.title)
            put(t);
    };

    int page = first;
    head(page);
    for (int32_t rec = static_cast<int32_t>(first - 1) * lpp + 1; rec <= count; ++rec) {
        if (job.kind == 'P' && ui.EscPressed()) {
            ui.CloseProgress();
            return PrintEnd::Escaped;
        }
        std::string line = pages.Read(rec);
        bool formFeed = !line.empty() && line[0] == '\f';
        if (excel) {
            out.Write(CsvLine(line, bars) + kEol);
            ++counter;
        } else if (formFeed) {
            out.Write(kEol);
            ++counter;
        } else {
            put(Pad(line, width));
        }
        ++bodyOnPage;
        if (formFeed) {
            ++pageCount;
            ++last;
        }
        if (rec == count)
            break;
        bool pageFull = excel ? bodyOnPage >= lpp : counter >= lpp + heads + titles;
        if (!formFeed && !pageFull)
            continue;

        if (!excel) {
            out.Write(margin + Bars(report.closing) + kEol);
            if (job.kind == 'F' || !matrix)
                out.Write("\f" + kEol);
            else
                for (int n = counter + 2; n <= kContinuousPageLength; ++n)
                    out.Write(kEol);
        }
        ++page;
        if (page > last) {
            if (job.kind == 'P')
                out.Write(matrix ? "\x12" : "\f");
            else if (job.kind == 'F' && matrix)
                out.Write("\x12");
            ui.CloseProgress();
            return PrintEnd::Done;
        }
        if (job.kind == 'P' && job.singleSheet) {
            bool notReady = false;
            for (;;) {
                if (!ui.AskPrinter(notReady, true)) {
                    out.Write((matrix ? "\x12" : "\f") + kEol);
                    ui.CloseProgress();
                    return PrintEnd::Refused;
                }
                if (printerReady())
                    break;
                notReady = true;
            }
        }
        ui.Progress(job.kind, page);
        if (excel)
            bodyOnPage = 0; // the Excel text carries its captions once
        else
            head(page);
    }

    if (!excel) {
        out.Write(margin + Bars(report.closing) + kEol);
        if (matrix) {
            for (int n = 0; n < 12; ++n)
                out.Write(kEol);
            out.Write("\x12" + kEol);
        } else {
            out.Write("\f" + kEol);
        }
    }
    ui.CloseProgress();
    return PrintEnd::Done;
}

PrintEnd PrintReport(const std::string &pageFile, const Report &report,
                     const PrinterSettings &settings, PrintUi &ui)
{
    PageFile pages;
    if (!pages.Open(pageFile)) {
        ui.PageFileMissing(Utf8ToMik(pageFile));
        return PrintEnd::Cancelled;
    }
    std::string line1 = report.bodyCount > 0 ? pages.Read(1) : std::string();
    Allowed allowed(static_cast<int>(line1.size()));
    PrintRequest req;
    if (!ui.Dialog(allowed, req))
        return PrintEnd::Cancelled;

    PrintJob job;
    job.kind = req.kind;
    job.font = req.font;
    job.linesPerPage = BodyLinesPerPage(req.paper, static_cast<int>(report.head.size()),
                                        static_cast<int>(report.title.size()));
    job.singleSheet = Paper(req.paper).singleSheets;

    PrinterTarget target = ResolvePrinter(settings.device);
    auto ready = [&] { return PrinterReady(target); };
    std::unique_ptr<OutputSink> out;
    if (job.kind == 'P') {
        bool notReady = false;
        for (;;) {
            if (!ui.AskPrinter(notReady, false))
                return PrintEnd::Cancelled;
            if (ready())
                break;
            notReady = true;
        }
        out = OpenPrinterOutput(target, [&] { return ui.EscPressed(); });
    } else {
        out = OpenFileOutput(req.fileName);
    }
    PrintEnd end;
    try {
        end = WriteReport(report, pages, settings, job, *out, ui, ready);
    } catch (const PrintAborted &) {
        ui.CloseProgress();
        try {
            out->Close();
        } catch (const IoError &) {
        }
        return PrintEnd::Escaped;
    }
    // What was written goes out even when the job stopped early, as on a real printer.
    out->Close();
    return end;
}

} // namespace pageview
