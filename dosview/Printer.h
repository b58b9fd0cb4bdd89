// Where printed bytes go: a printer device file (LPT1 is /dev/lp0), a plain path, or a
// print queue fed raw through `lp -o raw`; and the printer's readiness, which never waits.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pageview {

// An output failure with the DOS code of its cause.
struct IoError {
    int dosCode;
};
// The user stopped a printer that was not taking data.
struct PrintAborted {};

class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void Write(std::string_view bytes) = 0; // throws IoError
    virtual void Close() = 0;                        // throws IoError
};

struct PrinterTarget {
    enum Kind { Device, Path, Queue } kind = Device;
    std::string name; // device or file path, or the queue's name
};

// The printer of PRINTDOS.INI on this system: LPT1..LPT3 and PRN are /dev/lp0..2, a name
// with a "/" is a path (a device when it is a character device), any other a print queue.
PrinterTarget ResolvePrinter(const std::string &device);
bool PrinterReady(const PrinterTarget &t);

// A file written whole under a temporary name and renamed into place on Close; a name that
// is not a regular file (a device) is written directly.
std::unique_ptr<OutputSink> OpenFileOutput(const std::string &path);
// The printer; `cancelled` is asked while the printer does not take data.
std::unique_ptr<OutputSink> OpenPrinterOutput(const PrinterTarget &t,
                                              std::function<bool()> cancelled);

} // namespace pageview
