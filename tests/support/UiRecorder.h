// A screen for the engine's messages and questions in tests: it records what the user would
// have seen and answers every question with `answer`. Installed for its lifetime.
#pragma once

#include "ShellUi.h"

#include <QStringList>

namespace mirt::test {

class UiRecorder : public shell::ShellUi
{
public:
    UiRecorder() { mPrevious = shell::SetUi(this); }
    ~UiRecorder() override { shell::SetUi(mPrevious); }
    UiRecorder(const UiRecorder &) = delete;
    UiRecorder &operator=(const UiRecorder &) = delete;

    void Message(shell::Icon, const QString &text, const QString &) override { messages << text; }
    bool Ask(shell::Icon, const QString &text, const QString &, bool) override
    {
        questions << text;
        return answer;
    }
    // A three-way question is recorded with the others; `choice` answers it.
    shell::Choice AskYesNoCancel(shell::Icon, const QString &text, const QString &) override
    {
        questions << text;
        return choice;
    }
    void MessShow(const QString &, const QString &label) override { labels << label; }
    void MessLabel(const QString &label) override { labels << label; }
    void MessGauge(int max, int pos, bool) override
    {
        gaugeMax = max;
        gaugePos = pos;
    }
    void MessClose() override {}
    bool AskPassword(const QString &, QString *) override { return false; }

    QStringList messages, questions, labels;
    bool answer = true;
    shell::Choice choice = shell::Choice::No;
    int gaugeMax = -1, gaugePos = -1;

private:
    shell::ShellUi *mPrevious = nullptr;
};

} // namespace mirt::test
