// The monthly VAT return of the return form: a month of the working year computed from the
// VAT journal and stored, or a closed month shown from storage; hand corrections of the few
// editable cells; the check of the registration data. The form only shows and collects.
#pragma once

#include "DeklData.h"

#include <QStringList>

namespace mirt::db {
class Database;
}

namespace mirt::vat {

class TDeklarEngine
{
public:
    explicit TDeklarEngine(db::Database &db, TDeklRecord &record = DeklRecord);

    db::Database &database() { return mDb; }
    TDeklDat &data() { return mDat; }

    // The month the form proposes: the first of 1 .. the working month that has no row or is
    // not closed (the working month when all are closed).
    int ProposedMonth();

    // The state of the shown month.
    int Month = 0;
    QString Period;
    DeklHeader Header;
    DeklCells Cells;
    bool DDS166 = false;
    int PokDocs = 0, ProdDocs = 0;
    bool Shown = false;        // a month has been processed or loaded
    bool ReadOnly = false;     // a closed month, shown from storage
    bool CellsEditable = true; // false once a month with journal rows was processed
    QList<ViesRow> Vies;

    // Registration defaults for the month (the cells are cleared).
    void Defaults(int month);

    enum class Result { Computed, Closed, Stopped, Failed };
    // The processing of the month (F10): every outcome is reported to the user. Computed: the
    // return, the declarant data and the VIES rows are stored and committed.
    Result Process(int month);

    // A hand correction of a cell: the totals that follow it are recomputed.
    void Correct(int cell, Money value);
    void SetDDS166(bool on);

    // The registration data's missing items (empty when complete), and the check that shows
    // them as a warning.
    QStringList MissingHeader() const;
    bool CheckHeader() const;
    QStringList MissingVies() const;
    bool CheckVies() const;

    // The corrections stored (F2): the carry of the month follows the corrected cells.
    bool SaveCorrections();
    // The shown cells into the declaration record (as the print and the files take them).
    void TakeIntoRecord();
    // The declarant data and the VIES rows stored (before the VIES file and its print).
    bool StoreDeclarantAndVies();

    // Coefficient under art. 73(5) of year y up to month n, and the annual correction.
    bool Coefficient(int year, int n, bool annual, Money *out, QString *error);
    bool Coefficient2007(Money *out, QString *error);

private:
    bool ReadJournal(QList<DeklJournalRow> *rows, QString *error);
    bool LoadOpers(QString *error);
    bool StoreMonth(const DeklCarry &carry, QString *error);

    db::Database &mDb;
    TDeklRecord &mRec;
    TDeklDat mDat;
    QHash<int, int> mDnevPos;
    DeklCarry mShifted;
    Money mTaxable11, mZero11, mExempt11;
};

} // namespace mirt::vat
