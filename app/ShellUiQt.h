// The screen side of ShellUi: message boxes with Bulgarian buttons, the run-long MessForm,
// a password prompt, the hourglass. Installed by the program at start-up.
#pragma once

#include "ShellUi.h"

class QWidget;

namespace mirt::shell {

class QtShellUi : public ShellUi
{
public:
    void Message(Icon icon, const QString &text, const QString &title = {}) override;
    bool Ask(Icon icon, const QString &text, const QString &title, bool defaultNo) override;
    Choice AskYesNoCancel(Icon icon, const QString &text, const QString &title) override;
    void MessShow(const QString &caption, const QString &label) override;
    void MessLabel(const QString &label) override;
    void MessGauge(int max, int pos, bool visible) override;
    void MessClose() override;
    bool AskPassword(const QString &prompt, QString *password) override;
    void Pump() override;
    void BusyCursor(bool on) override;
};

// Routes MirtLib's file-error reports (Remove, Ren) to an error box.
void InstallMirtLibReporter();

} // namespace mirt::shell
