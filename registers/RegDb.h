// What the register engines share on the main database: the nomenclature's alignment and
// longest code, reads inside the one transaction, one row's write as its own command, and the
// holdings of a material or currency.
#pragma once

#include "Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace mirt::reg {

using Row = QHash<QString, QVariant>;

// The outcome of a save or delete: ok, or the message for the user and the column the cursor
// goes to. kind tells the message box: 0 error, 1 warning.
struct Outcome
{
    bool ok = true;
    QString message;
    QString focusField;
    int kind = 0;

    static Outcome Done() { return {}; }
    static Outcome Error(const QString &m, const QString &focus = QString())
    {
        return {false, m, focus, 0};
    }
    static Outcome Warning(const QString &m, const QString &focus = QString())
    {
        return {false, m, focus, 1};
    }
};

// NDEF_ALIGN = "R" and NDEF_MAXLEN of a nomenclature; a missing row gives false/0.
struct NomAlign
{
    bool right = false;
    int maxLen = 0;
};
NomAlign ReadNomAlign(db::Database &db, int ndefCode);

// Starts the one transaction for reads when none is open (lookups run inside it).
bool EnsureRead(db::Database &db);

// One value of a query ("SELECT MAX(...)"), nullopt when NULL or the query failed.
std::optional<int64_t> MaxOf(db::Database &db, const QString &sql, const QVariantList &values = {});

// Raises NDEF_MAXLEN of the nomenclature to len when it is shorter (inside the caller's guard).
bool RaiseMaxLen(db::Database &db, int ndefCode, int len, QString *error);

// INSERT (oldKey empty) or UPDATE ... WHERE key = oldKey of the given columns.
bool WriteRow(db::Database &db, const QString &table, const QStringList &columns, const Row &row,
              const QStringList &keyColumns, const QVariantList &oldKey, QString *error);

// "ВНИМАНИЕ! Грешka ->> " + the error upper-cased + the register's tail.
QString SaveFailure(const QString &error, const QString &tail);

// Rows of a register for a print or an export: every column by name, in the given order,
// kept when `keep` passes.
QList<Row> ReadRows(db::Database &db, const QString &sql, const QVariantList &values,
                    QString *error);

// Text filter of the registers: mode "S" begins with, "F" contains, on upper-cased texts.
bool PassesFilter(const QString &value, const QString &filterText, QChar mode);

// One line of the holdings of a material or currency by account and analytics.
struct Holding
{
    QString smetka;
    QString anal[6];
    double quant = 0, price = 0, value = 0;
    int maxAnals = 0;
};
// GET_MATINFO / GET_VALINFO for (year, month, key), ordered by account and analytics.
// ok false with the error when the procedure failed.
QList<Holding> ReadHoldings(db::Database &db, bool currency, int year, int month,
                            const QString &key, bool *ok = nullptr, QString *error = nullptr);

} // namespace mirt::reg
