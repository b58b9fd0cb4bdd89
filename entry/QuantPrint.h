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
        const char *sample; // the longest value it holds; nullptr: the name, which wraps
        const char *mask;   // nullptr: the text as it is
        bool sum = false;   // summed in the summary
    };
    // giver: "Предал" or "Доставил"; the quantities in column `quantity`, with thousands
    // groups when `grouped`; the table in `pt` points.
    TRepQuantForm(const QString &caption, const QString &giver, const QList<Column> &columns,
                  int quantity, bool grouped, qreal pt);
    void BeforePrint() override;
    // Appends a model row of values (numbers as doubles, so that the masks format them).
    void AddRow(const QVariantList &values);

    // The quantities with the screen's decimals.
    void SetQuantDecimals(int decimals);

    report::Element *FirmaLbl, *TitleLbl, *PolucLbl, *AnalLbl, *OpisLbl;

private:
    // Each column as wide as its caption and longest value, the name taking the rest.
    void Place();

    QString mGiver;
    QList<Column> mColumns;
    QStringList mSamples;
    int mQuantity;
    bool mGrouped;
    qreal mPt;
    QList<report::Element *> mHeads, mCells, mSums;
    report::Element *mTotalLbl = nullptr;
};

class TRepEValForm : public TRepQuantForm
{
public:
    TRepEValForm();
    // quantDec: SysValDec, as the lines' grid shows them.
    void SetLines(const QList<ValLine> &lines, int quantDec);
};

class TRepEMatForm : public TRepQuantForm
{
public:
    TRepEMatForm();
    // quantDec: the kind's quantity decimals, as the lines' grid shows them.
    void SetLines(const QList<MatLine> &lines, int totalDec, int quantDec);
};

} // namespace mirt::entry
