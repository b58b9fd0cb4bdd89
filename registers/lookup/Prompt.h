// How engine classes talk to the user without a screen of their own: messages, Yes/No
// questions, beeps and a progress window, behind one replaceable object. The widgets library
// installs message boxes (UsePromptBoxes); tests install a recorder.
#pragma once

#include <QString>

namespace mirt {

enum class PromptIcon { Error, Warning, Information, Question };

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual void message(PromptIcon icon, const QString &caption, const QString &text) = 0;
    // Yes/No; `defaultNo` makes No the default button.
    virtual bool ask(PromptIcon icon, const QString &caption, const QString &text,
                     bool defaultNo) = 0;
    // An input box; false when cancelled.
    virtual bool input(const QString &caption, const QString &prompt, QString *text)
    {
        (void)caption; (void)prompt; (void)text;
        return false;
    }
    virtual void beep() {}
    // A modeless progress window (TOtcBarForm / TMessForm): caption, gauge maximum (0 none).
    virtual void progressStart(const QString &caption, const QString &text, int maximum)
    {
        (void)caption; (void)text; (void)maximum;
    }
    virtual void progressStep() {}
    virtual void progressEnd() {}
};

// The installed prompter (a fallback writing to standard error and answering No when none).
Prompter &prompt();
// Installs one (not owned); nullptr restores the fallback. Returns the previous one.
Prompter *SetPrompter(Prompter *p);

// Closes the progress window when the scope ends, whatever path leaves it.
class ProgressScope
{
public:
    ProgressScope(const QString &caption, const QString &text, int maximum)
    {
        prompt().progressStart(caption, text, maximum);
    }
    ~ProgressScope() { prompt().progressEnd(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
};

} // namespace mirt
