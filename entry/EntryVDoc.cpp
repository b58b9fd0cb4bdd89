#include "EntryVDoc.h"

#include "MainDat.h"
#include "MirtLibQt.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace mirt::entry {

namespace {
// The copy buffer lives for the whole run.
std::optional<ValLine> &CopyBuffer()
{
    static std::optional<ValLine> b;
    return b;
}

const QStringList kFields = {"AnalKey", "Val",  "ValName", "ValME",  "Quant",
                             "Kurs",    "Suma", "DostSt",  "BNBKurs"};
} // namespace

TEntryVDoc::TEntryVDoc(db::Database &db, const QSqlDatabase &work, const QString &table)
    : QuantSubDoc(db, work, table)
{
}

int TEntryVDoc::SysTotalDecOf() const { return SysTotalDec; }

ValCalc TEntryVDoc::Calc() const { return ValCalc{SysValDec, SysTotalDec, CreditCash()}; }

QList<ValLine> TEntryVDoc::ReadLines(const QString &order)
{
    QList<ValLine> out;
    QSqlQuery q(mWork);
    q.prepare("SELECT WKey, Val, ValName, ValME, Quant, Kurs, Suma, DostSt, BNBKurs FROM " +
              mTable + " WHERE AnalKey=? ORDER BY " + order);
    q.addBindValue(RowKey);
    if (!q.exec()) {
        mError = q.lastError().text();
        return out;
    }
    while (q.next()) {
        ValLine l;
        l.wkey = q.value(0).toLongLong();
        l.analKey = RowKey;
        l.val = q.value(1).toString();
        l.valName = q.value(2).toString();
        l.valME = q.value(3).toInt();
        l.quant = q.value(4).toDouble();
        l.kurs = q.value(5).toDouble();
        l.suma = q.value(6).toDouble();
        l.dostSt = q.value(7).toDouble();
        l.bnbKurs = q.value(8).toDouble();
        out << l;
    }
    return out;
}

void TEntryVDoc::FormActivate()
{
    if (Tag == 1)
        return;
    NalQuant.clear();
    NalColor = NalColour::Plain;
    mNal.clear();
    lines = ReadLines(QStringLiteral("WKey"));
    mSaved = lines;
    cur = lines.isEmpty() ? -1 : 0;
    curCol = 1;
    Tag = 1;
    if (cur >= 0)
        AfterScroll(cur);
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

CellColour TEntryVDoc::LineColour(int i)
{
    if (!CreditCash() || i < 0 || i >= lines.size())
        return CellColour::Plain;
    return Covered(CurrNal(i), lines[i].quant);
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

bool TEntryVDoc::Exists(const QString &padded, int except) const
{
    for (int k = 0; k < lines.size(); ++k)
        if (k != except && Pad(lines[k].val) == padded && !NoBlanks(padded).isEmpty())
            return true;
    return false;
}

void TEntryVDoc::FillVal(const QList<ChosenItem> &chosen)
{
    for (const ChosenItem &c : chosen) {
        const QString code = Pad(c.code);
        int found = -1;
        for (int k = 0; k < lines.size(); ++k)
            if (Pad(lines[k].val) == code)
                found = k;
        if (found >= 0) {
            Beep();
            Warn(QStringLiteral("Код: ") + code + " " + c.name + QStringLiteral(" вече е въведен!"));
            cur = found;
            continue;
        }
        // A line being edited with no code yet takes the choice, else a new one.
        int i = cur;
        if (i < 0 || !NoBlanks(lines[i].val).isEmpty())
            i = NewLine();
        ValLine &l = lines[i];
        l.val = code;
        l.valName = c.name;
        l.valME = c.valME;
        curCol = VcVal;
        FillKurs(i);
        Post(i);
        cur = i;
    }
    Changed = true;
}

int TEntryVDoc::NewLine()
{
    ValLine l;
    l.analKey = RowKey;
    lines << l;
    mSaved << l;
    cur = int(lines.size()) - 1;
    curCol = VcVal;
    return cur;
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
    const QString code = Pad(text);
    if (Exists(code, i)) {
        Beep();
        Warn(QStringLiteral("Код: ") + code + QStringLiteral(" вече е въведен!"));
        return false;
    }
    lines[i].val = text;
    Changed = true;
    FillKurs(i);
    return true;
}

bool TEntryVDoc::SetNumber(int i, int col, const QString &text)
{
    double v = 0;
    if (!ReadNumber(text, &v)) {
        Beep();
        Warn(QStringLiteral("Невалидни данни!"));
        return false;
    }
    ValLine &l = lines[i];
    switch (col) {
    case VcQuant: l.quant = v; break;
    case VcKurs: l.kurs = v; break;
    case VcSuma: l.suma = v; break;
    case VcBNBKurs: l.bnbKurs = v; break;
    default: return false;
    }
    Changed = true;
    return true;
}

bool TEntryVDoc::Write(ValLine &l)
{
    if (CodeAlign == QStringLiteral("R"))
        l.val = Pad(l.val);
    l.analKey = RowKey;
    return WriteLine(l.wkey, kFields,
                     {l.analKey, l.val, l.valName, l.valME, l.quant, l.kurs, l.suma, l.dostSt,
                      l.bnbKurs});
}

bool TEntryVDoc::Post(int i)
{
    RecalcVal(lines[i], curCol, Calc());
    if (!Write(lines[i]))
        return false;
    mSaved[i] = lines[i];
    return true;
}

bool TEntryVDoc::ColExit(int i, int col)
{
    if (i < 0 || i >= lines.size())
        return false;
    const int keep = curCol;
    curCol = col;
    const bool ok = Post(i);
    if (curCol == col)
        curCol = keep;
    CheckQuant(lines[i].val, DtSide ? 0 : lines[i].quant);
    return ok;
}

void TEntryVDoc::AfterScroll(int i)
{
    if (i >= 0 && i < lines.size())
        CheckQuant(lines[i].val, DtSide ? 0 : lines[i].quant);
}

bool TEntryVDoc::Delete(int i)
{
    if (i < 0 || i >= lines.size())
        return false;
    if (!DeleteLine(lines[i].wkey))
        return false;
    lines.removeAt(i);
    mSaved.removeAt(i);
    cur = lines.isEmpty() ? -1 : qMin(i, int(lines.size()) - 1);
    Changed = true;
    return true;
}

bool TEntryVDoc::DeleteAll()
{
    if (!DeleteRowLines())
        return false;
    lines.clear();
    mSaved.clear();
    cur = -1;
    Changed = true;
    return true;
}

void TEntryVDoc::CalcValue(int i, double value)
{
    if (value == 0 || i < 0 || i >= lines.size())
        return;
    ValLine &l = lines[i];
    switch (curCol) {
    case VcQuant: l.quant = value; break;
    case VcKurs: l.kurs = RealRound(6, value); break;
    case VcSuma:
        l.suma = value;
        if (CreditCash())
            l.dostSt = l.suma;
        break;
    case VcBNBKurs: l.bnbKurs = value; break;
    default: return;
    }
    Post(i);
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

bool TEntryVDoc::HasCopy() { return CopyBuffer().has_value(); }

bool TEntryVDoc::Paste()
{
    if (!CopyBuffer())
        return false;
    ValLine l = *CopyBuffer();
    l.wkey = 0;
    // Into this row: a line keyed to the row it came from would land in that row unseen.
    if (!Write(l))
        return false;
    lines << l;
    mSaved << l;
    cur = int(lines.size()) - 1;
    Changed = true;
    return true;
}

} // namespace mirt::entry
