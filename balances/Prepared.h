// The prepared document that the settlement, balancing and revaluation forms compose and hand
// to the entry form: its header, its grid rows (odd rows debit, even rows credit) and the
// currency lines of the rows. It goes into the entry form's hand-over tables (WMAINP, WSMETP,
// EVALP), never over the user's own unsaved document; the entry form, opened with Tag 2 and
// PreparedDoc, checks and posts it.
#pragma once

#include "EntryWork.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>

namespace mirt::bal {

struct PreparedRow
{
    QString smet;
    std::array<QString, 6> anal;
    QString suma = QStringLiteral("0");
    QString naturi;  // "Валута" when the row carries currency lines
};

struct PreparedVal
{
    int row = 0;  // the grid row the line belongs to
    QString val, valName;
    int valMe = 1;
    double quant = 0, kurs = 0, suma = 0, dostSt = 0, bnbKurs = 0;
};

struct PreparedDocument
{
    entry::WorkHeader header;
    QList<PreparedRow> rows;  // grid row n is rows[n - 1]
    QList<PreparedVal> vals;
    // Sets row n (1-based), adding empty rows before it as needed.
    PreparedRow &Row(int n);
};

// Who writes: the text of the failure message names the function.
enum class Writer { Payments, Revaluation };

// Empties the hand-over tables and writes the document into them. On failure shows the
// message of the writers and returns false (nothing is handed over).
bool WritePrepared(const QSqlDatabase &work, const PreparedDocument &doc, Writer writer);
// The failure message.
QString PreparedError(const QString &error, Writer writer);

// Shows the entry form on the hand-over tables (installed by the form set; tests replace it).
using ShowEntryFn = std::function<void()>;

// The header's month text: the lower-case month name as the entry form's list shows it.
QString EntryMonthName(int month);

} // namespace mirt::bal
