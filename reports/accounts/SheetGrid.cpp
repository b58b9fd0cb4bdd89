/*
 * Gives the statements' grids their common look and turns raw query values into what the user
 * sees. SetupSheetGrid prepares a view, TDocsModel formats amounts and dates as they are
 * displayed, and ShowLevelHeaders names and hides the columns of an analytical sheet. The stored
 * values are not changed; only the texts, alignment and headers are.
 */
#include "SheetGrid.h"

#include "MirtLibQt.h"
#include "SysPar.h"

#include <QDate>
#include <QSqlRecord>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>

namespace mirt::accounts {

void SetupSheetGrid(QTableView *v)
{
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->setContextMenuPolicy(Qt::ActionsContextMenu);
    ColourGridTitles(v);
}

// Separate from SetupSheetGrid so that a grid with other selection rules can take the title
// colours alone.
void ColourGridTitles(QTableView *v)
{
    // The colour is fixed: a selected row does not light the titles up.
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(0, 128, 192); color: white; "
        "font-weight: bold; border: none; border-right: 1px solid white; padding: 1px 3px; }"));
}

QGroupBox *ParamPanel(QLayout *content, const QString &title)
{
    auto *panel = new QGroupBox(title);
    panel->setLayout(content);
    return panel;
}

TDocsModel::TDocsModel(QList<int> amounts, QList<int> dates, QStringList rightFields,
                       QObject *parent)
    : WorkTableModel(parent), mAmounts(std::move(amounts)), mDates(std::move(dates)),
      mRightFields(std::move(rightFields))
{
}

// The base class supplies the raw value, and only the display text and the alignment are replaced;
// all other roles pass through.
QVariant TDocsModel::data(const QModelIndex &idx, int role) const
{
    const bool amount = mAmounts.contains(idx.column());
    if (role == Qt::DisplayRole && amount)
        return Trim(RealToStr(20, SysTotalDec, true, WorkTableModel::data(idx).toDouble()));
    // An ISO text such as "2024-03-05" shows as "05.03.2024"; an empty or unreadable date shows as
    // an empty cell.
    if (role == Qt::DisplayRole && mDates.contains(idx.column()))
        return QDate::fromString(WorkTableModel::data(idx).toString(), Qt::ISODate)
            .toString(QStringLiteral("dd.MM.yyyy"));
    if (role == Qt::TextAlignmentRole) {
        bool right = amount;
        for (const QString &f : mRightFields)
            right = right || ColumnOf(f) == idx.column();
        return right ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    return WorkTableModel::data(idx, role);
}

// The model needs its query first: without columns the last loop has nothing to hide, and the key
// columns would appear later.
void ShowLevelHeaders(QSqlQueryModel *m, QTableView *grid, const OptGrid &opt,
                      const ShownLevels &shown)
{
    static const char *const amountLabels[] = {"Дт начало", "Кт начало", "Дт оборот",
                                               "Кт оборот", "Дт край",   "Кт край"};
    for (int i = 0; i < MaxLevels; ++i) {
        const bool on = i < shown.ShowCount;
        // ShowRow counts from 1 and holds option numbers that also count from 1: column 0 reads
        // ShowRow[1], and a 3 there means opt[2]. Levels past ShowCount are not looked up.
        m->setHeaderData(i, Qt::Horizontal,
                         on ? RightStr(opt[shown.ShowRow[i + 1] - 1].label, 3)
                            : QStringLiteral(" "));
        grid->setColumnHidden(i, !on);
    }
    for (int i = 0; i < 6; ++i)
        m->setHeaderData(7 + i, Qt::Horizontal, QString::fromUtf8(amountLabels[i]));
    for (int c = 13; c < m->columnCount(); ++c)
        grid->setColumnHidden(c, true);
}

} // namespace mirt::accounts
