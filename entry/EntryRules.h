// The rules of the single-document entry form that need neither a database nor a screen:
// document types and their roles, number proposal and padding, the default and checked dates,
// the grid's row labels and copy sources, the object level of an analytic account, the
// partner of a document, the compound posting's sums and transfer, and the code/name
// conversion of an analytic cell.
#pragma once

#include "SmetStru.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace mirt::entry {

inline constexpr int kGridRows = 600;   // rows 1..600: odd debit, even credit
inline constexpr int kGridCols = 10;    // 0 label, 1 account, 2..7 levels, 8 amount, 9 kind
inline constexpr int kAmountCol = 8;
inline constexpr int kKindCol = 9;

// ---- Document types ----------------------------------------------------------------------

// What a document type means to the entry form. One table for the proposal, the save, the
// VAT journal and the number field.
struct TypeRoles
{
    bool vatJournal = false;  // a VAT document: the save writes the VAT journal
    bool vatPrefix = false;   // its first three letters, upper-cased, are "ДДС"
    bool padded = false;      // numbers are left-padded with "0" to 10 characters
    int numberMaxLen = 20;    // the number field's limit
    QString counterKey;       // the AUTONUMB counter it counts on
};
TypeRoles Roles(const QString &docType);

// The seven VAT document types.
const QStringList &VatDocTypes();

// A company registered for VAT (a registration kind other than 3, 5 and 6) documents its
// invoices and notes as ДДС-ДФ, ДДС-ДИ and ДДС-КИ, which the VAT journal records: the types
// ФАКТУРА, ДИ and КИ of a company not registered are refused with this text (empty: allowed).
QString RegisteredTypeRefusal(const QString &docType, bool ddsReg, int ddsVidReg);
// The line a type refusal ends with: the types the company uses instead (nomenclature 2), and
// where a missing one is added.
QString TypesInUseText(const QStringList &codes);
// The registration kinds 3, 5 and 6 (ВОП, chapter 152) file no VAT journals of their own.
bool VatJournals(bool ddsReg, int ddsVidReg);

// The number proposed from a counter's NextNumb.
QString ProposedNumber(const QString &docType, const QString &nextNumb);
// The number as it stands after leaving the field ("43" -> "0000000043" for invoices and
// VAT types; ДДС-МД and other types keep it; a longer number stays as it is).
QString NumberOnLeave(const QString &docType, const QString &numb);

// ---- Dates --------------------------------------------------------------------------------

QString DateText(const QDate &d);                  // "dd.mm.yyyy"
QString LastDayText(int year, int month);          // last day of that month
// Today when it lies in `month` of `workYear`, else that month's last day.
QString DefaultDate(const QDate &today, int workYear, int month);
// "  .mm.yyyy": a date whose day is still to be typed.
QString PartialDate(int month, int year);
// A date edit is empty when its text without blanks is ".." (or nothing).
bool DateEmpty(const QString &text);
// Day, month and year of a "dd.mm.yyyy" text; 0 for a part that is not a number.
int DateDay(const QString &text);
int DateMonth(const QString &text);
int DateYear(const QString &text);
// Complete: ten characters once blanks are removed.
bool DateComplete(const QString &text);

bool DocDateYearOk(int year, int workYear);  // WorkYear - 1 .. WorkYear + 1
bool AccDateYearOk(int year, int workYear);  // WorkYear only
extern const char *const kBadDocYear;        // the refusal texts
extern const char *const kBadAccYear;

enum class DateColor { Window, Red, Yellow };
struct DateColors
{
    DateColor docDate = DateColor::Window;
    DateColor accDate = DateColor::Window;
};
DateColors CheckDateColors(const QString &docDate, const QString &accDate, int docMonth,
                           int workYear);

// Position 1..12 of a month name of the month list, 0 when it names none.
int MonthIndex(const QString &text);
QString MonthName(int month);

// ---- Grid ---------------------------------------------------------------------------------

QString RowLabel(int row);                 // "Dt   1", "Kt   2", ..., "Kt 600"
inline bool IsDebitRow(int row) { return row % 2 == 1; }
inline int PartnerRow(int row) { return IsDebitRow(row) ? row + 1 : row - 1; }

// Source row of F5 (the previous posting's debit row) and F6 (its credit row); 0 = none.
int F5Source(int row);
int F6Source(int row);

// Labels of the quantity kinds 0..7 in the kind column ("", "Валута", "Матер.", ...).
QString KindLabel(int quantKind);
// The kind of a kind label (0 for an empty or unknown one).
int KindOfLabel(const QString &label);

// The structure part of the analytic control (the save and the code/name switch): an account
// the chart does not know, and a level of its structure left empty on a debit or credit row.
QString UnknownAccountText(const QString &smetka);
QString LevelNotFilledText(bool debit, const QString &nomName, const QString &smetka, int row);

// The analytic account's object level with the account's quantity kind.
struct ObjectOfAccount
{
    int quantKind = 0;
    int level = 0;
    int nom = 0;
};
ObjectOfAccount GetObjectLevel(const reg::AccountStru &s);

// Nomenclatures whose levels hold free text.
inline bool FreeTextNom(int nom) { return nom >= 9000 && nom <= 9999; }
// Nomenclatures whose items the entry form never adds (document types, contractors,
// currencies and the stock kinds).
inline bool BuiltInNom(int nom) { return nom == 1 || (nom >= 8 && nom <= 15); }

// Amount text as typed: blanks removed, "," turned into "."; ok False for anything else
// than digits, "+", "-" and ".", or for a text that is no number. Empty reads as 0.
double ReadAmount(const QString &text, bool *ok, QString *normalized = nullptr);

// ---- Partner of the document --------------------------------------------------------------

struct Partner
{
    QString code, danNomer, name, bulstat;
};

// One grid row as the partner search reads it.
struct GridRow
{
    QString account;
    std::array<QString, 6> levels;
    QString amount;
    // The codes the level cells were filled from (empty where none is kept).
    std::array<QString, 6> codes;
};

// The search over the postings: rows[1..600] (index 0 unused). `structure` gives an account's
// levels (nullopt for an unknown account); `find` looks a contractor up by code (byCode) or by
// name. The VAT number is "BG" + ID when the stored one starts with a digit.
std::optional<Partner> FindPartner(
    const QList<GridRow> &rows, bool byCode,
    const std::function<std::optional<reg::AccountStru>(const QString &)> &structure,
    const std::function<std::optional<Partner>(bool byCode, const QString &)> &find);
// The same search over lines in their order, each with its account (the batch editor's lines
// of a document).
std::optional<Partner> FindPartnerInLines(
    const QList<GridRow> &lines, bool byCode,
    const std::function<std::optional<reg::AccountStru>(const QString &)> &structure,
    const std::function<std::optional<Partner>(bool byCode, const QString &)> &find);
// The VAT number of a partner as the documents show it.
QString PartnerVatNumber(const Partner &p);

// ---- Compound posting ---------------------------------------------------------------------

struct CompoundLine
{
    QString account;
    std::array<QString, 6> levels;
    QString amount;
    // The codes the level cells were filled from (empty where a cell keeps none).
    std::array<QString, 6> codes;
};

struct CompoundSums
{
    QString osnSuma;              // row 1's amount, formatted
    QString korSuma;              // the sum of the rounded correspondent amounts
    QStringList errors;           // "Невалидна сума: ..." per bad amount
    QList<QString> amounts;       // each line's amount after "," -> "." (written back)
};
// lines[0] is row 1 (the main line); further lines count only with an account.
CompoundSums SumCompound(const QList<CompoundLine> &lines, int decimals);
extern const char *const kCompoundMismatch;
extern const char *const kCompoundQuantRefused;

struct TransferredRow
{
    int row = 0;
    CompoundLine line;
};
struct CompoundTransfer
{
    QList<TransferredRow> rows;
    bool stopped = false;  // row 600 reached before the last correspondent
};
// Writes one posting per correspondent from `startRow` (odd): the main account on its side,
// the correspondent on the other, both with the correspondent's amount when the main account
// is credited, the main debit row without amount otherwise.
CompoundTransfer TransferCompound(int startRow, const QList<CompoundLine> &lines, bool mainIsCredit);
extern const char *const kGridFull;

// The first row to fill: the debit row after the last row with an account (a debit row whose
// credit row is empty is left as it is); 0 when no pair is free at the end of the grid.
int FirstFreeRow(const std::function<QString(int row)> &account);

// ---- Code and name of an analytic cell ---------------------------------------------------

// One cell of a level column: the text shown and the code it stands for (kept when a code
// has no name, so that switching back restores it).
struct AnalCell
{
    QString text;
    QString code;
};
// Converts a cell to names (toNames) or back to codes. A code without a name keeps showing
// the code; a name goes back to the code it came from while it is still that code's name,
// else to codeOf's code; a name without a code goes back to the code it came from, or stays
// as typed.
AnalCell ConvertCell(const AnalCell &cell, bool toNames,
                     const std::function<QString(const QString &)> &nameOf,
                     const std::function<QString(const QString &)> &codeOf);

// What a cell that shows a name stands for. The code it was filled from (a lookup, a load, a
// typed code) while the text still is that code's name, or that code itself shown for want of
// a name; else the one item of that name. Two items may share a name: then `code` is empty
// and `candidates` lists them, for the user to choose.
struct NamedCode
{
    QString code;
    QStringList candidates;
    bool ambiguous() const { return code.isEmpty() && candidates.size() > 1; }
};
NamedCode ResolveNamedCode(const QString &text, const QString &kept,
                           const std::function<QString(const QString &)> &nameOf,
                           const std::function<QStringList(const QString &)> &codesOf);
// Whether `text` shows the item `code` named `name` (cells keep 40 characters of a name).
bool ShowsItem(const QString &text, const QString &code, const QString &name);

} // namespace mirt::entry
