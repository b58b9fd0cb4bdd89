#include "ItemNames.h"

#include "Database.h"

#include <QSqlQuery>

namespace mirt::db {

QString AnalItemName(Database &db, int nom, const QString &code)
{
    if (code.isEmpty())
        return {};
    if (FreeTextNom(nom))
        return code;
    QSqlQuery q = db.query();
    bool ok;
    if (nom == 8)
        ok = db.exec(q, QStringLiteral("SELECT KONT_NAME FROM KONTR WHERE KONT_CODE = ?"), {code});
    else if (nom == 9)
        ok = db.exec(q, QStringLiteral("SELECT VAL_NAME FROM VAL WHERE VAL_CODE = ?"), {code});
    else if (nom >= 10 && nom <= 15)
        ok = db.exec(q, QStringLiteral("SELECT MAT_NAME FROM MAT WHERE MAT_VID = ? AND MAT_CODE = ?"),
                     {nom - 9, code});
    else
        ok = db.exec(q, QStringLiteral("SELECT NOM_NAME FROM NOM WHERE NDEF_CODE = ? AND NOM_CODE = ?"),
                     {nom, code});
    return ok && q.next() ? q.value(0).toString() : QString();
}

} // namespace mirt::db
