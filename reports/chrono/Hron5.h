// Statement 5, synthetic accounts and documents: the account pairs of the period with their
// sums and, under each pair, the documents that carry its postings with their shares; two
// queries matched in memory.
#pragma once

#include "Hron1.h"

#include <QDate>
#include <QSqlDatabase>

#include <functional>

namespace mirt::chrono {

struct Hron5Pair
{
    QString dt, dtName, kt, ktName;
    double suma = 0;
    int no = -1; // the pair's number in the order its documents were first read (HR5DOC's PairNo)
};

struct Hron5Doc
{
    QString type, text, numb;
    QDate date;
    QString arc, arcn;
    double suma = 0;
    QString dt, kt;
    int pairNo = -1; // its pair's number (Hron5Pair::no)
};

// The warning when the first five rows of the field grid are not the document fields 1..5
// once each (the standard order is used then).
QString Hron5OrderWarning();
bool Hron5OrderValid(const HronState &st);

bool ComposeHron5(const HronState &st, const NumSort &ns, TCondBuilder &cond, SqlText *pairs,
                  SqlText *docs, QString *error);
bool RunHron5(db::Database &db, const SqlText &pairs, const SqlText &docs, int decimals,
              QList<Hron5Pair> *pairRows, QList<Hron5Doc> *docRows, QString *error);
// The same with each document handed to `take` as it is read (false from it stops the run).
// One read gives both: the pairs and their sums are those of the documents' postings, exactly
// as the pairs' query would group, sum and order them, which is therefore not run.
bool RunHron5(db::Database &db, const SqlText &pairs, const SqlText &docs, int decimals,
              QList<Hron5Pair> *pairRows, const std::function<bool(const Hron5Doc &)> &take,
              QString *error);

// The documents of a run kept in the work table HR5DOC (created when missing), in the order
// read, so that nothing holds them all: RunHron5Into replaces its lines with the run's.
bool CreateHron5Table(const QSqlDatabase &work, QString *error);
bool RunHron5Into(db::Database &db, const SqlText &pairs, const SqlText &docs, int decimals,
                  const QSqlDatabase &work, QList<Hron5Pair> *pairRows, QString *error);
// The documents of HR5DOC in their order, of the pair numbered `pair` (Hron5Pair::no; all of
// them when it is negative), each handed to `take`; false with `error` when the table cannot
// be read.
bool ReadHron5Docs(const QSqlDatabase &work, int pair,
                   const std::function<void(const Hron5Doc &)> &take, QString *error = nullptr);
// HR5DOC's columns in the order ReadHron5Docs reads them, and a document from such a line.
QStringList Hron5DocColumns();
Hron5Doc Hron5DocOf(const QVariantList &line);

// The documents of one pair, in their order.
QList<Hron5Doc> Hron5DocsOf(const QList<Hron5Doc> &docs, const Hron5Pair &p);

} // namespace mirt::chrono
