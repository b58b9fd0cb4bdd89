// A stored procedure of the main database, called by parameter names.
//
//   mirt::db::StoredProc sp(db, "UPDATE_DOC");
//   sp.setParam("FLOWGOD", 2024); ...              // inputs by name, any order
//   if (!sp.ExecProc()) show(sp.errorMessage());    // "Грешка: " + the database's message
//   int key = sp.param("RDOCKEY").toInt();          // outputs by name after execution
//
//   mirt::db::StoredProc chk(db, "CHK_USEDNOM");    // selectable procedure
//   chk.setParam("NDEF", 8); chk.setParam("WNOM", code);
//   QSqlQuery q = chk.open();  while (q.next()) ...  // SELECT * FROM CHK_USEDNOM(?, ?)
//
// The parameter order comes from RDB$PROCEDURE_PARAMETERS, read once per connection and
// procedure. Names are matched without regard to case. An input never set is passed as NULL.
// A text value given to a DATE or TIMESTAMP parameter is read as "dd.mm.yyyy" (the program's
// date texts). Calls run in the connection's IBTrans, which must be active (the caller starts it
// or holds a WriteGuard); the procedure neither commits nor rolls back.
#pragma once

#include "Database.h"

#include <QHash>

namespace mirt::db {

class StoredProc
{
public:
    StoredProc(Database &db, const QString &name);

    QString name() const { return mName; }
    void setParam(const QString &name, const QVariant &value);
    // Clears the inputs (back to NULL) and the outputs.
    void clear();

    // EXECUTE PROCEDURE; outputs readable through param() afterwards.
    bool ExecProc();
    // SELECT * FROM <name>(...): the open query positioned before the first row
    // (an inactive query on failure, with lastError set).
    QSqlQuery open();

    // The output (or, before execution, the input) of that name.
    QVariant param(const QString &name) const;

    QString lastError() const { return mError; }
    QString errorMessage() const { return mirt::db::errorMessage(mError); }

private:
    bool prepare(QSqlQuery &q, const QString &head, const Database::ProcInfo **info);

    Database &mDb;
    QString mName;
    QHash<QString, QVariant> mInputs;
    QHash<QString, QVariant> mOutputs;
    QString mError;
};

} // namespace mirt::db
