// The outputs of the main book over SPRGLAV: the DOS report file of 115 characters, the Excel
// sheet "Главна книга" and the print layout.
#pragma once

#include "DosReport.h"
#include "SprGlav.h"

class QWidget;

#include <memory>

namespace mirt::office {
class Worksheet;
}
namespace mirt::report {
class Report;
}

namespace mirt::accounts {

struct GlavOutput
{
    QList<GlavRow> rows;
    QString period, smetka, company, user;
    int decimals = 2;
};

TDosReport GlavDos(const GlavOutput &out);
void GlavWriteSheet(const GlavOutput &out, office::Worksheet &sheet);
bool GlavExcel(const GlavOutput &out, const QString &workDir);
void GlavPreview(const GlavOutput &out, QWidget *parent);
std::unique_ptr<report::Report> GlavLayout(const GlavOutput &out);

} // namespace mirt::accounts
