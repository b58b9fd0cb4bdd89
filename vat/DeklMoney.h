// Money of the VAT return: exact millionths of a lev in 64 bits (the scale of the return's
// table columns), so that sums never drift; rounding is half away from zero, never -0, as the
// program's RealRound rounds.
#pragma once

#include <QString>
#include <QtGlobal>

namespace mirt::vat {

class Money
{
public:
    static constexpr qint64 kScale = 1000000;

    constexpr Money() = default;
    static constexpr Money FromMicro(qint64 micro)
    {
        Money m;
        m.mMicro = micro;
        return m;
    }
    static constexpr Money Units(qint64 leva) { return FromMicro(leva * kScale); }
    // The nearest millionth of a value read from the database or typed.
    static Money FromDouble(double x);
    // A typed number: digits with an optional sign and one "." or ","; false when not a number.
    static bool Parse(const QString &text, Money *out);

    constexpr qint64 micro() const { return mMicro; }
    double toDouble() const { return double(mMicro) / double(kScale); }
    constexpr bool isZero() const { return mMicro == 0; }

    // Rounded half away from zero to 0..6 decimals.
    Money round(int decimals) const;
    // a × b and a / b rounded to the decimals (b = 0 gives 0).
    static Money MulRound(Money a, Money b, int decimals);
    static Money DivRound(Money a, Money b, int decimals);
    // a × b + c rounded once to the decimals.
    static Money MulAddRound(Money a, Money b, Money c, int decimals);

    // Fixed text with the decimals (rounded first), "." as separator, "-" for negatives only.
    QString text(int decimals = 2) const;

    constexpr Money operator-() const { return FromMicro(-mMicro); }
    constexpr Money operator+(Money o) const { return FromMicro(mMicro + o.mMicro); }
    constexpr Money operator-(Money o) const { return FromMicro(mMicro - o.mMicro); }
    Money &operator+=(Money o)
    {
        mMicro += o.mMicro;
        return *this;
    }
    Money &operator-=(Money o)
    {
        mMicro -= o.mMicro;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

private:
    qint64 mMicro = 0;
};

inline Money Max(Money a, Money b) { return a < b ? b : a; }
inline Money Min(Money a, Money b) { return a < b ? a : b; }

} // namespace mirt::vat
