#include "RadioKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

namespace mirt::widgets {

namespace {

// The buttons the arrows move between: the button's group, or the exclusive radios beside it.
QList<QAbstractButton *> Neighbours(QAbstractButton *b)
{
    if (b->group())
        return b->group()->buttons();
    QList<QAbstractButton *> all;
    if (QWidget *p = b->parentWidget())
        for (QRadioButton *r : p->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (r->autoExclusive() && !r->group())
                all << r;
    return all;
}

class RadioArrows : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        int step = 0;
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Right)
            step = 1;
        else if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Left)
            step = -1;
        else
            return false;
        auto *self = static_cast<QAbstractButton *>(o);
        const QList<QAbstractButton *> all = Neighbours(self);
        int i = int(all.indexOf(self));
        if (i < 0)
            return false;
        for (;;) {
            i += step;
            if (i < 0 || i >= all.size())
                return true; // the first and last buttons keep the choice
            QAbstractButton *b = all[i];
            if (b->isEnabled() && b->isVisibleTo(b->window())) {
                b->setFocus(Qt::TabFocusReason);
                if (!b->isChecked())
                    b->click();
                return true;
            }
        }
    }
};

void Watch(QAbstractButton *b)
{
    static const char *const kWatched = "mirtRadioArrows";
    if (b->property(kWatched).toBool())
        return;
    b->setProperty(kWatched, true);
    b->installEventFilter(new RadioArrows(b));
}

} // namespace

void ArrowsCheckRadios(QButtonGroup *group)
{
    for (QAbstractButton *b : group->buttons())
        Watch(b);
}

void ArrowsCheckRadios(QWidget *form)
{
    for (QRadioButton *r : form->findChildren<QRadioButton *>())
        Watch(r);
}

} // namespace mirt::widgets
