// Exact decimal amounts of the stock and currency reports: quantities and values are kept as
// whole millionths (the finest scale of the ledger's columns), so sums never drift and
// rounding to a kind's decimals is exact, halves away from zero as RealRound does.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

namespace mirt::stock {

class Dec
{
public:
    static constexpr int Scale = 6;
    static constexpr int64_t One = 1000000;

    constexpr Dec() = default;
    static constexpr Dec Raw(int64_t micro)
    {
        Dec d;
        d.mV = micro;
        return d;
    }
    // The nearest millionth of a double (the driver delivers NUMERIC columns as double).
    static Dec FromDouble(double x);
    static Dec FromVariant(const QVariant &v) { return v.isNull() ? Dec() : FromDouble(v.toDouble()); }
    static constexpr Dec Int(int64_t n) { return Raw(n * One); }
    // "12.345", "-0.5"; false for anything else.
    static bool Parse(const QString &text, Dec *out);

    constexpr int64_t micro() const { return mV; }
    double toDouble() const { return double(mV) / double(One); }
    constexpr bool isZero() const { return mV == 0; }

    // Rounded to `decimals` (0..6) places, halves away from zero.
    Dec Round(int decimals) const;
    // this / d rounded to `decimals`; 0 when d is 0.
    Dec Div(Dec d, int decimals) const;
    // this * m / units rounded to `decimals`; 0 when units is 0.
    Dec MulDiv(Dec m, int64_t units, int decimals) const;

    // Fixed text with `decimals` places and "." as separator ("-1.50").
    QString toString(int decimals) const;
    // The DOS cell format "0.00;;#.#": zero gives the empty text.
    QString Format(int decimals) const { return isZero() ? QString() : Round(decimals).toString(decimals); }

    constexpr Dec operator+(Dec o) const { return Raw(mV + o.mV); }
    constexpr Dec operator-(Dec o) const { return Raw(mV - o.mV); }
    constexpr Dec operator-() const { return Raw(-mV); }
    Dec &operator+=(Dec o)
    {
        mV += o.mV;
        return *this;
    }
    Dec &operator-=(Dec o)
    {
        mV -= o.mV;
        return *this;
    }
    constexpr bool operator==(const Dec &o) const = default;
    constexpr auto operator<=>(const Dec &o) const = default;

private:
    int64_t mV = 0;
};

} // namespace mirt::stock
