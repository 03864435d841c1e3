// A soundfont handed to FluidSynth from memory. FluidSynth reads a soundfont
// through its loader's file callbacks, also later, when it loads an instrument's
// samples on demand; here those callbacks read from bytes the game has read and
// checked once, so the file on disk can change or vanish without FluidSynth ever
// noticing, and no path is opened.
#pragma once

#include <memory>
#include <string>

struct _fluid_synth_t;

namespace platform::audio {

// Loads the soundfont in `bytes` into `synth`; false when FluidSynth refuses it.
// The synthesiser reads from `bytes` for as long as anyone keeps them: a caller that
// lets FluidSynth load samples on demand keeps its copy of the pointer while the
// synthesiser lives (once they are gone, such loads fail and the notes are silent).
bool LoadSoundFontFromMemory(_fluid_synth_t* synth, std::shared_ptr<const std::string> bytes);

}  // namespace platform::audio
