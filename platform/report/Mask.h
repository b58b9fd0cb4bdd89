// Number masks of the print layouts: "#,##0.00;-#,##0.00;" prints 1234.5 as "1 234.50",
// -2 as "-2.00" and zero as nothing (an empty third section).
#pragma once

#include <QString>

namespace mirt::report {

// Sections "positive;negative;zero". In a section '0' is a digit always shown, '#' a digit
// shown when significant, '.' the decimal point, ',' (in the integer part) asks for thousands
// groups; other characters and quoted text are kept before or after the number. With one
// section, or with an empty negative section ("0.00;;#.#"), a negative number gets a leading
// '-'; a negative or zero section without digit placeholders prints as written (so an empty
// zero section prints nothing).
QString FormatMask(const QString &mask, double value, QChar decimalPoint = QChar('.'),
                   QChar thousands = QChar(' '));

} // namespace mirt::report
