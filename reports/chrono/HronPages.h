// What the result forms of statements 2, 4 and 6 build alike: their read-only grids, the
// analytics page with the debit side's grid above the credit side's, the parameters page with
// the stock and currency check lists of the extra columns, and the reader of accounts and
// lines at the system parameters' decimals and euro rate.
#pragma once

#include <QList>
#include <QStringList>

#include <memory>

class QListWidget;
class QStandardItem;
class QTableView;
class QWidget;

namespace mirt::db {
class Database;
}

namespace mirt::chrono {

class THron2Dat;

QTableView *MakeGrid(QWidget *parent);
// The heading, then a "Колона" item for each title, ticked as `on` says.
QListWidget *CheckList(const QString &heading, const QStringList &titles, const QList<bool> &on,
                       QWidget *parent);
bool Checked(const QListWidget *l, int item);
// A right-aligned cell.
QStandardItem *NumItem(const QString &text);

// The debit side's grid above the credit side's.
QWidget *SidesPage(QWidget *parent, QTableView **dt, QTableView **kt);
// The stock list's titles and ticks are the statement's own; the currency list is the same in
// each: quantity and value ticked.
QWidget *ParamsPage(QWidget *parent, const QStringList &matTitles, const QList<bool> &matOn,
                    QListWidget **parMat, QListWidget **parVal);

std::unique_ptr<THron2Dat> NewHron2Dat(db::Database &db);

} // namespace mirt::chrono
