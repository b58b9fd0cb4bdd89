#include "EntryVDoc.h"

#include "MainDat.h"
#include "MirtLibQt.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace mirt::entry {

TEntryVDoc::TEntryVDoc(db::Database &db, const QSqlDatabase &work, const QString &table)
    : QuantLines(db, work, table, &ValLine::val, VcVal,
                 {{"Val", &ValLine::val},
                  {"ValName", &ValLine::valName},
                  {"ValME", &ValLine::valME},
                  {"Quant", &ValLine::quant},
                  {"Kurs", &ValLine::kurs},
                  {"Suma", &ValLine::suma},
                  {"DostSt", &ValLine::dostSt},
                  {"BNBKurs", &ValLine::bnbKurs}})
{
}

int TEntryVDoc::SysTotalDecOf() const { return SysTotalDec; }

ValCalc TEntryVDoc::Calc() const { return ValCalc{SysValDec, SysTotalDec, CreditCash()}; }

void TEntryVDoc::FormActivate()
{
    if (Tag != 1)
        ActivateLines(QStringLiteral("WKey"));
}

void TEntryVDoc::FormClose()
{
    TotalSum = 0;
    QList<ValLine> kept;
    for (const ValLine &l : lines) {
        if (!NoBlanks(l.val).isEmpty() && l.wkey != 0) {
            TotalSum += l.suma;
            kept << l;
        } else {
            DeleteLine(l.wkey);
        }
    }
    lines = kept;
    mSaved = kept;
    Tag = 0;
}

void TEntryVDoc::CurrVal(int month, const QString &code, double *quant, double *value)
{
    double q = 0, v = 0;
    mQ.CurrVal(WorkYear, month, LinkKey, code, &q, &v);
    *quant = RealRound(SysValDec, q);
    *value = RealRound(SysTotalDec, v);
}

double TEntryVDoc::CurrNal(int i)
{
    const QString code = NoBlanks(lines[i].val);
    if (!mNal.contains(code)) {
        double q = 0, v = 0;
        CurrVal(WorkMonth, code, &q, &v);
        mNal.insert(code, q);
    }
    return mNal.value(code);
}

QString TEntryVDoc::PrintTitle()
{
    const QString name = TypeName();
    return (name.isEmpty() ? QStringLiteral("ДОКУМЕНТ") : mirt::UpCaseStr(name)) +
           QStringLiteral(" No ") + DocNumb + "/" + DocDate;
}

QList<ValLine> TEntryVDoc::PrintLines() { return ReadLines(QStringLiteral("Val, WKey")); }

void TEntryVDoc::CheckQuant(const QString &code, double quant)
{
    if (!IsCashAccount())
        return;
    double q = 0, v = 0;
    CurrVal(WorkMonth, code, &q, &v);
    SetIndicator(q, DocKey == 0 && quant > q);
}

double TEntryVDoc::GetOtcSt(const QString &code, double quant)
{
    double q = 0, v = 0;
    CurrVal(WorkMonth, code, &q, &v);
    const double fixing = SysValMetod == 2 ? mQ.ReturnVKurs(DocDateValue, code) : 0;
    const double rate = ValWriteOffRate(SysValMetod, q, v, fixing);
    const bool exceeded = quant > q;
    SetIndicator(q, exceeded);
    return exceeded ? 0 : rate;
}

void TEntryVDoc::FillKurs(int i)
{
    ValLine &l = lines[i];
    const QString code = NoBlanks(l.val);
    if (code.isEmpty())
        return;
    const std::optional<ValReg> v = mQ.Val(code);
    if (!v) {
        Warn(QStringLiteral("Непознат вид валута!"));
        return;
    }
    l.valName = v->name;
    l.valME = v->me;
    if (CreditCash())
        l.kurs = GetOtcSt(code, l.quant);
    const double fixing = mQ.Fixing(DocDateValue, code);
    const double rate = RealRound(6, fixing > 0 ? fixing : v->bnb);
    if (l.kurs == 0)
        l.kurs = rate;
    if (l.bnbKurs == 0)
        l.bnbKurs = rate;
    if (curCol == VcVal) {
        l.quant = 0;
        curCol = VcQuant;
    }
}

bool TEntryVDoc::SetValText(int i, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        // The line's edit is cancelled.
        if (lines[i].wkey == 0) {
            lines.removeAt(i);
            mSaved.removeAt(i);
            cur = lines.isEmpty() ? -1 : qMin(i, int(lines.size()) - 1);
        } else {
            lines[i] = mSaved[i];
        }
        return false;
    }
    if (!mQ.Val(text)) {
        Warn(QStringLiteral("Непознат вид валута!"));
        return false;
    }
    if (RefuseDuplicate(Pad(text), i))
        return false;
    lines[i].val = text;
    Changed = true;
    FillKurs(i);
    return true;
}

void TEntryVDoc::TakeChosen(int i, const ChosenItem &c)
{
    ValLine &l = lines[i];
    l.valName = c.name;
    l.valME = c.valME;
    curCol = VcVal;
    FillKurs(i);
}

bool TEntryVDoc::SetColumn(ValLine &l, int col, double v)
{
    switch (col) {
    case VcQuant: l.quant = v; break;
    case VcKurs: l.kurs = v; break;
    case VcSuma: l.suma = v; break;
    case VcBNBKurs: l.bnbKurs = v; break;
    default: return false;
    }
    return true;
}

void TEntryVDoc::Recalc(int i) { RecalcVal(lines[i], curCol, Calc()); }

void TEntryVDoc::AfterScroll(int i)
{
    if (i >= 0 && i < lines.size())
        CheckQuant(lines[i].val, DtSide ? 0 : lines[i].quant);
}

bool TEntryVDoc::TakeCalcValue(ValLine &l, double value)
{
    switch (curCol) {
    case VcQuant: l.quant = value; break;
    case VcKurs: l.kurs = RealRound(6, value); break;
    case VcSuma:
        l.suma = value;
        if (CreditCash())
            l.dostSt = l.suma;
        break;
    case VcBNBKurs: l.bnbKurs = value; break;
    default: return false;
    }
    return true;
}

void TEntryVDoc::Copy(int i)
{
    if (i >= 0 && i < lines.size()) {
        ValLine l = lines[i];
        l.val = l.val.left(4);
        l.valName = l.valName.left(40);
        CopyBuffer() = l;
    }
}

} // namespace mirt::entry
