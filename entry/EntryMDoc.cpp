#include "EntryMDoc.h"

#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "Rights.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace mirt::entry {

TEntryMDoc::TEntryMDoc(db::Database &db, const QSqlDatabase &work, const QString &table)
    : QuantLines(db, work, table, &MatLine::mat, McMat,
                 {{"Mat", &MatLine::mat},
                  {"MatName", &MatLine::matName},
                  {"MatME", &MatLine::matME},
                  {"Quant", &MatLine::quant},
                  {"Val", &MatLine::val},
                  {"ValCena", &MatLine::valCena},
                  {"ValSt", &MatLine::valSt},
                  {"Kurs", &MatLine::kurs},
                  {"Cena", &MatLine::cena},
                  {"LevaSt", &MatLine::levaSt},
                  {"DostSt", &MatLine::dostSt},
                  {"DiscountProc", &MatLine::discountProc},
                  {"Discount", &MatLine::discount},
                  {"Akciz", &MatLine::akciz},
                  {"DDSProc", &MatLine::ddsProc},
                  {"DDS", &MatLine::dds}})
{
}

int TEntryMDoc::SysTotalDecOf() const { return SysTotalDec; }

QList<MatLine> TEntryMDoc::SortedLines()
{
    return ReadLines(QString(SortByName ? "MatName" : "Mat") + ", WKey");
}

void TEntryMDoc::Reload()
{
    lines = SortedLines();
    mSaved = lines;
    cur = lines.isEmpty() ? -1 : qMin(qMax(cur, 0), int(lines.size()) - 1);
}

void TEntryMDoc::SetSortByName(bool byName)
{
    SortByName = byName;
    Reload();
}

void TEntryMDoc::FormActivate()
{
    if (Tag == 1)
        return;
    UseVal = SysExUseVal;
    mQuantDec = QuantDecOfKind(QuantSet);
    mValME.clear();
    ActivateLines(QString(SortByName ? "MatName" : "Mat") + ", WKey");
}

void TEntryMDoc::FormClose()
{
    QSqlQuery q(mWork);
    q.prepare("DELETE FROM " + mTable + " WHERE AnalKey=? AND (Mat IS NULL OR TRIM(Mat)='')");
    q.addBindValue(RowKey);
    q.exec();
    q.prepare("SELECT Quant, LevaSt, Discount FROM " + mTable + " WHERE AnalKey=?");
    q.addBindValue(RowKey);
    double total = 0;
    if (q.exec())
        while (q.next())
            total += q.value(1).toDouble() - q.value(2).toDouble();
    TotalSum = RealRound(SysTotalDec, total);
    lines.clear();
    mSaved.clear();
    Tag = 0;
}

int TEntryMDoc::ValME(int i)
{
    const QString code = NoBlanks(lines[i].val);
    if (code.isEmpty())
        return 1;
    if (!mValME.contains(code)) {
        const std::optional<ValReg> v = mQ.Val(code);
        mValME.insert(code, v && v->me != 0 ? v->me : 1);
    }
    return mValME.value(code);
}

MatCalc TEntryMDoc::Calc(int i)
{
    return MatCalc{mQuantDec, SysValDec, SysCenaDec, SysTotalDec, SysDDSReg, CreditStock(),
                   ValME(i)};
}

void TEntryMDoc::CurrMat(int month, const QString &matKey, double *quant, double *value)
{
    double q = 0, v = 0;
    mQ.CurrMat(WorkYear, month, LinkKey, IsStockAccount(), matKey, &q, &v);
    *quant = RealRound(mQuantDec, q);
    *value = RealRound(SysTotalDec, v);
}

double TEntryMDoc::CurrNal(int i)
{
    const QString key = MatKey(lines[i].mat);
    if (NoBlanks(lines[i].mat).isEmpty())
        return 0;
    if (!mNal.contains(key)) {
        double q = 0, v = 0;
        mQ.CurrMat(WorkYear, WorkMonth, LinkKey, true, key, &q, &v);
        mNal.insert(key, RealRound(mQuantDec, q));
    }
    return mNal.value(key);
}

void TEntryMDoc::CheckQuant(const QString &matKey, double quant)
{
    double q = 0, v = 0;
    if (MetodOfKind(QuantSet) == 1) {
        CurrMat(WorkMonth, matKey, &q, &v);
        q = RealRound(mQuantDec, q);
    }
    SetIndicator(q, quant > q);
}

double TEntryMDoc::GetOtcSt(const QString &matKey, double quant)
{
    double q = 0, v = 0;
    const int method = MetodOfKind(QuantSet);
    if (method == 1)
        CurrMat(WorkMonth, matKey, &q, &v);
    const double price = MatWriteOffPrice(method, q, v, SysCenaDec);
    const bool exceeded = quant > q;
    SetIndicator(q, exceeded);
    return exceeded ? 0 : price;
}

double TEntryMDoc::ReturnVKurs(const QString &valCode)
{
    return mQ.ReturnVKurs(DocDateValue, valCode);
}

void TEntryMDoc::AfterScroll(int i)
{
    if (i < 0 || i >= lines.size() || NoBlanks(lines[i].mat).isEmpty())
        return;
    if (IsStockAccount())
        CheckQuant(MatKey(lines[i].mat), DtSide ? 0 : lines[i].quant);
    else if (CreditRevenue())
        CheckQuant(MatKey(lines[i].mat), lines[i].quant);
}

void TEntryMDoc::AfterFill(int i) { AfterScroll(i); }

void TEntryMDoc::FillCena(int i)
{
    MatLine &l = lines[i];
    if (NoBlanks(l.mat).isEmpty())
        return;
    const QString key = MatKey(l.mat);
    const std::optional<MatReg> m = mQ.MatByKey(key);
    if (!m) {
        Warn(QStringLiteral("Непознат код!"));
        return;
    }
    l.matName = m->name;
    l.matME = m->me;
    if (CreditStock())
        l.cena = GetOtcSt(key, l.quant);
    if (CreditRevenue()) {
        l.val = m->val;
        if (!NoBlanks(l.val).isEmpty()) {
            l.valCena = m->cena;
            l.kurs = ReturnVKurs(l.val);
        } else {
            l.cena = m->cena;
        }
    }
    l.ddsProc = m->ddsProc;
    l.akciz = m->akciz;
    if (curCol == McMat) {
        l.quant = 0;
        curCol = McQuant;
    }
    AfterFill(i);
}

bool TEntryMDoc::SetMatText(int i, const QString &text)
{
    if (!mQ.MatByCode(QuantSet - 1, text)) {
        Warn(QStringLiteral("Непознат вид материал!"));
        return false;
    }
    if (RefuseDuplicate(Pad(text), i))
        return false;
    lines[i].mat = text;
    Changed = true;
    FillCena(i);
    return true;
}

bool TEntryMDoc::SetValText(int i, const QString &text)
{
    MatLine &l = lines[i];
    const QString code = NoBlanks(text);
    if (code.isEmpty()) {
        l.val.clear();
        l.kurs = 0;
        l.valCena = 0;
        Changed = true;
        return true;
    }
    if (!mQ.Val(code)) {
        Warn(QStringLiteral("Непознат вид валута!"));
        return false;
    }
    l.val = text;
    l.kurs = ReturnVKurs(code);
    RecalcMat(l, McValCena, Calc(i));
    Changed = true;
    return true;
}

void TEntryMDoc::ChooseVal(int i, const QString &code, bool fromButton)
{
    MatLine &l = lines[i];
    l.val = code;
    if (fromButton && !NoBlanks(code).isEmpty()) {
        l.kurs = ReturnVKurs(code);
        RecalcMat(l, McValCena, Calc(i));
    }
    Changed = true;
    Write(l);
    mSaved[i] = l;
}

void TEntryMDoc::TakeChosen(int i, const ChosenItem &c)
{
    MatLine &l = lines[i];
    l.matName = c.name;
    l.matME = c.me;
    curCol = McMat;
    FillCena(i);
}

bool TEntryMDoc::SetColumn(MatLine &l, int col, double v)
{
    switch (col) {
    case McQuant: l.quant = v; break;
    case McValCena: l.valCena = v; break;
    case McKurs: l.kurs = v; break;
    case McCena: l.cena = v; break;
    case McLevaSt: l.levaSt = v; break;
    case McDiscountProc: l.discountProc = v; break;
    case McDiscount: l.discount = v; break;
    case McAkciz: l.akciz = v; break;
    case McDDSProc: l.ddsProc = v; break;
    case McDDS: l.dds = v; break;
    default: return false;
    }
    return true;
}

void TEntryMDoc::Recalc(int i) { RecalcMat(lines[i], curCol, Calc(i)); }

bool TEntryMDoc::PostRefused(int i)
{
    prompt().message(PromptIcon::Error, QString(),
                     QStringLiteral("Опит за дублиране на сметка! Записът се отхвърля."));
    lines[i] = mSaved[i];
    return false;
}

bool TEntryMDoc::TakeCalcValue(MatLine &l, double value)
{
    switch (curCol) {
    case McQuant: l.quant = value; break;
    case McValCena: l.valCena = value; break;
    case McKurs: l.kurs = value; break;
    case McCena: l.cena = value; break;
    case McLevaSt:
        l.levaSt = value;
        if (CreditStock())
            l.dostSt = l.levaSt;
        break;
    case McDiscountProc: l.discountProc = value; break;
    case McDiscount: l.discount = value; break;
    default: return false;
    }
    return true;
}

void TEntryMDoc::Copy(int i)
{
    if (i >= 0 && i < lines.size())
        CopyBuffer() = lines[i];
}

// A material already on the row is refused.
bool TEntryMDoc::MayPaste(const MatLine &l) { return !RefuseDuplicate(Pad(l.mat), -1); }

bool TEntryMDoc::SetUseVal(bool on)
{
    if (!CfgConfig) {
        Warn(reg::NoRightText());
        return false;
    }
    QString error;
    if (!mQ.SetUseVal(on, &error)) {
        prompt().message(PromptIcon::Error, QString(), error);
        return false;
    }
    UseVal = on;
    SysExUseVal = on;
    return true;
}

int TEntryMDoc::WriteOffSales(bool *anySales)
{
    const QList<SoldQuant> sold = mQ.Sales(WorkYear, WorkMonth, SalesLinkKey, false);
    if (anySales)
        *anySales = !sold.isEmpty();
    if (sold.isEmpty())
        return 0;
    QHash<QString, double> done;
    for (const SoldQuant &s : mQ.Sales(WorkYear, WorkMonth, LinkKey, true))
        done.insert(s.code, s.quant);
    int appended = 0;
    for (const SoldQuant &s : sold) {
        double remaining =
            done.contains(s.code) ? RealRound(mQuantDec, s.quant - done.value(s.code)) : s.quant;
        // What the row already holds of the material is written off too: a repeated command
        // never doubles a write-off (a line equal to the sale leaves nothing).
        for (const MatLine &l : lines)
            if (NoBlanks(l.mat) == NoBlanks(s.code))
                remaining = RealRound(mQuantDec, remaining - l.quant);
        if (remaining <= 0)
            continue;
        const int i = NewLine();
        lines[i].mat = Pad(s.code);
        curCol = McQuant;
        FillCena(i);
        lines[i].quant = remaining;
        if (!Post(i))
            continue;
        ++appended;
    }
    if (appended == 0)
        return 0;
    // Merge the row's lines per material in one work-database transaction: nothing is lost
    // when a step fails.
    mWork.transaction();
    QSqlQuery q(mWork);
    q.prepare("SELECT Mat, MatName, MatME, SUM(Quant), SUM(LevaSt), SUM(DostSt) FROM " + mTable +
              " WHERE AnalKey=? GROUP BY AnalKey, Mat, MatName, MatME");
    q.addBindValue(RowKey);
    QList<MatLine> merged;
    bool ok = q.exec();
    while (ok && q.next()) {
        MatLine l;
        l.mat = q.value(0).toString();
        l.matName = q.value(1).toString();
        l.matME = q.value(2).toString();
        l.quant = q.value(3).toDouble();
        l.levaSt = q.value(4).toDouble();
        l.dostSt = q.value(5).toDouble();
        if (l.quant > 0)
            l.cena = RealRound(SysCenaDec, l.levaSt / l.quant);
        merged << l;
    }
    ok = ok && DeleteRowLines();
    for (MatLine &l : merged) {
        l.analKey = RowKey;
        ok = ok && WriteFields(l);
    }
    if (ok)
        ok = mWork.commit();
    if (!ok) {
        mWork.rollback();
        prompt().message(PromptIcon::Error, QString(), mError);
    }
    Reload();
    Changed = true;
    return appended;
}

StockPrint TEntryMDoc::PrintTarget() const
{
    static const QStringList invoices = {"ДДС-ДФ", "ДДС-ДИ", "ДДС-КИ", "ФАКТУРА", "ДИ", "КИ"};
    if (invoices.contains(DocType) && CreditRevenue())
        return StockPrint::Invoice;
    if (DocType == QStringLiteral("ДДС-ПР") || DocType == QStringLiteral("ПРОТ"))
        return StockPrint::Protocol;
    return StockPrint::Layout;
}

StockHandOver TEntryMDoc::HandOver()
{
    StockHandOver h{DocType, DocNumb, DocDate, PartnerCode, 0, RowKey, SortByName};
    for (const MatLine &l : SortedLines())
        h.TotalSum += MatTotal(l, SysTotalDec);
    h.TotalSum = RealRound(SysTotalDec, h.TotalSum);
    return h;
}

QString TEntryMDoc::PrintTitle()
{
    if (DocType.startsWith(QStringLiteral("ДДС")))
        return QStringLiteral("СКЛАДОВА РАЗПИСКА  No ") + DocNumb + " / " + DocDate;
    const QString name = TypeName();
    if (name.isEmpty())
        return QStringLiteral("ДОКУМЕНТ No ") + DocNumb + "/" + DocDate;
    return mirt::UpCaseStr(name) + QStringLiteral(" No ") + DocNumb + " / " + DocDate;
}

} // namespace mirt::entry
