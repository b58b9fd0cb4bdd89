#include "AmountWords.h"

#include "MirtLibQt.h"

#include <QStringList>

#include <cmath>

namespace mirt::docs {

namespace {

const char *const kUnits[20] = {"",           "един",          "два",
                                "три",        "четири",        "пет",
                                "шест",       "седем",         "осем",
                                "девет",      "десет",         "единадесет",
                                "дванадесет", "тринадесет",    "четиринадесет",
                                "петнадесет", "шестнадесет",   "седемнадесет",
                                "осемнадесет", "деветнадесет"};
// The computed legal text is written correctly: "шестстотин".
const char *const kHundreds[10] = {"",           "сто",        "двеста",    "триста",
                                   "четиристотин", "петстотин", "шестстотин", "седемстотин",
                                   "осемстотин", "деветстотин"};

QString Unit(int n, bool feminine)
{
    if (feminine && n == 1)
        return QStringLiteral("една");
    if (feminine && n == 2)
        return QStringLiteral("две");
    return QString::fromUtf8(kUnits[n]);
}

QString Collapse(const QString &s) { return s.simplified(); }

} // namespace

QString GroupToWords(GroupKind kind, const QString &group, const QString &before)
{
    const int g = group.toInt();
    const int hundreds = g / 100, rest = g % 100, units = g % 10;
    const bool feminine = kind == GroupKind::Thousands;
    QStringList words;
    if (hundreds != 0)
        words << QString::fromUtf8(kHundreds[hundreds]);
    if (rest > 19) {
        words << QString::fromUtf8(kUnits[rest / 10]) + QStringLiteral("десет");
        if (units != 0)
            words << Unit(units, feminine);
    } else if (rest != 0) {
        words << Unit(rest, feminine);
    }
    if (!words.isEmpty() && (words.size() > 1 || !Collapse(before).isEmpty()))
        words.insert(words.size() - 1, QStringLiteral("и"));
    QString text = words.join(' ');
    switch (kind) {
    case GroupKind::Billions:
        text += QStringLiteral(" милиарда");
        break;
    case GroupKind::Millions:
        text += g == 1 ? QStringLiteral(" милион") : QStringLiteral(" милиона");
        break;
    case GroupKind::Thousands:
        text += g == 1 ? QStringLiteral(" хиляда") : QStringLiteral(" хиляди");
        break;
    case GroupKind::Units:
        break;
    }
    return text + ' ';
}

QString AmountToWords(std::int64_t value, bool withSign)
{
    if (value == 0)
        return {};
    // 64-bit magnitude: the amounts of a company can pass 2 147 483 647.
    const std::uint64_t abs = value < 0 ? std::uint64_t(0) - std::uint64_t(value)
                                        : std::uint64_t(value);
    const QString prefix = value < 0 && withSign ? QStringLiteral("минус ") : QString();
    if (abs > 999999999999ULL)
        return prefix + QString::number(abs);
    const QString digits = QString::number(abs).rightJustified(12, '0');
    const QString bil = digits.mid(0, 3), mil = digits.mid(3, 3), th = digits.mid(6, 3),
                  un = digits.mid(9, 3);
    QString text;
    if (bil.toInt() != 0)
        text = abs <= 1999999999ULL ? QStringLiteral("милиард ")
                                    : GroupToWords(GroupKind::Billions, bil, text);
    if (mil.toInt() != 0)
        text = abs <= 1999999ULL ? QStringLiteral("милион ")
                                 : text + GroupToWords(GroupKind::Millions, mil, text);
    if (th.toInt() != 0)
        text = abs <= 1999ULL ? QStringLiteral("хиляда ")
                              : text + GroupToWords(GroupKind::Thousands, th, text);
    if (un.toInt() != 0)
        text += GroupToWords(GroupKind::Units, un, text);
    return prefix + Collapse(text);
}

QString AmountWithStotinki(double total, bool withSign)
{
    // Round to stotinki first and carry, so 10.996 prints as 11 leva, never " и 100 ст.".
    const double rounded = mirt::RealRound(2, total);
    const double absRounded = std::fabs(rounded);
    const auto cents = static_cast<std::int64_t>(std::llround(absRounded * 100.0));
    const std::int64_t leva = cents / 100;
    const int st = int(cents % 100);
    QString words = AmountToWords(rounded < 0 ? -leva : leva, withSign);
    if (withSign && rounded < 0 && leva == 0)
        words = QStringLiteral("минус");
    QString text = words + QStringLiteral(" лв.");
    if (st != 0)
        text += QStringLiteral(" и ") + QString::number(st) + QStringLiteral(" ст.");
    return text;
}

} // namespace mirt::docs
