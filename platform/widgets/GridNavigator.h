// The navigator bar of a line grid (first, previous, next, last, add, delete, edit, post,
// cancel, refresh, each with its hint) and the cell step of the line grids' Enter and Tab.
// The bar moves the grid's cursor itself; the other buttons run the form's commands.
#pragma once

#include <functional>

class QTableView;
class QToolBar;
class QWidget;

namespace mirt::widgets {

struct NavigatorCommands
{
    std::function<void()> add, remove, post, cancel, refresh;
};

// The bar, owned by `parent`.
QToolBar *MakeNavigator(QTableView *grid, const NavigatorCommands &commands, QWidget *parent);

// Moves the grid's cursor to the next (backwards: the previous) visible editable cell, from the
// end of a line onto the next line; false at either end of the grid, where it stays.
bool StepCell(QTableView *grid, bool backwards);

} // namespace mirt::widgets
