// The stored VAT returns: one DDS2007 row per tax period YYYYMM and its in-memory image, the
// declaration record; the re-derivation of the carry-forward of the closed months; the
// declarant data of DDSREG and the VIES rows of VIESDEKL. The return's part of the VAT data
// module, kept in its own unit beside TDDSDat.
#pragma once

#include "DeklCalc.h"
#include "DeklMoney.h"

#include <QList>
#include <QString>

#include <array>

namespace mirt::db {
class Database;
}

namespace mirt::vat {

// The image of one DDS2007 row.
struct TDeklRecord
{
    QString LockMes; // "1" closed, "0" open, empty: the month has no row
    Money Oborot11, Vod, Vop, DistPr, Osvobod, KtSuma;
    std::array<Money, 36> Cells{}; // K01 .. K82, R1 .. R6 in the table's order
    QString KtData;
    std::array<QString, 4> Data;
    std::array<DeklSlot, 4> Slots{}; // their `data` mirrors Data
    Money Ost70;
    int PokDocs = 0, ProdDocs = 0;
    bool DDS166 = false;

    // A cell by its number on the form (01, 11 .. 82) and R1 .. R6.
    Money &K(int cell);
    Money K(int cell) const;
    Money &R(int n) { return Cells[size_t(29 + n)]; }
    Money R(int n) const { return Cells[size_t(29 + n)]; }

    DeklCells ToCells() const;
    // K01 .. K82 from the cells, R1 = 01, R2 = 14 .. 18, R3 = 19.
    void TakeCells(const DeklCells &cells);
    DeklCarry Carry() const;
    void SetCarry(const DeklCarry &carry);
};

// The one record the return, its start data and the month closing share.
extern TDeklRecord DeklRecord;

// The columns K01 .. R6 of DDS2007 in order (positions 7 .. 42).
const QStringList &DeklCellColumns();

// The month storage of the return.
class TDeklDat
{
public:
    explicit TDeklDat(db::Database &db, TDeklRecord &record = DeklRecord);

    db::Database &database() { return mDb; }
    TDeklRecord &record() { return mRec; }

    // Loads the period into the record. Without a row LockMes becomes empty and the amounts,
    // cells, credit and queue are cleared; the document counts and DDS166 stay. False only when
    // the table cannot be read.
    bool LoadDeklMonth(const QString &godMes, QString *error = nullptr);
    // Whether the last load found a row.
    bool Found() const { return mFound; }
    // Stores the record as the period (LOCKMES "0"; the 12-month figures less this month's
    // cells). One write sequence, committed unless the caller's sequence holds it.
    bool SaveDeklMonth(const QString &godMes, QString *error = nullptr);
    // Re-derives the open credit, the queue and OST70 of the closed months of the working year,
    // January up to the first month that is not closed. Committed.
    bool PreCalc(QString *error = nullptr);

    // Reads a period without touching the record.
    bool ReadMonth(const QString &godMes, TDeklRecord *out, bool *found, QString *error) const;
    // LOCKMES of a period: "1", "0", empty for a row without it; `found` false without a row.
    bool LockOf(const QString &godMes, QString *lock, bool *found, QString *error) const;

private:
    db::Database &mDb;
    TDeklRecord &mRec;
    bool mFound = false;
};

// The texts of the return's registration tab and of the VIES declarant.
struct DeklHeader
{
    QString D0001, D0002, D0003, D0004, City, Address, EIK, MOL, Dluznost;
    QString ImeLice, EGNLice, AdrLice, CityLice, PKLice;
    bool Representative = true; // "R" представляващ, else "A" пълномощник
};

// The registration defaults from the system parameters for the period.
DeklHeader DeklDefaultHeader(const QString &period);
// The DDSREG row of the period, else the row "0"; false with `found` false when neither
// exists (the header is then left as it is). False with `error` on a read failure.
bool LoadDeclarant(db::Database &db, const QString &period, DeklHeader *header, bool *found,
                   QString *error);
// Writes the header as the row "0" and the row of the period (in the caller's sequence, or
// committed when there is none).
bool SaveDeclarant(db::Database &db, const QString &period, const DeklHeader &header,
                   QString *error);

// One partner of the VIES declaration.
struct ViesRow
{
    QString vin;
    Money vod, triSdel, uslugi;
    QString danPeriod; // "MM/YYYY"
    bool operator==(const ViesRow &) const = default;
};

// The rows stored for the period, by VAT number. failed: the row being read when the read
// failed (empty when the query itself failed).
bool LoadVies(db::Database &db, const QString &period, QList<ViesRow> *rows, QString *error,
              ViesRow *failed = nullptr);
// Stores the rows as the period's declaration: rows no longer in the list go.
bool StoreVies(db::Database &db, const QString &period, const QList<ViesRow> &rows,
               QString *error);
// The month's intra-Community supplies, services and triangular deals per partner of another
// member state, from the journal (deal-99 lines included).
// A failed query does not stop the other: false when one failed, with what it was reading.
struct ViesFailure
{
    QString error, vin;
    int column = 0;
    Money sum;
};
bool ComputeVies(db::Database &db, int year, int month, QList<ViesRow> *rows, QString *error,
                 QList<ViesFailure> *failures = nullptr);
// The user's messages of a failed preparation and a failed load, with their detail lines.
QString ViesComputeFailureText(const ViesFailure &f);
QString ViesLoadFailureText(const QString &error, const ViesRow &row);

} // namespace mirt::vat
