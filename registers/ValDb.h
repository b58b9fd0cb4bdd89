// The currencies register (nomenclature 9) on VAL: new-row defaults from the write-off
// method, the checks of a saved row, the print rows.
#pragma once

#include "RegDb.h"

namespace mirt::reg {

class ValDb
{
public:
    static constexpr int NomCode = 9;
    static const QStringList &Columns();

    explicit ValDb(db::Database &db) : mDb(db) {}

    NomAlign Align() { return ReadNomAlign(mDb, NomCode); }
    // sysValMetod 1: "Средна", anything else "Фиксинг"; units 1.
    Row NewRow(bool codeRight, int sysValMetod);
    static bool EnterField(const QString &field, const QString &text, bool codeRight,
                           QString *value, QString *message);
    Outcome Save(Row row, const QString &oldCode = QString());
    Outcome Delete(const QString &code);
    // VAL_BNB and VAL_ME of a currency; false when it is unknown.
    bool Rate(const QString &code, double *bnb, int *me);

    QList<Row> PrintRows(const QString &sortField, QString *error = nullptr);

private:
    db::Database &mDb;
};

} // namespace mirt::reg
