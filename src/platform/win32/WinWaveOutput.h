// PlaySound from memory as the effects' output.
#pragma once

#include <memory>

#include "platform/win32/WaveOutput.h"

namespace platform::win32 {

// Says in one line, at the first sound, when the system has no wave output.
std::unique_ptr<WaveOutput> MakeWindowsWaveOutput();

}  // namespace platform::win32
