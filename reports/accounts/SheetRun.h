// What the statement forms do alike on the screen: a processing run with the hourglass and
// the progress window (then a failed run's message, with a beep for an error), the print
// choice, and the Word export through the statement's Excel export.
#pragma once

#include "DosReport.h"
#include "SprAnDate.h"

class QSqlRecord;

namespace mirt::accounts {

RunResult RunWithProgress(const std::function<RunResult(const Progress &)> &run);
// "DOS" writes the report file and starts the viewer, "Windows" shows the layout; cancel: nothing.
void PrintChoice(const std::function<TDosReport()> &dos, const std::function<void()> &windows);
void WordExport(const std::function<bool()> &excel);
// Whether the document of a documents-grid line (DocType, DocNumb, DocDate, DocArc, DocArcN) may
// open in the entry form: the user may edit documents, the form set has the editor, and the
// document is still in the ledger; the user is told what stands in the way.
bool MayEditDocument(db::Database &db, int docKey, const QSqlRecord &line);

} // namespace mirt::accounts
