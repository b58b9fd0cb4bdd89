// The outputs of the month-range and date-period analytical sheets over MAINANAL: the DOS report
// file, the Excel sheet and the print layout TRepAnalForm, with the row kinds of the sheet
// (element rows, subtotal rows marked "яяя", the total rows).
#pragma once

#include "AnalFrame.h"
#include "DosReport.h"

#include <QSqlDatabase>

class QWidget;

#include <memory>

namespace mirt::office {
class Worksheet;
}
namespace mirt::report {
class Report;
}

namespace mirt::accounts {

struct AnalOutput
{
    QSqlDatabase work;
    QString period; // the heading's period text
    QString smetka, smetName;
    QString company, user;
    QStringList levelTitles; // the chosen levels' names, in grid order
    bool saldaOnly = false;
    QString sheetBase; // "Ан.ведoмост " or "Ан.вед. по дати"
    int decimals = 2;
};

struct AnalLine
{
    QStringList anal;      // Anal1..Anal7 as stored
    QList<double> amounts; // DtNac .. KtKr
    bool subtotal = false, total = false, saldo = false;
};
// The admitted rows of MAINANAL in index order.
QList<AnalLine> ReadAnalLines(const AnalOutput &out);

TDosReport AnalDos(const AnalOutput &out);
void AnalWriteSheet(const AnalOutput &out, office::Worksheet &sheet);
bool AnalExcel(const AnalOutput &out, const QString &workDir);
void AnalPreview(const AnalOutput &out, QWidget *parent);
// The print layout TRepAnalForm over the admitted rows, or over given lines.
std::unique_ptr<report::Report> AnalLayout(const AnalOutput &out);
std::unique_ptr<report::Report> AnalLayout(const AnalOutput &out, const QList<AnalLine> &lines);

} // namespace mirt::accounts
