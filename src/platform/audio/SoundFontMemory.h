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

// Loads the soundfont in `bytes` into `synth`, which must have none; false when
// FluidSynth refuses it. The synthesiser keeps the bytes while it lives (or until it
// is given others), as it may read from them whenever a note needs an instrument.
bool LoadSoundFontFromMemory(_fluid_synth_t* synth, std::shared_ptr<const std::string> bytes);

}  // namespace platform::audio
