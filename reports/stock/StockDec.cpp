#include "StockDec.h"

#include <algorithm>
#include <cmath>

namespace mirt::stock {

namespace {
using i128 = __int128;

constexpr int64_t Pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// n / d rounded half away from zero.
i128 DivRound(i128 n, i128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool neg = n < 0;
    if (neg)
        n = -n;
    i128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    return neg ? -q : q;
}
} // namespace

Dec Dec::FromDouble(double x)
{
    if (!std::isfinite(x))
        return {};
    return Raw(std::llround(x * double(One)));
}

bool Dec::Parse(const QString &text, Dec *out)
{
    QString t = text.trimmed();
    t.replace(',', '.');
    if (t.isEmpty())
        return false;
    bool neg = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        neg = t.startsWith('-');
        t = t.mid(1);
    }
    const int dot = t.indexOf('.');
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    for (QChar c : whole + frac)
        if (!c.isDigit())
            return false;
    if (whole.size() > 12)
        return false;
    int64_t v = whole.isEmpty() ? 0 : whole.toLongLong() * One;
    // Digits past the sixth are rounded, not cut.
    const bool up = frac.size() > Scale && frac.at(Scale) >= '5';
    frac = frac.left(Scale).leftJustified(Scale, '0');
    v += frac.toLongLong() + (up ? 1 : 0);
    *out = Raw(neg ? -v : v);
    return true;
}

Dec Dec::Round(int decimals) const
{
    if (decimals >= Scale)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t unit = Pow10(Scale - decimals);
    return Raw(int64_t(DivRound(mV, unit)) * unit);
}

Dec Dec::Div(Dec d, int decimals) const
{
    if (d.mV == 0)
        return {};
    decimals = std::clamp(decimals, 0, Scale);
    // (a / b) in units of 10^-decimals, then back to millionths.
    const i128 q = DivRound(i128(mV) * Pow10(decimals), d.mV);
    return Raw(int64_t(q * Pow10(Scale - decimals)));
}

Dec Dec::MulDiv(Dec m, int64_t units, int decimals) const
{
    if (units == 0)
        return {};
    decimals = std::clamp(decimals, 0, Scale);
    const i128 num = i128(mV) * m.mV * Pow10(decimals);
    const i128 den = i128(One) * One * units;
    return Raw(int64_t(DivRound(num, den) * Pow10(Scale - decimals)));
}

QString Dec::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, Scale);
    const Dec r = Round(decimals);
    const bool neg = r.mV < 0;
    const int64_t a = neg ? -r.mV : r.mV;
    QString s = QString::number(a / One);
    if (decimals > 0) {
        const int64_t frac = (a % One) / Pow10(Scale - decimals);
        s += '.' + QString::number(frac).rightJustified(decimals, '0');
    }
    return neg ? '-' + s : s;
}

} // namespace mirt::stock
