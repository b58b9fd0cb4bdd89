#include "GridNavigator.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>

#include <algorithm>

namespace mirt::widgets {

QToolBar *MakeNavigator(QTableView *grid, const NavigatorCommands &c, QWidget *parent)
{
    auto *nav = new QToolBar(parent);
    auto go = [grid](int row) {
        QAbstractItemModel *m = grid->model();
        if (m && m->rowCount() > 0)
            grid->setCurrentIndex(m->index(std::clamp(row, 0, m->rowCount() - 1),
                                           std::max(grid->currentIndex().column(), 0)));
    };
    auto add = [nav](const QString &text, const QString &hint, const std::function<void()> &f) {
        QAction *a = nav->addAction(text);
        a->setToolTip(hint);
        if (f)
            QObject::connect(a, &QAction::triggered, nav, f);
        else
            a->setEnabled(false);
    };
    add(QStringLiteral("|<"), QStringLiteral("Първи"), [go] { go(0); });
    add(QStringLiteral("<"), QStringLiteral("Предходен"),
        [go, grid] { go(grid->currentIndex().row() - 1); });
    add(QStringLiteral(">"), QStringLiteral("Следващ"),
        [go, grid] { go(grid->currentIndex().row() + 1); });
    add(QStringLiteral(">|"), QStringLiteral("Последен"),
        [go, grid] { go(grid->model() ? grid->model()->rowCount() - 1 : 0); });
    add(QStringLiteral("+"), QStringLiteral("Добавяне"), c.add);
    add(QStringLiteral("-"), QStringLiteral("Изтриване"), c.remove);
    add(QStringLiteral("\u270E"), QStringLiteral("Редактиране"), [grid] {
        if (grid->currentIndex().isValid()) {
            grid->setFocus();
            grid->edit(grid->currentIndex());
        }
    });
    add(QStringLiteral("\u2713"), QStringLiteral("Запис"), c.post);
    add(QStringLiteral("x"), QStringLiteral("Отказ"), c.cancel);
    add(QStringLiteral("\u21BB"), QStringLiteral("Обновяване"), c.refresh);
    return nav;
}

bool StepCell(QTableView *grid, bool backwards)
{
    QAbstractItemModel *m = grid->model();
    const QModelIndex cur = grid->currentIndex();
    if (!m || !cur.isValid())
        return false;
    const int cols = m->columnCount(), rows = m->rowCount();
    int row = cur.row(), col = cur.column();
    for (;;) {
        col += backwards ? -1 : 1;
        if (col < 0 || col >= cols) {
            row += backwards ? -1 : 1;
            if (row < 0 || row >= rows)
                return false;
            col = backwards ? cols - 1 : 0;
        }
        const QModelIndex i = m->index(row, col);
        if (!grid->isColumnHidden(col) && (m->flags(i) & Qt::ItemIsEditable)) {
            grid->setCurrentIndex(i);
            return true;
        }
    }
}

} // namespace mirt::widgets
