// Any bytes as the soundfont: loaded from memory (FluidSynth opens no file), and
// when taken, a note rendered, which makes FluidSynth read its samples.
#include <fluidsynth.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/SoundFontMemory.h"

namespace {

struct Synth {
    Synth() {
        fluid_set_log_function(FLUID_PANIC, nullptr, nullptr);
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", 22050);
        synth = new_fluid_synth(settings);
    }
    fluid_settings_t* settings;
    fluid_synth_t* synth;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and reused for all later ones, so each run has to leave it without
    // a font or sounding notes.
    static Synth one;
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    if (!platform::audio::LoadSoundFontFromMemory(one.synth, std::move(bytes))) return 0;
    // The result is ignored because a font need not have bank 0, program 0.
    fluid_synth_program_select(one.synth, 0, fluid_sfont_get_id(fluid_synth_get_sfont(one.synth, 0)), 0, 0);
    fluid_synth_noteon(one.synth, 0, 60, 100);
    std::array<std::int16_t, 2 * 256> out{};
    // Interleaved stereo: left starts at index 0, right at 1, and both step by 2, so 256 frames
    // fill the 512 values.
    fluid_synth_write_s16(one.synth, 256, out.data(), 0, 2, out.data(), 1, 2);
    // Ends the voices first, so that none still uses the font's samples when it is unloaded.
    fluid_synth_system_reset(one.synth);
    while (fluid_synth_sfcount(one.synth) > 0)
        fluid_synth_sfunload(one.synth, fluid_sfont_get_id(fluid_synth_get_sfont(one.synth, 0)), 1);
    return 0;
}
