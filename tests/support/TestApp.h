// The application of the tests that show forms: made once, offscreen unless the environment
// names a platform, and never destroyed (a static one outlives Qt Sql's globals and can crash
// the binary at exit). A dialog that nobody answers fails the running test and is closed, so a
// binary goes on to its next test instead of waiting for a user who is not there.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace mirt::test {

class ModalWatch : public QObject
{
public:
    // Long enough for any test that answers its own dialogs from a timer.
    static constexpr int kLimitMs = 20000;

    explicit ModalWatch(QObject *parent) : QObject(parent)
    {
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &ModalWatch::check);
        t->start(250);
    }

private:
    void check()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activePopupWidget();
        if (w != mSeen) {
            mSeen = w;
            mSince.start();
            return;
        }
        if (!w || mSince.elapsed() < kLimitMs)
            return;
        ADD_FAILURE() << "a dialog nobody answers was left open: " << w->metaObject()->className()
                      << " \"" << w->windowTitle().toStdString() << "\"";
        mSeen = nullptr;
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }

    QPointer<QWidget> mSeen;
    QElapsedTimer mSince;
};

inline QApplication &testApp(const char *name = "mirt_test")
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    if (QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto *app = new QApplication(argc, argv);
    new ModalWatch(app);
    return *app;
}

// The main of a binary of screen tests.
inline int runGuiTests(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    new ModalWatch(&app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace mirt::test
