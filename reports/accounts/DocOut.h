// What the outputs of the statements by documents write alike: a document date as printed,
// the document columns shown, and the DOS widths of the sheet rows and the document lines
// brought to one line width.
#pragma once

#include <QList>
#include <QString>

namespace mirt::accounts {

// "dd.MM.yyyy" of a work table's ISO date; empty for none.
QString DocDateText(const QString &iso);
// The document fields 1..11, the correspondent accounts (8 and 9) only when they are shown.
QList<int> DocColumns(bool smetFldsIn);
// Widens the narrower of the two column lists, a character at a time round-robin, until both
// make one line; that line's width.
int BalanceDosWidths(QList<int> &rows, QList<int> &docs);

} // namespace mirt::accounts
