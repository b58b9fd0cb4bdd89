// TRazcDM: the engine of the settlement forms. The open settlements of the working month with
// suppliers (accounts "40..." with a credit balance) and clients ("41..." with a debit
// balance), one row per analytic account (and currency, for the currency settlements), kept in
// the work table RAZC; the filter of a sheet, the payment document for the entry form, the
// balance read back after it, the print tables of the list and of the suppliers' bank
// accounts, and the document that balances small differences.
#pragma once

#include "Prepared.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>

namespace mirt::db {
class Database;
}

namespace mirt::bal {

enum class RazcMode { Leva, Currency, Balancing };

struct RazcRow
{
    int vidRazc = 1;             // 1 supplier, 2 client
    QString smetka;
    std::array<QString, 6> anal, codes, nomNames;
    std::array<int, 6> noms{};
    QString valName, val;
    double quant = 0, suma = 0;
    int lastAnal = 0;
    int analKey = 0;
};

// One row of the list print (WRAZC): a contractor (and currency) summed over its accounts.
struct RazcPrintRow
{
    QString code, val, name;
    double quant = 0, suma = 0;
};

// One row of the suppliers' bank accounts (WRAZCD).
struct RazcBankRow
{
    QString dan, bulstat, name, banka, bankCode, bankSmet, ddsBanka, ddsBankCode, ddsBankSmet;
    double suma = 0;
};

struct RazcParams
{
    int workYear = 0, sysTekMes = 1, sysNom = 0, totalDec = 2, valDec = 2;
    static RazcParams FromSession();
};

class TRazcDM
{
public:
    TRazcDM(db::Database &db, const QSqlDatabase &work, RazcMode mode);

    RazcMode mode() const { return mMode; }
    RazcParams params;
    QString CashAccount, BankAccount;
    // The balancing range (leva, both bounds included).
    double CheckSuma1 = -0.04, CheckSuma2 = 0.04;

    // Creates RAZC, WRAZC (and WRAZCD for the leva list) when missing; false with the message.
    bool CreateWTables();
    bool TablesReady = false, VatPrintReady = false;
    // Parameters, the special accounts.
    void FormActivate();

    // ---- The list ----
    bool FillTblRazc();
    QList<RazcRow> rows;
    // Rows of a sheet (1 suppliers, 2 clients) through the filter, by position in `rows`, in
    // the order of the sort index.
    QList<int> Visible(int vid) const;
    // The index a title click chooses: 0 account and the six levels ("KONTR_INDEX"), n the
    // account and level n ("Anal<n>_Index"); texts compared without regard to case.
    int SortIndex = 0;
    void SetSortIndex(int column);
    bool FilterOn = false;
    QString FilterText;
    // The last level whose nomenclature is contractors (8), else 1.
    static int FindContractorLevel(const RazcRow &r);
    void SetFilter(bool on, const QString &text);

    // ---- Payment ----
    // The payment (supplier) or receipt (client) document of one row; `cash`: "в брой".
    PreparedDocument PaymentDocument(const RazcRow &r, bool cash, const QDate &today);
    // The row's balance read back at the end of the year: updated, or removed when settled.
    void RefreshRow(int index);
    // Values a currency line at today's rate (the currency's own rate without a fixing);
    // false (warning shown) for an unknown currency.
    bool CalcKurs(PreparedVal &line, const QDate &today);

    // ---- Balancing ----
    // The balancing document of the visible rows of a sheet; `limited` tells that it stopped
    // at 200 grid rows (the warning was shown).
    PreparedDocument MakeEntryDoc(int vid, bool cash, const QDate &today, bool *limited = nullptr);

    // ---- Prints ----
    QList<RazcPrintRow> PrintRows(int vid, bool byName);
    QList<RazcBankRow> BankRows(bool byName);
    static QString PrintTitle(RazcMode mode, int vid);

    QString lastError() const { return mError; }
    QSqlDatabase work() const { return mWork; }

private:
    bool StoreRazc();
    QString DisplayText(int nom, const QString &code);

    db::Database &mDb;
    QSqlDatabase mWork;
    RazcMode mMode;
    QString mError;
};

} // namespace mirt::bal
