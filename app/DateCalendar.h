// The calendar of a date field: a button at the right of the field (and Alt+Down in it)
// opens a month page titled as the field's dialog ("От дата", "До дата") with buttons to the
// previous and next year and month; the day chosen (Enter or a click) becomes the field's
// text "DD.MM.YYYY".
#pragma once

#include <QString>

class QLineEdit;

namespace mirt::shell {

void AddDateCalendar(QLineEdit *field, const QString &title);

} // namespace mirt::shell
