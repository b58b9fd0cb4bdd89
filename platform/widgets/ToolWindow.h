// Non-modal tool windows (the control sums beside a ledger) that must stay above, and usable
// under, the modal views opened over their owner.
//
//     { ToolAbove keep(SumiForm, &view); view.exec(); } // the sums ride on the view meanwhile
#pragma once

#include <QPointer>
#include <QWidget>

namespace mirt::widgets {

// Shows a tool window once the event loop has mapped the window that owns it, and raises it: a
// window shown from its owner's showEvent is mapped first and ends up behind the owner.
void ShowAbove(QWidget *tool);

// For its lifetime, hands the tool window to a modal window: a modal window blocks every window
// that is not its own, and the window manager keeps a window's own windows above it. The tool
// goes back to its owner, as it was shown, at the end.
class ToolAbove
{
public:
    ToolAbove(QWidget *tool, QWidget *modal);
    ~ToolAbove();
    ToolAbove(const ToolAbove &) = delete;
    ToolAbove &operator=(const ToolAbove &) = delete;

private:
    QPointer<QWidget> mTool;
    QPointer<QWidget> mOwner;
    Qt::WindowFlags mFlags;
    bool mShown = false;
};

} // namespace mirt::widgets
