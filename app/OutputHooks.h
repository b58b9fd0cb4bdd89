// The two things the output paths do to the outside world, behind hooks: telling the user
// about a failure, and starting a program or opening a file. Forms keep the defaults
// (message boxes, detached processes, the desktop's default application); tests replace them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace mirt {

enum class MsgKind { Error, Warning, Information };

// Shows one message to the user; the default is a modal QMessageBox (standard error when
// the program has no widgets).
using MessageHook = std::function<void(MsgKind kind, const QString &text)>;
// Starts a program without waiting for it; false when it could not be started.
using StartHook =
    std::function<bool(const QString &program, const QStringList &args, const QString &workDir)>;
// Opens a file with the desktop's default application; false when nothing could open it.
using OpenHook = std::function<bool(const QString &path)>;

// Each setter takes an empty function to restore the default; it returns the previous hook.
MessageHook SetMessageHook(MessageHook hook);
StartHook SetStartHook(StartHook hook);
OpenHook SetOpenHook(OpenHook hook);

void ShowMessage(MsgKind kind, const QString &text);
bool StartDetached(const QString &program, const QStringList &args, const QString &workDir);
bool OpenDocument(const QString &path);

} // namespace mirt
