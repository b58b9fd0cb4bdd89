// The analytical sheet of one account by documents for a date period: the processing run that
// reads the month's opening balances and the postings of the period from the ledger views,
// filters and groups them by the options grid, and fills SPRANAL (one row per analytic account
// with the total rows) and SPRANALD (the documents behind each row).
#pragma once

#include "AnalFrame.h"

#include <QList>
#include <QSqlDatabase>

namespace mirt::accounts {

struct SprAnDateParams
{
    QString startText, endText; // "DD.MM.YYYY"
    QString smetka;
    OptGrid grid;
    bool byCode = false;     // "по код"
    bool saldaOnly = false;  // "ДА": only analytic accounts with a closing balance
    bool smetFldsIn = false; // the correspondent accounts in the documents
    bool kontByCode = false; // contractors by code (else by identifier)
    int workYear = 0;
    int decimals = 2;
};

enum class Focus
{
    None,
    StartDate,
    EndDate,
    Smetka,
    Side // the debit or credit choice
};

struct RunResult
{
    bool ok = false;
    QString message;    // for the user when not ok
    bool error = false; // an error (beep) rather than a warning
    Focus focus = Focus::None;
};

// Checks the period: dates valid, end not before start, both in the working year (any year
// when workYear is 0).
// The postings accounted from `from` through `to` (or before `to`), as a condition on the
// posting's own copy of its accounting date and on its year, its values appended. A posting's
// year is that of its accounting date (the writers refuse a document accounted in another
// year), so the accounts' indexes (account, year, accounting date) give the period's postings
// of an account alone, whatever the years the database holds.
QString AccountedIn(const QDate &from, const QDate &to, bool toIncluded, QVariantList *values);

RunResult CheckPeriod(const QString &startText, const QString &endText, int workYear, QDate *from,
                      QDate *to);
// Checks a range of months: the end month not before the start month.
RunResult CheckMonths(int from, int to);
// Checks the account of a run over one account: given and in the chart (its structure).
RunResult CheckAccount(db::Database &db, const QString &smetka, SmetStru *stru);
// A failed run with an error message (a beep).
RunResult RunError(const QString &message);

// The ledger reading of one account's sheet for a period by the account's quantity kind: the
// balances of the start month from the pass's balance view (when asked for), and the postings
// (or the currency or stock lines) of the account from the first of that month to the end date,
// debit rows marked 1 and credit rows 2.
struct AccountRows
{
    PostRows bal, dt, kt;
};
Pass PassOf(int quantKind);
bool ReadAccountRows(db::Database &db, Pass pass, const QString &smetka, const QDate &from,
                     const QDate &to, bool balances, const Progress &progress, AccountRows *out,
                     QString *error);

// A document's line in SPRANALD: the document (its number and archive codes left-padded to the
// period's widths, so that text order is numeric order; the posting's accounts only with the
// correspondents) and its sums on the account.
struct DocLine
{
    QDate acc, date;
    QString type, numb, arc, arcn, dtSmet, ktSmet, name;
    int docKey = 0;
    Cents dt = 0, kt = 0;
    // Postings with one key make one line.
    QString Key() const;
};
DocLine MakeDocLine(const PostRow &r, const DocLens &lens, bool smetFldsIn);

// The document lines of a run as their postings come: postings with one key make one line, in
// the order first seen. A line keeps where its first posting is in the read and its sums, not
// its texts: the document's texts follow from its key, so the key is the level keys, the
// document, the accounting date and the accounts.
class DocLineSums
{
public:
    struct Line
    {
        qint32 keys = 0;       // the level keys' number (KeysOf)
        qint32 list = 0, row = 0; // the first posting: its list and place in it
        qint32 dtSmet = 0, ktSmet = 0; // the accounts' numbers (SmetOf), 0 without them
        Cents dt = 0, kt = 0;
    };
    void Clear();
    // The number of a set of level keys; equal keys, one number.
    qint32 KeysOf(const std::array<QString, MaxLevels> &keys);
    const std::array<QString, MaxLevels> &Keys(qint32 n) const { return mKeys[size_t(n)]; }
    qint32 KeyCount() const { return qint32(mKeys.size()); }
    // The number of an account's text (0 for none, 1.. in first-seen order) and back.
    qint32 SmetOf(const QString &s);
    const QString &Smet(qint32 n) const { return mSmetTexts[size_t(n)]; }
    qint32 SmetCount() const { return qint32(mSmetTexts.size()); }
    // The line of posting `r` (with the accounts when smetFldsIn), made when it is the first.
    Line &Of(qint32 keys, int list, qsizetype row, const PostRow &r, bool smetFldsIn);
    // The same by the posting's numbers: its document, accounting day and accounts' numbers.
    Line &Of(qint32 keys, int list, qsizetype row, qint32 docKey, qint64 acc, qint32 dtSmet,
             qint32 ktSmet);
    const std::vector<Line> &Lines() const { return mLines; }

private:
    struct Key
    {
        qint32 keys, docKey;
        qint64 acc;
        qint32 dt, kt;
        bool operator==(const Key &o) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.keys, k.docKey, k.acc, k.dt, k.kt);
        }
    };
    std::vector<Line> mLines;
    QHash<Key, qint32> mIndex;
    QHash<QString, qint32> mSmet, mKeyIndex;
    std::vector<QString> mSmetTexts{QString()};
    std::vector<std::array<QString, MaxLevels>> mKeys;
};

// The analytic codes of a kept row (its account, the six codes, the currency or stock code and
// name): what its classification follows from, so that rows with equal codes are classed once.
struct CodesKey
{
    std::array<qint32, 9> ids{};
    bool operator==(const CodesKey &o) const = default;
    friend size_t qHash(const CodesKey &k, size_t seed = 0)
    {
        return qHashRange(k.ids.begin(), k.ids.end(), seed);
    }
};
CodesKey CodesOf(const PostRows::Rec &r);

// The texts of the document lines as written to SPRANALD, as UTF-8, each made once: a
// document's (padded as DocLine pads them) for its lines in a row, a date by its day, the accounts and the
// level keys by their numbers in the line sums.
class DocLineTexts
{
public:
    struct Doc
    {
        QByteArray type, numb, date, arc, arcn, name;
    };
    // Made once the sums are complete.
    DocLineTexts(const DocLineSums &sums, const DocLens &lens);
    const Doc &DocOf(const PostRows &rows, qsizetype row);
    const QByteArray &Day(qint64 julianDay);
    const QByteArray &Smet(qint32 n);
    const std::array<QByteArray, MaxLevels> &Keys(qint32 n);

private:
    const DocLineSums &mSums;
    DocLens mLens;
    Doc mDoc; // the last document's: a document's lines come together
    qint32 mDocKey = 0;
    bool mHaveDoc = false;
    QHash<qint64, QByteArray> mDays;
    std::vector<QByteArray> mSmets;
    std::vector<std::array<QByteArray, MaxLevels>> mKeys;
    std::vector<char> mSmetMade, mKeysMade;
};

// Whether the document is still in the ledger (it may have gone since the run).
bool DocumentExists(db::Database &db, int docKey);
// The message for a line whose document is no longer in the ledger (the values without blanks).
QString DocNotFoundText(const QString &type, const QString &numb, const QString &date,
                        const QString &arc, const QString &arcn);

// One row of the sheet being built.
struct SheetRow
{
    std::array<QString, MaxLevels> anal, code;
    Cents dtNac = 0, ktNac = 0, dtOb = 0, ktOb = 0, dtKr = 0, ktKr = 0;
    bool Shown(bool saldaOnly) const;
};

// Rows keyed by their display texts, in first-seen order.
class SheetRows
{
public:
    SheetRow &Row(const ElementKey &k);
    // The place of that row in Rows().
    int IndexOf(const ElementKey &k);
    QList<SheetRow> &Rows() { return mRows; }
    const QList<SheetRow> &Rows() const { return mRows; }
    void Clear();

private:
    QList<SheetRow> mRows;
    QHash<QString, int> mIndex;
};

// The balance step: opening and closing balances placed by the account kind, then the rows
// "яя ОБЩО" (the sums, over the rows with a closing balance only when saldaOnly) and
// "яя САЛДО" (the balance of the sums) appended.
void MakeSalda(QList<SheetRow> &rows, int smetStat, bool saldaOnly);
// The two steps of it: each row's balances placed by the account kind, and the total rows
// appended (subtotal rows, marked "яяя" in Anal7, take no part in the sums).
void BalanceRows(QList<SheetRow> &rows, int smetStat);
void AppendTotals(QList<SheetRow> &rows, int smetStat, bool saldaOnly);
bool IsSubtotal(const SheetRow &r);
bool IsTotal(const SheetRow &r);

// Writes the rows into SPRANAL (replacing its contents).
bool StoreSheet(const QSqlDatabase &work, const QString &table, const QList<SheetRow> &rows,
                int decimals, QString *error);
// The same in a transaction of its own: the table keeps its old rows when the write fails.
bool WriteSheet(const QSqlDatabase &work, const QString &table, const QList<SheetRow> &rows,
                int decimals, QString *error);

// The document columns of SPRANALD in the grid's order (1..11): AccDate, DocType, DocName,
// DocNumb, DocDate, DocArc, DocArcN, DtSmet, KtSmet, DtSuma, KtSuma.
QString DocField(int k);
QString DocFieldLabel(int k);
// The document query of one sheet row: seven bound keys, ordered by the fields given (the
// default order when empty or when a number is not a document column).
QString DocsSql(const QList<int> &order);
QList<int> DefaultDocOrder();
// The sheet's rows as the grid admits them, in index order.
QString SheetSql(const QString &table, bool saldaOnly);

class TSprAnDateDat
{
public:
    TSprAnDateDat(db::Database &db, const QSqlDatabase &work, const QString &workDir);

    SprAnDateParams params;
    // Set by a change of period, account, order or balance choice; the run then reads the
    // database again, otherwise it groups the rows it read last.
    bool NeedRequery = true;

    RunResult Process(const Progress &progress = {});

    const SmetStru &Stru() const { return mStru; }
    const ShownLevels &Shown() const { return mShown; }
    const DocLens &Lens() const { return mLens; }
    QDate DateFrom() const { return mFrom; }
    QDate DateTo() const { return mTo; }
    const QSqlDatabase &Work() const { return mWork; }
    db::Database &Db() { return mDb; }
    const QList<SheetRow> &Sheet() const { return mSheet.Rows(); }
    int Reads() const { return mReads; } // database reads so far (tests)

private:
    bool Build(Pass pass, const Progress &progress, QString *error);

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    SmetStru mStru;
    ShownLevels mShown;
    DocLens mLens;
    QDate mFrom, mTo;
    ElementNames mNames;
    AccountRows mRead; // the rows read at the last requery
    Pass mReadPass = Pass::Leva;
    QString mReadKey;
    SheetRows mSheet;
    int mReads = 0;
};

} // namespace mirt::accounts
