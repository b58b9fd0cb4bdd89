#include "ItemNames.h"

#include "Database.h"

#include <QSqlError>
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

// A code as the server compares it: trailing blanks do not count.
QString CodeKey(const QString &code)
{
    qsizetype n = code.size();
    while (n > 0 && code[n - 1] == u' ')
        --n;
    return n == code.size() ? code : code.left(n);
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

QString AnalItemNames::Item(int nom, const QString &code)
{
    if (code.isEmpty())
        return {};
    if (FreeTextNom(nom))
        return code;
    if (!Register(nom))
        return {};
    return mItems.value(nom).value(CodeKey(code));
}

std::pair<QString, QString> AnalItemNames::Mat(const QString &key)
{
    if (!ReadMaterials())
        return {};
    return mMats.value(CodeKey(key));
}

bool AnalItemNames::Failed(int nom, const QString &error)
{
    mFailed.insert(nom);
    mError = error;
    return false;
}

bool AnalItemNames::Register(int nom)
{
    if (nom >= 10 && nom <= 15)
        return ReadMaterials();
    if (mItems.contains(nom))
        return true;
    if (mFailed.contains(nom))
        return false;
    QString sql;
    QVariantList values;
    if (nom == 8) {
        sql = QStringLiteral("SELECT KONT_CODE, KONT_NAME FROM KONTR");
    } else if (nom == 9) {
        sql = QStringLiteral("SELECT VAL_CODE, VAL_NAME FROM VAL");
    } else {
        sql = QStringLiteral("SELECT NOM_CODE, NOM_NAME FROM NOM WHERE NDEF_CODE = ?");
        values = {nom};
    }
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    if (!mDb.exec(q, sql, values))
        return Failed(nom, mDb.lastError());
    QHash<QString, QString> names;
    while (q.next())
        names.insert(CodeKey(q.value(0).toString()), q.value(1).toString());
    if (q.lastError().isValid())
        return Failed(nom, errorMessage(q.lastError()));
    mItems.insert(nom, std::move(names));
    return true;
}

bool AnalItemNames::ReadMaterials()
{
    if (mMatsRead)
        return true;
    if (mFailed.contains(kMaterials))
        return false;
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    if (!mDb.exec(q,
                  QStringLiteral("SELECT MAT_VID, MAT_CODE, MAT_NAME, MAT_ME, MAT_KEY FROM MAT")))
        return Failed(kMaterials, mDb.lastError());
    // The stock kinds by code and the materials by key come from one read of the register.
    QHash<int, QHash<QString, QString>> kinds;
    QHash<QString, std::pair<QString, QString>> mats;
    while (q.next()) {
        const int vid = q.value(0).toInt();
        const QString name = q.value(2).toString();
        if (vid >= 1 && vid <= 6)
            kinds[9 + vid].insert(CodeKey(q.value(1).toString()), name);
        mats.insert(CodeKey(q.value(4).toString()), {name, q.value(3).toString()});
    }
    if (q.lastError().isValid())
        return Failed(kMaterials, errorMessage(q.lastError()));
    for (int vid = 1; vid <= 6; ++vid)
        mItems.insert(9 + vid, kinds.value(9 + vid));
    mMats = std::move(mats);
    mMatsRead = true;
    return true;
}

} // namespace mirt::db
