#include "ItemNames.h"

#include "Database.h"

#include <QSqlQuery>

namespace mirt::db {

namespace {

// The register an item's name is read from, by its nomenclature.
std::pair<QString, QVariantList> NameQuery(int nom, const QString &code)
{
    if (nom == 8)
        return {QStringLiteral("SELECT KONT_NAME FROM KONTR WHERE KONT_CODE = ?"), {code}};
    if (nom == 9)
        return {QStringLiteral("SELECT VAL_NAME FROM VAL WHERE VAL_CODE = ?"), {code}};
    if (nom >= 10 && nom <= 15)
        return {QStringLiteral("SELECT MAT_NAME FROM MAT WHERE MAT_VID = ? AND MAT_CODE = ?"),
                {nom - 9, code}};
    return {QStringLiteral("SELECT NOM_NAME FROM NOM WHERE NDEF_CODE = ? AND NOM_CODE = ?"),
            {nom, code}};
}

} // namespace

QString AnalItemName(Database &db, int nom, const QString &code)
{
    if (code.isEmpty())
        return {};
    if (FreeTextNom(nom))
        return code;
    const auto [sql, values] = NameQuery(nom, code);
    QSqlQuery q = db.query();
    return db.exec(q, sql, values) && q.next() ? q.value(0).toString() : QString();
}

QString AnalItemName(PreparedQueries &queries, int nom, const QString &code)
{
    if (code.isEmpty())
        return {};
    if (FreeTextNom(nom))
        return code;
    const auto [sql, values] = NameQuery(nom, code);
    QSqlQuery *q = queries.exec(sql, values);
    return q && q->next() ? q->value(0).toString() : QString();
}

} // namespace mirt::db
