// The shared state of the Excel and Word exports and their start and finish.
//
// An Excel export of a report form:
//
//     office::Workbook &book = mirt::StartExcel();          // ExcelBook := 1, ExcelSheet := 1
//     office::Worksheet &sh = mirt::ExportSheet("Кръст.вед"); // named "Кръст.вед" + ExcelSheet
//     ...cells, fonts, widths through the object model of Office.h...
//     mirt::FinishExcel(WorkDir);   // saved as a new .xlsx in the work directory and opened
//
// and its Word export: mirt::ExportToWord(WorkDir, [&] { return BtnExcelClick(); }).
// The files are written as new files beside the earlier ones (a file still open in another
// program is never overwritten) and opened with the desktop's default application.
#pragma once

#include "Office.h"

#include <QString>

#include <functional>

// Number of the workbook the exports write into; 1 once an export started.
extern int ExcelBook;
// Sheets used so far in that workbook (the suffix of the sheet names); 1 after a new workbook.
extern int ExcelSheet;
// The next export of the VAT journals adds a new workbook.
extern bool ExcelNewBook;
// An Excel export runs for a Word export and keeps its used range for it.
extern bool WordCopy;

// ExcelSheet := 0, ExcelNewBook := True, WordCopy := False; every exporting form calls it
// when it activates.
void ResetOfficeExport();

namespace mirt {

// Begins an export into a new workbook (ExcelBook := 1, ExcelSheet := 1); with newBook false
// and a workbook already begun, goes on in that one.
office::Workbook &StartExcel(bool newBook = true);
// The workbook being written, or null before StartExcel.
office::Workbook *ExcelApp();
// Sheet number ExcelSheet of the workbook, named baseName + ExcelSheet (made when missing).
office::Worksheet &ExportSheet(const QString &baseName);

// Saves the workbook as a new file in workDir and opens it; when WordCopy, keeps the current
// sheet's used range for the Word export. Then ExcelSheet += 1 and WordCopy := False.
// A file that cannot be written shows "Microsoft Excel не може да бъде стартиран." (with the
// reason) and returns false; a written file that no program opens says where it was written.
// savedPath receives the file written.
bool FinishExcel(const QString &workDir, QString *savedPath = nullptr);

// WordCopy := True, runs the form's Excel export, then writes the range it kept as a table
// of a new .docx in workDir and opens it. On failure WordCopy := False and failText shows; a
// written file that no program opens says where it was written.
bool ExportToWord(const QString &workDir, const std::function<bool()> &excelExport,
                  const QString &failText = "Справката не може да бъде показана в Microsoft Word.",
                  QString *savedPath = nullptr);

// <dir>/<stem>.<ext>, or <stem> (2).<ext>, (3) ... : the first name no file has yet.
QString UniqueExportPath(const QString &dir, const QString &stem, const QString &ext);

} // namespace mirt
