// How a grid's cell editor opens on a click, so that no typed character is lost. Qt's own
// "click on the selected cell" trigger waits a double-click interval before it opens the
// editor and, while it waits, sends the keys typed to the grid's keyboard search: "USD" typed
// right after the click came out as "SD". Grids set their triggers here instead: a click on
// the selected cell still opens its editor after that interval (a double click keeps its own
// meaning), but a key typed meanwhile opens the editor at once and lands in it, and the
// pending open is dropped when the cursor or the rows change before it, so that an editor
// never opens on a row the user has left.
//
//   mirt::widgets::SetEditTriggers(grid, QAbstractItemView::DoubleClicked |
//                                        QAbstractItemView::SelectedClicked |
//                                        QAbstractItemView::AnyKeyPressed);
#pragma once

#include <QAbstractItemView>

namespace mirt::widgets {

void SetEditTriggers(QAbstractItemView *view, QAbstractItemView::EditTriggers triggers);

} // namespace mirt::widgets
