// Text columns made wider after companies were created: a database made by an older seed gets
// the new width when the program opens it, with every stored value kept (Firebird widens a
// VARCHAR in place). The columns are a fixed list, never a name taken from input.
#pragma once

#include <QString>

#include <span>

namespace mirt::db {

class Database;

struct WidenedColumn
{
    const char *table;
    const char *column;
    int length; // characters
};

// The IBANs: a whole IBAN has up to 34 characters (a Bulgarian one 22).
inline constexpr WidenedColumn kWidenedColumns[] = {
    {"KONTR", "KONT_BANKSMET", 34},
    {"SYSPAR", "SYS_BANKSMET", 34},
};

// The declared length of a text column; 0 when the column is missing.
int textColumnLength(Database &db, const QString &table, const QString &column);

// Widens every column of the list that is narrower, each in a write sequence of its own; false
// with `error` at the first that fails (the others stay as they were).
bool widenTextColumns(Database &db, QString *error,
                      std::span<const WidenedColumn> columns = kWidenedColumns);

} // namespace mirt::db
