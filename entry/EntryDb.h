// What the entry form reads from the main database (and the one row it adds: a nomenclature
// item named under analytic control). Every value is bound; reads run in the open transaction.
#pragma once

#include "EntryRules.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mirt::db {
class Database;
}

namespace mirt::entry {

struct SmetInfo
{
    QString name;
    int subSmets = 0;
    reg::AccountStru stru;
};

// The key fields of a document header (the status lookups and the save's decision).
struct DocHeaderKey
{
    int year = 0, month = 0;
    QString type, numb, date, arc, arcN;  // date "dd.mm.yyyy"
};

class EntryDb
{
public:
    explicit EntryDb(db::Database &db) : mDb(db) {}
    db::Database &database() { return mDb; }

    std::optional<SmetInfo> Smet(const QString &smetka);
    QString NomDefName(int nom);
    // NDEF_ALIGN (first character, "L" default) and NDEF_MAXLEN.
    void NomDefAlign(int nom, QString *align, int *maxLen);
    // NomName / NomCode: NOM_NAME of a code, NOM_CODE of a name; empty when none.
    QString NomName(int nom, const QString &code);
    QString NomCode(int nom, const QString &name);
    bool IsNomItem(int nom, const QString &code);
    // The codes of a nomenclature's items in code order.
    QStringList NomCodes(int nom);
    // The same over the registers that hold the items of the built-in nomenclatures
    // (8 contractors, 9 currencies, 10..15 the stock kinds), NOM for any other.
    QString ItemName(int nom, const QString &code);
    QString ItemCode(int nom, const QString &name);
    // Every code of the items named `name`, in code order (a register may name two alike).
    QStringList ItemCodes(int nom, const QString &name);
    // The item named under analytic control: NOM_INDEX the code as a 64-bit number (0 when it
    // is none), NOMNAME = UpCaseStr(NOM_NAME). Committed at once: the name is the register's,
    // not the document's. Never for nomenclatures 1 and 8..15.
    bool InsertNom(int nom, const QString &code, const QString &name, QString *error);

    // Contractors by identification number, code or name.
    std::optional<QString> KontrCodeByBulstat(const QString &bulstat);
    std::optional<Partner> Kontr(bool byCode, const QString &value);

    // SPECSMET's account of a designation, `fallback` when there is none.
    QString SpecSmet(const QString &danNomer, const QString &fallback);

    // DOC_KEY of the header with status 0 in DOC (or DOCD); 0 when none or on failure.
    int DocKey(const DocHeaderKey &h, bool deleted);
    // Distinct archives of DOC, ascending, after an empty entry.
    QStringList Archives();
    // "code name" entries of OPER in TOPER_VID order, after an empty entry.
    QStringList Operations();
    // DDS2007.LOCKMES of "yyyymm" is "1".
    bool VatMonthLocked(int year, int month);
    // 1 + the largest numeric archive number in the archive; nullopt on failure.
    std::optional<qint64> NextArcNumber(const QString &arc);

private:
    bool Begin();
    db::Database &mDb;
};

} // namespace mirt::entry
