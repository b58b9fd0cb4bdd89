// TEntryVDoc: the currency lines of one posting row (the work table EVAL, AnalKey = RowKey) as
// the currency sub-form edits them: typed codes and numbers, the fill of a line from the
// register and the rates, the recalculation by column, the holdings indicator and the
// write-off rate, the copy buffer and the closing total. TEntryVForm shows it.
#pragma once

#include "EntryLines.h"

namespace mirt::entry {

class TEntryVDoc : public QuantLines<ValLine>
{
public:
    TEntryVDoc(db::Database &db, const QSqlDatabase &work,
               const QString &table = QStringLiteral("EVAL"));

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
    double CurrNal(int i) override;
    // The print: its title, and the row's lines in the work table ordered by currency.
    QString PrintTitle();
    QList<ValLine> PrintLines();

    // Protocol operations.
    void CurrVal(int month, const QString &code, double *quant, double *value);
    double GetOtcSt(const QString &code, double quant);
    void CheckQuant(const QString &code, double quant);
    void FillKurs(int i);
    // The register's choice (one or the marked rows in marking order).
    void FillVal(const QList<ChosenItem> &chosen) { FillChosen(chosen); }

    // Typed text: false when refused (the message was shown).
    bool SetValText(int i, const QString &text);
    void AfterScroll(int i) override;
    void Copy(int i);

private:
    int SysTotalDecOf() const;
    bool TakesOut() const override { return CreditCash(); }
    void Recalc(int i) override;
    bool SetColumn(ValLine &l, int col, double value) override;
    bool TakeCalcValue(ValLine &l, double value) override;
    void TakeChosen(int i, const ChosenItem &c) override;
};

} // namespace mirt::entry
