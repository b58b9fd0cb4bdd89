#include "RadioKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>

namespace mirt::widgets {

namespace {

class RadioArrows : public QObject
{
public:
    explicit RadioArrows(QButtonGroup *g) : QObject(g), mGroup(g)
    {
        for (QAbstractButton *b : g->buttons())
            b->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        int step = 0;
        if (key == Qt::Key_Down || key == Qt::Key_Right)
            step = 1;
        else if (key == Qt::Key_Up || key == Qt::Key_Left)
            step = -1;
        else
            return false;
        const QList<QAbstractButton *> all = mGroup->buttons();
        int i = int(all.indexOf(static_cast<QAbstractButton *>(o)));
        for (int n = 0; n < all.size(); ++n) {
            i += step;
            if (i < 0 || i >= all.size())
                return true; // the first and last buttons keep the choice
            QAbstractButton *b = all[i];
            if (b->isEnabled() && b->isVisibleTo(b->window())) {
                b->setFocus(Qt::TabFocusReason);
                b->click();
                return true;
            }
        }
        return true;
    }

private:
    QButtonGroup *mGroup;
};

} // namespace

void ArrowsCheckRadios(QButtonGroup *group) { new RadioArrows(group); }

} // namespace mirt::widgets
