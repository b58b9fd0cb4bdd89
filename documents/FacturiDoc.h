// The invoice, debit and credit note of an accounting document without its screen: the lines
// in the work table FACITEMS, their arithmetic, the completeness check, the customer from the
// contractors register, the supplier's banks, and the stored invoice in FAKTURI/FAKSTOKI
// (read, write, delete, copy), each write one command of its own.
#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirt {
struct DDSEURow;
namespace db {
class Database;
}
} // namespace mirt

namespace mirt::docs {

// One line of FACITEMS.
struct FacLine
{
    int nred = 0;
    QString matCode, matName, matMe;
    double quant = 0, cena = 0, levaSt = 0, discount = 0, akciz = 0, dds = 0, total = 0;
    bool operator==(const FacLine &) const = default;
};

// A stock line of the entry (work table EMAT) taken over as invoice lines.
struct StockLine
{
    QString mat, matName, matMe;
    double quant = 0, levaSt = 0, discount = 0, akciz = 0, dds = 0;
};

// What the invoice needs of the system parameters.
struct FacParams
{
    QString sysName, ddsNomer, sysBulstat, sysCity, sysAdr, sysMol;
    QString sysBankName, sysBankSmet, sysBankCode;
    bool ddsReg = true;
    double ddsPerc = 20;
    int cenaDec = 2, totalDec = 2;
};

// The header fields of the form (texts as typed).
struct FacHeader
{
    QString payKind;           // "в брой" / "платежно нареждане"
    QString oldFakt;           // "Към фактура:"
    QString danData;           // date of the tax event
    QString bulstat, danNomer, firma, city, adres, bankSmet, bankKod, banka;
    QString country, rateText; // country name, VAT rate text
    QString sastavil, basis, remarks, polucatel, payText;
    QString dostBankSmet, dostBankKod, dostBanka;
    bool operator==(const FacHeader &) const = default;
};

struct FacSums
{
    double suma = 0, discount = 0, dds = 0, total = 0;
};

// A KONTR row as the invoice uses it.
struct KontrData
{
    QString code, dan, bulstat, name, city, adres, mol, banka, bankSmet, bankCode;
};

// The remembered bank data of the last contractor read.
struct KlientBank
{
    QString smet, code, banka;
};

inline constexpr const char *kPayCash = "в брой";
inline constexpr const char *kPayBank = "платежно нареждане";
inline constexpr const char *kPrefixExport = "99";
inline constexpr int kRemarksNRed = 32000;

bool IsNoteType(const QString &docType);  // "ДДС-ДИ", "ДДС-КИ", "ДИ", "КИ"
bool IsVatType(const QString &docType);   // "ДДС-ДФ", "ДДС-ДИ", "ДДС-КИ"

// The IBAN as typed, for the fields: blanks removed, upper case, "BG" in front of a Bulgarian
// account given without it (one that starts with a digit).
QString NormalizeIban(const QString &text);
// The IBAN as stored: a Bulgarian one without its "BG"; a foreign one whole.
QString IbanToStored(const QString &iban);
// A stored account back as an IBAN ("BG" only in front of one that starts with a digit).
QString IbanFromStored(const QString &stored);
// Groups of four for printing.
QString BankSmetFormat(const QString &iban);

// "Ставка на данъка, дължим в <country>: <rate>% / Дължим данък: <amount> лв."
QString CalcDDSEUText(const QString &country, const QString &rateText, double total);

// Line arithmetic; every amount rounded to totalDec. The line total counts the excise.
double LineTotal(const FacLine &l, int totalDec);
// The line's VAT at the rate: 0 for a company not registered or a customer outside Bulgaria.
double ExpectedDDS(const FacLine &l, bool ddsReg, const QString &prefix, double rate,
                   int totalDec);
// CalcDDSTotal: VAT recomputed when asked, then the total.
void CalcDDSTotal(FacLine *l, bool recompute, bool ddsReg, const QString &prefix, double rate,
                  int totalDec);
// Quantity or price typed: the value, then the total.
void QuantOrPriceChanged(FacLine *l, bool recompute, bool ddsReg, const QString &prefix,
                         double rate, int totalDec);
// Value typed: the price from it, then the total.
void ValueChanged(FacLine *l, int cenaDec, bool recompute, bool ddsReg, const QString &prefix,
                  double rate, int totalDec);
// A typed VAT that differs from the rate's: the question to ask, empty when none is due.
QString DDSQuestion(double typed, double expected, const QString &rateText, int totalDec);

// The check of a typed line number: 0 with the message when it is refused.
int CheckNRed(const QString &text, int currentNRed, const QList<int> &used, QString *message);

// RecordOk's list (empty when complete); lineCount 0 gives the no-lines message.
QString RecordOkMessage(const QString &docType, const FacHeader &h, const QString &prefix,
                        bool euLoaded, const QList<DDSEURow> &euRows, int lineCount);

// The VAT prefix of a country of the list: "BG" for the first item (Bulgaria), "99" for
// "Износ", the prefix from DDSEU.CDS, empty for a country the file does not hold.
QString CountryPrefixOf(const QString &country, bool isFirstItem, bool euLoaded,
                        const QList<DDSEURow> &euRows);
inline constexpr const char *kExportCountry = "Износ";

// An amount as the total and payment fields show it ("0.00 лв").
QString MoneyLv(double x);

// The first KONTR row (by code) whose column has the value; none when it has no name.
enum class KontrBy { Code, Bulstat, Dan };
std::optional<KontrData> ReadKontrBy(db::Database &db, KontrBy by, const QString &value,
                                     QString *error);

// The stock lines of a grid row of the entry (table EMAT, or EMATP of a hand-over), by
// material code or by name.
QList<StockLine> ReadStockLines(const QSqlDatabase &work, const QString &table, int rowKey,
                                bool byName, QString *error);

// The name and unit a material's line has in a stored invoice (FAKSTOKI) or protocol
// (PROTITEM), when it has a name there: the names a take-over of stock lines keeps.
enum class StoredLines { Invoice, Protocol };
bool StoredMatName(db::Database &db, StoredLines where, const QString &numb, const QString &mat,
                   QString *name, QString *me);

// FillKlient: the customer's fields from a contractor; returns its bank data to remember.
KlientBank FillKlient(const KontrData &k, FacHeader *h, const QString &prefix);

class TFacDoc
{
public:
    TFacDoc(db::Database &db, const QSqlDatabase &work, const FacParams &params);

    const FacParams &params() const { return mParams; }
    void setParams(const FacParams &p) { mParams = p; }
    QString lastError() const { return mError; }

    // CreateFacItems: opens or creates the work table.
    bool CreateFacItems();
    // Empties it (a failed delete is reported).
    bool ClearItems();
    QList<FacLine> Lines() const;
    int LineCount() const;
    int MaxNRed() const;
    // Posts a line (oldNRed 0: a new one). Line number 0 is refused with its message.
    bool PostLine(const FacLine &line, int oldNRed = 0);
    bool DeleteLine(int nred);
    // Sums of the lines, each line rounded to 2 decimals, each sum to totalDec.
    FacSums SumLines() const;

    // FillKontrFromFac: the stored header of the number into `h` (the stored type in
    // `storedType`); false when there is none.
    bool LoadStored(const QString &docNumb, FacHeader *h, QString *storedType) const;
    // FillStockItems: the lines of the invoice, or the stock lines taken over. Returns the
    // sum of the totals; the remarks row sets `remarks`.
    double FillStockItems(const QString &docNumb, const QList<StockLine> *takeOver,
                          QString *remarks);
    // The stock lines of a grid row of the entry (EMAT), in the order given.
    QList<StockLine> ReadEMat(int rowKey, bool byName = false) const;
    // Copies the stored lines of another invoice below the lines; returns the added total.
    double CopyFrom(const QString &facNumb);

    std::optional<KontrData> ReadKontr(const QString &code) const;
    std::optional<KontrData> ReadKontrByBulstat(const QString &bulstat) const;

    // The supplier's banks: (bank name, account padded to 30 + BIC padded to 20).
    QList<QPair<QString, QString>> SupplierBanks() const;

    // Save: customer to KONTR, the lines summed, FAKSTOKI rewritten, FAKTURI written, one
    // write sequence; a failure rolls everything back. `sums` gets the sums written.
    bool Save(const QString &docType, const QString &docNumb, const QString &docDate,
              const QString &kontrCode, const FacHeader &h, FacSums *sums = nullptr);
    // The customer's KONTR row alone (own write sequence).
    bool UpdateKontr(const QString &kontrCode, const FacHeader &h);
    // Deletes the stored invoice with its lines; empties the lines.
    bool DeleteInvoice(const QString &docNumb);

    // The stored invoices for the chooser: KLIENT, DOCTYPE, FACNUMB, FACDATE.
    QList<QStringList> StoredInvoices(const QString &orderField = QString()) const;

private:
    bool WriteKontr(const QString &kontrCode, const FacHeader &h);
    bool Insert(const FacLine &l);

    db::Database &mDb;
    QSqlDatabase mWork;
    FacParams mParams;
    mutable QString mError;
};

} // namespace mirt::docs
