// The contractors register (nomenclature 8) on KONTR: new-row proposals, the checks and
// derived columns of a saved row, the refusal to delete a used code, and the print rows.
#pragma once

#include "RegDb.h"

namespace mirt::reg {

class KontrDb
{
public:
    static constexpr int NomCode = 8;
    static const QStringList &Columns();

    explicit KontrDb(db::Database &db) : mDb(db) {}

    NomAlign Align() { return ReadNomAlign(mDb, NomCode); }
    std::optional<int64_t> MaxIndex();
    bool Exists(const QString &code);

    // Defaults of a new row: with right-aligned codes the next number, else no code.
    Row NewRow(bool codeRight);
    // The contractor a caller asks for (Tag 99): a free code, its identification numbers.
    Row PrefilledRow(const QString &bulstat, const QString &danNomer);

    // Entry of one field: the stored form of the typed text, or false with the message.
    static bool EnterField(const QString &field, const QString &text, bool codeRight,
                           QString *value, QString *message);

    // Checks, derived columns, the write and the raise of the longest code, committed as one
    // command. oldCode empty: a new row.
    Outcome Save(Row row, const QString &oldCode = QString());
    // Refused without a question when analytic accounts use the code (message set).
    Outcome CheckDelete(const QString &code, const QString &name);
    Outcome Delete(const QString &code);

    // Rows for the print in the order of sortField (fixed list), filtered like the grid.
    QList<Row> PrintRows(const QString &sortField, const QString &filterText, QChar filterMode,
                         QString *error = nullptr);

private:
    db::Database &mDb;
};

} // namespace mirt::reg
