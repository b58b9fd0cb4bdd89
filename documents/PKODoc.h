// The cash receipt and payment orders of a document without their screen: the orders'
// table KASABOOK, the check of an order, and the texts its print needs.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace mirt::db {
class Database;
}

namespace mirt::docs {

inline constexpr int kReceipt = 1;  // "ПКО"
inline constexpr int kPayment = 2;  // "РКО"

struct KasaOrder
{
    int status = kReceipt;
    QString number;             // the document's number
    QDate date;
    QString person, address, cardNumb, firma, povod;
    QDate cardDate;             // null: none
    double suma = 0;
};

// The warning of an incomplete order; empty when the person, purpose and amount are given.
QString OrderCheckMessage(const QString &person, const QString &povod, double suma);
// The amount in words of a cash order (no sign) and in figures.
QString OrderWords(double suma);
QString OrderFigures(double suma);
// The stored firm is the one on screen: compared without blanks, upper-cased.
bool SameFirm(const QString &a, const QString &b);
// An order number KASABOOK can hold (digits only, at most 18 of them).
bool ValidOrderNumber(const QString &number);

class TKasaOrderDoc
{
public:
    explicit TKasaOrderDoc(db::Database &db) : mDb(db) {}
    QString lastError() const { return mError; }

    // CreateKasaBook: the table exists or was created.
    bool CreateKasaBook();
    std::optional<KasaOrder> Find(int status, const QString &number) const;
    // Inserts or updates the row of (status, number) in one write sequence.
    bool Store(const KasaOrder &o);

private:
    db::Database &mDb;
    mutable QString mError;
};

} // namespace mirt::docs
