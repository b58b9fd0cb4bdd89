#include "SignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <ibase.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace mirt::shell {

namespace {

int gPipe[2] = {-1, -1};
std::atomic<bool> gRequested{false};

// Async-signal-safe: a flag and one write.
void Notify()
{
    gRequested = true;
    const char c = 1;
    const ssize_t n = ::write(gPipe[1], &c, 1);
    (void)n;
}

void OnSignal(int)
{
    const int saved = errno;
    Notify();
    errno = saved;
}

// The engine asks before it shuts itself down; on a signal the program ends in its own order.
int OnEngineShutdown(const int reason, const int, void *)
{
    if (reason != fb_shutrsn_signal)
        return 0;
    Notify();
    return 1;
}

} // namespace

void InstallSignalQuit(std::function<void()> quit)
{
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [quit = std::move(quit)] {
        char buf[16];
        while (::read(gPipe[0], buf, sizeof buf) > 0) {
        }
        static bool done = false;
        if (!done && quit) {
            done = true;
            quit();
        }
    });
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, OnEngineShutdown, fb_shut_confirmation, nullptr);
}

bool SignalQuitRequested() { return gRequested; }

} // namespace mirt::shell
