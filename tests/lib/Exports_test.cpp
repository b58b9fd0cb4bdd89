// Loads the built shared library by name and calls its exports through the C convention.
#include "MirtLib.h"
#include "W.h"

#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

namespace {
struct Library
{
    Library() : handle(dlopen(MIRT_BIN_DIR "/libMirtLib.so", RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle)
            dlclose(handle);
    }
    template <typename F> F *Get(const char *name) const
    {
        return reinterpret_cast<F *>(dlsym(handle, name));
    }
    void *handle;
};

struct P
{
    explicit P(const std::string &s)
    {
        buf[0] = static_cast<unsigned char>(s.size());
        std::memcpy(buf + 1, s.data(), s.size());
    }
    unsigned char buf[256]{};
};

std::string Text(const unsigned char *r)
{
    return std::string(reinterpret_cast<const char *>(r + 1), r[0]);
}
} // namespace

TEST(Exports, AllFortyOneAreExportedByName)
{
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    const char *names[] = {
        "MoveFile",  "Ren",       "Remove",    "CopyFile",   "Exist",     "DosMessage",
        "StrToReal", "StrToInt",  "RealToStr", "RealRound",  "IntToStrF", "IntToStr",
        "PrnReal",   "PrnInt",    "PrnStr",    "PrnTitle",   "MidStr",    "RightStr",
        "LeftStr",   "Trim",      "RTrim",     "LTrim",      "ReplaceStr", "ReplaceChr",
        "LeftPad",   "LeftPadCh", "Pad",       "PadCh",      "FillToEnd", "TruncStr",
        "RemoveChar", "RemoveSpace", "UpCaseStr", "IsUpcase", "UpCase",    "ConstStr",
        "ConvToWin", "ConvToDOS", "MonthString", "ANSIToDate", "DateToANSI"};
    static_assert(sizeof names / sizeof names[0] == 41);
    for (const char *n : names)
        EXPECT_NE(dlsym(lib.handle, n), nullptr) << n;
    EXPECT_NE(dlsym(lib.handle, "SetErrorReporter"), nullptr);
    // The helpers behind the exports stay private.
    EXPECT_EQ(dlsym(lib.handle, "_ZN8mirtcore4TrimESt17basic_string_viewIcSt11char_traitsIcEE"),
              nullptr);
}

TEST(Exports, CallsThroughTheConvention)
{
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    MirtStr r{};

    lib.Get<decltype(::Trim)>("Trim")(P("  a   b  ").buf, r);
    EXPECT_EQ(Text(r), "a b");

    lib.Get<decltype(::LeftPadCh)>("LeftPadCh")(P("7").buf, '0', 3, r);
    EXPECT_EQ(Text(r), "007");

    lib.Get<decltype(::UpCaseStr)>("UpCaseStr")(P(W("сметка")).buf, r);
    EXPECT_EQ(Text(r), W("СМЕТКА"));

    EXPECT_EQ(static_cast<double>(lib.Get<decltype(::RealRound)>("RealRound")(2, 2.675L)), 2.68);
    EXPECT_EQ(lib.Get<decltype(::StrToInt)>("StrToInt")(P("123").buf), 123);

    lib.Get<decltype(::IntToStr)>("IntToStr")(0, r);
    EXPECT_EQ(r[0], 0);

    lib.Get<decltype(::RealToStr)>("RealToStr")(8, 2, true, -2.675L, r);
    EXPECT_EQ(Text(r), "   -2.68");

    lib.Get<decltype(::DosMessage)>("DosMessage")(14, r);
    EXPECT_EQ(Text(r), W("DOS-грешка: 14"));

    EXPECT_TRUE(lib.Get<decltype(::IsUpcase)>("IsUpcase")('a'));
    EXPECT_EQ(lib.Get<decltype(::UpCase)>("UpCase")(0xE0), 0xC0);
}

TEST(Exports, ResultsStopAt255BytesAndMayShareTheArgumentBuffer)
{
    Library lib;
    ASSERT_NE(lib.handle, nullptr);
    MirtStr r{};
    lib.Get<decltype(::ConstStr)>("ConstStr")('x', 255, r);
    EXPECT_EQ(r[0], 255);
    lib.Get<decltype(::Pad)>("Pad")(r, 255, r);
    EXPECT_EQ(Text(r), std::string(255, 'x'));

    P p("abcdef");
    lib.Get<decltype(::RightStr)>("RightStr")(p.buf, 2, p.buf);
    EXPECT_EQ(Text(p.buf), "bcdef");

    lib.Get<decltype(::Trim)>("Trim")(nullptr, r);
    EXPECT_EQ(r[0], 0);
}

namespace {
std::string gHostMessage;
void HostReporter(const char *m)
{
    gHostMessage = m;
}
} // namespace

TEST(Exports, FileFailuresReachTheHostReporter)
{
    Library lib;
    ASSERT_NE(lib.handle, nullptr);
    char tmpl[] = "/tmp/mirtlib-exp-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string src = std::string(tmpl) + "/a";
    FILE *f = fopen(src.c_str(), "w");
    fputs("x", f);
    fclose(f);

    lib.Get<decltype(::SetErrorReporter)>("SetErrorReporter")(&HostReporter);
    lib.Get<decltype(::Ren)>("Ren")(P(src).buf, P(std::string(tmpl) + "/no/b").buf);
    EXPECT_NE(gHostMessage.find(W("при преименуване на файл: ")), std::string::npos);
    EXPECT_EQ(lib.Get<decltype(::CopyFile)>("CopyFile")(P(std::string(tmpl) + "/none").buf,
                                                        P(src + "2").buf),
              2);
    lib.Get<decltype(::SetErrorReporter)>("SetErrorReporter")(nullptr);
    std::remove(src.c_str());
    rmdir(tmpl);
}
