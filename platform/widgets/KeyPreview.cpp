#include "KeyPreview.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace mirt::widgets {

namespace {

class KeyPreview : public QObject
{
public:
    KeyPreview(QWidget *form, std::function<bool(QKeyEvent *, QWidget *)> handler)
        : QObject(form), mForm(form), mHandler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w->window() != mForm || !mForm->isEnabled())
            return false;
        return mHandler(static_cast<QKeyEvent *>(e), w);
    }

private:
    QWidget *mForm;
    std::function<bool(QKeyEvent *, QWidget *)> mHandler;
};

} // namespace

void InstallKeyPreview(QWidget *form, std::function<bool(QKeyEvent *, QWidget *)> handler)
{
    new KeyPreview(form, std::move(handler));
}

bool EditorOfView(const QAbstractItemView *view, const QWidget *editor)
{
    if (!editor || editor->parentWidget() != view->viewport())
        return false;
    const QModelIndex at = view->indexAt(editor->geometry().center());
    return at.isValid() && view->indexWidget(at) == editor;
}

bool CommitCellEditor(QAbstractItemView *view, bool close)
{
    const QModelIndex current = view->currentIndex();
    QPointer<QWidget> editor = view->indexWidget(current);
    // The editor with the focus (the focus may sit in a part of it, a combo box's line).
    for (QWidget *w = QApplication::focusWidget(); w && w != view; w = w->parentWidget())
        if (w->parentWidget() == view->viewport()) {
            editor = w;
            break;
        }
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(current);
    if (!editor || !delegate || editor == view->viewport())
        return false;
    // Only an editor the grid still holds: a write that rebuilt the rows has closed it.
    const auto owned = [view, &editor] { return editor && EditorOfView(view, editor); };
    if (!owned())
        return false;
    emit delegate->commitData(editor);
    if (close && owned())
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

} // namespace mirt::widgets
