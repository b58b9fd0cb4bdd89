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
// its items is asked for, so a run takes one query per nomenclature it names (the six stock
// kinds and the materials by key share one), however many items it names. Reads in the
// connection's open transaction; a failed read leaves its names empty and is kept for takeError,
// and is tried again only after it was taken.
class AnalItemNames
{
public:
    explicit AnalItemNames(Database &db) : mDb(db) {}
    // As AnalItemName: the code itself for free text, empty when there is no such item.
    QString Item(int nom, const QString &code);
    // A material by MAT_KEY: its name and unit of measure (empty when there is none).
    std::pair<QString, QString> Mat(const QString &key);
    // The last failed read since the last take (empty when every read succeeded), and forgets it.
    QString takeError()
    {
        mFailed.clear();
        return std::exchange(mError, {});
    }

private:
    // Reads the register of `nom` unless it was read; false when it cannot be read.
    bool Register(int nom);
    bool ReadMaterials();
    bool Failed(int nom, const QString &error);

    Database &mDb;
    QHash<int, QHash<QString, QString>> mItems; // by nomenclature, then code
    QHash<QString, std::pair<QString, QString>> mMats;
    bool mMatsRead = false;
    static constexpr int kMaterials = -1;
    QSet<int> mFailed; // the registers whose read failed
    QString mError;
};

} // namespace mirt::db
