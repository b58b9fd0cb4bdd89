// A short list of captions whose order the user sets by dragging rows: column 0 numbers the rows
// "1".."n" whatever their order, column 1 holds the captions.
#pragma once

#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace mirt::widgets {

class RowOrderGrid : public QTableWidget
{
public:
    explicit RowOrderGrid(QWidget *parent = nullptr, int numberWidth = 20, int captionWidth = 114);

    // One row per caption, numbered from 1; empty captions empty the grid.
    void SetCaptions(const QStringList &captions);
    QStringList Captions() const;
    int count() const { return rowCount(); }

    // Called after a dragged row took its new place.
    std::function<void()> rowMoved;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void Renumber();
    int mDragRow = -1;
    bool mMoved = false;
};

} // namespace mirt::widgets
