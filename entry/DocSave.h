// The save and the delete of the document the entry form holds: the document check, the
// decision whether it replaces a stored one, the VAT journal record, and the write of the
// header, postings, quantity lines and journal rows through TDBProc as one write sequence.
// The numbering counter advances and the VAT hand-over file goes only after the commit.
#pragma once

#include "DBUnit.h"
#include "Database.h"
#include "DDS.h"
#include "EntryDoc.h"

#include <array>
#include <functional>
#include <optional>

namespace mirt::entry {

class TPostingWriter;
struct PostingHeader;

// The value of a grid row's stock lines (LevaSt - Discount, each rounded) or currency lines
// (Suma), as text with `decimals` decimals; hasLines tells whether the row has any.
QString CalcMat(const QSqlDatabase &work, const QString &table, int row, int decimals,
                bool *hasLines = nullptr);
QString CalcVal(const QSqlDatabase &work, const QString &table, int row, int decimals,
                bool *hasLines = nullptr);

// After a committed save under automatic numbering: the type's AUTONUMB counter advances when
// it names the saved number (a failure only warns: the user corrects the counter by hand).
void AdvanceDocCounter(const QSqlDatabase &work, const QString &type, const QString &numb);
// The message of a write that failed: the program's sentence, then the engine's reason when
// the commit was refused (a full disk, a lost server).
QString FailedWriteText(const QString &sentence, const QString &commitError);

// The analytic codes of both sides of a posting as the ledger stores them.
struct PairCodes
{
    std::array<QString, 6> dt, kt;
};

class TDocSave
{
public:
    TDocSave(TEntryDoc &doc, TDBProc &proc, TDDSData &dds);

    // Shows the VAT journal dialog modally over the record (the form installs it).
    std::function<void(TDDSData &)> ShowDDS;
    // Yes/No/Cancel: 1 Yes, 0 No, 2 Cancel (the form installs its message box; Cancel without).
    std::function<int(const QString &)> AskYesNoCancel;

    // "&Запис (F2)": true when the document was saved (committed).
    bool BtnSaveDocClick();
    // "&Трие (F3)": true when the document was deleted or purged.
    bool BtnDelDocClick();

    // The checks before a save; pairCount gets the number of postings.
    bool CheckDoc(int *pairCount);
    // The analytic control of posting r (odd): the codes of both sides, nullopt on a refusal
    // (shown).
    std::optional<PairCodes> CheckAnalCont(int r);

    // Taken from the deleted-documents archive (the picker's ShowDeleted).
    bool FromDeletedArchive = false;
    // The form closes after this save (a prepared document).
    bool CloseForm = false;
    // The key the last save wrote (0 none).
    int SavedDocKey = 0;

private:
    bool PeriodLocked(const QString &lastSentence);
    bool SavePair(TPostingWriter &w, int r, int docKey, const PostingHeader &ph);
    bool RunDDSDialog(int docKey);
    QString ItemName(int nom, const QString &code);
    // Lookups of one save (the chart and the registers do not change meanwhile).
    std::optional<SmetInfo> Smet(const QString &smetka);
    QString NomDefName(int nom);
    QHash<QString, std::optional<SmetInfo>> mSmet;
    QHash<int, QString> mNomDef;
    QHash<QString, QString> mItems;

    TEntryDoc &mDoc;
    TDBProc &mProc;
    TDDSData &mDds;
    // The save's lookups: "not found" only when their reads ran.
    db::ReadWatch mWatch;
    QString mError;
    // Postings of the check, reused by the write.
    QHash<int, PairCodes> mCodes;
};

} // namespace mirt::entry
