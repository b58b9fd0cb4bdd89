// The Windows print and the Excel export of the purchase and sales ledgers: the rows of a
// ledger (standard order or the view's current order) as a model, the print layouts
// TRepPokForm / TRepProForm after the tax authority's ledger form, and the ledger sheet.
#pragma once

#include "DDSData.h"
#include "Report.h"

#include <QAbstractTableModel>

namespace mirt::office {
class Worksheet;
}

namespace mirt::vat {

// The rows of a ledger for the prints: 0 Klon, 1 RedNumb, 2 Vid, 3 DocNumb, 4 Data, 5 KontrIN,
// 6 KontrIme, 7 Stoka, 8.. the amounts (numbers; an empty column is 0).
class LedgerRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    LedgerRowsModel(Ledger ledger, QList<LedgerRow> rows, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    const QList<LedgerRow> &rows() const { return mRows; }
    // The document number split as the print shows it (else as stored).
    bool printNumbers = true;

private:
    Ledger mLedger;
    QList<LedgerRow> mRows;
};

// The rows of the current view as the print "В текущия вид" takes them: in the grid's order,
// keyed anew in that order; in the sales copy a partner number of ten zeros becomes empty.
QList<LedgerRow> CurrentViewCopy(Ledger ledger, const QList<LedgerRow> &gridRows);

// The document number as the print shows it: up to 10 characters as it is, else the first 10,
// a blank and the rest.
QString PrintDocNumb(const QString &numb);

// "ДАНЪЧЕН ПЕРИОД: " text of a period YYYYMM: month "/" year.
QString PeriodText(const QString &period);

class TRepPokForm : public report::Report
{
public:
    TRepPokForm() : TRepPokForm(Ledger::Purchases) {}
    report::Element *DanNLbl = nullptr, *PeriodLbl = nullptr, *DluzLbl = nullptr,
                    *UprLbl = nullptr;
    // Sets the heading and signature labels from the parameters and the period.
    void SetLabels(const QString &period);

protected:
    explicit TRepPokForm(Ledger ledger);
};

class TRepProForm : public TRepPokForm
{
public:
    TRepProForm() : TRepPokForm(Ledger::Sales) {}
};

// The ledger's sheet (title, company number, period, column headings, rows as text and
// numbers, totals, signature); the number of the total row.
int WriteLedgerSheet(Ledger ledger, const QList<LedgerRow> &rows, const QString &period,
                     office::Worksheet &sheet);
// The column headings of the ledger sheet, one stack of lines per column.
QList<QStringList> LedgerSheetHeadings(Ledger ledger);

} // namespace mirt::vat
