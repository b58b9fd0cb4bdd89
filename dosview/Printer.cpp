#include "Printer.h"

#include "DosErr.h"
#include "StrUtil.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

namespace pageview {

using mirtcore::DosCodeOfErrno;

namespace {

[[noreturn]] void Fail(int err)
{
    throw IoError{DosCodeOfErrno(err)};
}

bool IsCharDevice(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool FindInPath(const char *prog)
{
    const char *path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        std::string dir = all.substr(start, end == std::string::npos ? std::string::npos
                                                                    : end - start);
        if (!dir.empty() && ::access((dir + "/" + prog).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Writes all bytes to a descriptor, waiting in short rounds so that a stalled printer
// can be given up by the user instead of hanging the program.
void WriteAll(int fd, std::string_view bytes, const std::function<bool()> &cancelled)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // Printer ports that cannot be polled report ready at once: pause anyway.
            if (::poll(&p, 1, 200) != 0)
                ::usleep(20000);
            if (cancelled && cancelled())
                throw PrintAborted{};
            continue;
        }
        Fail(n < 0 ? errno : EIO);
    }
}

class FileSink : public OutputSink {
public:
    explicit FileSink(const std::string &path) : mPath(path)
    {
        struct stat st {};
        bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        if (!special) {
            mTemp = path + ".~pv" + std::to_string(::getpid());
            mFd = ::open(mTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        } else {
            mFd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        }
        if (mFd < 0)
            Fail(errno);
    }
    ~FileSink() override
    {
        if (mFd >= 0) {
            ::close(mFd);
            if (!mTemp.empty())
                ::unlink(mTemp.c_str());
        }
    }
    void Write(std::string_view bytes) override
    {
        mBuffer.append(bytes);
        if (mBuffer.size() >= 65536)
            Flush();
    }
    void Close() override
    {
        if (mFd < 0)
            return;
        Flush();
        int fd = mFd;
        mFd = -1;
        if (::close(fd) != 0) {
            int err = errno;
            if (!mTemp.empty())
                ::unlink(mTemp.c_str());
            Fail(err);
        }
        if (!mTemp.empty() && ::rename(mTemp.c_str(), mPath.c_str()) != 0) {
            int err = errno;
            ::unlink(mTemp.c_str());
            Fail(err);
        }
    }

private:
    void Flush()
    {
        WriteAll(mFd, mBuffer, {});
        mBuffer.clear();
    }
    std::string mPath, mTemp, mBuffer;
    int mFd = -1;
};

class DeviceSink : public OutputSink {
public:
    DeviceSink(const std::string &path, std::function<bool()> cancelled)
        : mCancelled(std::move(cancelled))
    {
        mFd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (mFd < 0)
            Fail(errno);
    }
    ~DeviceSink() override
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    void Write(std::string_view bytes) override { WriteAll(mFd, bytes, mCancelled); }
    void Close() override
    {
        if (mFd >= 0 && ::close(mFd) != 0) {
            mFd = -1;
            Fail(errno);
        }
        mFd = -1;
    }

private:
    std::function<bool()> mCancelled;
    int mFd = -1;
};

class QueueSink : public OutputSink {
public:
    QueueSink(const std::string &queue, std::function<bool()> cancelled)
        : mCancelled(std::move(cancelled))
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            Fail(errno);
        mPid = ::fork();
        if (mPid < 0) {
            int err = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            Fail(err);
        }
        if (mPid == 0) {
            ::dup2(fds[0], 0);
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            std::vector<std::string> args = {"lp", "-d", queue, "-o", "raw"};
            std::vector<char *> argv;
            for (auto &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp("lp", argv.data());
            ::_exit(127);
        }
        ::close(fds[0]);
        mFd = fds[1];
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~QueueSink() override
    {
        if (mFd >= 0)
            ::close(mFd);
        if (mPid > 0) {
            int st;
            ::waitpid(mPid, &st, 0);
        }
    }
    void Write(std::string_view bytes) override { WriteAll(mFd, bytes, mCancelled); }
    void Close() override
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = -1;
        int st = 0;
        pid_t pid = mPid;
        mPid = -1;
        if (pid > 0 && (::waitpid(pid, &st, 0) < 0 || !WIFEXITED(st) || WEXITSTATUS(st) != 0))
            Fail(EIO);
    }

private:
    std::function<bool()> mCancelled;
    int mFd = -1;
    pid_t mPid = -1;
};

} // namespace

PrinterTarget ResolvePrinter(const std::string &device)
{
    std::string d = mirtcore::UpCaseStr(device);
    if (!d.empty() && d.back() == ':')
        d.pop_back();
    if (d == "PRN")
        return {PrinterTarget::Device, "/dev/lp0"};
    if (d.size() == 4 && d.compare(0, 3, "LPT") == 0 && d[3] >= '1' && d[3] <= '3')
        return {PrinterTarget::Device, "/dev/lp" + std::to_string(d[3] - '1')};
    if (device.find('/') != std::string::npos)
        return {IsCharDevice(device) ? PrinterTarget::Device : PrinterTarget::Path, device};
    return {PrinterTarget::Queue, device};
}

bool PrinterReady(const PrinterTarget &t)
{
    switch (t.kind) {
    case PrinterTarget::Device: {
        int fd = ::open(t.name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        bool ready = true;
#ifdef LPGETSTATUS
        int status = 0;
        // Not busy, paper in and no error; a port without the status call is taken as ready.
        if (::ioctl(fd, LPGETSTATUS, &status) == 0)
            ready = (status & 0x80) && !(status & 0x20) && (status & 0x08);
#endif
        ::close(fd);
        return ready;
    }
    case PrinterTarget::Path: {
        struct stat st {};
        bool existed = ::stat(t.name.c_str(), &st) == 0;
        int fd = ::open(t.name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        ::close(fd);
        if (!existed)
            ::unlink(t.name.c_str());
        return true;
    }
    case PrinterTarget::Queue:
        return !t.name.empty() && FindInPath("lp");
    }
    return false;
}

std::unique_ptr<OutputSink> OpenFileOutput(const std::string &path)
{
    return std::make_unique<FileSink>(path);
}

std::unique_ptr<OutputSink> OpenPrinterOutput(const PrinterTarget &t,
                                              std::function<bool()> cancelled)
{
    switch (t.kind) {
    case PrinterTarget::Device:
        return std::make_unique<DeviceSink>(t.name, std::move(cancelled));
    case PrinterTarget::Queue:
        return std::make_unique<QueueSink>(t.name, std::move(cancelled));
    case PrinterTarget::Path:
    default:
        return OpenFileOutput(t.name);
    }
}

} // namespace pageview
