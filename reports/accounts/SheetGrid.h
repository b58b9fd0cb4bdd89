// The grids of the account statements: the read-only grid set-up, the documents grid's model
// described by its columns, and the header of an analytical sheet's levels and amounts.
#pragma once

#include "AnalFrame.h"

#include "WorkTableModel.h"

#include <QSqlQueryModel>

class QGroupBox;
class QLayout;
class QTableView;

namespace mirt::accounts {

// Read-only, whole rows, one at a time, no row numbers, the grid's actions as its context menu,
// the titles coloured (ColourGridTitles).
void SetupSheetGrid(QTableView *v);
// The statements' grid titles: white bold on the fixed colour RGB 0, 128, 192.
void ColourGridTitles(QTableView *v);
// The framed panel of a statement's parameters around their layout; title may be empty.
QGroupBox *ParamPanel(QLayout *content, const QString &title = QString());

// A documents grid over a work-table query (SetSelect), read a page at a time: the amount
// columns at the value decimals and right-aligned, the date columns as the period fields show
// them, and the fields named in `rightFields` right-aligned wherever the query puts them.
class TDocsModel : public local::WorkTableModel
{
public:
    TDocsModel(QList<int> amounts, QList<int> dates, QStringList rightFields, QObject *parent);
    QVariant data(const QModelIndex &idx, int role) const override;

private:
    QList<int> mAmounts, mDates;
    QStringList mRightFields;
};

// The analytical sheets' header: the shown levels' titles over columns 0..6 (the others
// hidden), the six amount captions over 7..12, the key columns from 13 on hidden.
void ShowLevelHeaders(QSqlQueryModel *m, QTableView *grid, const OptGrid &opt,
                      const ShownLevels &shown);

} // namespace mirt::accounts
