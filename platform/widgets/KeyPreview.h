// A form that sees its keys before its controls: the handler receives every key pressed while
// the focus is anywhere in the form's window (a field, a button, a grid or its open cell editor)
// and returns true when it took the key; the control then never sees it. Keys of the form's own
// dialogs and pop-ups are theirs.
//
// While a key travels from the focused control up to the form, the handler may be asked again
// for each control on the way: it must do nothing when it returns false.
#pragma once

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace mirt::widgets {

// `target` is the control the key was sent to. The preview lives as long as the form.
void InstallKeyPreview(QWidget *form, std::function<bool(QKeyEvent *key, QWidget *target)> handler);

// Stores the text of the grid's open cell editor into its model and closes the editor, as the
// grid does when the user leaves the cell; false when no editor was open. For a form that
// takes a key before the editor does (the grid has no index widgets of its own).
bool CommitCellEditor(QAbstractItemView *view);

} // namespace mirt::widgets
