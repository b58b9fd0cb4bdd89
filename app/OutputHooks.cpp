#include "OutputHooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

namespace mirt {
namespace {

void DefaultMessage(MsgKind kind, const QString &text)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QWidget *parent = QApplication::activeWindow();
    switch (kind) {
    case MsgKind::Error: QMessageBox::critical(parent, "Грешка", text); break;
    case MsgKind::Warning: QMessageBox::warning(parent, "Внимание", text); break;
    case MsgKind::Information: QMessageBox::information(parent, "Информация", text); break;
    }
}

bool DefaultStart(const QString &program, const QStringList &args, const QString &workDir)
{
    return QProcess::startDetached(program, args, workDir);
}

bool DefaultOpen(const QString &path)
{
    // Without the desktop's launcher there is no program to open the file (and Qt would only
    // print so on standard error).
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

MessageHook &Message()
{
    static MessageHook h = DefaultMessage;
    return h;
}
StartHook &Start()
{
    static StartHook h = DefaultStart;
    return h;
}
OpenHook &Open()
{
    static OpenHook h = DefaultOpen;
    return h;
}

template <class H, class D> H Swap(H &slot, H hook, D def)
{
    H old = slot;
    slot = hook ? std::move(hook) : H(def);
    return old;
}

} // namespace

MessageHook SetMessageHook(MessageHook hook) { return Swap(Message(), std::move(hook), DefaultMessage); }
StartHook SetStartHook(StartHook hook) { return Swap(Start(), std::move(hook), DefaultStart); }
OpenHook SetOpenHook(OpenHook hook) { return Swap(Open(), std::move(hook), DefaultOpen); }

void ShowMessage(MsgKind kind, const QString &text) { Message()(kind, text); }
bool StartDetached(const QString &program, const QStringList &args, const QString &workDir)
{
    return Start()(program, args, workDir);
}
bool OpenDocument(const QString &path) { return Open()(path); }

} // namespace mirt
