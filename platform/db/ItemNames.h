// The name of an analytic item by its nomenclature: contractors (8), currencies (9) and the six
// stock kinds (10..15) live in their own registers, never in NOM; types 9000..9999 are free text.
#pragma once

#include <QString>

namespace mirt::db {

class Database;
class PreparedQueries;

inline bool FreeTextNom(int nom) { return nom >= 9000 && nom <= 9999; }

// Reads in the connection's open transaction; empty when there is no such item or the read fails.
QString AnalItemName(Database &db, int nom, const QString &code);
// The same through queries prepared once, for a statement that names many items in one
// transaction.
QString AnalItemName(PreparedQueries &queries, int nom, const QString &code);

} // namespace mirt::db
