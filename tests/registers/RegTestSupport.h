// Shared pieces of the register tests: the offscreen application and a prompter that records
// what the user would have seen and answers with prepared replies.
#pragma once

#include "Prompt.h"

#ifdef QT_WIDGETS_LIB
#include "support/TestApp.h"
#endif
#include <QStringList>

#include <deque>

namespace regtest {

#ifdef QT_WIDGETS_LIB
inline QApplication &App()
{
    return mirt::test::testApp("registers_test");
}
#endif

class Recorder : public mirt::Prompter
{
public:
    Recorder() { mOld = mirt::SetPrompter(this); }
    ~Recorder() override { mirt::SetPrompter(mOld); }

    void message(mirt::PromptIcon, const QString &caption, const QString &text) override
    {
        captions << caption;
        messages << text;
    }
    bool ask(mirt::PromptIcon, const QString &caption, const QString &text, bool) override
    {
        captions << caption;
        questions << text;
        if (answers.empty())
            return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    bool input(const QString &, const QString &prompt, QString *text) override
    {
        prompts << prompt;
        if (inputs.empty())
            return false;
        *text = inputs.front();
        inputs.pop_front();
        return true;
    }
    void beep() override { ++beeps; }
    void progressStart(const QString &caption, const QString &, int maximum) override
    {
        progressCaptions << caption;
        progressMax = maximum;
        progressOpen = true;
    }
    void progressStep() override { ++progressSteps; }
    void progressEnd() override { progressOpen = false; }

    QStringList messages, questions, captions, prompts, progressCaptions;
    std::deque<bool> answers;
    std::deque<QString> inputs;
    int beeps = 0, progressMax = 0, progressSteps = 0;
    bool progressOpen = false;

private:
    mirt::Prompter *mOld;
};

} // namespace regtest
