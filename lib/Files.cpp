#include "Files.h"

#include "CodePage.h"
#include "DosErr.h"
#include "StrUtil.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirtcore {

namespace {
void DefaultReporter(const std::string &message)
{
    std::string text = Cp1251ToUtf8(message);
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::atomic<ErrorReporter> gReporter{&DefaultReporter};

std::string Path(std::string_view name)
{
    return Cp1251ToUtf8(name);
}

std::string ErrorText(int err)
{
    return Utf8ToCp1251("Грешка: ") + DosMessage(DosCodeOfErrno(err)) + "\r";
}

mode_t CurrentUmask()
{
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

int WriteAll(int fd, const char *buf, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, buf, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return ENOSPC;
        buf += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}
} // namespace

void SetErrorReporter(ErrorReporter reporter)
{
    gReporter.store(reporter ? reporter : &DefaultReporter);
}

void ReportError(const std::string &message)
{
    gReporter.load()(message);
}

bool Exist(std::string_view fileName)
{
    struct stat st{};
    return !fileName.empty() && ::stat(Path(fileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int32_t CopyFile(std::string_view src, std::string_view dst)
{
    int in = ::open(Path(src).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return DosCodeOfErrno(errno);
    // A regular target is written beside itself and renamed into place, so that a failed
    // copy keeps the old file; a device (a printer, say) is written directly.
    std::string target = Path(dst);
    struct stat st{};
    bool direct = ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    std::string temp = direct ? target : target + ".mirt-XXXXXX";
    int out = direct ? ::open(target.c_str(), O_WRONLY | O_CLOEXEC) : ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return DosCodeOfErrno(err);
    }
    int err = 0;
    char buf[2048];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (n == 0)
            break;
        err = WriteAll(out, buf, static_cast<size_t>(n));
        if (err != 0)
            break;
    }
    ::close(in);
    if (!direct && err == 0)
        ::fchmod(out, 0644 & ~CurrentUmask());
    if (::close(out) != 0 && err == 0)
        err = errno;
    if (!direct) {
        if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
            err = errno;
        if (err != 0)
            ::unlink(temp.c_str());
    }
    return DosCodeOfErrno(err);
}

void Remove(std::string_view fileName)
{
    if (!Exist(fileName))
        return;
    if (::unlink(Path(fileName).c_str()) != 0)
        ReportError(ErrorText(errno) + Utf8ToCp1251("при изтриване на файл: ") + std::string(fileName));
}

void Ren(std::string_view oldName, std::string_view newName)
{
    if (!Exist(oldName) || Exist(newName))
        return;
    if (::rename(Path(oldName).c_str(), Path(newName).c_str()) != 0)
        ReportError(ErrorText(errno) + Utf8ToCp1251("при преименуване на файл: ") +
                    std::string(oldName) + Utf8ToCp1251(" на: ") + std::string(newName));
}

int32_t MoveFile(std::string_view src, std::string_view dst)
{
    int32_t code = CopyFile(src, dst);
    if (code == 0)
        Remove(src);
    return code;
}

} // namespace mirtcore
