// QuantLines: the line mechanics the currency and the stock engines share over the lines of one
// posting row: their columns read and written once, the posted copy of an edited line, the
// code's duplicate check, the register's choice, new lines, the post, the deletes, the typed
// and the calculator's numbers, the colour of a line and the copy buffer. TEntryVDoc and
// TEntryMDoc keep the rules of their kind in the virtuals.
#pragma once

#include "EntryQuant.h"

#include <QHash>

#include <variant>

namespace mirt::entry {

// A currency or a material chosen in the register.
struct ChosenItem
{
    QString code, name;
    QString me;     // stock units
    int valME = 1;  // currency units
};

// A column of the lines' work table (after WKey and AnalKey) and the member it fills.
template <class Line> struct LineField
{
    const char *name;
    std::variant<QString Line::*, int Line::*, double Line::*> member;
};

template <class Line> class QuantLines : public QuantSubDoc
{
public:
    QList<Line> lines;

    // A new line (not in the table until posted), made current, in the code's column.
    int NewLine();
    // A typed number for a line's column: false when refused (the message was shown).
    bool SetNumber(int i, int col, const QString &text);
    // Leaving a column: its recalculation, the post and the holdings check.
    bool ColExit(int i, int col);
    // The post (its recalculation by the current column first).
    bool Post(int i);
    bool Delete(int i);
    // Delete of every line of the row (the question is the form's).
    bool DeleteAll();
    // The calculator's value into the current column, then the post.
    void CalcValue(int i, double value);
    // The copied line into this row: a line keyed to the row it came from would land there
    // unseen.
    bool Paste();
    static bool HasCopy() { return CopyBuffer().has_value(); }
    // The colour of the line's cells: on the credit rows that take the item out, by holdings.
    CellColour LineColour(int i);
    // After a scroll to line i: the holdings check.
    virtual void AfterScroll(int i) = 0;
    // Holdings of the line's item on LinkKey.
    virtual double CurrNal(int i) = 0;

protected:
    QuantLines(db::Database &db, const QSqlDatabase &work, const QString &table,
               QString Line::*code, int codeColumn, QList<LineField<Line>> fields);

    // The kind's rules.
    virtual bool TakesOut() const = 0;
    // The recalculation of line i by the current column, before its post.
    virtual void Recalc(int i) = 0;
    virtual bool SetColumn(Line &l, int col, double value) = 0;
    // The calculator's value into the current column; false when the column takes none.
    virtual bool TakeCalcValue(Line &l, double value) = 0;
    // The chosen item into line i (its code is there): its other fields, then the fill from
    // the register.
    virtual void TakeChosen(int i, const ChosenItem &c) = 0;
    // A refused write of line i; false.
    virtual bool PostRefused(int /*i*/) { return false; }
    virtual bool MayPaste(const Line & /*l*/) { return true; }

    // Activation: the indicator cleared, the lines in `order`, the first one current.
    void ActivateLines(const QString &order);
    QList<Line> ReadLines(const QString &order);
    // The write of a line as typed: a right-aligned code padded, the row's key.
    bool Write(Line &l);
    // The write of a line as it is.
    bool WriteFields(Line &l);
    bool Exists(const QString &padded, int except) const;
    // A code already on the row (but on line `except`) is refused with its message.
    bool RefuseDuplicate(const QString &padded, int except);
    // The register's choice (one or the marked rows in marking order).
    void FillChosen(const QList<ChosenItem> &chosen);
    // The copy buffer lives for the whole run, one for each kind.
    static std::optional<Line> &CopyBuffer()
    {
        static std::optional<Line> b;
        return b;
    }

    QList<Line> mSaved;  // the line as posted, for a cancelled edit
    QHash<QString, double> mNal;

private:
    QString Line::*mCode;
    int mCodeColumn;
    QList<LineField<Line>> mFields;
};

extern template class QuantLines<ValLine>;
extern template class QuantLines<MatLine>;

} // namespace mirt::entry
