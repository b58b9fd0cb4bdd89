// TEntryMDoc: the stock lines of one posting row (the work table EMAT, AnalKey = RowKey) as the
// stock sub-form edits them: typed material and currency codes and numbers, the fill of a line
// from the register, prices, values, discount, excise and VAT by column, the holdings indicator
// and the write-off price, the write-off of the month's sales, the copy buffer and the closing
// total. TEntryMForm shows it.
#pragma once

#include "EntryQuant.h"
#include "EntryVDoc.h"

namespace mirt::entry {

class TEntryMDoc : public QuantSubDoc
{
public:
    TEntryMDoc(db::Database &db, const QSqlDatabase &work,
               const QString &table = QStringLiteral("EMAT"));

    QList<MatLine> lines;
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
    double CurrNal(int i);
    QString MatKey(const QString &code) const { return MatKeyOf(QuantSet, code); }

    void CurrMat(int month, const QString &matKey, double *quant, double *value);
    double GetOtcSt(const QString &matKey, double quant);
    void CheckQuant(const QString &matKey, double quant);
    void FillCena(int i);
    double ReturnVKurs(const QString &valCode);
    void FillMat(const QList<ChosenItem> &chosen);

    int NewLine();
    bool SetMatText(int i, const QString &text);
    // A typed or chosen currency; fromButton: the rate and prices follow and the line is posted.
    bool SetValText(int i, const QString &text);
    void ChooseVal(int i, const QString &code, bool fromButton);
    bool SetNumber(int i, int col, const QString &text);
    bool ColExit(int i, int col);
    bool Post(int i);
    bool Delete(int i);
    void AfterScroll(int i);
    bool DeleteAll();
    void CalcValue(int i, double value);
    void Copy(int i);
    bool Paste();
    // "&Работа с валута": false without the right or when SYSPAREX cannot be written.
    bool SetUseVal(bool on);
    // "&Отчитане на продажби": the lines appended (0 none).
    int WriteOffSales();
    void Reload();

private:
    int SysTotalDecOf() const;
    void AfterFill(int i);
    bool Exists(const QString &padded, int except) const;
    bool Write(MatLine &l);
    QList<MatLine> mSaved;
    int mQuantDec = 3;
    QHash<QString, int> mValME;
};

} // namespace mirt::entry
