// The screen side of the Prompter: message boxes, input boxes and a modeless progress window.
#pragma once

#include "Prompt.h"

namespace mirt {

// Installs the message-box prompter unless another one is installed (tests keep theirs).
void UsePromptBoxes();
// The message-box prompter itself (for a prompter that adds its own progress windows).
Prompter &PromptBoxes();

} // namespace mirt
