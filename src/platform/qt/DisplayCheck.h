// Qt aborts, with six lines and status 134, when it cannot reach the display it
// wants. The game checks first, so that it can say what is wrong in one line and end
// with status 1.
#pragma once

#include <string>

namespace platform {

// Empty when the display Qt will use answers (or Qt needs none: offscreen, vnc...);
// else the reason, for the line the game prints before it ends.
std::string DisplayProblem();

}  // namespace platform
