// What the register engines share on the main database: the nomenclature's alignment and
// longest code, reads inside the one transaction, one row's write as its own command, and the
// holdings of a material or currency.
#pragma once

#include "Database.h"
#include "RegRules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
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

// One value of a query ("SELECT MAX(...)"), nullopt when NULL or the query failed.
std::optional<int64_t> MaxOf(db::Database &db, const QString &sql, const QVariantList &values = {});

// Raises NDEF_MAXLEN of the nomenclature to len when it is shorter (inside the caller's guard).
bool RaiseMaxLen(db::Database &db, int ndefCode, int len, QString *error);

// INSERT (oldKey empty) or UPDATE ... WHERE key = oldKey of the given columns.
bool WriteRow(db::Database &db, const QString &table, const QStringList &columns, const Row &row,
              const QStringList &keyColumns, const QVariantList &oldKey, QString *error);

// "ВНИМАНИЕ! Грешka ->> " + the error upper-cased + the register's tail.
QString SaveFailure(const QString &error, const QString &tail);

// The tail of a failed save in the registers where a duplicate code is the likely cause.
QString DuplicateSaveTail();

// A register's entry of one typed field (KontrDb::EnterField and the like).
using EnterFieldFn = bool (*)(const QString &field, const QString &text, bool codeRight,
                              QString *value, QString *message);

// The entry of a typed code: every blank removed; a right-aligned register wants a number
// other than 0, else false with notNumeric as the message.
bool EnterCode(const QString &text, bool codeRight, const QString &notNumeric, QString *value,
               QString *message);

// The checks a code register's save opens with, in this order: the code filled, the name
// filled (each refused with its own warning, the cursor on it), then the alignment of
// nomenclature ndefCode read into *align, the code as it would be typed, the widths of the
// text columns.
Outcome CheckCodeAndName(db::Database &db, int ndefCode, const Row &row, const QString &codeField,
                         const QString &codeMissing, const QString &nameField,
                         const QString &nameMissing, EnterFieldFn enter,
                         const QList<TextColumn> &widths, NomAlign *align);

// One save as its own command: `write` runs under the write guard, then the commit; every
// failure is told through SaveFailure(error, tail).
Outcome SaveAsOne(db::Database &db, const QString &tail,
                  const std::function<bool(QString *error)> &write);

// WriteRow of a nomenclature's row and, when its code is longer than maxLen, the raise of
// NDEF_MAXLEN, as one command.
Outcome SaveNomRow(db::Database &db, const QString &table, const QStringList &columns,
                   const Row &row, const QStringList &keyColumns, const QVariantList &oldKey,
                   int ndefCode, int codeLen, int maxLen, const QString &tail);

// DELETE of one row as its own command. A failure is a warning: "Грешка: " + the error, the
// register's line `what`, and that the code is in use.
Outcome DeleteRow(db::Database &db, const QString &table, const QStringList &keyColumns,
                  const QVariantList &key, const QString &what);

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
