#include "KeyPreview.h"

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

} // namespace mirt::widgets
