// The library's helpers on byte strings (Windows-1251 unless a helper says otherwise).
// Plain C++ with no Qt, so that the DOS viewer can compile them in; the exported C
// functions of the shared library are thin wrappers over these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirtcore {

constexpr size_t kMaxLen = 255;

// Cuts a result to the 255 bytes a length-prefixed string can hold.
std::string Limit(std::string s);

unsigned char UpCase(unsigned char ch);
bool IsUpcase(unsigned char ch);
std::string UpCaseStr(std::string_view s);
// The DOS viewer's folding: a..z and the DOS-code-page letters 160..191 down by 32.
unsigned char UpCaseDos(unsigned char ch);
std::string UpCaseStrDos(std::string_view s);

std::string RemoveSpace(std::string_view s);
std::string RemoveChar(unsigned char ch, std::string_view s);
std::string TruncStr(std::string_view s, unsigned n);
std::string FillToEnd(std::string_view s, unsigned char ch, unsigned n);
std::string Pad(std::string_view s, unsigned n);
std::string LeftPadCh(std::string_view s, unsigned char ch, unsigned n);
std::string LeftPad(std::string_view s, unsigned n);
std::string ReplaceChr(std::string_view s, unsigned char oldCh, unsigned char newCh);
std::string ReplaceStr(std::string_view s, std::string_view sub, unsigned pos, unsigned maxLen);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string LeftStr(std::string_view s, unsigned n);
std::string RightStr(std::string_view s, unsigned n);
std::string MidStr(std::string_view s, unsigned from, unsigned to);
std::string ConstStr(unsigned char ch, unsigned n);

std::string IntToStr(int32_t n);
std::string IntToStrF(int32_t n);
int32_t StrToInt(std::string_view s);
// 64-bit twin for index columns, whose codes can exceed 32 bits; 0 on invalid text.
int64_t StrToInt64(std::string_view s);
long double StrToReal(std::string_view s);
long double RealRound(unsigned decimals, long double x);
std::string RealToStr(unsigned width, unsigned decimals, bool showDecimals, long double x);

// Decimal text of x rounded half away from zero to `decimals` places, "." as separator;
// the rounding works on the shortest decimal form of the binary value, so 2.675 gives 2.68.
std::string FixedText(long double x, unsigned decimals);

std::string MonthString(unsigned index);
std::string DateToANSI(std::string_view s);
std::string ANSIToDate(std::string_view s);
std::string ConvToDOS(std::string_view s);
std::string ConvToWin(std::string_view s);

std::string PrnTitle(unsigned width, std::string_view s, unsigned char fillCh);
std::string PrnStr(unsigned width, std::string_view s, unsigned char fillCh, unsigned char align);
std::string PrnInt(unsigned width, int32_t value, unsigned digits, unsigned char align);
std::string PrnReal(unsigned width, unsigned width2, unsigned decimals, unsigned char align,
                    long double x);

} // namespace mirtcore
