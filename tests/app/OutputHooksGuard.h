// Replaces the output hooks for one test and records what the output paths did.
#pragma once

#include "OutputHooks.h"

#include <QList>
#include <QPair>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

struct RecordedStart
{
    QString program;
    QStringList args;
    QString workDir;
};

class HookRecorder
{
public:
    explicit HookRecorder(bool startSucceeds = true, bool openSucceeds = true)
    {
        mOldMsg = mirt::SetMessageHook([this](mirt::MsgKind k, const QString &t) {
            messages << qMakePair(k, t);
        });
        mOldStart = mirt::SetStartHook(
            [this, startSucceeds](const QString &p, const QStringList &a, const QString &w) {
                starts << RecordedStart{p, a, w};
                return startSucceeds;
            });
        mOldOpen = mirt::SetOpenHook([this, openSucceeds](const QString &p) {
            opened << p;
            return openSucceeds;
        });
    }
    ~HookRecorder()
    {
        mirt::SetMessageHook(mOldMsg);
        mirt::SetStartHook(mOldStart);
        mirt::SetOpenHook(mOldOpen);
    }
    HookRecorder(const HookRecorder &) = delete;
    HookRecorder &operator=(const HookRecorder &) = delete;

    QList<QPair<mirt::MsgKind, QString>> messages;
    QList<RecordedStart> starts;
    QStringList opened;

private:
    mirt::MessageHook mOldMsg;
    mirt::StartHook mOldStart;
    mirt::OpenHook mOldOpen;
};
