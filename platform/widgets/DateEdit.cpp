#include "DateEdit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace mirt::widgets {

void UseDateMask(QLineEdit *edit)
{
    // "#" rather than "9": Qt counts a "9" position left blank as unacceptable input, and such a
    // field would never report that it was left; the validator keeps the signs "#" allows out.
    edit->setInputMask(QStringLiteral("##.##.####; "));
    static const QRegularExpression digits(QStringLiteral("[0-9 ]{2}\\.[0-9 ]{2}\\.[0-9 ]{4}"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
}

QLineEdit *DateEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    UseDateMask(e);
    return e;
}

QString DateText(const QLineEdit *edit) { return edit->displayText(); }

} // namespace mirt::widgets
