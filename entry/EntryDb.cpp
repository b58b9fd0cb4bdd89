/*
 * Answers the entry form's questions about accounts, nomenclatures, contractors, documents and
 * archives with one bound query per lookup on the shared database. Every lookup passes through
 * Begin() before it queries, and a failed read gives the same answer as a missing row: nullopt, an
 * empty string or list, 0, false or the caller's fallback. Items of nomenclatures 8 to 15 are
 * found in their own registers and the rest in NOM, a choice made in ItemName and ItemCodes.
 * InsertNom alone writes, under its own write guard and commit.
 */
#include "EntryDb.h"

#include "Database.h"
#include "ItemNames.h"
#include "MirtLibQt.h"

#include <QDate>
#include <QSqlQuery>

namespace mirt::entry {

bool EntryDb::Begin()
{
    return db::ensureRead(mDb);
}

// A blank account is answered before the database is touched; otherwise the trimmed text is the
// key.
std::optional<SmetInfo> EntryDb::Smet(const QString &smetka)
{
    if (smetka.trimmed().isEmpty() || !Begin())
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT SDEF_NAME, SDEF_SUBSMETS, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, "
                  "SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6, SDEF_QUANT FROM SMETDEF WHERE SDEF_SMETKA=?",
                  {smetka.trimmed()}) ||
        !q.next())
        return std::nullopt;
    // Columns are read by position: SDEF_ANAL1 to SDEF_ANAL6 are 3 to 8 and SDEF_QUANT is 9, so a
    // change to the select list must move these indexes too.
    SmetInfo s;
    s.name = q.value(0).toString();
    s.subSmets = q.value(1).toInt();
    s.stru.anals = q.value(2).toInt();
    for (int i = 0; i < 6; ++i)
        s.stru.anal[i] = q.value(3 + i).toInt();
    s.stru.quant = q.value(9).toInt();
    return s;
}

QString EntryDb::NomDefName(int nom)
{
    if (!Begin())
        return {};
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE=?", {nom}) && q.next())
        return q.value(0).toString();
    return {};
}

// Both results get their defaults before the first possible exit, so the caller has usable values
// even when the read fails. Neither pointer may be null.
void EntryDb::NomDefAlign(int nom, QString *align, int *maxLen)
{
    *align = QStringLiteral("L");
    *maxLen = 0;
    if (!Begin())
        return;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT NDEF_ALIGN, NDEF_MAXLEN FROM NOMDEF WHERE NDEF_CODE=?", {nom}) &&
        q.next()) {
        const QString a = q.value(0).toString().left(1);
        // An empty NDEF_ALIGN keeps the "L" set above.
        if (!a.isEmpty())
            *align = a;
        *maxLen = q.value(1).toInt();
    }
}

QString EntryDb::NomName(int nom, const QString &code)
{
    if (code.isEmpty() || !Begin())
        return {};
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT NOM_NAME FROM NOM WHERE NDEF_CODE=? AND NOM_CODE=?", {nom, code}) &&
        q.next())
        return q.value(0).toString();
    return {};
}

QString EntryDb::NomCode(int nom, const QString &name)
{
    if (name.isEmpty() || !Begin())
        return {};
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT NOM_CODE FROM NOM WHERE NDEF_CODE=? AND NOM_NAME=?", {nom, name}) &&
        q.next())
        return q.value(0).toString();
    return {};
}

QString EntryDb::ItemName(int nom, const QString &code)
{
    // Outside 8 to 15 NomName does the whole job, including the checks for an empty code and for
    // the read.
    if (nom < 8 || nom > 15)
        return NomName(nom, code);
    if (code.isEmpty() || !Begin())
        return {};
    return db::AnalItemName(mDb, nom, code);
}

// When several items share the name, the lowest code wins; value(0) of an empty list gives an
// empty string.
QString EntryDb::ItemCode(int nom, const QString &name) { return ItemCodes(nom, name).value(0); }

QStringList EntryDb::ItemCodes(int nom, const QString &name)
{
    if (name.isEmpty() || !Begin())
        return {};
    QSqlQuery q = mDb.query();
    bool ok;
    // Each branch yields a single code column in code order, so one loop can collect them all. The
    // stock kinds share one table, told apart by MAT_VID = nom - 9: nomenclature 10 reads kind 1,
    // 15 reads kind 6.
    if (nom == 8)
        ok = mDb.exec(q, "SELECT KONT_CODE FROM KONTR WHERE KONT_NAME = ? ORDER BY KONT_CODE", {name});
    else if (nom == 9)
        ok = mDb.exec(q, "SELECT VAL_CODE FROM VAL WHERE VAL_NAME = ? ORDER BY VAL_CODE", {name});
    else if (nom >= 10 && nom <= 15)
        ok = mDb.exec(q, "SELECT MAT_CODE FROM MAT WHERE MAT_VID = ? AND MAT_NAME = ? ORDER BY MAT_CODE",
                      {nom - 9, name});
    else
        ok = mDb.exec(q, "SELECT NOM_CODE FROM NOM WHERE NDEF_CODE=? AND NOM_NAME=? ORDER BY NOM_CODE",
                      {nom, name});
    QStringList codes;
    while (ok && q.next())
        codes << q.value(0).toString();
    return codes;
}

// Codes come back trimmed here, while ItemCodes returns them as stored.
QStringList EntryDb::NomCodes(int nom)
{
    QStringList codes;
    if (!Begin())
        return codes;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT NOM_CODE FROM NOM WHERE NDEF_CODE=? ORDER BY NOM_CODE", {nom}))
        while (q.next())
            codes << q.value(0).toString().trimmed();
    return codes;
}

// Looks in NOM alone, so the registers behind nomenclatures 8 to 15 are not consulted.
bool EntryDb::IsNomItem(int nom, const QString &code)
{
    if (!Begin())
        return false;
    QSqlQuery q = mDb.query();
    return mDb.exec(q, "SELECT 1 FROM NOM WHERE NDEF_CODE=? AND NOM_CODE=?", {nom, code}) &&
           q.next();
}

// Returns true only after the commit has succeeded. `error` may be null, and is left untouched on
// success.
bool EntryDb::InsertNom(int nom, const QString &code, const QString &name, QString *error)
{
    // Refused before a write transaction is opened.
    if (BuiltInNom(nom) || FreeTextNom(nom)) {
        if (error)
            *error = QStringLiteral("nomenclature %1 takes no items here").arg(nom);
        return false;
    }
    // Code "0012" gives index 12; "A7", or a number too large for 64 bits, gives 0.
    bool isNumber = false;
    const qint64 index = code.trimmed().toLongLong(&isNumber);
    db::WriteGuard g(mDb.IBTrans());
    QSqlQuery q = mDb.query();
    // The guard is tested first, so the insert never runs without its transaction, and the message
    // below comes from whichever of the two failed. Both name columns are built from the same
    // first 40 characters, which keeps NOMNAME the upper-case form of what NOM_NAME holds.
    if (!g.ok() ||
        !mDb.exec(q,
                  "INSERT INTO NOM (NDEF_CODE, NOM_CODE, NOM_NAME, NOM_INDEX, NOMNAME) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {nom, code, name.left(40), isNumber ? index : qint64(0),
                   mirt::UpCaseStr(name.left(40))})) {
        if (error)
            *error = g.ok() ? mDb.lastError() : g.lastError();
        return false;
    }
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    return true;
}

std::optional<QString> EntryDb::KontrCodeByBulstat(const QString &bulstat)
{
    if (!Begin())
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT KONT_CODE FROM KONTR WHERE KONT_BULSTAT=?", {bulstat}) && q.next())
        return q.value(0).toString();
    return std::nullopt;
}

std::optional<Partner> EntryDb::Kontr(bool byCode, const QString &value)
{
    if (!Begin())
        return std::nullopt;
    QSqlQuery q = mDb.query();
    const char *sql = byCode ? "SELECT KONT_CODE, KONT_DAN, KONT_BULSTAT, KONT_NAME FROM KONTR "
                               "WHERE KONT_CODE=?"
                             : "SELECT KONT_CODE, KONT_DAN, KONT_BULSTAT, KONT_NAME FROM KONTR "
                               "WHERE KONT_NAME=?";
    if (!mDb.exec(q, sql, {value}) || !q.next())
        return std::nullopt;
    // The name is column 3 and the identification number column 2, but Partner takes the name
    // first, hence the crossed indexes.
    return Partner{q.value(0).toString(), q.value(1).toString(), q.value(3).toString(),
                   q.value(2).toString()};
}

// The fallback covers a missing row or a failed read; a row whose SMETKA is empty still returns
// that empty text.
QString EntryDb::SpecSmet(const QString &danNomer, const QString &fallback)
{
    if (!Begin())
        return fallback;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT SMETKA FROM SPECSMET WHERE DANNOMER=?", {danNomer}) && q.next())
        return q.value(0).toString();
    return fallback;
}

int EntryDb::DocKey(const DocHeaderKey &h, bool deleted)
{
    // Text that is no real date, such as "31.02.2024", ends in 0 without a query. The date is then
    // bound as a QDate, not as text.
    const QDate date = QDate::fromString(h.date.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid() || !Begin())
        return 0;
    QSqlQuery q = mDb.query();
    // A table name cannot be bound, so it is picked from two literals. If several headers match,
    // the lowest DOC_KEY is returned.
    const QString sql =
        QStringLiteral("SELECT DOC_KEY FROM ") + (deleted ? "DOCD" : "DOC") +
        QStringLiteral(" WHERE DOC_YEAR=? AND DOC_MESEC=? AND DOC_STATUS=0 AND DOC_TYPE=? AND "
                       "DOC_NUMB=? AND DOC_DATE=? AND DOC_ARC=? AND DOC_ARCN=? ORDER BY DOC_KEY");
    if (mDb.exec(q, sql, {h.year, h.month, h.type, h.numb, date, h.arc, h.arcN}) && q.next())
        return q.value(0).toInt();
    return 0;
}

QStringList EntryDb::Archives()
{
    // The empty entry is there even when the read fails; empty archives are skipped below so that
    // it appears once.
    QStringList out{QString()};
    if (!Begin())
        return out;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT DISTINCT DOC_ARC FROM DOC ORDER BY DOC_ARC"))
        while (q.next())
            if (!q.value(0).toString().isEmpty())
                out << q.value(0).toString();
    return out;
}

QStringList EntryDb::Operations()
{
    QStringList out{QString()};
    if (!Begin())
        return out;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT TOPER_VID, TOPER_NAME FROM OPER ORDER BY TOPER_VID"))
        while (q.next())
            out << q.value(0).toString() + " " + q.value(1).toString();
    return out;
}

bool EntryDb::VatMonthLocked(int year, int month)
{
    if (!Begin())
        return false;
    QSqlQuery q = mDb.query();
    // The month is padded to two digits to match GODMES: 2024 and 3 give "202403".
    const QString godmes = QString::number(year) + QStringLiteral("%1").arg(month, 2, 10, QChar('0'));
    return mDb.exec(q, "SELECT LOCKMES FROM DDS2007 WHERE GODMES=?", {godmes}) && q.next() &&
           q.value(0).toString().trimmed() == QStringLiteral("1");
}

// The cast makes the maximum numeric, so "10" ranks above "9". An archive with no documents still
// yields one row, holding NULL, which reads as 0 and makes the first number 1. The number is only
// computed; the call reserves nothing.
std::optional<qint64> EntryDb::NextArcNumber(const QString &arc)
{
    if (!Begin())
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT MAX(CAST(DOC_ARCN AS BIGINT)) FROM DOC WHERE DOC_ARC=?", {arc}) ||
        !q.next())
        return std::nullopt;
    return q.value(0).toLongLong() + 1;
}

} // namespace mirt::entry
