// What the currency and the stock sub-forms share: the protocol their callers fill before
// showing them, the calculations of a line, the reads of the main database (registers, rates,
// holdings) and the base of both engines (the holdings indicator, code padding, the lines of
// one posting row in a work table).
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

namespace mirt::db {
class Database;
}

namespace mirt::entry {

// ---- Protocol of the two sub-forms ---------------------------------------------------------

struct QuantProtocol
{
    int WorkMonth = 1;
    QString DocType, DocNumb, DocDate;
    bool DtSide = true;
    QString Smetka;
    QString AnalText;
    int LinkKey = 0;
    int RowKey = 0;
    int QuantSet = 0;
    QDate DocDateValue;
    int DocKey = 0;
    bool WorkByCode = true;
    int CodeLen = 0;
    QString CodeAlign = QStringLiteral("L");
    bool Changed = false;
    // Stock sub-form only.
    QString PartnerCode;
    int SalesLinkKey = 0;
    // Result, read after the form closed.
    double TotalSum = 0;
};

// ---- Calculations of a line ----------------------------------------------------------------

struct ValLine
{
    qint64 wkey = 0;   // 0: not yet in the work table
    int analKey = 0;
    QString val, valName;
    int valME = 1;
    double quant = 0, kurs = 0, suma = 0, dostSt = 0, bnbKurs = 0;
};

// Grid columns of the currency lines.
enum ValCol { VcVal = 1, VcName, VcME, VcQuant, VcKurs, VcSuma, VcBNBKurs, VcBNB, VcValR };

struct ValCalc
{
    int valDec = 2, totalDec = 2;
    bool creditCash = false;  // credit row of a cash or bank account ("5")
};
// The recalculation of a line after column `col` was left (or before its post).
void RecalcVal(ValLine &l, int col, const ValCalc &c);
// Value at the central-bank rate and the exchange difference (the grid's sign).
double ValBNB(const ValLine &l, int totalDec);
double ValDiff(const ValLine &l, int totalDec);
// The printed difference: the opposite sign with 2 decimals.
double ValPrintDiff(const ValLine &l);

struct MatLine
{
    qint64 wkey = 0;
    int analKey = 0;
    QString mat, matName, matME;
    double quant = 0;
    QString val;
    double valCena = 0, valSt = 0, kurs = 0, cena = 0, levaSt = 0, dostSt = 0;
    double discountProc = 0, discount = 0, akciz = 0, ddsProc = 0, dds = 0;
};

enum MatCol {
    McMat = 1, McName, McME, McQuant, McVal, McValCena, McKurs, McCena, McLevaSt,
    McDiscountProc, McDiscount, McAkciz, McDDSProc, McDDS, McTotal
};

struct MatCalc
{
    int quantDec = 3, valDec = 2, cenaDec = 2, totalDec = 2;
    bool ddsReg = false;
    bool creditStock = false;  // credit row of a stock account ("3")
    int valME = 1;             // units of the line's currency
};
void RecalcMat(MatLine &l, int col, const MatCalc &c);
// The amount due of a line: excise adds to it like the VAT.
double MatTotal(const MatLine &l, int totalDec);

// Write-off rate of a currency by method (1 average, 2 fixing); 0 for other methods.
double ValWriteOffRate(int method, double holdQuant, double holdValue, double fixing);
// Write-off price of a material (method 1 average); 0 for other methods.
double MatWriteOffPrice(int method, double holdQuant, double holdValue, int cenaDec);

// Decimals of the quantities of a kind 1..7 and the write-off method of the kind (the system
// parameters).
int QuantDecOfKind(int kind);
int MetodOfKind(int kind);
// "Материали", "Продукция", "Стоки", "Амбалаж", "Млади животни", "Животни за угояване" (2..7).
QString StockKindName(int kind);
// Code as stored: right-aligned codes without blanks, left-padded to the length.
QString PadCode(const QString &code, const QString &align, int len);
QString NoBlanks(const QString &s);
// MAT_KEY of a code of stock kind 2..7.
QString MatKeyOf(int kind, const QString &code);
// "#####0" plus "." and `dec` zeros.
QString NumberFormat(int dec);
// A typed number: "," becomes "."; false for a text that is no number (empty reads as 0).
bool ReadNumber(const QString &text, double *value);

// ---- Reads of the main database ------------------------------------------------------------

struct ValReg
{
    QString name;
    int me = 1;
    double bnb = 0;
};
struct MatReg
{
    QString code, name, me, val;
    double cena = 0, ddsProc = 0, akciz = 0;
};
struct SoldQuant
{
    QString code;
    double quant = 0;
};

class QuantDb
{
public:
    explicit QuantDb(db::Database &db) : mDb(db) {}
    db::Database &database() { return mDb; }

    std::optional<ValReg> Val(const QString &code);
    // VALK_BNBKURS of the date (0 when none).
    double Fixing(const QDate &date, const QString &code);
    // The fixing of the date, else the register's rate, rounded to 6 decimals.
    double ReturnVKurs(const QDate &date, const QString &code);
    std::optional<MatReg> MatByKey(const QString &matKey);
    std::optional<MatReg> MatByCode(int vid, const QString &code);
    // VNAL of (year, month, link, currency): end-of-month quantity and value, unrounded.
    void CurrVal(int year, int month, int linkKey, const QString &code, double *q, double *v);
    // MNAL of the material on the link (stockAccount) or over all analytic accounts of "3".
    void CurrMat(int year, int month, int linkKey, bool stockAccount, const QString &matKey,
                 double *q, double *v);
    // Stock quantities of the month's ledger per material code, on analytic account `link`:
    // debitRevenue False: credit side, revenue credit account ("7", sales); True: the write-offs
    // (debit "7", credit "3").
    QList<SoldQuant> Sales(int year, int month, int linkKey, bool writtenOff);
    // SYSPAREX UseVal, committed.
    bool SetUseVal(bool on, QString *error);
    // ANALKEY of the analytic account of the account and its six codes (GET_LINKKEY), 0 none.
    int LinkKey(const QString &smetka, const std::array<QString, 6> &codes);
    // The write-off price of material `mat` (its code, without the kind digit) of stock kind
    // `kind` on that analytic account: the value per unit of its holdings at the end of the
    // month (RealRound at SysCenaDec), 0 without holdings. The holdings, rounded to the kind's
    // and the value decimals, come out too.
    double WriteOffPrice(int year, int month, const QString &smetka,
                         const std::array<QString, 6> &codes, int kind, const QString &mat,
                         double *holdQuant = nullptr, double *holdValue = nullptr);

private:
    bool Begin();
    db::Database &mDb;
};

// ---- Base of the two engines ---------------------------------------------------------------

enum class NalColour { Plain, Red, Blue };
// Text colour of a line's cells: on the credit rows that take quantities out, blue while the
// holdings cover the line's quantity, red when they do not.
enum class CellColour { Plain, Blue, Red };

class QuantSubDoc : public QuantProtocol
{
public:
    QuantSubDoc(db::Database &db, const QSqlDatabase &work, const QString &table);
    virtual ~QuantSubDoc() = default;

    // 0 closed, 1 active.
    int Tag = 0;
    // The holdings indicator "Налично".
    QString NalQuant;
    NalColour NalColor = NalColour::Plain;
    // Current line (index into the lines, -1 none) and grid column.
    int cur = -1;
    int curCol = 1;
    QString lastError() const { return mError; }
    QuantDb &qdb() { return mQ; }
    const QString &table() const { return mTable; }

    bool IsCashAccount() const { return Smetka.startsWith('5'); }
    bool IsStockAccount() const { return Smetka.startsWith('3'); }
    bool IsRevenueAccount() const { return Smetka.startsWith('7'); }
    QString Pad(const QString &code) const { return PadCode(code, CodeAlign, CodeLen); }
    // Deletes every line of the row (the delete-all command) in the work table.
    bool DeleteRowLines();
    // The name of the document type in nomenclature 2; empty when it has none.
    QString TypeName();
    // The caption of the holdings information of an item, and its text when there are none
    // (both name WorkMonth).
    QString InfoCaption(const QString &itemName) const;
    QString NoHoldingsText(const QString &itemName) const;

protected:
    void SetIndicator(double holding, bool red);
    static CellColour Covered(double holding, double quant)
    {
        return holding >= quant ? CellColour::Blue : CellColour::Red;
    }
    // Writes a line: INSERT when wkey is 0 (wkey then set), else UPDATE by WKey.
    bool WriteLine(qint64 &wkey, const QStringList &fields, const QVariantList &values);
    bool DeleteLine(qint64 wkey);
    void Warn(const QString &text);
    void Beep();

    QuantDb mQ;
    QSqlDatabase mWork;
    QString mTable;
    QString mError;
};

} // namespace mirt::entry
