/*
 * Replaces Qt's delayed open on a selected cell with an event filter that has its own timer.
 * SetEditTriggers attaches one filter to a view and takes that trigger away from Qt; a press
 * records the cell, a matching release starts the timer, and its timeout opens the editor.
 */
#include "CellTyping.h"

#include <QApplication>
#include <QBasicTimer>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QTimerEvent>

namespace mirt::widgets {

namespace {

// ClickToEdit has no Q_OBJECT, so findChild cannot tell it from other QObjects by type; this name
// alone identifies it among the view's children.
const char *const kName = "mirtClickToEdit";

class ClickToEdit : public QObject
{
public:
    explicit ClickToEdit(QAbstractItemView *view) : QObject(view), mView(view)
    {
        setObjectName(QLatin1String(kName));
        // Keys and focus changes arrive at the view, mouse events at its viewport, so both are
        // watched.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    bool on = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusOut:
            mTimer.stop();
            break;
        case QEvent::MouseButtonPress:
            if (o == mView->viewport()) {
                mTimer.stop();
                const auto *m = static_cast<QMouseEvent *>(e);
                mPressed = mView->indexAt(m->position().toPoint());
                // Read at the press, before the view handles it: afterwards the clicked cell would
                // be selected in any case.
                mWasSelected = m->button() == Qt::LeftButton && mPressed.isValid() &&
                               mView->selectionModel() &&
                               mView->selectionModel()->isSelected(mPressed) &&
                               mPressed == mView->currentIndex();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (o == mView->viewport() && on) {
                const auto *m = static_cast<QMouseEvent *>(e);
                const QModelIndex at = mView->indexAt(m->position().toPoint());
                if (m->button() == Qt::LeftButton && mWasSelected && at == mPressed &&
                    !mView->indexWidget(at) && (at.flags() & Qt::ItemIsEditable)) {
                    mTarget = at;
                    // Waits long enough for a second press, which stops the timer again.
                    mTimer.start(QApplication::doubleClickInterval(), this);
                }
                mWasSelected = false;
            }
            break;
        default:
            break;
        }
        return false;
    }
    void timerEvent(QTimerEvent *e) override
    {
        if (e->timerId() != mTimer.timerId())
            return QObject::timerEvent(e);
        // QBasicTimer repeats until it is stopped.
        mTimer.stop();
        // Only on the cell the user clicked, while it is still the grid's cursor.
        if (mTarget.isValid() && mTarget == mView->currentIndex() && !mView->indexWidget(mTarget) &&
            mView->hasFocus())
            mView->edit(mTarget);
    }

private:
    QAbstractItemView *mView;
    // Persistent indexes follow their cell when rows move and turn invalid when it is removed.
    QPersistentModelIndex mPressed, mTarget;
    bool mWasSelected = false;
    QBasicTimer mTimer;
};

} // namespace

void SetEditTriggers(QAbstractItemView *view, QAbstractItemView::EditTriggers triggers)
{
    auto *c = view->findChild<ClickToEdit *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    // Later calls reuse the filter, so a view never gets two timers.
    if (!c)
        c = new ClickToEdit(view);
    c->on = triggers.testFlag(QAbstractItemView::SelectedClicked);
    view->setEditTriggers(triggers & ~QAbstractItemView::EditTriggers(QAbstractItemView::SelectedClicked));
}

} // namespace mirt::widgets
