// The arrow keys of a radio group check the button they move to, as the accountant's keyboard
// expects of a choice: Qt's own arrows (in a group box of its own) only moved the focus, so a
// choice made with the keys was never taken.
#pragma once

class QButtonGroup;

namespace mirt::widgets {

void ArrowsCheckRadios(QButtonGroup *group);

} // namespace mirt::widgets
