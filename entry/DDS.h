// The VAT journal record of one document, as the dialog TDDSForm edits it: the deal table
// (one line per VAT operation code with its base and VAT), the counterparty boxes, the kept
// input of a cancelled showing, the checks of the deal lines and the contractor register's
// upkeep. The dialog only shows this state and forwards the user's edits.
//
// The KONTR updates the dialog decides on (a new ID or VAT number for the document's
// contractor) are only recorded here; the document's save applies them inside its own write
// sequence (ApplyKontrChanges), so a cancel or a failed save leaves the register as it was.
#pragma once

#include "DdsEntry.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mirt::db {
class Database;
}

namespace mirt::entry {

// ---- Deal proposal from the postings -----------------------------------------------------

struct VatAccounts
{
    QString vatPurchase = QStringLiteral("4531");
    QString vatSales = QStringLiteral("4532");
    QString supplier = QStringLiteral("401");
    QString client = QStringLiteral("411");
};
// The company's right to deduct the VAT it charges itself on a protocol.
enum class CreditRight { None, Partial, Full };
// The SYSPAREX deal codes of the proposal.
struct DealDefaults
{
    int noDDSIn = 0, ddsIn = 0, noDDSOut = 0, ddsOut = 0;
    CreditRight right = CreditRight::Full;
};
// The right of the working company: none for the registrations that carry no tax credit,
// partial when its default purchase deal is the partial one.
CreditRight CompanyCreditRight(int ddsVidReg, int ddsInDeal);
// One posting pair with both accounts and a credit amount.
struct PairAmount
{
    QString dt, kt;
    double amount = 0;
};
// A self-charge protocol is proposed as deal 99 with two lines of one base and VAT: the charge
// (sales side) and the credit (purchase side, as the company's right allows).
struct DealProposal
{
    double suma = 0;
    double dds = 0;
    int deal = 0;
    int charge = 0, credit = 0;
};
DealProposal ProposeDeal(const QList<PairAmount> &pairs, const QString &docType,
                         const VatAccounts &acc, const DealDefaults &codes);

// The DDSOPER query of the deal list for a proposed deal (0 and 99: both sides).
QString DealListSql(int sdelka);

// The charge and credit codes of a self-charge protocol: intra-community goods 203, services
// (art. 82) 204; the credit on the same kind of supply.
struct SelfChargeCodes
{
    int charge = 0, credit = 0;
};
SelfChargeCodes SelfChargeDeals(bool goods, CreditRight right);

// True when the VAT number begins with two Latin capital letters (a registered person).
bool RegisteredVatNumber(const QString &danNomer);

// ---- The dialog's record -----------------------------------------------------------------

enum class BoxColour { Window, Yellow, Red, Teal };

// A contractor as the register's chooser returns it.
struct Contractor
{
    QString code, name, bulstat, danNomer;
};

class TDDSData
{
public:
    explicit TDDSData(db::Database &db);

    // The caller's interface.
    int WYear = 0, WMonth = 0, WDocKey = 0;
    QString KontCode, Bulstat, DanNomer, KontName, Predmet;
    int Sdelka = 0;
    double Suma = 0, DDS = 0, Akciz = 0;
    // The two lines of a self-charge protocol proposed as deal 99 (0: none).
    int ChargeDeal = 0, CreditDeal = 0;
    bool WorkByCode = true;
    bool Saved = false, Cancelled = false;
    QString TipDoc;  // WTipDoc: the document type drives the checks
    // The other header labels of the group "  Документ  ".
    QString DocNumbLbl, DocDateLbl, ArcLbl, ArcNLbl, DocSumaLbl;
    int Tag = 0;     // 1: the last showing was cancelled and its input is kept

    // What the dialog shows.
    QString IdBox, DanBox, NameLabel, Opis;
    bool Reg = true;
    double SumaFld = 0, DDSFld = 0, AkcizFld = 0, CalcDDSFld = 0;
    BoxColour SumaColour = BoxColour::Window, DDSColour = BoxColour::Window,
              CalcColour = BoxColour::Teal;
    QList<DdsLine> Deals;  // cdsDDSOper, in Oper order
    int CurrentRow = 0;

    // The counterparty the dialog has accepted.
    QString CurKontCode, CurBulstat, CurKontName;
    double LinesSuma = 0, LinesDDS = 0;

    // The screen's dialogs: the contractor chooser (nullopt on cancel) and the register in its
    // "new contractor" mode (Tag 99: the register saves it itself).
    std::function<std::optional<Contractor>(int sortMode, const QString &search)> ChooseKontr;
    std::function<std::optional<Contractor>(const QString &bulstat, const QString &dan)> AddKontr;

    // The operations of the dialog.
    void FormActivate();
    void FormClose();
    void LoadDealList();
    void SetDealLine(int code, double suma, double dds);
    void LoadOldRec();
    void CalcDDS();
    // A text typed into the Suma (dds false) or DDS cell of a row; false when refused.
    bool SetCellText(int row, bool dds, const QString &text);
    void BulstatChange();
    void BulstatExit();
    void SetReg(bool checked);  // cbReg set (by the user or by the dialog): cbRegClick
    // The VAT-number box left: a number of the register takes its contractor.
    void DanNomerExit();
    void BulstatButtonClick();
    void DanNomerButtonClick();
    void ClearDDSClick();
    bool SdelkiOk();
    // Confirm: true when the record passed and the form closes; focus tells where the refusal
    // puts the cursor ("id", "opis", "grid").
    bool BtnSaveClick(QString *focus = nullptr);
    void BtnCancelClick();

    // The deal lines handed over to the save.
    QString DdsEntryFile() const;

    // KONTR changes decided by the dialog and not yet written.
    struct KontrChange
    {
        QString code, bulstat, danNomer;
    };
    const QList<KontrChange> &PendingKontr() const { return mPending; }
    // Writes them in the caller's open write sequence; false with the database's message.
    bool ApplyKontrChanges(QString *error);
    void DropKontrChanges() { mPending.clear(); }

    // The kept input of a cancelled showing.
    QString KeptName, KeptBulstat, KeptDanNomer, KeptPredmet;
    double KeptSuma = 0, KeptDDS = 0, KeptAkciz = 0, KeptCalcDDS = 0;
    int LastSdelka = 0;
    // The document's proposed base and VAT when the input was kept: a document whose amounts
    // changed since is proposed afresh.
    double KeptForSuma = 0, KeptForDDS = 0;

private:
    bool SelfCharge() const;
    // The proposed deal's line (or the two lines of a self-charge) of a new record.
    void SetProposedLines();
    // Takes the contractor of a register row found by a typed number.
    bool TakeFound(const QString &code, const QString &bulstat, const QString &dan,
                   const QString &name);
    void RecordKontr(const QString &code, const QString &bulstat, const QString &dan);
    void TakeChoice(const Contractor &c, bool fromBulstat);
    void Choose(int sortMode, const QString &search, bool fromBulstat);
    void SaveDeals();
    db::Database &mDb;
    QList<KontrChange> mPending;
};

// The row totals the deal check keeps: base and VAT of every line, and the VAT from the rates.
struct DdsTotals
{
    double suma = 0, dds = 0, calc = 0;
};
// selfCharge: the lines of a self-charge protocol, whose credit repeats the charge, so only the
// charge side counts once there is one.
DdsTotals DealTotals(const QList<DdsLine> &lines, int decimals, bool selfCharge = false);

// The checks of the deal lines (messages and questions through prompt()): ok, the deal code
// (0 none, the one code, 99 several) and the totals. refusedRow: the line a refusal stopped at.
struct DealCheck
{
    bool ok = false;
    int sdelka = 0;
    double suma = 0, dds = 0;
    int refusedRow = -1;
};
DealCheck CheckDeals(const QList<DdsLine> &lines, const QString &docType, int ddsVidReg,
                     int decimals);
// A self-charge protocol's document type.
bool SelfChargeType(const QString &docType);

} // namespace mirt::entry
