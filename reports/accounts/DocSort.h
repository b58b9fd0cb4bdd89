// The order of a documents grid: the two lists of the sort dialog ("&Полета", "&Сортировка")
// whose items are a column's number and title, rebuilt by a title click.
#pragma once

#include <QList>
#include <QStringList>

class QWidget;

namespace mirt::accounts {

class DocSort
{
public:
    DocSort();
    // A click on the title of field k (1..11): the order is that field alone.
    QList<int> TitleClicked(int k, const QStringList &labels);
    // The dialog; false (with the message) when no column is chosen. Cancel applies the lists as
    // they stood.
    bool Choose(QWidget *parent, QList<int> *order);
    QStringList avail, chosen;
};

} // namespace mirt::accounts
