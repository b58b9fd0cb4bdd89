// The amount in Bulgarian words for invoices, notes and cash orders ("СЛОВОМ:").
#pragma once

#include <QString>

#include <cstdint>

namespace mirt::docs {

enum class GroupKind { Billions, Millions, Thousands, Units };

// The words of one group of three digits ("000".."999") with its group word and a trailing
// blank; `before` is the text the higher groups produced (it decides the joining "и").
QString GroupToWords(GroupKind kind, const QString &group, const QString &before = QString());

// The words of a whole number of leva; empty for 0. withSign: a negative value gets
// "минус " (invoices and notes); without it the sign is ignored (cash orders).
// Values up to 999 999 999 999 are written in words; larger ones as digits.
QString AmountToWords(std::int64_t value, bool withSign = true);

// The printed amount: words of the leva + " лв." and, when there are stotinki,
// " и " + their number + " ст.". The total is rounded to 2 decimals first, so the
// stotinki never reach 100; a negative total below one lev keeps its sign.
QString AmountWithStotinki(double total, bool withSign = true);

} // namespace mirt::docs
