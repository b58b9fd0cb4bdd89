// The name of an analytic item by its nomenclature: contractors (8), currencies (9) and the six
// stock kinds (10..15) live in their own registers, never in NOM; types 9000..9999 are free text.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <utility>

namespace mirt::db {

class Database;

inline bool FreeTextNom(int nom) { return nom >= 9000 && nom <= 9999; }

// Reads in the connection's open transaction; empty when there is no such item or the read fails.
QString AnalItemName(Database &db, int nom, const QString &code);

// The names a statement shows for many items: a register is read whole the first time one of
// its items is asked for, so a run takes one query per register it names (NOM one per
// nomenclature; the six stock kinds and the materials by key share one read of MAT), however
// many items it names. Starts a read when none is open; a failed read leaves its names empty and
// is kept for takeError, and is tried again only after it was taken.
class AnalItemNames
{
public:
    struct Contractor
    {
        QString bulstat, name; // the identifier trimmed, the name as kept
    };
    struct Material
    {
        QString code, name, unit;
    };

    explicit AnalItemNames(Database &db) : mDb(db) {}
    // As AnalItemName: the code itself for free text, empty when there is no such item.
    QString Item(int nom, const QString &code);
    // The item's name in NOM itself, whatever register its nomenclature keeps.
    QString Nom(int ndef, const QString &code);
    // Null when there is no such contractor or material (or its register cannot be read).
    const Contractor *Kontr(const QString &code);
    const Material *Mat(const QString &key);
    // The last failed read since the last take (empty when every read succeeded), and forgets it.
    QString takeError()
    {
        mFailed.clear();
        return std::exchange(mError, {});
    }

private:
    enum Register
    {
        Contractors = -1,
        Currencies = -2,
        Materials = -3
    };
    // Reads a register unless it was read; false when it cannot be read. NOM's nomenclatures
    // go by their NDEF_CODE (above 0).
    bool Read(int which);
    bool Failed(int which, const QString &error);

    Database &mDb;
    QHash<int, QHash<QString, QString>> mNom;   // NOM by nomenclature, then code
    QHash<int, QHash<QString, QString>> mStock; // the stock kinds 10..15, then code
    QHash<QString, QString> mVal;
    QHash<QString, Contractor> mKontr;
    QHash<QString, Material> mMats;
    QSet<int> mRead, mFailed;
    QString mError;
};

} // namespace mirt::db
