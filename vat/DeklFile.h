// The files of the VAT return for the tax authority: DEKLAR.TXT (the return in one line, in
// the Windows or the DOS code page) and VIES.TXT (the VIES declaration, Windows-1251). Every
// field is checked against its width before anything is written; the file replaces an older
// one only once it is complete.
#pragma once

#include "DeklData.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace mirt::vat {

// The shown return: the registration texts, the cells and the document counts.
struct DeklShown
{
    DeklHeader header;
    DeklCells cells;
    int pokDocs = 0, prodDocs = 0;
};

// The line of DEKLAR.TXT, not converted and without its line end; false with `error` naming
// the field that does not fit.
bool DeklarLine(const DeklShown &d, QString *line, QString *error);
// The file's bytes: format 1 "MS-DOS" converts the line and appends a blank; 0 "Windows"
// keeps Windows-1251.
bool DeklarBytes(const DeklShown &d, int formOut, QByteArray *bytes, QString *error);

// The lines of VIES.TXT in their order; false with `error` naming the field that does not fit.
bool ViesLines(const DeklHeader &h, const QList<ViesRow> &rows, QStringList *lines,
               QString *error);

// Writes <outDrive>/DEKLAR.TXT, reporting every outcome to the user; true when written.
bool SaveDeklarFile(const DeklShown &d, const QString &outDrive, int formOut);
// Writes <outDrive>/VIES.TXT likewise (formOut only decides whether it is shown afterwards).
bool SaveViesFile(const DeklHeader &h, const QList<ViesRow> &rows, const QString &outDrive,
                  int formOut);

// The VIES totals: the three amount columns, the supplies column, the number of rows.
struct ViesTotals
{
    Money all, vod;
    int rows = 0;
};
ViesTotals ViesCount(const QList<ViesRow> &rows);

// A VIES tax period "MM/YYYY": month 1..12, "/" third, a year after 2006.
bool ViesDanPeriodValid(const QString &text);

// Free bytes of a folder (tests replace it); -1 when unknown.
inline std::function<qint64(const QString &dir)> DeklFreeBytes;

} // namespace mirt::vat
