// The statements' work tables in the user's work database: created from the seeded
// definitions when they are missing; an existing table is used as it is.
#pragma once

#include "LocalDb.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

#include <functional>

namespace mirt::chrono {

// `table` as the seeded work database defines it (HR1DOC, HR7SMET, ...).
bool CreateWorkTable(const QSqlDatabase &work, const QString &table, QString *error);

// The lines of a work table in the order they were written, their `columns`; with a valid
// `key` only those whose `keyColumn` equals it. `take` returns false to stop. A read that
// fails, also in the middle of the lines, is told in `error`.
bool ReadWorkLines(const QSqlDatabase &work, const QString &table, const QStringList &columns,
                   const QString &keyColumn, const QVariant &key,
                   const std::function<bool(const QVariantList &)> &take, QString *error);

// A document's columns as the document lists store them, from position `first`: Tip, Name,
// Nomer, Data (ISO), Arc, ArcNumb, Suma.
template <class Doc> void BindDocColumns(local::BulkInsert &put, int first, const Doc &d)
{
    int i = first;
    for (const QString *t : {&d.type, &d.text, &d.numb})
        put.bind(i++, local::NotNull(*t));
    put.bind(i++, local::NotNull(d.date.toString(Qt::ISODate)));
    for (const QString *t : {&d.arc, &d.arcn})
        put.bind(i++, local::NotNull(*t));
    put.bind(i, d.suma);
}

} // namespace mirt::chrono
