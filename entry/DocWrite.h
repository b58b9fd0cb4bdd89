// TDocWrite: the one write sequence of a document, shared by the entry form's and the batch
// editor's saves. In one write transaction: the VAT record's partner changes, the deletes of
// the stored documents the save replaces, the header, the postings with their quantity lines,
// the VAT journal rows and the release of the document's deleted-archive copy; any failure
// rolls it all back and is told. Only after the commit do the VAT record's buffer and its
// hand-over file go and the numbering counter advance. Beside it, the pieces of the VAT record's
// dialog that both saves fill alike.
#pragma once

#include "DBUnit.h"
#include "DDS.h"
#include "EntryRules.h"
#include "PostingWrite.h"
#include "Prompt.h"

#include <functional>
#include <optional>

namespace mirt::entry {

// The header of a document as the save writes it (dates "dd.mm.yyyy").
struct DocFields
{
    QString type, numb, date, arc, arcN, accDate, text;
    double suma = 0;
};

class TDocWrite
{
public:
    TDocWrite(EntryDb &db, TDBProc &proc, TDDSData &dds);

    int year = 0, month = 0;
    DocFields doc;
    // The caption of the progress window.
    QString progress;
    // The VAT record's partner changes are written first.
    bool kontrChanges = false;
    // The VAT record's fields go into the journal rows, written after the postings.
    bool vatJournal = false;
    // A corrected document of a closed VAT month: its stored journal rows stay.
    bool keepVat = false;
    // The quantity lines' work tables and the VAT accounts of the posting writer.
    QSqlDatabase work;
    QString matTable, valTable, vatPurchaseAcc, vatSalesAcc;
    // The numbering counter advances after the commit.
    bool advanceCounter = false;

    // Inside the transaction, before the header: the deletes of what the save replaces. It
    // sets the key the header is written under and the key whose kept journal rows the header
    // takes over; false stops the save.
    std::function<bool(int *docKey, int *oldVatKey)> replace;
    // The postings through the writer under the written header; each failure is told.
    std::function<bool(TPostingWriter &w, const PostingHeader &h, int docKey)> postings;
    // The key of the deleted-archive copy the save takes back (0 none).
    std::function<int()> archived;

    // True when committed; docKey: the key written. A failure has been told; commitError: the
    // engine's refusal of the commit, if that was it.
    bool Run(int *docKey, QString *commitError = nullptr);

private:
    bool WriteDoc(int &docKey, int oldVatKey);

    EntryDb &mDb;
    TDBProc &mProc;
    TDDSData &mDds;
};

// The delete of stored document `key` as one write sequence: its copy into the deleted archive
// and its reversal (its VAT journal rows too); a failure rolls back and is told.
bool DeleteDocument(db::Database &d, TDBProc &proc, const QString &progress, const DocFields &doc,
                    int year, int month, int key);

// The partner into the VAT record (none clears it), and no excise yet.
void TakePartner(TDDSData &s, const std::optional<Partner> &p);
// The deal, amount and VAT proposed for the document's postings.
DealProposal ProposeDocDeal(const QList<PairAmount> &pairs, const QString &type,
                            const VatAccounts &acc);
// The proposal as the VAT record's input (deal, base, VAT and a protocol's two lines).
void TakeProposal(TDDSData &s, const DealProposal &prop);
// The VAT record's dialog over the document with the proposal's amounts in its label: true when
// its data were saved; otherwise the user is told why the save stops (`cancelIcon`: the icon of
// the message for a cancelled dialog).
bool ShowVatRecord(TDDSData &s, const std::function<void(TDDSData &)> &show,
                   const DocFields &doc, const DealProposal &prop, int decimals, bool workByCode,
                   PromptIcon cancelIcon);

} // namespace mirt::entry
