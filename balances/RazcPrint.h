// The prints of the settlement forms: the list of what is owed per contractor as the DOS
// report file, and TRepRazcDForm, the suppliers with their bank accounts, a second line for
// the separate bank account for VAT where the contractor has one.
#pragma once

#include "BalPrint.h"
#include "DosReport.h"
#include "RazcDat.h"
#include "TableReport.h"

#include <QStandardItemModel>

namespace mirt::bal {

// The list's DOS report file: the title and "към " + date centred, the company, the rows of
// code, name (currency and its amount) and amount in leva, a rule, the total and a rule.
TDosReport RazcListDos(bool currency, const QString &title, const QList<RazcPrintRow> &rows,
                       const QDate &date, const QString &company, int decimals);

// The list's print: the rows as a model (code, name, amount in leva, currency and its amount)
// and the table report over it, titled as the DOS file.
class TRazcListPrint
{
public:
    TRazcListPrint(bool currency, const QString &title, const QList<RazcPrintRow> &rows,
                   const QDate &date, const QString &company, int decimals);
    QStandardItemModel model;
    TTableReport table;
};

class TRepRazcDForm : public TBalLayout
{
public:
    TRepRazcDForm(const QList<RazcBankRow> &rows, int decimals);

private:
    QStandardItemModel mModel;
};

} // namespace mirt::bal
