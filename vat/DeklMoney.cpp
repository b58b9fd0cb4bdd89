#include "DeklMoney.h"

#include <cmath>

namespace mirt::vat {

namespace {

qint64 Pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// num / den rounded half away from zero (den > 0).
qint64 DivHalfAway(__int128 num, __int128 den)
{
    const bool neg = num < 0;
    if (neg)
        num = -num;
    __int128 q = num / den;
    if ((num % den) * 2 >= den)
        ++q;
    return qint64(neg ? -q : q);
}

} // namespace

Money Money::FromDouble(double x)
{
    if (!std::isfinite(x))
        return {};
    return FromMicro(std::llround(x * double(kScale)));
}

bool Money::Parse(const QString &text, Money *out)
{
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        neg = t[i++] == '-';
    qint64 whole = 0, frac = 0;
    int fracDigits = 0, digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == '.' || c == ',') {
            if (point)
                return false;
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            if (!point) {
                if (whole > 999999999999LL)
                    return false;
                whole = whole * 10 + (c.unicode() - '0');
            } else if (fracDigits < 6) {
                frac = frac * 10 + (c.unicode() - '0');
                ++fracDigits;
            }
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const qint64 micro = whole * kScale + frac * Pow10(6 - fracDigits);
    *out = FromMicro(neg ? -micro : micro);
    return true;
}

Money Money::round(int decimals) const
{
    if (decimals >= 6)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const qint64 unit = Pow10(6 - decimals);
    return FromMicro(DivHalfAway(mMicro, unit) * unit);
}

Money Money::MulRound(Money a, Money b, int decimals)
{
    decimals = qBound(0, decimals, 6);
    const qint64 unit = Pow10(6 - decimals);
    // a·b in millionths² → millionths of the rounded unit
    const __int128 prod = __int128(a.mMicro) * b.mMicro;
    return FromMicro(DivHalfAway(prod, __int128(kScale) * unit) * unit);
}

Money Money::MulAddRound(Money a, Money b, Money c, int decimals)
{
    decimals = qBound(0, decimals, 6);
    const qint64 unit = Pow10(6 - decimals);
    const __int128 sum = __int128(a.mMicro) * b.mMicro + __int128(c.mMicro) * kScale;
    return FromMicro(DivHalfAway(sum, __int128(kScale) * unit) * unit);
}

Money Money::DivRound(Money a, Money b, int decimals)
{
    if (b.mMicro == 0)
        return {};
    decimals = qBound(0, decimals, 6);
    const qint64 unit = Pow10(6 - decimals);
    __int128 num = __int128(a.mMicro) * kScale;
    __int128 den = __int128(b.mMicro) * unit;
    if (den < 0) {
        den = -den;
        num = -num;
    }
    return FromMicro(DivHalfAway(num, den) * unit);
}

QString Money::text(int decimals) const
{
    decimals = qBound(0, decimals, 6);
    const qint64 r = round(decimals).mMicro;
    const qint64 a = r < 0 ? -r : r;
    QString s = QString::number(a / kScale);
    if (decimals > 0) {
        const qint64 frac = (a % kScale) / Pow10(6 - decimals);
        s += '.' + QString::number(frac).rightJustified(decimals, '0');
    }
    return r < 0 ? '-' + s : s;
}

} // namespace mirt::vat
