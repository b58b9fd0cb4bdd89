// The VAT tables the program keeps in the main database itself (a database made by an older
// seeding tool lacks them): created when missing, DDSOPER kept in step with the built-in
// operations, the VAT document kinds in the document-kind nomenclature. Also the four
// default VAT operations of SYSPAREX, which the parameters dialog and the VAT operations
// register both choose.
#pragma once

#include "DDSOperSeed.h"

#include <QString>
#include <QStringList>

namespace mirt {
namespace db {
class Database;
}

// Whether a table exists, and how many columns it has (0 when missing).
bool DbTableExists(db::Database &db, const QString &table);
int DbColumnCount(db::Database &db, const QString &table);
// Runs one DDL statement in its own write sequence (committed); false with `error`.
bool DbExecDDL(db::Database &db, const QString &ddl, QString *error);

// TMirtDat.CheckDDSOper: every failure becomes one warning text in `warnings` (the caller
// shows them). Returns false when DDSOPER could not be created (nothing further was done).
bool CheckDDSOper(db::Database &db, QStringList *warnings);

// EnsureDocKindNom: action "S" adds the document kind `code` to nomenclature 2 when absent,
// "D" removes it. Runs in the caller's write sequence.
bool EnsureDocKindNom(db::Database &db, const QString &action, const QString &code,
                      const QString &name, QString *error);

// The four default VAT operations, in SYSPAREX's column order.
enum DDSDefaultGroup { NoDDSIn = 0, DDSIn = 1, NoDDSOut = 2, DDSOut = 3 };
struct DDSDefaults
{
    int codes[4] = {-1, -1, -1, -1};
};

// The items of the four groups ("code name"), from DDSOPER by code: purchases 100..199 by
// tax credit, sales 200..299 by a rate of 1 or more; other codes are left out.
bool LoadDDSDefaultLists(db::Database &db, QStringList lists[4], QString *error);
// The index of the item whose first three characters are the code's text, -1 when none.
int DDSDefaultIndex(const QStringList &items, int code);
// The code of a chosen item (its first three characters), -1 for no item.
int DDSDefaultCode(const QStringList &items, int index);

bool ReadDDSDefaults(db::Database &db, DDSDefaults *out, QString *error);
// Updates every SYSPAREX row; one write sequence, committed.
bool WriteDDSDefaults(db::Database &db, const DDSDefaults &values, QString *error);

} // namespace mirt
