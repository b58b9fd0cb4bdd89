// The outputs of the cash book: the DOS report file, the Excel sheet "Касова книга" and the
// print layout TRepKasaForm.
#pragma once

#include "CashBookDat.h"
#include "DosReport.h"

class QWidget;

namespace mirt::office {
class Worksheet;
}

namespace mirt::docs {

// The shown fields with their display widths.
QList<int> CashDosWidths(const CashBookResult &r);
TDosReport CashBookDos(const CashBookResult &r, const QString &company);
// The sheet's cells; the first data row is returned.
int CashBookWriteSheet(const CashBookResult &r, const QString &user, office::Worksheet &sheet);
bool CashBookExcel(const CashBookResult &r, const QString &user, const QString &workDir);
void CashBookPreview(const CashBookResult &r, const QString &company, QWidget *parent);

} // namespace mirt::docs
