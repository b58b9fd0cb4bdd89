// A grid-shaped report described once and output three ways: the print layout (preview,
// print, PDF), the DOS report file for PAGEVIEW, and the Excel and Word export.
//
//     mirt::TTableReport rep;
//     rep.titles = {"КРЪСТОСАНА ВЕДОМОСТ"};
//     rep.period = "за месец януари 2024 год.";
//     rep.company = SysName;
//     rep.model = grid->model();
//     rep.columns = {{"ДТ СМЕТКА", 35, 0}, {"КТ СМЕТКА", 35, 1},
//                    {"ДТ ОБОРОТ", 14, 2, TOutColumn::Number, SysTotalDec, true}};
//     rep.sheetBase = "Кръст.вед";
//     rep.userName = CurUserName;
//
//     rep.Layout(Orientation::Portrait)->Preview(this);   // "Windows"
//     rep.PageView(WorkDir);                              // "DOS"
//     rep.ExportExcel(WorkDir);  rep.ExportWord(WorkDir); // "Excel", "Word"
//
// A form whose output differs (more caption rows, other title cells, colours) takes the
// pieces: Dos() for the file's lines, Layout() as a start for its own bands, WriteSheet()
// and then its own cells.
#pragma once

#include "DosReport.h"
#include "Office.h"
#include "Report.h"

#include <QAbstractItemModel>

#include <memory>

namespace mirt {

struct TOutColumn
{
    enum Kind { Text, Number };
    QString caption;     // "\n" parts it into caption rows
    int width = 10;      // characters in the DOS file
    int modelColumn = 0;
    Kind kind = Text;
    int decimals = 2;
    bool total = false;  // summed in the total row
    qreal printWidth = 0;   // layout units; 0: from the width
    double excelWidth = 0;  // characters; 0: the width
    bool excelText = false; // a number column written as the number its text shows
    bool wrap = false;      // a long text breaks into lines and its row grows; a row too
                            // wide for the paper narrows these columns first
};

class TTableReport
{
public:
    QStringList titles;  // upper-case title lines
    QString period;
    QString company;
    QStringList heads;   // further heading lines ("Сметка: 401")
    QList<TOutColumn> columns;
    const QAbstractItemModel *model = nullptr;
    QString totalCaption = QStringLiteral("ОБЩО");
    CaptionAlign captionAlign = CaptionAlign::Centre;
    QString sheetBase;   // the sheets are named sheetBase + ExcelSheet
    QString userName;    // cell A1 of the sheet

    bool HasTotals() const;
    // The total of a column over the model, rounded to its decimals.
    double Total(int col) const;
    // What a cell shows: its text, or the number at the column's decimals.
    QString CellText(int row, int col) const;

    // The whole DOS report file.
    TDosReport Dos() const;
    bool PageView(const QString &workDir, const QString &programDir = QString(),
                  bool stockHint = false) const;

    // The print layout: titles, period and company at the head of every page, the
    // captions, a row per model row, the total in the summary, page numbers at the foot.
    std::unique_ptr<report::Report> Layout(report::Orientation o = report::Orientation::Portrait,
                                           report::PaperSize paper = report::PaperSize::A4) const;

    // A1 the user, the titles and the period from C1 down, the captions in the next row, the
    // rows, and totalCaption with the totals after them; the first row after the captions.
    int WriteSheet(office::Worksheet &sheet) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;
};

} // namespace mirt
