// The VAT month closing (months close in order, one at a time, only once their return is
// stored) and the export and import of the stored returns.
#pragma once

#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::vat {

// Closes the first month of the working year that is not closed, after two confirmations;
// every outcome is reported. True when a month was closed (committed).
bool CloseDeklMonth(db::Database &db);

// Writes the stored returns (DDS2007) to `path` and the declarant data and VIES rows beside it
// (<name>_DDSREG.<ext>, <name>_VIESDEKL.<ext>); reported to the user.
bool ExportDekl(db::Database &db, const QString &path);
// Adds the months of the file (and of the files beside it) that the database does not hold;
// existing months are never changed. Reported with the number of rows passed over.
bool ImportDekl(db::Database &db, const QString &path);

// The files beside an export.
QString DeklSidePath(const QString &path, const QString &table);

} // namespace mirt::vat
