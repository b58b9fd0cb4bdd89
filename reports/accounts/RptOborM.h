// The outputs of the turnover sheet by months over MEMOBOR: the DOS report file with every row
// (the blocks' totals included) and no total line, the Excel sheet "Об.ведомост-месеци" with
// each block's first row coloured, and the print layout TRepOborMForm with a rule above every
// block and bold totals.
#pragma once

#include "AnalFrame.h"
#include "DosReport.h"
#include "Report.h"

#include <QSqlDatabase>
#include <QStandardItemModel>

class QWidget;

namespace mirt::office {
class Worksheet;
}

namespace mirt::accounts {

struct OborMOutput
{
    QSqlDatabase work;
    PeriodTexts period;
    QString smetka;     // the account text ("избор", a code, a prefix or empty)
    QStringList chosen; // the chosen accounts with "избор"
    QString company, user;
    int decimals = 2;
};

struct OborMRow
{
    QString smetka, name, mesec;
    QList<double> amounts; // DtNac .. KtKr
    bool IsTotal() const { return smetka == QStringLiteral("ОБЩО"); }
};
QList<OborMRow> ReadOborMRows(const QSqlDatabase &work);

TDosReport OborMDos(const OborMOutput &out);
void OborMWriteSheet(const OborMOutput &out, office::Worksheet &sheet);
bool OborMExcel(const OborMOutput &out, const QString &workDir);

// "ОБОРОТНА ВЕДОМОСТ ПО МЕСЕЦИ" on A4 landscape.
class TRepOborMForm : public report::Report
{
public:
    explicit TRepOborMForm(const OborMOutput &out);

private:
    QStandardItemModel mModel;
};

} // namespace mirt::accounts
