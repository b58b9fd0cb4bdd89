#include "StrUtil.h"

#include <cstdint>

#include "CodePage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mirtcore {

std::string Limit(std::string s)
{
    if (s.size() > kMaxLen)
        s.resize(kMaxLen);
    return s;
}

unsigned char UpCase(unsigned char ch)
{
    return IsUpcase(ch) ? static_cast<unsigned char>(ch - 32) : ch;
}

bool IsUpcase(unsigned char ch)
{
    return (ch >= 'a' && ch <= 'z') || ch >= 224;
}

std::string UpCaseStr(std::string_view s)
{
    std::string r(s);
    for (auto &c : r)
        c = static_cast<char>(UpCase(static_cast<unsigned char>(c)));
    return r;
}

unsigned char UpCaseDos(unsigned char ch)
{
    if ((ch >= 'a' && ch <= 'z') || (ch >= 160 && ch <= 191))
        return static_cast<unsigned char>(ch - 32);
    return ch;
}

std::string UpCaseStrDos(std::string_view s)
{
    std::string r(s);
    for (auto &c : r)
        c = static_cast<char>(UpCaseDos(static_cast<unsigned char>(c)));
    return r;
}

std::string RemoveChar(unsigned char ch, std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (unsigned char c : s)
        if (c != ch)
            r += static_cast<char>(c);
    return r;
}

std::string RemoveSpace(std::string_view s)
{
    return RemoveChar(' ', s);
}

std::string TruncStr(std::string_view s, unsigned n)
{
    return std::string(s.substr(0, n));
}

std::string FillToEnd(std::string_view s, unsigned char ch, unsigned n)
{
    std::string r(s);
    if (r.size() < n)
        r.append(n - r.size(), static_cast<char>(ch));
    return r;
}

std::string Pad(std::string_view s, unsigned n)
{
    return FillToEnd(s, ' ', n);
}

std::string LeftPadCh(std::string_view s, unsigned char ch, unsigned n)
{
    std::string r(s);
    if (r.size() < n)
        r.insert(0, n - r.size(), static_cast<char>(ch));
    return r;
}

std::string LeftPad(std::string_view s, unsigned n)
{
    return LeftPadCh(s, ' ', n);
}

std::string ReplaceChr(std::string_view s, unsigned char oldCh, unsigned char newCh)
{
    std::string r(s);
    if (oldCh == newCh)
        return r;
    for (auto &c : r)
        if (static_cast<unsigned char>(c) == oldCh)
            c = static_cast<char>(newCh);
    return r;
}

std::string ReplaceStr(std::string_view s, std::string_view sub, unsigned pos, unsigned maxLen)
{
    std::string r(s);
    if (r.empty() || sub.empty() || pos < 1 || pos > r.size())
        return r;
    size_t count = std::min<size_t>(sub.size(), maxLen);
    count = std::min(count, r.size() - (pos - 1));
    r.replace(pos - 1, count, sub.substr(0, count));
    return r;
}

namespace {
bool IsBlankOrControl(unsigned char c)
{
    return c <= ' ';
}
} // namespace

std::string LTrim(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsBlankOrControl(static_cast<unsigned char>(s[i])))
        ++i;
    return std::string(s.substr(i));
}

std::string RTrim(std::string_view s)
{
    size_t n = s.size();
    while (n > 0 && IsBlankOrControl(static_cast<unsigned char>(s[n - 1])))
        --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s)
{
    std::string t = RTrim(LTrim(s));
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i)
        if (!(t[i] == ' ' && i > 0 && t[i - 1] == ' '))
            r += t[i];
    return r;
}

std::string LeftStr(std::string_view s, unsigned n)
{
    return std::string(s.substr(0, n));
}

std::string RightStr(std::string_view s, unsigned n)
{
    if (n < 1)
        n = 1;
    if (n > s.size())
        return {};
    return std::string(s.substr(n - 1));
}

std::string MidStr(std::string_view s, unsigned from, unsigned to)
{
    if (from < 1)
        from = 1;
    if (to < from || from > s.size())
        return {};
    return std::string(s.substr(from - 1, to - from + 1));
}

std::string ConstStr(unsigned char ch, unsigned n)
{
    return std::string(n, static_cast<char>(ch));
}

std::string IntToStrF(int32_t n)
{
    return std::to_string(n);
}

std::string IntToStr(int32_t n)
{
    return n == 0 ? std::string() : std::to_string(n);
}

namespace {
template <typename T> T ParseInt(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    s.remove_prefix(i);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    T v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return 0;
    return v;
}
} // namespace

int32_t StrToInt(std::string_view s)
{
    return ParseInt<int32_t>(s);
}

int64_t StrToInt64(std::string_view s)
{
    return ParseInt<int64_t>(s);
}

long double StrToReal(std::string_view s)
{
    std::string t = Trim(s);
    if (t.empty())
        return 0;
    // Either separator is a decimal point: the user's locale writes ",", files write ".".
    size_t i = 0, seps = 0, digits = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' || c == ',') {
            t[i] = '.';
            if (++seps > 1)
                return 0;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E')
            return 0;
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        size_t expStart = j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9')
            ++j;
        if (j == expStart || j != t.size())
            return 0;
    }
    char *end = nullptr;
    long double v = std::strtold(t.c_str(), &end);
    if (!std::isfinite(v))
        return 0;
    return v;
}

namespace {
// A decimal number as a digit string: value = 0.<digits> * 10^intDigits.
struct Decimal
{
    bool negative = false;
    std::string digits; // no leading zeros; empty means zero
    int intDigits = 0;
};

// The shortest decimal text that reads back as the same double: what the user typed.
Decimal ToDecimal(long double x)
{
    Decimal d;
    double v = static_cast<double>(x);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view t(buf, res.ptr - buf);
    if (!t.empty() && t[0] == '-') {
        d.negative = true;
        t.remove_prefix(1);
    }
    size_t e = t.find('e');
    std::string_view mant = t.substr(0, e);
    int exp = std::atoi(std::string(t.substr(e + 1)).c_str());
    for (char c : mant)
        if (c != '.')
            d.digits += c;
    d.intDigits = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.intDigits = 0;
    }
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero on the magnitude.
void RoundDigits(Decimal &d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.intDigits;
        } else {
            ++d.digits[i];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d = Decimal{};
}

std::string DigitAt(const Decimal &d, int i)
{
    return (i >= 0 && i < static_cast<int>(d.digits.size())) ? std::string(1, d.digits[i]) : "0";
}

// Fixed text of an already rounded decimal with `decimals` places.
std::string Render(const Decimal &d, unsigned decimals)
{
    std::string r;
    if (d.negative)
        r += '-';
    if (d.intDigits <= 0)
        r += '0';
    for (int i = 0; i < d.intDigits; ++i)
        r += DigitAt(d, i);
    if (decimals > 0) {
        r += '.';
        for (unsigned k = 0; k < decimals; ++k)
            r += DigitAt(d, d.intDigits + static_cast<int>(k));
    }
    return r;
}
} // namespace

std::string FixedText(long double x, unsigned decimals)
{
    if (!std::isfinite(x))
        return "0";
    Decimal d = ToDecimal(x);
    RoundDigits(d, d.intDigits + static_cast<int>(decimals));
    return Render(d, decimals);
}

long double RealRound(unsigned decimals, long double x)
{
    if (!std::isfinite(x) || x == 0)
        return 0;
    // The same rounding as of the text below, in integers: the shortest decimal of the value,
    // rounded half away from zero at `decimals`, read back as the nearest double (a quotient
    // of two exact doubles is that).
    const double v = static_cast<double>(x);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view t(buf, res.ptr - buf);
    const size_t e = t.find('e');
    const bool negative = t[0] == '-';
    std::string_view mant = t.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    char digits[32];
    int n = 0;
    for (char c : mant)
        if (c != '.' && n < 32)
            digits[n++] = c;
    while (n > 0 && digits[n - 1] == '0')
        --n;
    int exp = 0;
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), exp);
    const int intDigits = exp + 1;
    if (n - intDigits <= static_cast<int>(decimals))
        return v; // already within the decimals: the value reads back as itself
    const int keep = intDigits + static_cast<int>(decimals);
    if (keep < 0)
        return 0;
    static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (keep <= 15 && decimals <= 22) {
        std::uint64_t m = 0;
        for (int i = 0; i < keep; ++i)
            m = m * 10 + std::uint64_t(digits[i] - '0');
        if (digits[keep] >= '5')
            ++m;
        if (m == 0)
            return 0;
        const double r = double(m) / kPow10[decimals];
        return negative ? -r : r;
    }
    double r = std::strtod(FixedText(x, decimals).c_str(), nullptr);
    return r == 0 ? 0.0L : static_cast<long double>(r);
}

std::string RealToStr(unsigned width, unsigned decimals, bool showDecimals, long double x)
{
    if (!std::isfinite(x))
        return {};
    if (!showDecimals && x == std::trunc(x))
        decimals = 0;
    int precision = (width == 0 || width > 18) ? 18 : static_cast<int>(width);
    Decimal d = ToDecimal(x);
    std::string r;
    if (d.digits.empty()) {
        r = Render(d, decimals);
    } else if (d.intDigits > precision) {
        // More integer digits than the precision holds: exponent form, as the run time does.
        RoundDigits(d, precision);
        int exp = d.intDigits - 1;
        r = d.negative ? "-" : "";
        r += DigitAt(d, 0);
        if (precision > 1) {
            r += '.';
            for (int i = 1; i < precision; ++i)
                r += DigitAt(d, i);
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%+d", exp);
        r += buf;
    } else {
        // Significant digits beyond the precision are rounded away, then zeros fill.
        int keep = std::min(d.intDigits + static_cast<int>(decimals), precision);
        RoundDigits(d, keep);
        r = Render(d, decimals);
    }
    return LeftPad(r, width);
}

std::string MonthString(unsigned index)
{
    static const char *const kNames[12] = {"януари", "февруари", "март",     "април",
                                           "май",    "юни",      "юли",      "август",
                                           "септември", "октомври", "ноември", "декември"};
    if (index < 1 || index > 12)
        return {};
    return Utf8ToCp1251(kNames[index - 1]);
}

std::string DateToANSI(std::string_view s)
{
    return MidStr(s, 7, 10) + "-" + MidStr(s, 4, 5) + "-" + MidStr(s, 1, 2);
}

std::string ANSIToDate(std::string_view s)
{
    return MidStr(s, 9, 10) + "." + MidStr(s, 6, 7) + "." + MidStr(s, 1, 4);
}

namespace {
// Bytes 0x80-0xBF of Windows-1251 would read as Cyrillic letters in the DOS code page;
// they get a plain stand-in before the letters move down.
unsigned char DosStandIn(unsigned char b)
{
    switch (b) {
    case 0xB9: return 'N';                                    // №
    case 0x84: case 0x93: case 0x94: case 0xAB: case 0xBB: return '"'; // „ “ ” « »
    case 0x82: case 0x91: case 0x92: return '\'';             // ‚ ‘ ’
    case 0x96: case 0x97: return '-';                         // – —
    case 0xA0: return ' ';                                    // no-break space
    case 0xA8: return 0xC5 - 64;                              // Ё as Е
    case 0xB8: return 0xE5 - 64;                              // ё as е
    default: return '?';
    }
}
} // namespace

std::string ConvToDOS(std::string_view s)
{
    std::string r(s);
    for (auto &c : r) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 192)
            c = static_cast<char>(b - 64);
        else if (b >= 128)
            c = static_cast<char>(DosStandIn(b));
    }
    return r;
}

std::string ConvToWin(std::string_view s)
{
    std::string r(s);
    for (auto &c : r) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 128 && b <= 191)
            c = static_cast<char>(b + 64);
    }
    return r;
}

std::string PrnTitle(unsigned width, std::string_view s, unsigned char fillCh)
{
    if (s.size() >= width)
        return std::string(s.substr(0, width));
    std::string r(( width - s.size() + 1) / 2, static_cast<char>(fillCh));
    r += s;
    return FillToEnd(r, fillCh, width);
}

std::string PrnStr(unsigned width, std::string_view s, unsigned char fillCh, unsigned char align)
{
    if (s.size() >= width)
        return std::string(s.substr(0, width));
    switch (align) {
    case 'R': case 'r': return LeftPadCh(s, fillCh, width);
    case 'L': case 'l': return FillToEnd(s, fillCh, width);
    default: return PrnTitle(width, s, fillCh);
    }
}

namespace {
std::string PlaceNumber(unsigned width, const std::string &text, unsigned char align)
{
    if (text.size() > width)
        return std::string(width, '*');
    return PrnStr(width, text, ' ', align);
}
} // namespace

std::string PrnInt(unsigned width, int32_t value, unsigned digits, unsigned char align)
{
    return PlaceNumber(width, LeftPad(std::to_string(value), digits), align);
}

std::string PrnReal(unsigned width, unsigned width2, unsigned decimals, unsigned char align,
                    long double x)
{
    return PlaceNumber(width, LeftPad(FixedText(x, decimals), width2), align);
}

} // namespace mirtcore
