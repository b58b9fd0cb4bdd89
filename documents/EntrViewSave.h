// The save and the delete of the current document of a batch: its check (header, posting
// numbers, compound postings, analytic codes and quantity rows), the period, correction and
// VAT-month locks, the decision which stored document it replaces, the VAT journal record, and
// the write of header, postings, quantity rows and journal through TDBProc and the entry
// form's posting writer as one write sequence. The numbering counter and the VAT hand-over
// file follow only after the commit.
#pragma once

#include "DBUnit.h"
#include "Database.h"
#include "DDS.h"
#include "EntrView.h"

#include <QHash>
#include <QList>

#include <array>
#include <functional>

namespace mirt::entry {
class TPostingWriter;
struct PostingHeader;
} // namespace mirt::entry

namespace mirt::documents {

// One posting as the save writes it: a debit and a credit line with their resolved codes.
// A compound posting is split into such pairs for the write only; the work tables keep it as
// it was entered.
struct BatchPair
{
    int statia = 0;
    BatchLine dt, kt;
    std::array<QString, 6> dtCodes, ktCodes;
    bool dtQuant = false, ktQuant = false; // the side writes its line's quantity rows
    double amount = 0;
};

class TEntryViewSave
{
public:
    TEntryViewSave(TEntryViewDoc &view, entry::TDBProc &proc, entry::TDDSData &dds);

    // The VAT journal dialog shown modally over the record (the form installs it).
    std::function<void(entry::TDDSData &)> ShowDDS;
    // Yes/No/Cancel: 1 Yes, 0 No, 2 Cancel (without one: Cancel).
    std::function<int(const QString &)> AskYesNoCancel;

    // The check of the current document; with `quiet` no progress and no repositioning.
    bool DocValidate(bool quiet);
    // "&Запис (F2)": true when the document was written and committed.
    bool BtnSaveDocClick();
    // "Из&триване (F3)": true when the document was deleted or purged.
    bool BtnDelDocClick();

    // The pairs of the last successful check.
    const QList<BatchPair> &pairs() const { return mPairs; }
    // A compound statia of the work tables rewritten as its simple pairs, each its own statia
    // as a reload of the stored document numbers them (the later statias move up). A main
    // line with quantity rows stays compound: its rows belong to its first pair only.
    // `changed` tells whether any statia was rewritten.
    bool MakeSimpleCont(qint64 docWKey, bool *changed);
    // Where a refused check puts the cursor: the line (0 none) and its column, or the
    // document grid's field.
    qint64 focusLine = 0;
    int focusCol = 0;
    QString focusField;

private:
    bool PeriodLocked(const BatchDoc &d, const QString &lastSentence);
    bool ResolveCodes(const BatchLine &l, std::array<QString, 6> *codes, bool quiet);
    bool RunDDSDialog(const BatchDoc &d, int foundKey);
    bool WritePairs(entry::TPostingWriter &w, const entry::PostingHeader &h, int docKey);
    int ArchiveKey(const BatchDoc &d);
    void Info(const QString &text);

    TEntryViewDoc &mView;
    entry::TDBProc &mProc;
    entry::TDDSData &mDds;
    // The check's lookups: a refusal after a failed read tells the failure instead.
    db::ReadWatch mWatch;
    QList<BatchPair> mPairs;
};

} // namespace mirt::documents
