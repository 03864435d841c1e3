/*
 * Builds both outputs: effects get a finished object, music only a function to call.
 */
#include "platform/win32/WinSound.h"

#include "platform/win32/WinMidiOutput.h"
#include "platform/win32/WinWaveOutput.h"

namespace platform::win32 {

WinSound::WinSound() : effects_(MakeWindowsWaveOutput()), music_(&OpenWindowsMidiOutput) {}

}  // namespace platform::win32
