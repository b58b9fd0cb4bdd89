// The outputs of the account journal over SPRANALD in the grid's order: the DOS report file
// with its opening, heading, lines, count and closing, the Excel sheet "Журнал-сметка" and the
// print layout TRepJurForm. The correspondent accounts are included only when the journal shows
// them; each output heads the lines with the level selections.
#pragma once

#include "DosReport.h"
#include "Report.h"
#include "SmetJur.h"

#include <QSqlDatabase>
#include <QStandardItemModel>

class QWidget;

namespace mirt::office {
class Worksheet;
}

namespace mirt::accounts {

struct JurOutput
{
    QSqlDatabase work;
    QString start, end; // the period texts
    QString smetka;
    QString company, user;
    QStringList sources; // the level selections' headings (AnalSources)
    bool smetFldsIn = true;
    QList<int> order; // the lines' order (fields 1..12)
    JurPanel panel;
    int decimals = 2;
};

// One line as the outputs print it: the twelve display fields as texts (dates "DD.MM.YYYY",
// amounts at the decimals) and the two amounts.
struct JurRow
{
    QStringList fields;
    double dt = 0, kt = 0;
    qint64 docKey = 0;
};
QList<JurRow> ReadJurRows(const JurOutput &out);
// The documents the lines come from: a document split over several lines (by correspondents
// or analytic levels) counts once.
int JurDocumentCount(const QList<JurRow> &rows);

// The display widths of the twelve fields: the widest text of each plus one, the amounts and
// the balance also as wide as the totals, and at least their titles.
QList<int> JurWidths(const JurOutput &out, const QList<JurRow> &rows);

TDosReport JurDos(const JurOutput &out);
void JurWriteSheet(const JurOutput &out, office::Worksheet &sheet);
bool JurExcel(const JurOutput &out, const QString &workDir);

// "ЖУРНАЛ НА СМЕТКА" on A4 landscape: the opening balance, the lines with their count and sums,
// the closing balance.
class TRepJurForm : public report::Report
{
public:
    explicit TRepJurForm(const JurOutput &out);

private:
    QStandardItemModel mModel;
};

} // namespace mirt::accounts
