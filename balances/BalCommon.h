// What the opening-balance, settlement and revaluation engines share: the work tables made
// from the seeded definitions, the texts of amounts, the names of analytic items from their
// registers and the special accounts.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace mirt::db {
class Database;
}

namespace mirt::bal {

// Creates a work table (with its indexes) from the seeded definitions when it is missing.
bool CreateWorkTable(const QSqlDatabase &work, const QString &table, QString *error);
// Empties a work table; false with `error` on failure.
bool EmptyWorkTable(const QSqlDatabase &work, const QString &table, QString *error);

// RealToStr(width, decimals, shown) trimmed: the amount texts of the hand-over tables.
QString AmountText(double value, int decimals, int width = 20, bool showDecimals = true);
// The currency display ",0.00 лв.;-,0.00 лв.": grouped thousands, two decimals and the unit.
QString LevaText(double value);
// Reads what such a box holds (the unit, blanks and a decimal comma allowed); nullopt when it
// is no number.
std::optional<double> ReadLevaText(const QString &text);
// Adds two amounts and rounds the result to `decimals`, so that running sums never drift.
double AddRound(double a, double b, int decimals);

// The name of an analytic item: contractors (8), currencies (9) and the stock kinds (10..15)
// from their registers, free-text levels (9000..9999) the code itself, any other from NOM.
// Empty when the item has no name.
QString ItemName(db::Database &db, int nom, const QString &code);
// The code of a name within a nomenclature (empty when none): the lowest of its codes.
QString ItemCode(db::Database &db, int nom, const QString &name);
// Every code of a name within a nomenclature, in code order (two items may share a name).
QStringList ItemCodes(db::Database &db, int nom, const QString &name);
inline bool FreeText(int nom) { return nom >= 9000 && nom <= 9999; }

// SPECSMET's account of a marker, the marker itself when the row is missing.
QString SpecialAccount(db::Database &db, const QString &marker);

// Runs a read inside the open transaction (started when none is active).
bool BeginRead(db::Database &db);

// "dd.mm.yyyy" of the last day of a month.
QString LastDayText(int year, int month);

} // namespace mirt::bal
