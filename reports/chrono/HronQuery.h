// What the statements' engines share when they compose and read: the WHERE of a statement
// over DOC and CONT, and the readers' small conversions.
#pragma once

#include "Hron1.h"
#include "LocalDb.h"

namespace mirt::chrono {

// False, with `text` in *error when one is asked for.
bool Fail(QString *error, const QString &text);
// The date of a DATE or TIMESTAMP column.
QDate DateOf(const QVariant &v);
// A text bound into a work table: an empty one, never NULL.
using local::NotNull;

// The period condition and the filter block; with `accounts`, when the selector names an
// account, its account and analytic lines too. False (the builder's error) when a filter or
// a pick list is refused.
bool AddStatementWhere(const HronState &st, TCondBuilder &cond, bool accounts, SqlText *out,
                       QString *error);

} // namespace mirt::chrono
