// The grids of the account statements: the documents grid's model described by its columns.
#pragma once

#include <QSqlQueryModel>

namespace mirt::accounts {

// A documents grid over a work-table query: the amount columns at the value decimals and
// right-aligned, the date columns as the period fields show them, and the fields named in
// `rightFields` right-aligned wherever the query puts them.
class TDocsModel : public QSqlQueryModel
{
public:
    TDocsModel(QList<int> amounts, QList<int> dates, QStringList rightFields, QObject *parent);
    QVariant data(const QModelIndex &idx, int role) const override;

protected:
    void queryChange() override;

private:
    QList<int> mAmounts, mDates, mRight;
    QStringList mRightFields;
};

} // namespace mirt::accounts
