// FluidSynth, loaded when the music first needs it rather than linked: it brings
// about ten libraries of its own (JACK, PulseAudio's simple API, libinstpatch,
// readline...), which would otherwise be loaded and linked before the game's window
// shows. The music thread loads it; the game's code calls it through this table.
#pragma once

#include <fluidsynth.h>

#include <string>

namespace platform::audio {

// Every FluidSynth function the game and its tests call.
#define ZENTROVA_FLUIDSYNTH_FUNCTIONS(X)                                                          \
    X(fluid_set_log_function)                                                                     \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setnum) \
    X(fluid_settings_setstr)                                                                      \
    X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_get_settings) X(fluid_synth_sfcount)   \
    X(fluid_synth_add_sfloader) X(fluid_synth_sfload) X(fluid_synth_all_sounds_off)               \
    X(fluid_synth_write_s16) X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_program_change) \
    X(fluid_synth_get_sfont) X(fluid_sfont_get_id) X(fluid_synth_sfunload)                        \
    X(new_fluid_defsfloader) X(new_fluid_sfloader) X(delete_fluid_sfloader) X(fluid_sfloader_set_callbacks) \
    X(fluid_sfloader_set_data) X(fluid_sfloader_get_data)                                         \
    X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add_mem) X(fluid_player_seek)       \
    X(fluid_player_play) X(fluid_player_get_status)

// Named as in <fluidsynth.h>: fluid->new_fluid_synth(settings).
struct FluidSynthLibrary {
#define ZENTROVA_FLUIDSYNTH_MEMBER(name) decltype(&::name) name;
    ZENTROVA_FLUIDSYNTH_FUNCTIONS(ZENTROVA_FLUIDSYNTH_MEMBER)
#undef ZENTROVA_FLUIDSYNTH_MEMBER
};

// The library, loaded on the first call from any thread and kept for the life of the
// program; nullptr when it cannot be loaded, with the reason in *why. A program that
// links FluidSynth itself gets the same library.
const FluidSynthLibrary* LoadFluidSynth(std::string* why = nullptr);

}  // namespace platform::audio
