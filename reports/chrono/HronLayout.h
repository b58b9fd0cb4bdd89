// The print layout of the wide statements (2, 4, 6) over their rows as the sheet lays them
// out: up to ten text columns per row, some rows bold, the titles and period at the head of
// every page, the column captions, and the summary with its total.
#pragma once

#include "Report.h"

#include <QStandardItemModel>

#include <memory>

namespace mirt::chrono {

struct HronLayoutSpec
{
    QStringList titles; // one line each (landscape: usually one joined line)
    QString period, company;
    bool landscape = true;
    struct Caption
    {
        QString text;
        int first, last; // columns 0..9 under it
    };
    QList<Caption> captions;
    QString summary; // "О  Б  Щ   О"
    QString total;   // the summary's value, under the last column
};

// The model's rows: columns 0..9 the texts, column 10 true for a bold row.
std::unique_ptr<report::Report> HronFlatLayout(const QStandardItemModel &rows,
                                               const HronLayoutSpec &spec);

// Appends one row of ten texts to the layout's model.
void AddLayoutRow(QStandardItemModel &rows, const QStringList &texts, bool bold);

} // namespace mirt::chrono
