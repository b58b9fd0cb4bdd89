// The VAT self-charge protocol of an accounting document without its screen: the lines (held
// in memory), their arithmetic, the completeness check, the stock lines taken over, the
// supplier from the contractors register, the stored protocol in PROT/PROTITEM (read, write,
// delete, each write one command of its own) and the protocol's files: the work file that
// keeps the lines of a failed save, the print copy and the list of bases.
#pragma once

#include "FacturiDoc.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirt::db {
class Database;
}

namespace mirt::docs {

// One line of the protocol; its total is its value.
struct ProtLine
{
    QString matCode; // the material of a line taken over from stock; empty for a free line
    QString matName, matMe;
    double quant = 0, cena = 0, levaSt = 0;
    bool operator==(const ProtLine &) const = default;
};

// What the protocol needs of the system parameters.
struct ProtParams
{
    QString sysName, ddsNomer, sysBulstat, sysMol;
    double ddsPerc = 20;
    int cenaDec = 2, totalDec = 2;
};

// The header fields of the form (texts as typed).
struct ProtHeader
{
    QString danData;  // date of the tax event, dd.mm.yyyy
    QString oldProt;  // "Корекция на протокол No"
    QString ddsDost, fakDost, kontrName;
    QString rateText, basis, sastavil;
    bool operator==(const ProtHeader &) const = default;
};

inline constexpr const char *kUnknownSupplier = "Непознат контрагент";
inline constexpr const char *kBasesFile = "DDSOSN.CDS";
inline constexpr const char *kPrintCopyFile = "PRITEMS.CDS";

// Quantity or price typed: the value from them. Value typed: the price from it.
void ProtQuantOrPriceChanged(ProtLine *l, int totalDec);
void ProtValueChanged(ProtLine *l, int cenaDec, int totalDec);

// ProtRecordOk's message (empty when complete).
QString ProtRecordOkMessage(const ProtHeader &h);
// The basis label: of a charge, or of a new protocol when it corrects another.
QString ProtBasisLabel(const QString &oldProt);
// The VAT of a total at a rate, to the stotinka.
double ProtVat(double total, double rate);
// A rate as the field shows it ("20", "9.5").
QString ProtRateText(double rate);
// The work file's name: "Prot" + the number without its leading zeros + ".cds" ("Prot.cds" for
// a number that is not numeric).
QString ProtWorkFileName(const QString &docNumb);

// The list of bases offered (one text a row, no empty ones); an unreadable file gives none.
QStringList LoadBases(const QString &path);
bool SaveBases(const QString &path, const QStringList &bases, QString *error = nullptr);

// The lines as a file: the work file of a failed save and the print copy share the layout.
bool WriteProtLines(const QString &path, const QList<ProtLine> &lines, QString *error = nullptr);
bool ReadProtLines(const QString &path, QList<ProtLine> *lines, QString *error = nullptr);

class TDDSProtDoc
{
public:
    TDDSProtDoc(db::Database &db, const ProtParams &params);

    const ProtParams &params() const { return mParams; }
    QString lastError() const { return mError; }

    QList<ProtLine> lines;
    // The sum of the lines' values.
    double Sum() const;

    // The stored header of the number into `h` (the supplier's VAT number and invoice too);
    // false when there is none.
    bool LoadStored(const QString &docNumb, ProtHeader *h) const;
    // The lines of the protocol: the stock lines taken over (one line per material, the names
    // of a stored line kept) followed by its stored free lines, or, without a take-over, all
    // its stored lines. Returns the number of lines.
    int FillLines(const QString &docNumb, const QList<StockLine> *takeOver);

    // The VAT number and name of the entry's partner.
    std::optional<KontrData> ReadKontr(const QString &code) const;
    // The name of the contractor with the VAT number, kUnknownSupplier when none has it.
    QString SupplierName(const QString &ddsNumb) const;

    // PROTITEM rewritten and PROT written in one write sequence; a failure rolls all back.
    bool Save(const QString &docNumb, const QString &docDate, const ProtHeader &h);
    // Deletes the stored protocol with its lines; empties the lines.
    bool Delete(const QString &docNumb);


private:
    db::Database &mDb;
    ProtParams mParams;
    mutable QString mError;
};

} // namespace mirt::docs
