// Index statistics. The optimizer picks its indexes by the selectivity each one had when it was
// last measured, and Firebird measures it only when an index is created (on the empty tables of
// a new database) or when asked. Left alone, a grown ledger is read as if it were empty and the
// statements walk all of CONT. The program asks for a new measure:
// - after a large change (month closing, restore, opening-balance loads, the optimisation of
//   the database service): refreshIndexStatistics;
// - when the postings written since the last measure are at least as many as those before it
//   (and at least kStatsMinGrowth): refreshIndexStatisticsIfStale, run on connecting and after
//   bulk writes. The stamp is the posting key generator's value in IDXSTAT.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace mirt::db {

class Database;

inline constexpr qint64 kStatsMinGrowth = 1000;

// The rule: `stamped` is the posting key generator at the last measure, `now` its value now.
inline bool statisticsStale(qint64 stamped, qint64 now)
{
    return now - stamped >= qMax(stamped, kStatsMinGrowth);
}

// Measures the selectivity of every active index of the database's own tables and stamps
// IDXSTAT, in a write sequence of its own over IBTrans (inside a caller's guard: a savepoint,
// committed with the caller's work). `count` gets the number of indexes measured. With
// `tables`, only the indexes of those tables (the stamp stays).
bool refreshIndexStatistics(Database &db, QString *error, int *count = nullptr,
                            const QStringList &tables = {});

// Measures when the rule says so; `refreshed` tells whether it did. A database without IDXSTAT
// is left as it is.
bool refreshIndexStatisticsIfStale(Database &db, QString *error, bool *refreshed = nullptr);

} // namespace mirt::db
