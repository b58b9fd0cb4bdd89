// The start data of the VAT return: the month before the first computed return, the tax
// credit still open then with its four-period queue, and the turnovers of the twelve months up
// to it, written as DDS2007 rows.
#pragma once

#include "DeklData.h"

#include <array>

namespace mirt::db {
class Database;
}

namespace mirt::vat {

struct DeklStartData
{
    QString period;   // YYYYMM
    QString startPer; // YYYYMM in which the open credit arose, may be empty
    Money startSuma;
    std::array<DeklSlot, 4> queue{};      // the three months before the period and the period
    std::array<QString, 12> months;       // the twelve months ending at the period, oldest first
    std::array<Money, 12> taxable{}, zero{}, exempt{};
    bool closed = false;                  // the period's LOCKMES is "1"

    Money TaxableTotal() const;
    Money ZeroTotal() const;
    Money ExemptTotal() const;
};

class TDeklStart
{
public:
    explicit TDeklStart(db::Database &db);

    // The greatest closed month of the working year (the older table DDS when the database
    // has it, else DDS2007), else December of the year before.
    QString ProposedPeriod();
    // The row labels of a period and what is stored for it; false on a read failure.
    bool Load(const QString &period, DeklStartData *data, QString *error);
    // The checks before saving: errors stop, questions answered No stop.
    bool Check(const DeklStartData &data) const;
    // Writes the start month and the twelve turnover months (committed), then reports it.
    // A closed month that was unlocked for the change stays closed.
    bool Save(const DeklStartData &data);
    // Ctrl+F2 on a closed period: needs the VAT right and the user's confirmation.
    bool Unlock(DeklStartData *data) const;

private:
    db::Database &mDb;
};

// The period of the message "за месец MM на YYYY".
QString DeklStartSavedText(const QString &period);

} // namespace mirt::vat
