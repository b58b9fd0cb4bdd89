// Amounts as the database keeps them: NUMERIC(18,4), whole ten-thousandths.
#pragma once

#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace mirt::db {

inline constexpr double kAmountUnit = 10000.0;

// The ten-thousandths of an amount read from the database.
inline qint64 AmountUnits(double amount)
{
    return std::llround(amount * kAmountUnit);
}

// RealRound of an amount of `units` ten-thousandths to `decimals` places, as a count of the
// smallest unit of those places (halves away from zero), made in integers. False, with nothing
// set, where the amount's decimal would not be exact (15 digits or more) or `decimals` is over 4.
inline bool RoundUnits(qint64 units, int decimals, qint64 *rounded)
{
    constexpr qint64 kExact = 1000000000000000;
    static constexpr qint64 kDiv[] = {10000, 1000, 100, 10, 1};
    if (decimals < 0 || decimals > 4 || units <= -kExact || units >= kExact)
        return false;
    const qint64 d = kDiv[decimals];
    const qint64 c = ((units < 0 ? -units : units) + d / 2) / d;
    *rounded = units < 0 ? -c : c;
    return true;
}

// The digits of an amount of `magnitude` smallest units of `decimals` places, with a minus
// when `negative` ("-1234.50" for 123450 at 2), as the library's formatter writes an amount it
// holds exactly, without its round trip through text. Writes into `buf`, of at least 24 chars
// for a magnitude below 10^18, and returns the length.
inline int ScaledText(bool negative, qint64 magnitude, int decimals, char *buf)
{
    char digits[24];
    int at = 24;
    for (int k = 0; k < decimals; ++k, magnitude /= 10)
        digits[--at] = char('0' + magnitude % 10);
    if (decimals > 0)
        digits[--at] = '.';
    do {
        digits[--at] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        digits[--at] = '-';
    std::memcpy(buf, digits + at, size_t(24 - at));
    return 24 - at;
}

} // namespace mirt::db
