#include "RowOrderGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace mirt::widgets {

RowOrderGrid::RowOrderGrid(QWidget *parent, int numberWidth, int captionWidth)
    : QTableWidget(0, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    verticalHeader()->setDefaultSectionSize(18);
    setColumnWidth(0, numberWidth);
    setColumnWidth(1, captionWidth);
    horizontalHeader()->setStretchLastSection(true);
}

void RowOrderGrid::SetCaptions(const QStringList &captions)
{
    setRowCount(0);
    setRowCount(int(captions.size()));
    for (int r = 0; r < captions.size(); ++r) {
        setItem(r, 0, new QTableWidgetItem);
        item(r, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(r, 1, new QTableWidgetItem(captions[r]));
    }
    Renumber();
}

QStringList RowOrderGrid::Captions() const
{
    QStringList out;
    for (int r = 0; r < rowCount(); ++r)
        out << (item(r, 1) ? item(r, 1)->text() : QString());
    return out;
}

void RowOrderGrid::Renumber()
{
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, 0))
            it->setText(QString::number(r + 1));
}

void RowOrderGrid::mousePressEvent(QMouseEvent *e)
{
    QTableWidget::mousePressEvent(e);
    mDragRow = rowAt(e->position().toPoint().y());
    mMoved = false;
}

void RowOrderGrid::mouseMoveEvent(QMouseEvent *e)
{
    const int r = rowAt(e->position().toPoint().y());
    if (mDragRow < 0 || r < 0 || r == mDragRow)
        return;
    // The dragged caption takes the row under the pointer; those between move up or down.
    const QString caption = item(mDragRow, 1)->text();
    const int step = r > mDragRow ? 1 : -1;
    for (int i = mDragRow; i != r; i += step)
        item(i, 1)->setText(item(i + step, 1)->text());
    item(r, 1)->setText(caption);
    mDragRow = r;
    mMoved = true;
    selectRow(r);
}

void RowOrderGrid::mouseReleaseEvent(QMouseEvent *e)
{
    QTableWidget::mouseReleaseEvent(e);
    mDragRow = -1;
    if (mMoved) {
        mMoved = false;
        Renumber();
        if (rowMoved)
            rowMoved();
    }
}

} // namespace mirt::widgets
