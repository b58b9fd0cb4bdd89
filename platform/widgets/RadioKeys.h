// The arrow keys of a radio group check the button they move to, as the accountant's keyboard
// expects of a choice: Qt's own arrows (in a group box of its own) only moved the focus, so a
// choice made with the keys was never taken.
#pragma once

class QButtonGroup;
class QWidget;

namespace mirt::widgets {

void ArrowsCheckRadios(QButtonGroup *group);
// Every radio button of the form (in a group, or exclusive beside its siblings); once the form
// has its buttons.
void ArrowsCheckRadios(QWidget *form);

} // namespace mirt::widgets
