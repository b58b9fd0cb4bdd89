// The engine of TReorgNomForm ("Реорганизация на номенклатурите"): the analytic elements of a
// nomenclature and the whole nomenclatures that nothing uses, and the deletion of the marked
// ones from the main database in one write sequence (committed at its end, rolled back on any
// failure). A nomenclature goes with its elements.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace mirt::db {
class Database;
}

namespace mirt::service {

// Nomenclatures 1 to 7 keep their elements whatever the use.
inline bool ProtectedNomenclature(int ndef)
{
    return ndef >= 1 && ndef <= 7;
}

class TReorgNomDat
{
public:
    explicit TReorgNomDat(db::Database &db);

    // NDEF_CODE and NDEF_NAME of every nomenclature, in code order.
    bool Nomenclatures(QList<QPair<int, QString>> *rows, QString *error);
    // The elements of `ndef` nothing uses, each "code name": the register's candidates
    // (contractors without a VAT journal row, currencies and stock items without balances or
    // lines, the items of a general nomenclature) for which CHK_USEDNOM says 0. False for a
    // protected nomenclature or a failing query (with `error`).
    bool UnusedElements(int ndef, QStringList *items, QString *error);
    // The nomenclatures NOTUSE_NOM lists, each "number name".
    bool UnusedNomenclatures(QStringList *items, QString *error);

    // The marked nomenclatures deleted with their elements.
    bool DeleteNomenclatures(const QList<int> &codes, QString *error);
    // The marked elements of `ndef` deleted from NOM and from their register (contractors,
    // currencies, stock items of the kind).
    bool DeleteElements(int ndef, const QStringList &codes, QString *error);

    // The code of a list item: the text before its first blank.
    static QString ItemCode(const QString &item);

private:
    db::Database &mDb;
};

} // namespace mirt::service
