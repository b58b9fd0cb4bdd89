#include "SheetGrid.h"

#include "MirtLibQt.h"
#include "SysPar.h"

#include <QDate>
#include <QSqlRecord>

namespace mirt::accounts {

TDocsModel::TDocsModel(QList<int> amounts, QList<int> dates, QStringList rightFields,
                       QObject *parent)
    : QSqlQueryModel(parent), mAmounts(std::move(amounts)), mDates(std::move(dates)),
      mRightFields(std::move(rightFields))
{
}

void TDocsModel::queryChange()
{
    mRight.clear();
    for (const QString &f : mRightFields)
        mRight << record().indexOf(f);
}

QVariant TDocsModel::data(const QModelIndex &idx, int role) const
{
    const bool amount = mAmounts.contains(idx.column());
    if (role == Qt::DisplayRole && amount)
        return Trim(RealToStr(20, SysTotalDec, true, QSqlQueryModel::data(idx).toDouble()));
    if (role == Qt::DisplayRole && mDates.contains(idx.column()))
        return QDate::fromString(QSqlQueryModel::data(idx).toString(), Qt::ISODate)
            .toString(QStringLiteral("dd.MM.yyyy"));
    if (role == Qt::TextAlignmentRole && (amount || mRight.contains(idx.column())))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QSqlQueryModel::data(idx, role);
}

} // namespace mirt::accounts
