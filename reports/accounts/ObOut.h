// The outputs of the turnover sheets: by documents over SPROBOR and SPROBDOC (the DOS report
// with each account's documents, the Excel sheet "Обор.док", the layout) and by month range over
// MAINOBOR (the DOS report with its total line, the Excel sheet "Об.ведомост по дати", the
// layout with the total in its summary).
#pragma once

#include "DosReport.h"
#include "SprObor.h"

class QWidget;

#include <memory>

namespace mirt::office {
class Worksheet;
}
namespace mirt::report {
class Report;
}

namespace mirt::accounts {

struct ObOutput
{
    QSqlDatabase work;
    QString period;       // the heading's period text
    QString excelPeriod;  // cell C2 / D2
    QString layoutPeriod; // the layout's period label
    QString smetka;       // the account text ("избор", a code, a prefix or empty)
    QStringList chosen;   // the chosen accounts with "избор"
    QString company, user;
    bool smetFldsIn = false;
    bool consolidated = false; // the consolidated sheet's captions
    QList<int> order;          // the documents' order
    int decimals = 2;
};

struct ObDocLine
{
    QStringList fields; // the eleven document fields as texts (dates "DD.MM.YYYY")
    double dt = 0, kt = 0;
    int docKey = 0;
};
struct ObAccount
{
    QStringList cells;     // Smetka, SmetName
    QList<double> amounts; // DtNac .. KtKr
    QList<ObDocLine> docs;
    bool total = false;
};
// The shown rows of SPROBOR (or MAINOBOR, without documents) with their documents.
QList<ObAccount> ReadObAccounts(const ObOutput &out, const QString &table);

TDosReport ObDocDos(const ObOutput &out);
void ObDocWriteSheet(const ObOutput &out, office::Worksheet &sheet);
bool ObDocExcel(const ObOutput &out, const QString &workDir);
void ObDocPreview(const ObOutput &out, QWidget *parent);

TDosReport OborDos(const ObOutput &out);
void OborWriteSheet(const ObOutput &out, office::Worksheet &sheet);
bool OborExcel(const ObOutput &out, const QString &workDir);
void OborPreview(const ObOutput &out, QWidget *parent);
// The print layouts TRepObDatForm and TRepOborForm, over the work table or over given rows.
std::unique_ptr<report::Report> ObDocLayout(const ObOutput &out);
std::unique_ptr<report::Report> OborLayout(const ObOutput &out);
std::unique_ptr<report::Report> ObDocLayout(const ObOutput &out, const QList<ObAccount> &rows);
std::unique_ptr<report::Report> OborLayout(const ObOutput &out, const QList<ObAccount> &rows);

// "Сметки: '302','401'" with "избор", "Сметка: 401" with a text, empty without one.
QString AccountsHeading(const QString &smetka, const QStringList &chosen);

} // namespace mirt::accounts
