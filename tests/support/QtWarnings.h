// What Qt warns of while a test runs (warnings and critical messages, in order), so that a
// test can require none: each such line on standard error is a fault in the code. The
// offscreen platform's own notes (and the test machine's missing runtime directory) are left
// out.
//
//     mirt::test::QtWarnings qt;
//     ... drive the form ...
//     EXPECT_TRUE(qt.messages.isEmpty()) << qt.messages.join('\n').toStdString();
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace mirt::test {

class QtWarnings
{
public:
    QtWarnings() : mPrevious(qInstallMessageHandler(&Handle)) { sCurrent = this; }
    ~QtWarnings()
    {
        qInstallMessageHandler(mPrevious);
        sCurrent = nullptr;
    }
    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;

    QStringList messages;

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if ((type == QtWarningMsg || type == QtCriticalMsg) &&
            !text.startsWith(QLatin1String("This plugin does not support")) &&
            !text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
            sCurrent->messages << text;
        } else if (sCurrent->mPrevious) {
            sCurrent->mPrevious(type, context, text);
        }
    }
    inline static QtWarnings *sCurrent = nullptr;
    QtMessageHandler mPrevious;
};

} // namespace mirt::test
