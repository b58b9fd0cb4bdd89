#include "AutoNumb.h"

#include "Database.h"

#include <QSqlQuery>

namespace mirt::autonumb {

bool ReadDocTypes(mirt::db::Database &db, QList<DocType> *types, QString *error)
{
    types->clear();
    if (!db::ensureRead(db, error))
        return false;
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("SELECT NOM_CODE, NOM_NAME FROM NOM WHERE NDEF_CODE=? "
                                   "ORDER BY NOM_CODE"),
                 {kDocTypeNom})) {
        *error = db.lastError();
        return false;
    }
    while (q.next())
        types->append({q.value(0).toString(), q.value(1).toString()});
    return true;
}

} // namespace mirt::autonumb
