// The EU VAT rates without their screen: the checks of a typed, loaded or imported row and
// the rates file DDSEU.CDS (kept in the company's directory) with its exports.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirt {

struct DDSEURow
{
    QString strana; // country, up to 40 characters
    QString prefix; // two Latin capitals
    double stavka = 0; // standard rate in percent
};

// The file's name inside the company's directory.
inline constexpr const char *kDDSEUFile = "DDSEU.CDS";

// A typed code: on success the stored form (upper-cased) goes to `stored` and the result is
// empty; otherwise the message to show.
QString CheckDDSEUPrefix(const QString &text, QString *stored);
// A typed rate; the number goes to `value`.
QString CheckDDSEUStavka(const QString &text, double *value);
// Saving a row: country, code and a rate above 0.
QString CheckDDSEURow(const DDSEURow &row);
// Every row of a loaded or imported list; one line per failing row.
QStringList CheckDDSEURows(const QList<DDSEURow> &rows);

// The rows ordered by country.
void SortDDSEU(QList<DDSEURow> *rows);

bool SaveDDSEUFile(const QString &path, const QList<DDSEURow> &rows, QString *error);
// Reads and checks a file; codes are stored upper-cased; on failure `rows` is untouched.
bool LoadDDSEUFile(const QString &path, QList<DDSEURow> *rows, QString *error);

// Messages of the register.
QString DDSEUDeleteQuestion(const QString &strana);

} // namespace mirt
