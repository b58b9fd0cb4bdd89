// The write of one posting pair of a document being saved: the analytic accounts of both
// sides (NEWLINK), the posting (UPDATE_CONT) and the currency or stock lines of each side
// (UPDATE_VDOC, UPDATE_MDOC) taken from the editor's work tables. The entry form and the
// batch editor write their postings through it; they differ only in where the rows come from
// and in the texts they show for a failure.
#pragma once

#include "EntryDb.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace mirt::entry {

// The written header's fields every posting repeats.
struct PostingHeader
{
    int year = 0, month = 0;
    QString type, numb, date, arc, arcN; // dates "dd.mm.yyyy"
    QString docAcc;
};

// One side of a pair: the account, its resolved analytic codes, the quantity kind label of
// its lines ("" none, "Валута", "Матер." ...) and the AnalKey of those lines in the work table.
struct PostingSide
{
    QString smetka;
    std::array<QString, 6> codes;
    QString kind;
    int analKey = 0;
};

class TPostingWriter
{
public:
    TPostingWriter(EntryDb &db, const QSqlDatabase &work, const QString &matTable,
                   const QString &valTable);

    // A posting on these accounts carries its amount also as its VAT.
    QString VATPurchaseAcc, VATSalesAcc;

    enum class Step
    {
        None,
        Link,
        Cont,
        Quant
    };
    // What the last failed write stopped at, on which side, and the database's text.
    Step failedStep = Step::None;
    bool failedDebit = false;
    QString error;

    // LINK_KEY of the analytic account (NEWLINK with the account's object level).
    int NewLink(const QString &smetka, const std::array<QString, 6> &codes, bool *ok);
    // Both links, the posting and the quantity lines of each side with a kind; false at the
    // first failure (failedStep tells which).
    bool WritePair(const PostingHeader &h, int docKey, int statia, const PostingSide &dt,
                   const PostingSide &kt, double amount);

    std::optional<SmetInfo> Smet(const QString &smetka);

private:
    bool WriteQuant(const PostingHeader &h, int docKey, int contKey, int linkKey,
                    const PostingSide &side, bool debit);

    EntryDb &mDb;
    QSqlDatabase mWork;
    QString mMat, mVal;
    QHash<QString, std::optional<SmetInfo>> mSmet;
};

} // namespace mirt::entry
