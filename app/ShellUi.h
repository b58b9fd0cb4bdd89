// What the shell's engine code needs of the screen: messages, Yes/No questions, the message
// form with its gauge, a password prompt. The engine (configuration check, work-table check,
// parameters, month closing) calls Ui(); the program installs the widget implementation at
// start-up, tests install a recorder. Without one, messages go to standard error and every
// question is answered No.
#pragma once

#include <QString>

namespace mirt::shell {

enum class Icon { Error, Warning, Information, Question, Confirmation };
// The answers of a three-button question.
enum class Choice { Yes, No, Cancel };

class ShellUi
{
public:
    virtual ~ShellUi() = default;
    // One modal message with an OK button; an empty title takes the kind's usual caption.
    virtual void Message(Icon icon, const QString &text, const QString &title = {}) = 0;
    // A Yes/No question; true on Yes. `defaultNo` makes No the default button.
    virtual bool Ask(Icon icon, const QString &text, const QString &title, bool defaultNo) = 0;
    // A Yes/No/Cancel question. The buttons read as the text names them: a text that
    // explains the answers as "Yes", "No" and "Cancel" gets buttons of those names, any other
    // "Да", "Не" and "Отказ". Without a screen of its own it is the Yes/No question, never
    // Cancel.
    virtual Choice AskYesNoCancel(Icon icon, const QString &text, const QString &title)
    {
        return Ask(icon, text, title, false) ? Choice::Yes : Choice::No;
    }
    // The run-long message form (TMessForm): caption and label, shown without modality.
    virtual void MessShow(const QString &caption, const QString &label) = 0;
    virtual void MessLabel(const QString &label) = 0;
    // Its gauge: maximum, position and visibility.
    virtual void MessGauge(int max, int pos, bool visible) = 0;
    virtual void MessClose() = 0;
    // Asks for a password; false when the user cancels.
    virtual bool AskPassword(const QString &prompt, QString *password) = 0;
    // Lets the screen repaint while the program waits for a tool.
    virtual void Pump() {}
    virtual void BusyCursor(bool /*on*/) {}
};

ShellUi &Ui();
// Installs `ui` (not owned); nullptr restores the standard-error default. Returns the previous.
ShellUi *SetUi(ShellUi *ui);

// Holds the hourglass for a scope.
class BusyScope
{
public:
    BusyScope() { Ui().BusyCursor(true); }
    ~BusyScope() { Ui().BusyCursor(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

} // namespace mirt::shell
