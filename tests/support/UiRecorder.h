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
    void MessShow(const QString &, const QString &) override {}
    void MessLabel(const QString &) override {}
    void MessGauge(int, int, bool) override {}
    void MessClose() override {}
    bool AskPassword(const QString &, QString *) override { return false; }

    QStringList messages, questions;
    bool answer = true;

private:
    shell::ShellUi *mPrevious = nullptr;
};

} // namespace mirt::test
