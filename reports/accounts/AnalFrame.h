// What the analytical sheets of one account share: the account's analytic structure, the
// options grid of its levels with their filters and pick-list files, the text and key of an
// analytic element, the balance sides by account kind, exact amounts, and the sheet's work
// tables SPRANAL and SPRANALD.
#pragma once

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>
#include <functional>

#include "ItemNames.h"

namespace mirt::accounts {

inline constexpr int MaxLevels = 7;

// Amounts are kept as whole units of 10^-decimals, so sums are exact.
using Cents = qint64;
Cents ToCents(double value, int decimals);
double FromCents(Cents c, int decimals);

// The analytic structure of an account (SMETDEF with its nomenclatures of NOMDEF); levels
// are numbered 1..LevelCount, the quantity level (currency or stock kind) last.
struct SmetStru
{
    QString smetka, name;
    int LevelCount = 0;
    std::array<int, MaxLevels + 1> LevelCode{};
    std::array<QString, MaxLevels + 1> LevelName;
    std::array<QChar, MaxLevels + 1> LevelAlign{};
    std::array<int, MaxLevels + 1> LevelMaxLen{};
    int QuantKind = 0;
    int SmetStat = 0;
    bool RightAligned(int level) const { return LevelAlign[level] == QChar('R'); }
};

// False (and an empty structure) when the account is not in the chart.
bool GetSmetStru(db::Database &db, const QString &smetka, SmetStru *out);
// "Валута", "Материали", ... for SDEF_QUANT 1..7.
QString QuantLevelName(int quantKind);

// One row of the options grid: "n name" and the level's filter ("", "НЕ", "избор" or a mask).
struct OptRow
{
    QString label;
    QString filter;
};
using OptGrid = std::array<OptRow, MaxLevels>;
// The level number at the start of a label (1..7), 0 for anything else.
int RowLevel(const QString &label);
// The labels of the account's levels in rows 0..LevelCount-1, the other cells empty.
OptGrid DefaultGrid(const SmetStru &s);
bool IsNotShown(const QString &filter); // "НЕ", any case

// The pick-list files LIST1.TXT .. LIST7.TXT of the work directory: one line per element,
// its code before the first blank (Windows-1251 text).
class PickLists
{
public:
    explicit PickLists(QString workDir) : mDir(std::move(workDir)) {}
    QString Path(int level) const;
    bool Write(int level, const QStringList &lines) const;
    bool Empty(int level) const { return Write(level, {}); }
    void EmptyRange(int from, int to) const;
    // False when the file cannot be read (it does not exist).
    bool Read(int level, QStringList *lines) const;
    // The upper-cased codes; empty when the file is missing.
    QStringList Codes(int level) const;

private:
    QString mDir;
};

// The filter test of one value against a level's filter cell (not empty): "избор" looks the
// value up in the level's pick list; "%x" finds x from the value's second character on; "x%"
// is a prefix test; anything else equality. Value and filter are compared upper-cased, the
// value trimmed.
bool FilterPasses(const QString &filter, const QString &value, const QStringList &pickCodes);

// The element's display text and key (by code or by name; right-aligned codes padded to the
// nomenclature's longest code).
// removeSpace: the key of a left-aligned code without its blanks (the sheet by documents);
// the month-range and date-period sheets keep the code as it is.
void FillAnalFld(bool byCode, bool rightAligned, int maxLen, const QString &code,
                 const QString &name, QString *display, QString *key, bool removeSpace = true);

// Debit and credit field of a net amount by account kind: 0 on the side of its sign, 1 all on
// the debit side, 2 all on the credit side (negated).
struct Sides
{
    Cents dt = 0, kt = 0;
};
Sides BalanceSides(int smetStat, Cents net);

// Keys of the total rows: they sort after every element in the Windows-1251 order.
QString TotalKey();     // "яя ОБЩО"
QString SaldoKey();     // "яя САЛДО"
QString SubtotalMark(); // "яяя"
// "ОБЩО" / "САЛДО" for the total keys, the text itself otherwise.
QString TotalCaption(const QString &anal1);

// The first and last day of a month as the period fields show them ("dd.mm.yyyy").
QString MonthStart(int month, int year);
QString MonthEnd(int month, int year);

// SPRANAL and SPRANALD: created when missing. On failure `error` gets the user's message.
bool CreateWTables(const QSqlDatabase &work, QString *error);

// One row of a balance or posting view (first fifteen columns by position, the rest by name).
struct PostRow
{
    QDate acc;     // accounting date (posting views)
    int month = 0; // ANAL_MESEC (balance views)
    QString smetka;
    std::array<QString, 6> anal;
    std::array<int, 6> nom{};
    int anals = 0;
    QString qcode, qname; // VAL_CODE/VAL_NAME or MAT_CODE/MAT_NAME
    int tipkont = 0;      // 1 debit, 2 credit
    double saldo = 0, dtOb = 0, ktOb = 0, value = 0;
    QString docType, docNumb, docArc, docArcN, docText, dtSmet, ktSmet;
    QDate docDate;
    int docKey = 0;
};

// The rows of a read, kept for a later run over the same rows without a new read: each text
// once (a document's texts once per document), each row a fixed record of numbers and text
// numbers, so that a year of postings takes a small share of what the rows themselves would.
// An empty and a null text are one text.
class PostRows
{
public:
    // The texts of a row by their place in its record.
    enum Slot
    {
        SmetkaText,
        AnalText, // the six analytic codes from here
        QCodeText = AnalText + 6,
        QNameText,
        DocTypeText,
        DocNumbText,
        DocArcText,
        DocArcNText,
        DocTextText,
        DtSmetText,
        KtSmetText,
        TextSlots
    };
    // A row as kept: its numbers and the numbers of its texts (equal texts, one number; the
    // document's texts may have several).
    struct Rec
    {
        qint64 acc = 0, docDate = 0; // Julian days
        qint32 month = 0, anals = 0, tipkont = 0, docKey = 0;
        std::array<qint32, 6> nom{};
        std::array<qint32, TextSlots> text{};
        double saldo = 0, dtOb = 0, ktOb = 0, value = 0;
    };
    void Clear();
    void Append(const PostRow &r);
    qsizetype size() const { return mSize; }
    bool isEmpty() const { return mSize == 0; }
    // Row i into `r` (its texts shared with the store, nothing copied).
    void At(qsizetype i, PostRow *r) const;
    const Rec &Record(qsizetype i) const
    {
        return mChunks[size_t(i >> kChunkBits)][size_t(i & (kChunk - 1))];
    }
    const QString &Text(qint32 id) const { return mTexts[id]; }

private:
    qint32 Id(const QString &s, int slot);
    // The rows in chunks of a fixed size: a year's rows are never copied to grow.
    static constexpr int kChunkBits = 13;
    static constexpr qsizetype kChunk = qsizetype(1) << kChunkBits;
    std::vector<std::vector<Rec>> mChunks;
    qsizetype mSize = 0;
    QList<QString> mTexts{QString()};
    QHash<QString, qint32> mIds;
};

enum class Pass
{
    Leva,
    Val,
    Nal
};

// Names of analytic elements from NOM, KONTR, VAL and MAT, each register (each nomenclature of
// NOM) read whole once, so that a statement runs the same few queries however many elements
// it names.
class ElementNames
{
public:
    explicit ElementNames(db::Database &db) : mDb(db) {}
    QString NomName(int nomCode, const QString &code);
    // KONT_BULSTAT and KONT_NAME; false when the contractor is missing.
    bool Kontr(const QString &code, QString *bulstat, QString *name);
    QString ValName(const QString &code);
    // MAT_CODE and MAT_NAME of a MAT_KEY.
    bool Mat(const QString &key, QString *code, QString *name);
    void Clear();
    // Why a register could not be read since the last take (empty when all were read): its
    // names are then empty, which a run must tell rather than show as elements not found.
    QString TakeError();

private:
    db::Database &mDb;
    std::optional<db::AnalItemNames> mItems; // each register read whole at its first use
    db::AnalItemNames &Items();
};

// The filter value, code and name of level L (1..7) of a view row.
struct LevelValue
{
    QString filterValue; // before upper-casing
    QString code, name;
    bool contractor = false;
};
LevelValue ElementOf(const SmetStru &s, int level, Pass pass, const PostRow &row, bool kontByCode,
                     ElementNames &names);
// What a level's filter tests in a row: the currency or stock code on the quantity level, the
// analytic code of the level otherwise.
QString LevelFilterValue(const SmetStru &s, int level, const PostRow &row);

// Shown levels of a grid: the rows whose label names a level and whose filter is not "НЕ".
struct ShownLevels
{
    int ShowCount = 0;
    std::array<int, MaxLevels + 1> ShowLevel{}; // 1-based position -> level number
    std::array<int, MaxLevels + 1> ShowRow{};   // 1-based position -> grid row + 1
};
ShownLevels ShowLevels(const OptGrid &grid);

// Filters every shown level with a filter and makes the seven display texts and keys of a
// row; false when the row fails a filter.
struct ElementKey
{
    std::array<QString, MaxLevels> display, key;
};
class RowClassifier
{
public:
    RowClassifier(const SmetStru &s, const OptGrid &grid, const PickLists &lists, bool byCode,
                  bool kontByCode, ElementNames &names);
    bool Classify(Pass pass, const PostRow &row, ElementKey *out) const;
    // The filters alone (no names are looked up).
    bool Passes(const PostRow &row) const;
    bool removeSpaceKeys = true;
    const ShownLevels &Shown() const { return mShown; }

private:
    const SmetStru &mS;
    const OptGrid &mGrid;
    bool mByCode, mKontByCode;
    ElementNames &mNames;
    ShownLevels mShown;
    std::array<QStringList, MaxLevels + 1> mPick;
};

// Runs a view query with bound values and reads its rows (the first fifteen columns by
// position, the rest by name).
bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values,
              QList<PostRow> *rows, QString *error);
// The same into a store, each row marked with the side given (0: as read).
bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values, int tipkont,
              PostRows *rows, QString *error);
// The same, each row handed to `take` as it is read (the row is reused for the next, its
// document's columns kept while the document's postings last: `take` must not move them).
bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values,
              const std::function<void(PostRow &)> &take, QString *error);

// An account's analytic count and nomenclatures (SDEF_ANALS, SDEF_ANAL1..6), the same for
// every row of one account's read: read once instead of joined to every posting.
struct AccountDefs
{
    int anals = 0;
    std::array<int, 6> nom{};
};
bool ReadAccountDefs(db::Database &db, const QString &smetka, AccountDefs *out, QString *error);
// A read whose rows carry no SDEF columns: the date, the account and its `defs.anals` analytic
// codes by position (the other codes empty), then the named columns; each row given `defs`.
bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values, int tipkont,
              const AccountDefs &defs, PostRows *rows, QString *error);

// The widest number, archive and archive number of documents accounted in the period
// (digits), with the defaults 10, 6 and 6 when a column is not numeric or there is none.
struct DocLens
{
    int numb = 10, arc = 6, arcn = 6;
};
DocLens GetDocLens(db::Database &db, const QDate &from, const QDate &to);

// The period texts: "за периода от D1 до D2 год." or "за D1 год." when both are one text.
QString PeriodText(const QString &start, const QString &end);
// The month sheets' period texts: "ЗА МЕСЕЦ МАРТ 2024 ..." or "ОТ МЕСЕЦ ... ДО МЕСЕЦ ...", with
// the endings each output writes ("год." in the DOS file for one month, "ГОд." in Excel for a
// range).
struct PeriodTexts
{
    QString dos, print, excel;
};
PeriodTexts MonthPeriodTexts(int from, int to, int year);
// Trim and LeftPad of a ledger text (Windows-1251, so nothing is lost on the library's round
// trip), without the round trip where it would change nothing.
QString TrimLedgerText(const QString &s);
QString PadLedgerText(const QString &s, int width);

// Values bound into the work tables: a date as "YYYY-MM-DD" (empty for none) and a text that is
// never NULL.
QString DateSql(const QDate &d);
QVariant Text(const QString &s);

// The number format of amounts in the Excel sheets: the shown decimals ("0.00").
QString SheetAmountFormat(int decimals);

using Progress = std::function<void(const QString &caption, int pos, int max)>;

} // namespace mirt::accounts
