// The company's bank accounts without their screen: the edit copy's rows and checks, the
// buffer file BANKSMET.CDS that keeps unsaved edits across runs, and the table BANK.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirt {
namespace db {
class Database;
}

struct BankRow
{
    int nomer = 0; // 0: not filled
    QString banka, bankCode, smetka, ddsSmet;
    bool operator==(const BankRow &) const = default;
};

inline constexpr int kMaxBankRows = 250;
inline constexpr const char *kBankBufferFile = "BANKSMET.CDS";

// A bank, BIC, account and VAT account all empty.
bool BankRowBlank(const BankRow &row);
// Number, bank and BIC filled, and an account or a VAT account.
bool BankRowComplete(const BankRow &row);
// The account columns as stored: every blank removed, upper-cased.
QString NormalizeBankAccount(const QString &text);

// The message refusing a new row beyond the limit, empty when one more row fits.
QString CheckBankNewRow(int rowCount);
// The save's check: the first row that is not blank and is incomplete or has no number
// above 0 (its index), -1 when every row passes.
int FirstBadBankRow(const QList<BankRow> &rows);

// The buffer file; loading checks the rows (at most 250, columns within their sizes) and
// normalises the account columns. On failure `rows` is untouched.
bool SaveBankBuffer(const QString &path, const QList<BankRow> &rows, QString *error);
bool LoadBankBuffer(const QString &path, QList<BankRow> *rows, QString *error);

// Messages of the register.
QString BankLimitText();
QString BankIncompleteText();
QString BankCreateErrorText(const QString &error);

class BankDat
{
public:
    explicit BankDat(db::Database &db) : mDb(db) {}

    // Creates BANK when it is missing (committed).
    bool EnsureTable();
    // "SELECT * FROM BANK ORDER BY  NOMER".
    bool Load(QList<BankRow> *rows);
    // Replaces BANK's rows by the non-blank rows of the copy in one write sequence; a failure
    // rolls back and BANK keeps its previous rows.
    bool Save(const QList<BankRow> &rows);

    QString lastError() const { return mError; }

private:
    db::Database &mDb;
    QString mError;
};

} // namespace mirt
