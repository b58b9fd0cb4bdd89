// Date fields "dd.mm.yyyy" typed over a mask, in every form: the field always shows the two dots,
// each digit typed takes the place of the character at the cursor (blank or digit), and a field
// entered with the keyboard puts the cursor on its first blank, so that "  .12.2026" takes the
// day as it is typed. Only digits and blanks are accepted; a partly filled or empty field is
// still left normally (editingFinished).
//
//     QLineEdit *d = mirt::widgets::DateEdit(this);   // or UseDateMask(existingEdit)
//     d->setText("  .12.2026");
//     mirt::widgets::DateText(d);                     // "  .12.2026" (text() drops the blanks)
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace mirt::widgets {

void UseDateMask(QLineEdit *edit);
QLineEdit *DateEdit(QWidget *parent = nullptr);
// What the field shows, blanks included ("  .  .    " when empty).
QString DateText(const QLineEdit *edit);

} // namespace mirt::widgets
