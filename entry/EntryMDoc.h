// TEntryMDoc: the stock lines of one posting row (the work table EMAT, AnalKey = RowKey) as the
// stock sub-form edits them: typed material and currency codes and numbers, the fill of a line
// from the register, prices, values, discount, excise and VAT by column, the holdings indicator
// and the write-off price, the write-off of the month's sales, the copy buffer and the closing
// total. TEntryMForm shows it.
#pragma once

#include "EntryLines.h"

namespace mirt::entry {

// Where the print command sends the row's lines.
enum class StockPrint { Invoice, Protocol, Layout };

// What the print command hands to the invoice or the VAT protocol form.
struct StockHandOver
{
    QString DocType, DocNumb, DocDate, PartnerCode;
    // The amounts due of the row's lines: selects the take-over of the lines.
    double TotalSum = 0;
    int RowKey = 0;
    bool ByName = false;  // the lines in name order (the grid's), else in code order
};

class TEntryMDoc : public QuantLines<MatLine>
{
public:
    TEntryMDoc(db::Database &db, const QSqlDatabase &work,
               const QString &table = QStringLiteral("EMAT"));
    // "&Работа с валута" (SysExUseVal at activation).
    bool UseVal = false;
    // Lines ordered by name (the title of column 1) rather than by code.
    bool SortByName = false;

    void FormActivate();
    void FormClose();

    int QuantDec() const { return mQuantDec; }
    QString KindName() const { return StockKindName(QuantSet); }
    bool CreditStock() const { return !DtSide && IsStockAccount(); }
    bool CreditRevenue() const { return !DtSide && IsRevenueAccount(); }
    // Titles of Cena and LevaSt: "Отч.цена"/"Отч.стойност" on write-off rows.
    bool WriteOffTitles() const { return CreditStock() || (DtSide && IsRevenueAccount()); }
    MatCalc Calc(int i);
    int ValME(int i);
    double Total(int i) const { return MatTotal(lines[i], SysTotalDecOf()); }
    // Holdings of the line's material on LinkKey (read once per material while the form is
    // open) and the colour of the line's cells (credit rows of a stock account).
    double CurrNal(int i) override;
    QString MatKey(const QString &code) const { return MatKeyOf(QuantSet, code); }

    void CurrMat(int month, const QString &matKey, double *quant, double *value);
    double GetOtcSt(const QString &matKey, double quant);
    void CheckQuant(const QString &matKey, double quant);
    void FillCena(int i);
    double ReturnVKurs(const QString &valCode);
    void FillMat(const QList<ChosenItem> &chosen) { FillChosen(chosen); }

    bool SetMatText(int i, const QString &text);
    // A typed or chosen currency; fromButton: the rate and prices follow and the line is posted.
    bool SetValText(int i, const QString &text);
    void ChooseVal(int i, const QString &code, bool fromButton);
    void AfterScroll(int i) override;
    void Copy(int i);
    // "&Работа с валута": false without the right or when SYSPAREX cannot be written.
    bool SetUseVal(bool on);
    // "&Отчитане на продажби": the lines appended (0 none).
    // `anySales` tells a month without stored sales from one whose sales the row already
    // writes off (both append nothing).
    int WriteOffSales(bool *anySales = nullptr);
    void Reload();
    // The title order: by name or by code (the lines are read again).
    void SetSortByName(bool byName);

    // The print command: the invoice for a sales row of an invoice or note, the VAT protocol
    // for its types, else the layout with its title; the row's lines as they are stored, in
    // the grid's order.
    StockPrint PrintTarget() const;
    StockHandOver HandOver();
    QString PrintTitle();
    QList<MatLine> PrintLines() { return SortedLines(); }

private:
    int SysTotalDecOf() const;
    void AfterFill(int i);
    // The row's lines in the title order.
    QList<MatLine> SortedLines();
    bool TakesOut() const override { return CreditStock(); }
    void Recalc(int i) override;
    bool SetColumn(MatLine &l, int col, double value) override;
    bool TakeCalcValue(MatLine &l, double value) override;
    void TakeChosen(int i, const ChosenItem &c) override;
    bool PostRefused(int i) override;
    bool MayPaste(const MatLine &l) override;
    int mQuantDec = 3;
    QHash<QString, int> mValME;
};

} // namespace mirt::entry
