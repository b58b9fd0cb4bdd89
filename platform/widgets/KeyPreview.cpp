#include "KeyPreview.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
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

bool CommitCellEditor(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    QWidget *editor = view->indexWidget(current);
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(current);
    if (!editor || !delegate)
        return false;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

} // namespace mirt::widgets
