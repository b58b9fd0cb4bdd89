// The whole run of MIRTUZA5: start-up in the order the shell depends on, the message loop and
// the shut-down. The program's main() is only this; a test driver runs the same code with a
// hook once the main window is up.
#pragma once

#include <functional>

class QApplication;

namespace mirt {

class TMainForm;

struct ProgramHooks
{
    // Runs inside the message loop once the main window's first activation is done.
    std::function<void(TMainForm &)> started;
};

// Sets up what must precede the QApplication (the embedded engine's lock directory).
void PrepareProgram();
// Runs the program on `app`; returns the process's exit code. SIGINT and SIGTERM end the run
// as closing the main window does (exit code 0).
int RunProgram(QApplication &app, const ProgramHooks &hooks = {});

} // namespace mirt
