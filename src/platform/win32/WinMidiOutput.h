// Windows' own MIDI synthesiser (the MIDI mapper, usually the GS wavetable synth) as
// the music player's output.
#pragma once

#include <memory>

#include "platform/win32/MidiOutput.h"

namespace platform::win32 {

// The mapper's output; nothing, after one line on standard error, when the system
// has no MIDI output or it cannot be opened: the music is then silent.
std::unique_ptr<MidiOutput> OpenWindowsMidiOutput();

}  // namespace platform::win32
