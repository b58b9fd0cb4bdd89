// The prints of a posting row's natural-unit lines: TRepEValForm ("Документ за валута", the
// currency lines) and TRepEMatForm ("Отпечатване на документ", the stock lines). Both show the
// company, the title their sub-form sets, who received and who gave, one line per line of the
// row, the totals, the two signatures and the description.
#pragma once

#include "EntryQuant.h"
#include "Report.h"

#include <QStandardItemModel>

namespace mirt::entry {

class TRepQuantForm : public report::Report
{
public:
    // Texts the sub-form sets before printing: the title, "Получил:" and the giver's field, and
    // the description.
    void SetHeading(const QString &title, const QString &poluc, const QString &anal,
                    const QString &opis);
    QStandardItemModel model;

protected:
    struct Column
    {
        const char *title;
        // The widest value the column prints (its width fits it and the title); nullptr: the
        // name, which takes the rest of the band and wraps.
        const char *longest;
        const char *mask;  // nullptr: the text as it is
        bool sum = false;  // summed in the summary
    };
    // giver: "Предал" or "Доставил".
    TRepQuantForm(const QString &caption, const QString &giver, const QList<Column> &columns);
    void BeforePrint() override;
    // Appends a model row of values (numbers as doubles, so that the masks format them).
    void AddRow(const QVariantList &values);

    report::Element *FirmaLbl, *TitleLbl, *PolucLbl, *AnalLbl, *OpisLbl;

private:
    QString mGiver;
};

class TRepEValForm : public TRepQuantForm
{
public:
    TRepEValForm();
    void SetLines(const QList<ValLine> &lines);
};

class TRepEMatForm : public TRepQuantForm
{
public:
    TRepEMatForm();
    void SetLines(const QList<MatLine> &lines, int totalDec);
};

} // namespace mirt::entry
