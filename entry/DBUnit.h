// TDBProc, the posting data module: the one writer of accounting documents to the main
// database. It writes a document header, its VAT journal row and its several-deal VAT lines,
// reverses or deletes a stored document and keeps the archive of deleted documents, through the
// stored procedures, in the connection's one transaction. The caller of the save owns that
// transaction; DelDocD and DelOldFakt own theirs. Every writer reports its own failure and
// returns Ok = False.
#pragma once

#include "DdsEntry.h"

#include <QList>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::entry {

class TDBProc
{
public:
    // DBProcCreate: reloads the system parameters, both error switches on.
    explicit TDBProc(db::Database &db, bool loadParams = true);

    // Fields the callers set before ProcessDoc and ProcessDnev.
    QString DocType, DocNumb, DocDate, DocArc, DocArcN, AccDate, DocText;
    double DocSuma = 0, DocDDS = 0;
    int DnevSdelka = 0;  // 99: several deals, lines in DDSENTRY.CDS
    QString DnevDan, DnevBul, DnevName, DnevPred;
    double DnevSuma = 0, DnevDDS = 0, DnevAkciz = 0;

    // First line of every error message of the writers: "ДОКУМЕНТ: " + number + "/" + date.
    QString DocLabel;
    bool ShowDocDErrors = true;
    bool ShowDelDocDErrors = true;

    // The reader of DDSENTRY.CDS (deal table in Oper order).
    QList<DdsLine> cdsDDSOper;

    // DELETE_DOC; Year and Month are not used.
    void DeleteDoc(int Year, int Month, int DocKey, bool EraseDoc, bool EraseDDS, bool &Ok);
    // UPDATE_DOC with the DocKey given (0 = a new or the kept header); DocKey := RDOCKEY.
    // OldDocKey > 0 moves the kept VAT journal rows of that document to the written header.
    void ProcessDoc(int Year, int Month, int &DocKey, int DocStatus, bool &Ok, int OldDocKey = 0);
    // UPDATE_DNEV, and for deal 99 the lines of DDSENTRY.CDS. The hand-over file stays: the
    // save removes it after its commit (RemoveDdsEntry).
    void ProcessDnev(int Year, int Month, int DocKey, bool &Ok);
    void ProcessDnevDDS(int Year, int Month, int DocKey, bool &Ok);
    // SAVE_DOCD while deleted documents are kept; failures are reported, never fatal.
    void SaveDocD(int DocKey, int SaveDoc);
    // The service commands: each owns its transaction.
    void DelDocD();
    void DelOldFakt();

    // After the save's commit: the hand-over file has done its work.
    void RemoveDdsEntry();
    QString DdsEntryFile() const;

private:
    void Fail(const QString &error, const QString &phrase, bool &Ok);
    db::Database &mDb;
};

} // namespace mirt::entry
