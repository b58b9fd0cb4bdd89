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
// takes a key before the editor does, or a command that writes the row (close false: the
// write itself rebuilds the rows and with them the editor). The editor is the grid's own
// one that holds the focus, or else the current cell's.
bool CommitCellEditor(QAbstractItemView *view, bool close = true);
// Whether `editor` is a cell editor the view still holds (a view closes its editors when its
// model is reset; a closed one must not be committed or closed again).
bool EditorOfView(const QAbstractItemView *view, const QWidget *editor);

} // namespace mirt::widgets
