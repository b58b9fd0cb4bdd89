// SIGINT and SIGTERM end the program as closing its main window does. The signal handler only
// writes a byte into a pipe; the message loop reads it and runs `quit`, so that the open forms
// unwind and the shut-down runs in its order (the open transaction rolled back, the
// connections closed). The embedded engine catches both signals itself to shut down, which
// would leave the program running without its connection: that shutdown is refused and the
// signal taken the same way.
#pragma once

#include <functional>

namespace mirt::shell {

// Installs the handlers once; `quit` runs in the message loop at the first signal.
void InstallSignalQuit(std::function<void()> quit);
// A signal has come: the program is ending.
bool SignalQuitRequested();

} // namespace mirt::shell
