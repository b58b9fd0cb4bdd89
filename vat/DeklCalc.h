// The arithmetic of the monthly VAT return, apart from the database: where a journal deal
// goes in the return's cells, the cells that follow from others, the art. 73(5) coefficient,
// and the carry-forward of refundable VAT through the four-period queue (art. 92), which the
// return form and the re-derivation of closed months share.
#pragma once

#include "DeklMoney.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace mirt::vat {

// The cells of one return by their number on the form (01, 11..24, 30..33, 40..43, 50, 60,
// 70, 71, 80, 81, 82); other numbers are unused.
struct DeklCells
{
    std::array<Money, 83> v{};
    Money &operator[](int cell) { return v[size_t(cell)]; }
    Money operator[](int cell) const { return v[size_t(cell)]; }
    // The sum of the cells from..to.
    Money Sum(int from, int to) const;
};

// The cells that make up the return, in the table's column order (K01 .. K82).
const QList<int> &DeklCellNumbers();

// Purchase deals (100..199 and 300..399); every other code is a sale.
bool IsPurchaseOper(int oper);

// The cell of a journal column for a deal: the cell number, 0 for a column that adds to no
// cell, -1 for a column the return does not know.
int DeklCellFor(int oper, int dnevPos);

// Adds a classified amount: cells 23 and 43 take the VAT, the others the base; the VAT of
// cells 11, 12, 13, 31 and 32 also goes to 21, 22, 24, 41 and 42.
void DeklAccumulate(DeklCells &cells, int cell, Money base, Money vat);

// One row of the month's VAT journal, with the lines of a several-deal document (deal 99).
struct DeklDealLine
{
    int sdelka = 0;
    Money suma, dds;
};
struct DeklJournalRow
{
    int sdelka = 0;
    Money suma, dds;
    QString docType, docNumb;
    QDate docDate;
    int docKey = 0;
    QList<DeklDealLine> lines;
};

// The journal position of an operation; false when the operation is not defined.
using DeklOperLookup = std::function<bool(int oper, int *dnevPos)>;

// The month's journal rows summed into the return: every row classified by its operation and
// accumulated into its cell, the purchase and sales documents counted.
// An undefined operation is reported and stops (false); an unknown column is reported and
// its row skipped. Amounts are rounded to `decimals` before they are added.
struct DeklJournalTotals
{
    DeklCells cells;
    int pokDocs = 0, prodDocs = 0;
    Money journal43; // what the journal itself put into cell 43
};
bool DeklSumJournal(const QList<DeklJournalRow> &rows, const DeklOperLookup &oper, int decimals,
                    DeklJournalTotals *out);

// Coefficient under art. 73(5): N / (N + D) rounded to 2 decimals when D > 0, else 1.
Money DeklCoefficient(Money n, Money d);
// The annual correction of the credit of cell 42 summed over the year: S42 × coefficient
// rounded to 2 decimals; nothing when the coefficient is 1.
Money DeklAnnualCorrection(Money s42, Money coefficient);

// Whether zero-rate supplies exceed 30 % of the taxable turnover of the last 12 months.
bool DeklOver30(Money taxable, Money zeroRate);

// Cells 01, 20, 40, 50 and 60 from the cells they are made of, after the sums of the journal
// and after every hand correction.
void DeklTotals(DeklCells &cells, int decimals);

// Cell 82 follows cell 60 and the art. 166 check box; 80 and 81 are cleared.
void DeklRefundCells(DeklCells &cells, bool dds166);

// One period of the carry-forward queue: the period YYYYMM, the refundable amount that arose in
// it, the part deducted so far (or refunded), and the part still open.
struct DeklSlot
{
    QString data;
    Money vnos, rest, ost;
    bool operator==(const DeklSlot &) const = default;
};

// What a month hands to the next one.
struct DeklCarry
{
    QString ktData;   // period of the oldest open credit
    Money ktSuma;     // its open amount
    std::array<DeklSlot, 4> queue{};
    Money ost70;      // refundable balance carried into the next month
    bool operator==(const DeklCarry &) const = default;
};

// The previous month's carry moved one place for the period p: slot i takes slot i+1 and the
// fourth slot is p with nothing in it; the open credit amount rounded to `decimals`.
DeklCarry DeklShift(const DeklCarry &prev, const QString &period, int decimals);

// The month's refund question: from the shifted carry, cells 50 and 60, the check
// box and the 30 % test it sets cells 70, 71, 80, 81, 82 and returns the carry of the month.
DeklCarry DeklCarryForward(const DeklCarry &shifted, const QString &period, bool dds166,
                           bool over30, DeklCells &cells, int decimals);

// Periods "YYYYMM".
QString DeklPeriod(int year, int month);
QString DeklPrevPeriod(const QString &period);
// Months from `from` to `to` (positive when `to` is later); 0 for a malformed period.
int DeklMonthsBetween(const QString &from, const QString &to);

} // namespace mirt::vat
