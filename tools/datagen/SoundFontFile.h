// A tiny but complete SoundFont 2 file: one preset (bank 0, program 0) over one
// instrument over one looped sample of a sine. The seed from which the soundfont
// fuzzer starts; FluidSynth loads and plays it.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

std::vector<std::uint8_t> TinySoundFont();

}  // namespace datagen
