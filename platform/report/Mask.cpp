/*
 * Turns a number into text by a mask. FormatMask splits the mask at ';', picks a section by the
 * value once rounded, and falls back on the positive section when the one it wants is absent.
 * Parse reads a section into counts of required and optional places, literals and a grouping flag,
 * and Render rounds to those places and joins the pieces. Render gets absolute values, so a minus
 * comes either from FormatMask or from a literal in the negative section.
 */
#include "Mask.h"

#include "MirtLibQt.h"

#include <QStringList>

#include <cmath>

namespace mirt::report {
namespace {

struct Section
{
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool groups = false, hasDigits = false;
    // Literals between the integer placeholders ("### ##0" groups by a blank), each with the
    // number of placeholders to its right; printed only where a digit stands to their left.
    QList<std::pair<QString, int>> intLiterals;
};

// Literals gather in one buffer until the next placeholder or the end tells where they belong:
// prefix, between integer digits, or suffix.
Section Parse(const QString &s)
{
    Section r;
    bool afterPoint = false, seenDigit = false;
    QString literal;
    int intPlaces = 0;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == '"' || c == '\'') {
            int end = s.indexOf(c, i + 1);
            if (end < 0)
                end = int(s.size());
            literal += s.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!seenDigit)
                r.prefix = literal;
            else if (!afterPoint && !literal.isEmpty())
                r.intLiterals.append({literal, intPlaces});
            literal.clear();
            if (!afterPoint)
                ++intPlaces;
            seenDigit = true;
            if (afterPoint) {
                ++r.maxDec;
                // The last '0' after the point sets the decimals that must show: "0.0#" requires 1
                // and allows 2.
                if (c == '0')
                    r.minDec = r.maxDec;
            } else if (c == '0') {
                ++r.minInt;
            }
        } else if (c == '.' && !afterPoint) {
            // A point ahead of the placeholders counts as a digit place, so ".00" still prints a
            // number.
            if (!seenDigit)
                r.prefix = literal, literal.clear();
            seenDigit = true;
            afterPoint = true;
        } else if (c == ',' && seenDigit && !afterPoint) {
            r.groups = true;
        } else {
            literal += c;
        }
    }
    // Counted from the right: placeholders after each literal.
    for (auto &l : r.intLiterals)
        l.second = intPlaces - l.second;
    if (seenDigit)
        r.suffix = literal;
    else
        r.prefix = literal;
    r.hasDigits = seenDigit;
    return r;
}

QString Render(const Section &sec, double absValue, QChar point, QChar thousands)
{
    if (!sec.hasDigits)
        return sec.prefix;
    double v = mirt::RealRound(sec.maxDec, absValue);
    QString digits = QString::number(v, 'f', sec.maxDec);
    QString intPart = digits, decPart;
    int dot = int(digits.indexOf('.'));
    if (dot >= 0) {
        intPart = digits.left(dot);
        decPart = digits.mid(dot + 1);
    }
    // Drops the zeros that stand in '#' places: "0.0#" shows 1.5 as "1.5" and 2 as "2.0".
    while (decPart.size() > sec.minDec && decPart.endsWith('0'))
        decPart.chop(1);
    // With no '0' before the point, a zero integer part is left out: "#.##" shows 0.5 as ".5".
    if (intPart == "0" && sec.minInt == 0)
        intPart.clear();
    while (intPart.size() < sec.minInt)
        intPart.prepend('0');
    if (sec.groups) {
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, thousands);
    } else if (!sec.intLiterals.isEmpty()) {
        const qsizetype digits = intPart.size();
        qsizetype inserted = 0;
        // Goes from the rightmost literal to the left and stops where no digit would stand before
        // it. "# ### ##0" with 1234567 inserts at 4, then at 1, giving "1 234 567"; with 123 it
        // inserts nothing.
        for (auto it = sec.intLiterals.crbegin(); it != sec.intLiterals.crend(); ++it) {
            if (it->second >= digits)
                break;
            intPart.insert(intPart.size() - it->second - inserted, it->first);
            inserted += it->first.size();
        }
    }
    QString r = sec.prefix + intPart;
    if (!decPart.isEmpty())
        r += point + decPart;
    return r + sec.suffix;
}

} // namespace

QString FormatMask(const QString &mask, double value, QChar decimalPoint, QChar thousands)
{
    if (!std::isfinite(value))
        return QString();
    QStringList parts = mask.split(';');
    const Section pos = Parse(parts[0]);
    if (mask.isEmpty())
        return QString::number(value, 'g', 15);
    // Zero is what prints as zero at the positive section's decimals.
    const bool zero = mirt::RealRound(pos.maxDec, std::fabs(value)) == 0;
    if (zero && parts.size() >= 3)
        return Render(Parse(parts[2]), 0, decimalPoint, thousands);
    if (value < 0 && !zero) {
        // An empty negative section ("0.00;;#.#") takes the positive one with a minus.
        if (parts.size() >= 2 && !parts[1].isEmpty())
            return Render(Parse(parts[1]), -value, decimalPoint, thousands);
        return "-" + Render(pos, -value, decimalPoint, thousands);
    }
    // The absolute value also covers a negative that rounds to zero: -0.004 under "0.00" prints
    // "0.00" without a minus.
    return Render(pos, std::fabs(value), decimalPoint, thousands);
}

} // namespace mirt::report
