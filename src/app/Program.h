// Runs the whole game on a platform until the player ends it; returns the exit status.
#pragma once

#include "platform/Platform.h"

namespace ProgMain {

int RunProgram(platform::Platform& os);

}  // namespace ProgMain
