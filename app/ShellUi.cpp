#include "ShellUi.h"

#include <cstdio>

namespace mirt::shell {

namespace {
class ConsoleUi : public ShellUi
{
public:
    void Message(Icon, const QString &text, const QString &) override
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    }
    bool Ask(Icon, const QString &text, const QString &, bool) override
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        return false;
    }
    void MessShow(const QString &, const QString &) override {}
    void MessLabel(const QString &) override {}
    void MessGauge(int, int, bool) override {}
    void MessClose() override {}
    bool AskPassword(const QString &, QString *) override { return false; }
};

ConsoleUi gConsole;
ShellUi *gUi = &gConsole;
} // namespace

ShellUi &Ui() { return *gUi; }

ShellUi *SetUi(ShellUi *ui)
{
    ShellUi *old = gUi;
    gUi = ui ? ui : &gConsole;
    return old == &gConsole ? nullptr : old;
}

} // namespace mirt::shell
