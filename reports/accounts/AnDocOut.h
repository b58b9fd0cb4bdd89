// The outputs of the analytical sheet by documents: the DOS report file (one block per sheet
// row: the row, its documents, their count and a rule of "="), the Excel sheet "Ан.док" and
// the print layout, all over the rows of SPRANAL the row filter admits and their documents
// from SPRANALD in the current order.
#pragma once

#include "AnalFrame.h"
#include "DosReport.h"

#include <QList>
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

struct AnDocOutput
{
    QSqlDatabase work;
    QString start, end; // the period texts
    QString smetka, smetName;
    QString company, user;
    QStringList levelTitles; // titles of the shown analytic columns, in grid order
    bool saldaOnly = false;
    bool smetFldsIn = false;
    QList<int> order; // document order (field numbers 1..11)
    int decimals = 2;
};

// One admitted sheet row with its documents, as the outputs read them.
struct AnDocBlock
{
    QStringList anal;      // Anal1..Anal7
    QList<double> amounts; // DtNac, KtNac, DtOb, KtOb, DtKr, KtKr
    bool total = false;
    QList<QStringList> docs; // the eleven document fields as texts (dates "DD.MM.YYYY")
    QList<std::pair<double, double>> docSums;
};
QList<AnDocBlock> ReadAnDocBlocks(const AnDocOutput &out);

// DOSSPR.TXT's lines; narrowed is set when the columns had to be narrowed to 255 characters.
TDosReport AnDocDos(const AnDocOutput &out, bool *narrowed = nullptr);

// Writes the sheet into an Excel sheet from row 1.
void AnDocWriteSheet(const AnDocOutput &out, office::Worksheet &sheet);
bool AnDocExcel(const AnDocOutput &out, const QString &workDir);

// The print layout "А н а л и т и ч н а   в е д о м о с т   п о   д о к у м е н т и".
void AnDocPreview(const AnDocOutput &out, QWidget *parent);
std::unique_ptr<report::Report> AnDocLayout(const AnDocOutput &out);
std::unique_ptr<report::Report> AnDocLayout(const AnDocOutput &out, const QList<AnDocBlock> &blocks);

} // namespace mirt::accounts
