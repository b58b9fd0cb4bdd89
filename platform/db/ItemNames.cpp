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

// As the library's Trim: blanks and control characters off both ends.
QString TrimControls(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s[from].unicode() <= u' ')
        ++from;
    while (to > from && s[to - 1].unicode() <= u' ')
        --to;
    return from == 0 && to == s.size() ? s : s.mid(from, to - from);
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
    if (nom == 8) {
        const Contractor *k = Kontr(code);
        return k ? k->name : QString();
    }
    if (nom == 9)
        return Read(Currencies) ? mVal.value(CodeKey(code)) : QString();
    if (nom >= 10 && nom <= 15)
        return Read(Materials) ? mStock.value(nom).value(CodeKey(code)) : QString();
    return Nom(nom, code);
}

QString AnalItemNames::Nom(int ndef, const QString &code)
{
    return ndef > 0 && Read(ndef) ? mNom.value(ndef).value(CodeKey(code)) : QString();
}

const AnalItemNames::Contractor *AnalItemNames::Kontr(const QString &code)
{
    if (!Read(Contractors))
        return nullptr;
    const auto it = mKontr.constFind(CodeKey(code));
    return it == mKontr.constEnd() ? nullptr : &*it;
}

const AnalItemNames::Material *AnalItemNames::Mat(const QString &key)
{
    if (!Read(Materials))
        return nullptr;
    const auto it = mMats.constFind(CodeKey(key));
    return it == mMats.constEnd() ? nullptr : &*it;
}

bool AnalItemNames::Failed(int which, const QString &error)
{
    mFailed.insert(which);
    mError = error;
    return false;
}

bool AnalItemNames::Read(int which)
{
    if (mRead.contains(which))
        return true;
    if (mFailed.contains(which))
        return false;
    QString error;
    if (!ensureRead(mDb, &error))
        return Failed(which, error);
    QString sql;
    QVariantList values;
    switch (which) {
    case Contractors:
        sql = QStringLiteral("SELECT KONT_CODE, KONT_NAME, KONT_BULSTAT FROM KONTR");
        break;
    case Currencies:
        sql = QStringLiteral("SELECT VAL_CODE, VAL_NAME FROM VAL");
        break;
    case Materials:
        // The stock kinds by code and the materials by key come from one read of the register.
        sql = QStringLiteral("SELECT MAT_KEY, MAT_NAME, MAT_CODE, MAT_ME, MAT_VID FROM MAT");
        break;
    default:
        sql = QStringLiteral("SELECT NOM_CODE, NOM_NAME FROM NOM WHERE NDEF_CODE = ?");
        values = {which};
    }
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    if (!mDb.exec(q, sql, values))
        return Failed(which, mDb.lastError());
    QHash<QString, QString> names;
    QHash<QString, Contractor> kontr;
    QHash<int, QHash<QString, QString>> stock;
    QHash<QString, Material> mats;
    while (q.next()) {
        const QString key = CodeKey(q.value(0).toString()), name = q.value(1).toString();
        if (which == Contractors) {
            kontr.insert(key, {TrimControls(q.value(2).toString()), name});
        } else if (which == Materials) {
            const QString code = q.value(2).toString();
            const int vid = q.value(4).toInt();
            if (vid >= 1 && vid <= 6)
                stock[9 + vid].insert(CodeKey(code), name);
            mats.insert(key, {code, name, q.value(3).toString()});
        } else {
            names.insert(key, name);
        }
    }
    if (q.lastError().isValid())
        return Failed(which, errorMessage(q.lastError()));
    if (which == Contractors)
        mKontr = std::move(kontr);
    else if (which == Materials)
        mStock = std::move(stock), mMats = std::move(mats);
    else if (which == Currencies)
        mVal = std::move(names);
    else
        mNom.insert(which, std::move(names));
    mRead.insert(which);
    return true;
}

} // namespace mirt::db
