// The ledger preparation of the VAT journals dialog: the VAT journal of a period (DNEV, with
// the deal lines of several-deal documents in DNEVDDS) becomes the rows of the purchase or
// sales ledger work table, column by column after the journal position of each deal code.
#pragma once

#include "DDSData.h"

#include <QHash>

#include <functional>

namespace mirt::vat {

// Base and VAT sums of the last preparation, shown by the ledger views.
extern long double LedgerTotalBase;
extern long double LedgerTotalDDS;

class DnevLedgers
{
public:
    explicit DnevLedgers(TDDSDat &dat);

    // The dialog's period: the working year, months "from" and "to".
    int Year = 0, FromMes = 1, ToMes = 12;
    // The dialog's progress bar (position, maximum); optional.
    std::function<void(int pos, int max)> Progress;

    // PreparePok / PrepareProd: rebuild Pok2007 / Prod2007. Warnings for skipped documents
    // are shown as the run meets them. False (reported) when the journal or the VAT codes
    // cannot be read or the work table cannot be written; the table then keeps its rows.
    bool PreparePok() { return Prepare(Ledger::Purchases); }
    bool PrepareProd() { return Prepare(Ledger::Sales); }
    bool Prepare(Ledger ledger);

    // The two-digit ledger kind of a document type; empty: skip. `warn` tells whether the
    // skip deserves the unknown-type warning.
    static QString DocKind(Ledger ledger, const QString &docType, bool *warn);

private:
    struct Input
    {
        QString type, numb, danNumb, bulstat, name, predmet;
        QDate date;
        int sdelka = 0, docKey = 0;
        double suma = 0, dds = 0;
    };
    bool LoadDDSOper(QString *error);
    // AddPokColumns / AddProdColumns: places one deal's base and VAT into the row.
    bool AddColumns(Ledger ledger, const Input &in, int code, double base, double dds,
                    LedgerRow &row);

    TDDSDat &mDat;
    QHash<int, int> mDnevPos; // DDSOPER codes below 300 -> DNEVPOS
};

} // namespace mirt::vat
