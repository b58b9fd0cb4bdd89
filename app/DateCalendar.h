// The calendar of a date field: a button at the right of the field (and Alt+Down in it)
// opens a month page titled as the field's dialog ("От дата", "До дата") with buttons to the
// previous and next year and month; the day chosen (Enter or a click) becomes the field's
// text "DD.MM.YYYY".
#pragma once

#include <QDate>
#include <QLineEdit>
#include <QString>

namespace mirt::shell {

void AddDateCalendar(QLineEdit *field, const QString &title);
// The field's property that is true while its calendar is open.
inline constexpr const char *kCalendarOpen = "mirtCalendarOpen";

// The program's date field where a form holds a date value: dd.mm.yyyy typed over the mask
// (platform/widgets/DateEdit.h) and the calendar above, with the value's get and set.
class TDateField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TDateField(const QString &title, QWidget *parent = nullptr);
    // Invalid while the text is no whole date.
    QDate date() const;
    void setDate(const QDate &date);

signals:
    // A whole date typed, chosen or set.
    void dateChanged(const QDate &date);
};

} // namespace mirt::shell
