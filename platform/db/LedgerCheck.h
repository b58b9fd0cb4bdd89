// Consistency of the ledger with its monthly balances, for the database analysis and the tests.
//
// For one year it checks:
//   - every document's DOC_SUMA equals the sum of its postings (a document is balanced);
//   - each posting side's analytic account belongs to that side's account;
//   - OBOR and ANAL turnovers equal the sums of the month's postings, VNAL and MNAL receipts and
//     issues the sums of the month's currency and stock lines (TIPKONT 1 / 2);
//   - every key that moved in month m has rows for months m..12, and each month's opening equals
//     the previous month's closing;
//   - OBOR equals the sum of ANAL over the account's analytic accounts;
//   - with openingsFromPostings: the first month's opening of every key is 0 (no hand-entered
//     opening balances), so every balance equals the sums of the postings before it.
#pragma once

#include "Database.h"

#include <QStringList>

namespace mirt::db {

// One text per problem found (empty: consistent). Runs inside IBTrans (started when needed and
// then rolled back). A failing query is reported as a problem too.
QStringList ledgerProblems(Database &db, int year, bool openingsFromPostings);

} // namespace mirt::db
