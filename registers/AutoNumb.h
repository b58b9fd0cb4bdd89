// The document numbering counters of the work table AUTONUMB: which counter a document type
// counts on, and keeping the table in step with the document types (nomenclature 2).
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::autonumb {

// The counter key of a document type. The one mapping for the number proposal, the save and
// this table: "ДДС-ПР" keeps its own; every other type beginning "ДДС" counts on "ДДС";
// "ФАКТУРА", "ДИ" and "КИ" on "ФАКТУРА"; any other type on itself.
QString CounterKey(const QString &docType);
// The name a new counter row gets (itemName for a type that is its own counter).
QString CounterName(const QString &docType, const QString &itemName);
// "ДДС", "ДДС-ПР" and "ФАКТУРА": kept even when no document type uses them.
bool IsSharedCounter(const QString &key);

inline constexpr int kDocTypeNom = 2;

struct DocType
{
    QString code;
    QString name;
};

// The items of nomenclature 2 in code order (read inside the open transaction).
bool ReadDocTypes(mirt::db::Database &db, QList<DocType> *types, QString *error);

// Adds a counter ("1") for every type whose counter is missing and removes every row that is
// neither shared nor the code of a type. All or nothing; false with error on failure.
bool SyncCounters(const QSqlDatabase &work, const QList<DocType> &types, QString *error);

} // namespace mirt::autonumb
