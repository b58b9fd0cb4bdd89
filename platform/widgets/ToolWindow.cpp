#include "ToolWindow.h"

#include <QTimer>

namespace mirt::widgets {

void ShowAbove(QWidget *tool)
{
    if (!tool)
        return;
    tool->show();
    QTimer::singleShot(0, tool, [tool] {
        if (tool->isVisible())
            tool->raise();
    });
}

ToolAbove::ToolAbove(QWidget *tool, QWidget *modal)
    : mTool(tool), mOwner(tool ? tool->parentWidget() : nullptr),
      mFlags(tool ? tool->windowFlags() : Qt::WindowFlags())
{
    if (!tool || !modal)
        return;
    mShown = tool->isVisible();
    const QPoint at = tool->pos();
    tool->setParent(modal, mFlags);
    tool->move(at);
    if (mShown)
        ShowAbove(tool);
}

ToolAbove::~ToolAbove()
{
    if (!mTool)
        return;
    const bool shown = mTool->isVisible() || mShown;
    const QPoint at = mTool->pos();
    mTool->setParent(mOwner, mFlags);
    mTool->move(at);
    if (shown && mOwner && mOwner->isVisible())
        ShowAbove(mTool);
}

} // namespace mirt::widgets
