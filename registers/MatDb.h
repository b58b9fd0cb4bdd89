// The stock register (nomenclatures 10 to 15) on MAT: one kind at a time, the key and index
// of a material, its next code, its checks, its holdings and its print rows.
#pragma once

#include "RegDb.h"

namespace mirt::reg {

// Decimals of the quantities of each stock kind (SysMatDec ... SysUgoDec) and of values.
struct StockDecimals
{
    int kind[6] = {3, 3, 3, 3, 3, 3};
    int total = 2;
};
// Decimals for the quantity of a material key (its first character is the kind digit).
int QuantDecimals(const QString &matKey, const StockDecimals &d);
// "### ### ##0." followed by as many zeros as decimals.
QString DisplayMask(int decimals);

class MatDb
{
public:
    static const QStringList &Columns();
    static int NomCode(int kind) { return kind + 9; }

    explicit MatDb(db::Database &db) : mDb(db) {}

    NomAlign Align(int kind) { return ReadNomAlign(mDb, NomCode(kind)); }

    // Defaults of a new row of the kind (the next code only for right-aligned codes).
    Row NewRow(int kind, bool codeRight, double ddsPerc);
    static bool EnterField(const QString &field, const QString &text, bool codeRight,
                           QString *value, QString *message);

    // oldCode empty: a new row of the kind.
    Outcome Save(int kind, Row row, const QString &oldCode = QString());
    Outcome Delete(int kind, const QString &code);

    QList<Row> PrintRows(int kind, const QString &sortField, const QString &filterText,
                         QChar filterMode, QString *error = nullptr);

private:
    db::Database &mDb;
};

} // namespace mirt::reg
