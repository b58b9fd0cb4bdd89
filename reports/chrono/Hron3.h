// Statement 3, synthetic correspondences by dates: the postings' sums per debit account,
// credit account and document date, straight from the query (no work table).
#pragma once

#include "Hron1.h"

#include <QDate>

namespace mirt::chrono {

struct Hron3Row
{
    QString dt, dtName, kt, ktName;
    QDate date;
    double suma = 0;
    QString DtText() const { return dt + " " + dtName; }
    QString KtText() const { return kt + " " + ktName; }
};

bool ComposeHron3(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error);
// The rows with the accounts' names from the chart; amounts rounded to `decimals`.
bool RunHron3(db::Database &db, const SqlText &q, int decimals, QList<Hron3Row> *rows,
              QString *error);

} // namespace mirt::chrono
