// The exported C functions: length-prefixed strings in and out, over the byte helpers.
#include "MirtLib.h"

#include "DosErr.h"
#include "Files.h"
#include "StrUtil.h"

#include <cstring>

namespace {


std::string_view In(MirtText s)
{
    if (!s)
        return {};
    return std::string_view(reinterpret_cast<const char *>(s + 1), s[0]);
}

void Out(const std::string &s, unsigned char *result)
{
    if (!result)
        return;
    size_t n = std::min(s.size(), mirtcore::kMaxLen);
    // The result buffer may be the argument's own buffer: move, never copy forward blindly.
    std::memmove(result + 1, s.data(), n);
    result[0] = static_cast<unsigned char>(n);
}

MirtErrorReporter gHostReporter = nullptr;

void ForwardToHost(const std::string &message)
{
    gHostReporter(message.c_str());
}
} // namespace

extern "C" {

void SetErrorReporter(MirtErrorReporter reporter)
{
    gHostReporter = reporter;
    mirtcore::SetErrorReporter(reporter ? &ForwardToHost : nullptr);
}

unsigned char UpCase(unsigned char ch) { return mirtcore::UpCase(ch); }
bool IsUpcase(unsigned char ch) { return mirtcore::IsUpcase(ch); }
void UpCaseStr(MirtText s, unsigned char *r) { Out(mirtcore::UpCaseStr(In(s)), r); }
void RemoveSpace(MirtText s, unsigned char *r) { Out(mirtcore::RemoveSpace(In(s)), r); }
void RemoveChar(unsigned char ch, MirtText s, unsigned char *r)
{
    Out(mirtcore::RemoveChar(ch, In(s)), r);
}
void TruncStr(MirtText s, unsigned char n, unsigned char *r) { Out(mirtcore::TruncStr(In(s), n), r); }
void FillToEnd(MirtText s, unsigned char ch, unsigned char n, unsigned char *r)
{
    Out(mirtcore::FillToEnd(In(s), ch, n), r);
}
void PadCh(MirtText s, unsigned char ch, unsigned char n, unsigned char *r)
{
    Out(mirtcore::FillToEnd(In(s), ch, n), r);
}
void Pad(MirtText s, unsigned char n, unsigned char *r) { Out(mirtcore::Pad(In(s), n), r); }
void LeftPadCh(MirtText s, unsigned char ch, unsigned char n, unsigned char *r)
{
    Out(mirtcore::LeftPadCh(In(s), ch, n), r);
}
void LeftPad(MirtText s, unsigned char n, unsigned char *r) { Out(mirtcore::LeftPad(In(s), n), r); }
void ReplaceChr(MirtText s, unsigned char o, unsigned char n, unsigned char *r)
{
    Out(mirtcore::ReplaceChr(In(s), o, n), r);
}
void ReplaceStr(MirtText s, MirtText sub, unsigned char pos, unsigned char maxLen, unsigned char *r)
{
    Out(mirtcore::ReplaceStr(In(s), In(sub), pos, maxLen), r);
}
void LTrim(MirtText s, unsigned char *r) { Out(mirtcore::LTrim(In(s)), r); }
void RTrim(MirtText s, unsigned char *r) { Out(mirtcore::RTrim(In(s)), r); }
void Trim(MirtText s, unsigned char *r) { Out(mirtcore::Trim(In(s)), r); }
void LeftStr(MirtText s, unsigned char n, unsigned char *r) { Out(mirtcore::LeftStr(In(s), n), r); }
void RightStr(MirtText s, unsigned char n, unsigned char *r) { Out(mirtcore::RightStr(In(s), n), r); }
void MidStr(MirtText s, unsigned char from, unsigned char to, unsigned char *r)
{
    Out(mirtcore::MidStr(In(s), from, to), r);
}
void ConstStr(unsigned char ch, unsigned char n, unsigned char *r) { Out(mirtcore::ConstStr(ch, n), r); }

void IntToStr(int32_t n, unsigned char *r) { Out(mirtcore::IntToStr(n), r); }
void IntToStrF(int32_t n, unsigned char *r) { Out(mirtcore::IntToStrF(n), r); }
int32_t StrToInt(MirtText s) { return mirtcore::StrToInt(In(s)); }
long double StrToReal(MirtText s) { return mirtcore::StrToReal(In(s)); }
long double RealRound(unsigned char decimals, long double x) { return mirtcore::RealRound(decimals, x); }
void RealToStr(unsigned char width, unsigned char decimals, bool showDecimals, long double x,
               unsigned char *r)
{
    Out(mirtcore::RealToStr(width, decimals, showDecimals, x), r);
}

void MonthString(unsigned char index, unsigned char *r) { Out(mirtcore::MonthString(index), r); }
void DateToANSI(MirtText s, unsigned char *r) { Out(mirtcore::DateToANSI(In(s)), r); }
void ANSIToDate(MirtText s, unsigned char *r) { Out(mirtcore::ANSIToDate(In(s)), r); }
void ConvToDOS(MirtText s, unsigned char *r) { Out(mirtcore::ConvToDOS(In(s)), r); }
void ConvToWin(MirtText s, unsigned char *r) { Out(mirtcore::ConvToWin(In(s)), r); }

void PrnTitle(unsigned char width, MirtText s, unsigned char fillCh, unsigned char *r)
{
    Out(mirtcore::PrnTitle(width, In(s), fillCh), r);
}
void PrnStr(unsigned char width, MirtText s, unsigned char fillCh, unsigned char align,
            unsigned char *r)
{
    Out(mirtcore::PrnStr(width, In(s), fillCh, align), r);
}
void PrnInt(unsigned char width, int32_t value, unsigned char digits, unsigned char align,
            unsigned char *r)
{
    Out(mirtcore::PrnInt(width, value, digits, align), r);
}
void PrnReal(unsigned char width, unsigned char width2, unsigned char decimals, unsigned char align,
             long double x, unsigned char *r)
{
    Out(mirtcore::PrnReal(width, width2, decimals, align, x), r);
}

void DosMessage(int32_t code, unsigned char *r) { Out(mirtcore::DosMessage(code), r); }
bool Exist(MirtText fileName) { return mirtcore::Exist(In(fileName)); }
int32_t CopyFile(MirtText src, MirtText dst) { return mirtcore::CopyFile(In(src), In(dst)); }
void Remove(MirtText fileName) { mirtcore::Remove(In(fileName)); }
void Ren(MirtText oldName, MirtText newName) { mirtcore::Ren(In(oldName), In(newName)); }
int32_t MoveFile(MirtText src, MirtText dst) { return mirtcore::MoveFile(In(src), In(dst)); }

} // extern "C"
