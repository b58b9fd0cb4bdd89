// A statement's processing run on the screen: the hourglass and the progress window while it
// runs, then a failed run's message (with a beep for an error).
#pragma once

#include "SprAnDate.h"

namespace mirt::accounts {

RunResult RunWithProgress(const std::function<RunResult(const Progress &)> &run);

} // namespace mirt::accounts
