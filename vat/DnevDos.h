// The DOS print of the purchase and sales ledgers: the heading, column titles, fixed body
// lines and column widths come from the ledger's template (DNEVPOK.FRM / DNEVPROD.FRM), so
// that the layout can follow the tax authority's form without a new build; the rows and
// totals are written into DOSSPR.TXT through the DOS report writer.
#pragma once

#include "DDSData.h"
#include "DosReport.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirt::vat {

struct LedgerTemplate
{
    QStringList heads, titles, body;
    QList<int> widths; // one per printed column; missing ones are 0
};

// "DNEVPOK.FRM" / "DNEVPROD.FRM".
QString LedgerTemplateName(Ledger ledger);
// Where the template is looked for: the company's program directory first, then beside the
// program (the shipped one). Empty when neither holds it.
QString FindLedgerTemplate(Ledger ledger, const QString &baseDir, const QString &programDir);
// Parses a template's text (tags matched exactly at the first character).
LedgerTemplate ParseLedgerTemplate(Ledger ledger, const QString &text);
// Reads a Windows-1251 template file; false when it cannot be read.
bool ReadLedgerTemplate(Ledger ledger, const QString &path, LedgerTemplate *tpl);

// Number of printed columns: 14 for purchases (the goods are left out), 23 for sales.
int LedgerDosColumns(Ledger ledger);
// The print width: 1 + the sum of each column width + 1.
int LedgerDosWidth(const LedgerTemplate &tpl);

// The DOS report of the rows (in print order) after the template. `period` is the
// tax period YYYYMM; the company's number and the signature come from the parameters.
// False with `error` when the template cannot carry the print (too few heading lines, no
// title line).
bool LedgerDosReport(Ledger ledger, const LedgerTemplate &tpl, const QList<LedgerRow> &rows,
                     const QString &period, TDosReport *out, QString *error);

// PageView: finds and reads the template, writes DOSSPR.TXT into workDir and starts the viewer;
// every failure is reported to the user.
bool LedgerPageView(Ledger ledger, const QList<LedgerRow> &rows, const QString &period,
                    const QString &baseDir, const QString &workDir,
                    const QString &programDir = QString());

} // namespace mirt::vat
