// The program's root: runs the whole game on a platform until the player ends it.
#pragma once

#include "platform/Platform.h"

namespace ProgMain {

int RunProgram(platform::Platform& os);

// Makes os the platform and routes its events to FrmMain's handlers; resets the
// record of an ending.
void AttachPlatform(platform::Platform& os);

}  // namespace ProgMain
