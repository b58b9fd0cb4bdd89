// The ledger of the scale benchmark: a chart of fifteen accounts (contractors and objects as
// analytics, no quantities), and years of documents written through the program's writers
// (the posting data module's header, the posting writer's links and postings), as the save
// sequence writes them. A year of N postings has the same documents whatever the database holds
// before it, so the working year of a database with history equals the one-year database's.
#pragma once

#include <QString>

#include <functional>

namespace mirt::db {
class Database;
}

namespace mirt::bench {

// The chart, the registers, the document types and SYSPAR (working year `workYear`, month 12).
bool LoadScaleChart(db::Database &db, int workYear, QString *error);

// Writes whole documents of `year` until it holds at least `postings` postings, committing every 100
// documents; `progress` gets the postings written so far.
bool WriteScaleYear(db::Database &db, int year, qint64 postings, QString *error,
                    const std::function<void(qint64)> &progress = {});

// The same documents as WriteScaleYear, fast, for the years of history before the working
// year: the documents and postings inserted directly with the balance triggers off, and the
// year's month balances OBOR and ANAL written once from the sums of its postings, as the
// triggers leave them (rows from a key's first month with movement through December).
bool WriteScaleHistoryYear(db::Database &db, int year, qint64 postings, QString *error,
                           const std::function<void(qint64)> &progress = {});

// The document patterns, for the ledger export: account pairs and amounts of document `i`.
struct ScalePosting
{
    QString dt, dtAnal, kt, ktAnal;
    double amount = 0;
};
QList<ScalePosting> ScaleDocument(int year, int i, QString *type);

} // namespace mirt::bench
