#include "EntryLines.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::entry {

template <class Line>
QuantLines<Line>::QuantLines(db::Database &db, const QSqlDatabase &work, const QString &table,
                             QString Line::*code, int codeColumn, QList<LineField<Line>> fields)
    : QuantSubDoc(db, work, table), mCode(code), mCodeColumn(codeColumn), mFields(std::move(fields))
{
}

template <class Line> void QuantLines<Line>::ActivateLines(const QString &order)
{
    NalQuant.clear();
    NalColor = NalColour::Plain;
    mNal.clear();
    lines = ReadLines(order);
    mSaved = lines;
    cur = lines.isEmpty() ? -1 : 0;
    curCol = mCodeColumn;
    Tag = 1;
    if (cur >= 0)
        AfterScroll(cur);
}

template <class Line> QList<Line> QuantLines<Line>::ReadLines(const QString &order)
{
    QList<Line> out;
    QStringList names;
    for (const LineField<Line> &f : mFields)
        names << QString::fromLatin1(f.name);
    QSqlQuery q(mWork);
    q.prepare("SELECT WKey, " + names.join(", ") + " FROM " + mTable +
              " WHERE AnalKey=? ORDER BY " + order);
    q.addBindValue(RowKey);
    if (!q.exec()) {
        mError = q.lastError().text();
        return out;
    }
    while (q.next()) {
        Line l;
        l.wkey = q.value(0).toLongLong();
        l.analKey = RowKey;
        for (int k = 0; k < mFields.size(); ++k) {
            const QVariant v = q.value(k + 1);
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(l.*member)>;
                    l.*member = v.value<T>();
                },
                mFields[k].member);
        }
        out << l;
    }
    return out;
}

template <class Line> bool QuantLines<Line>::WriteFields(Line &l)
{
    QStringList names{QStringLiteral("AnalKey")};
    QVariantList values{l.analKey};
    for (const LineField<Line> &f : mFields) {
        names << QString::fromLatin1(f.name);
        std::visit([&](auto member) { values << QVariant::fromValue(l.*member); }, f.member);
    }
    return WriteLine(l.wkey, names, values);
}

template <class Line> bool QuantLines<Line>::Write(Line &l)
{
    if (CodeAlign == QStringLiteral("R"))
        l.*mCode = Pad(l.*mCode);
    l.analKey = RowKey;
    return WriteFields(l);
}

template <class Line> bool QuantLines<Line>::Exists(const QString &padded, int except) const
{
    for (int k = 0; k < lines.size(); ++k)
        if (k != except && Pad(lines[k].*mCode) == padded && !NoBlanks(padded).isEmpty())
            return true;
    return false;
}

template <class Line> bool QuantLines<Line>::RefuseDuplicate(const QString &padded, int except)
{
    if (!Exists(padded, except))
        return false;
    Beep();
    Warn(QStringLiteral("Код: ") + padded + QStringLiteral(" вече е въведен!"));
    return true;
}

template <class Line> void QuantLines<Line>::FillChosen(const QList<ChosenItem> &chosen)
{
    for (const ChosenItem &c : chosen) {
        const QString code = Pad(c.code);
        int found = -1;
        for (int k = 0; k < lines.size(); ++k)
            if (Pad(lines[k].*mCode) == code)
                found = k;
        if (found >= 0) {
            Beep();
            Warn(QStringLiteral("Код: ") + code + " " + c.name + QStringLiteral(" вече е въведен!"));
            cur = found;
            continue;
        }
        // A line being edited with no code yet takes the choice, else a new one.
        int i = cur;
        if (i < 0 || !NoBlanks(lines[i].*mCode).isEmpty())
            i = NewLine();
        lines[i].*mCode = code;
        TakeChosen(i, c);
        Post(i);
        cur = i;
    }
    Changed = true;
}

template <class Line> int QuantLines<Line>::NewLine()
{
    Line l;
    l.analKey = RowKey;
    lines << l;
    mSaved << l;
    cur = int(lines.size()) - 1;
    curCol = mCodeColumn;
    return cur;
}

template <class Line> bool QuantLines<Line>::SetNumber(int i, int col, const QString &text)
{
    double v = 0;
    if (!ReadNumber(text, &v)) {
        Beep();
        Warn(QStringLiteral("Невалидни данни!"));
        return false;
    }
    if (!SetColumn(lines[i], col, v))
        return false;
    Changed = true;
    return true;
}

template <class Line> bool QuantLines<Line>::Post(int i)
{
    Recalc(i);
    if (!Write(lines[i]))
        return PostRefused(i);
    mSaved[i] = lines[i];
    return true;
}

template <class Line> bool QuantLines<Line>::ColExit(int i, int col)
{
    if (i < 0 || i >= lines.size())
        return false;
    const int keep = curCol;
    curCol = col;
    const bool ok = Post(i);
    if (curCol == col)
        curCol = keep;
    AfterScroll(i);
    return ok;
}

template <class Line> bool QuantLines<Line>::Delete(int i)
{
    if (i < 0 || i >= lines.size() || !DeleteLine(lines[i].wkey))
        return false;
    lines.removeAt(i);
    mSaved.removeAt(i);
    cur = lines.isEmpty() ? -1 : qMin(i, int(lines.size()) - 1);
    Changed = true;
    return true;
}

template <class Line> bool QuantLines<Line>::DeleteAll()
{
    if (!DeleteRowLines())
        return false;
    lines.clear();
    mSaved.clear();
    cur = -1;
    Changed = true;
    return true;
}

template <class Line> void QuantLines<Line>::CalcValue(int i, double value)
{
    if (value == 0 || i < 0 || i >= lines.size() || !TakeCalcValue(lines[i], value))
        return;
    Post(i);
}

template <class Line> bool QuantLines<Line>::Paste()
{
    if (!CopyBuffer())
        return false;
    Line l = *CopyBuffer();
    l.wkey = 0;
    if (!MayPaste(l) || !Write(l))
        return false;
    lines << l;
    mSaved << l;
    cur = int(lines.size()) - 1;
    Changed = true;
    return true;
}

template <class Line> CellColour QuantLines<Line>::LineColour(int i)
{
    if (!TakesOut() || i < 0 || i >= lines.size())
        return CellColour::Plain;
    return Covered(CurrNal(i), lines[i].quant);
}

template class QuantLines<ValLine>;
template class QuantLines<MatLine>;

} // namespace mirt::entry
