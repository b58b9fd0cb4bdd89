// TEntryVDoc: the currency lines of one posting row (the work table EVAL, AnalKey = RowKey) as
// the currency sub-form edits them: typed codes and numbers, the fill of a line from the
// register and the rates, the recalculation by column, the holdings indicator and the
// write-off rate, the copy buffer and the closing total. TEntryVForm shows it.
#pragma once

#include "EntryQuant.h"

#include <QHash>

namespace mirt::entry {

// A currency chosen in the register.
struct ChosenItem
{
    QString code, name;
    QString me;     // stock units
    int valME = 1;  // currency units
};

class TEntryVDoc : public QuantSubDoc
{
public:
    TEntryVDoc(db::Database &db, const QSqlDatabase &work,
               const QString &table = QStringLiteral("EVAL"));

    QList<ValLine> lines;

    // Activation (once while Tag is not 1): parameters, the row's lines, column 1.
    void FormActivate();
    // TotalSum of the lines with a code; lines without one are deleted; Tag 0.
    void FormClose();

    ValCalc Calc() const;
    bool CreditCash() const { return !DtSide && IsCashAccount(); }
    double BNB(int i) const { return ValBNB(lines[i], SysTotalDecOf()); }
    double ValR(int i) const { return ValDiff(lines[i], SysTotalDecOf()); }
    // CurrNal: holdings of the line's currency on LinkKey, SysValDec decimals (read once per
    // currency while the form is open: nothing here writes the ledger).
    double CurrNal(int i);
    // The colour of the line's cells (credit rows of a cash or bank account).
    CellColour LineColour(int i);
    // The print: its title, and the row's lines in the work table ordered by currency.
    QString PrintTitle();
    QList<ValLine> PrintLines();

    // Protocol operations.
    void CurrVal(int month, const QString &code, double *quant, double *value);
    double GetOtcSt(const QString &code, double quant);
    void CheckQuant(const QString &code, double quant);
    void FillKurs(int i);
    // The register's choice (one or the marked rows in marking order).
    void FillVal(const QList<ChosenItem> &chosen);

    // A new line (not in the table until posted), made current, column 1.
    int NewLine();
    // Typed text: false when refused (the message was shown).
    bool SetValText(int i, const QString &text);
    bool SetNumber(int i, int col, const QString &text);
    // Leaving a column: recalculation, post and holdings check.
    bool ColExit(int i, int col);
    // The post (its recalculation by the current column first).
    bool Post(int i);
    bool Delete(int i);
    // After a scroll to line i: the holdings check.
    void AfterScroll(int i);
    // Delete of every line of the row (the question is the form's).
    bool DeleteAll();
    // The calculator's value into the current column.
    void CalcValue(int i, double value);
    void Copy(int i);
    bool Paste();

    static bool HasCopy();

private:
    int SysTotalDecOf() const;
    bool Exists(const QString &padded, int except) const;
    bool Write(ValLine &l);
    QList<ValLine> ReadLines(const QString &order);
    QList<ValLine> mSaved;  // the line as posted, for a cancelled edit
    QHash<QString, double> mNal;
};

} // namespace mirt::entry
