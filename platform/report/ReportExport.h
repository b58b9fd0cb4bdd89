// The preview's exports of a laid-out report: its pages as plain text, HTML, CSV, an Excel
// workbook or RTF. Every format is made from the same laid-out texts (Report::Texts), so an
// export shows what the printed page shows, line by line.
#pragma once

#include <QString>

namespace mirt::report {

class Report;

enum class ExportFormat
{
    Text,
    Html,
    Csv,
    Excel,
    Rtf
};

// The file-dialog filter of a format ("Текст (*.txt)") and its suffix ("txt").
QString ExportFilter(ExportFormat f);
QString ExportSuffix(ExportFormat f);

// Writes the report whole (temporary file, then rename); false with the reason.
bool ExportReport(Report &report, ExportFormat format, const QString &path,
                  QString *error = nullptr);

} // namespace mirt::report
