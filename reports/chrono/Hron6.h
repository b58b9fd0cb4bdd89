// Statement 6, analytic accounts and documents: the postings the selector admits, grouped by
// debit account, credit account, date and document, each group with the analytic, currency or
// stock rows of its two sides and its document (HR4SMET, HR4DTAN, HR4KTAN, HR6DTDOC).
#pragma once

#include "Hron4.h"

namespace mirt::chrono {

// The headers by debit account, credit account, date and document, the sides' rows by header
// key, and at most one document per header.
struct Hron6Result : Hron4Result
{
    QList<Hron6Doc> docs;
};

// The postings of the period, each once (a posting's currency or stock lines never multiply
// its amount), with their document keys.
bool ComposeHron6(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error);

// The fill, written group by group to HR4SMET, HR4DTAN, HR4KTAN and HR6DTDOC (as RunHron4).
bool RunHron6(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
              const QSqlDatabase &work, QString *error, const Progress &progress = {});
// The work tables read back: headers by key, the sides' rows by header and key, the documents.
bool ReadHron6(const QSqlDatabase &work, Hron6Result *out, QString *error);

// Creates the four tables when missing; on failure `failed` names the file ("Hr4Smet.Dat", ...).
// A failed credit table still lets the document table be tried.
bool CreateHron6Tables(const QSqlDatabase &work, QString *failed, QString *error);
QString Hron6TableMessage(const QString &table);
bool StoreHron6(const QSqlDatabase &work, const Hron6Result &r, QString *error);

// The caption of the result form.
QString Hron6Caption(const HronPeriod &p);

} // namespace mirt::chrono
