// Statement 5, synthetic accounts and documents: the account pairs of the period with their
// sums and, under each pair, the documents that carry its postings with their shares; two
// queries matched in memory.
#pragma once

#include "Hron1.h"

#include <QDate>

namespace mirt::chrono {

struct Hron5Pair
{
    QString dt, dtName, kt, ktName;
    double suma = 0;
};

struct Hron5Doc
{
    QString type, text, numb;
    QDate date;
    QString arc, arcn;
    double suma = 0;
    QString dt, kt;
};

// The warning when the first five rows of the field grid are not the document fields 1..5
// once each (the standard order is used then).
QString Hron5OrderWarning();
bool Hron5OrderValid(const HronState &st);

bool ComposeHron5(const HronState &st, const NumSort &ns, TCondBuilder &cond, SqlText *pairs,
                  SqlText *docs, QString *error);
bool RunHron5(db::Database &db, const SqlText &pairs, const SqlText &docs, int decimals,
              QList<Hron5Pair> *pairRows, QList<Hron5Doc> *docRows, QString *error);

// The documents of one pair, in their order.
QList<Hron5Doc> Hron5DocsOf(const QList<Hron5Doc> &docs, const Hron5Pair &p);

} // namespace mirt::chrono
