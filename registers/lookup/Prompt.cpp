#include "Prompt.h"

#include <cstdio>

namespace mirt {

namespace {

class StderrPrompter : public Prompter
{
public:
    void message(PromptIcon, const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    bool ask(PromptIcon, const QString &caption, const QString &text, bool) override
    {
        std::fprintf(stderr, "%s: %s -> No\n", qPrintable(caption), qPrintable(text));
        return false;
    }
};

StderrPrompter gFallback;
Prompter *gPrompter = nullptr;

} // namespace

Prompter &prompt() { return gPrompter ? *gPrompter : gFallback; }

Prompter *SetPrompter(Prompter *p)
{
    Prompter *old = gPrompter;
    gPrompter = p;
    return old;
}

} // namespace mirt
