// libpulse, reached at run time like SDL and FluidSynth: the client library that both
// PulseAudio and PipeWire's pulse server speak. Only the sound thread calls it
// (PulseStreams.h).
#pragma once

#include <pulse/pulseaudio.h>

#include <functional>
#include <string>

namespace platform::audio {

// Every libpulse function the game calls.
#define ZENTROVA_PULSE_FUNCTIONS(X)                                                                  \
    X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_start)           \
    X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_get_api) X(pa_threaded_mainloop_lock)        \
    X(pa_threaded_mainloop_unlock)                                                                   \
    X(pa_proplist_new) X(pa_proplist_free) X(pa_proplist_sets)                                       \
    X(pa_context_new_with_proplist) X(pa_context_unref) X(pa_context_connect) X(pa_context_disconnect) \
    X(pa_context_set_state_callback) X(pa_context_get_state)                                         \
    X(pa_stream_new_with_proplist) X(pa_stream_unref) X(pa_stream_connect_playback)                  \
    X(pa_stream_disconnect) X(pa_stream_set_state_callback) X(pa_stream_set_write_callback)          \
    X(pa_stream_get_state) X(pa_stream_begin_write) X(pa_stream_write) X(pa_stream_cork)             \
    X(pa_operation_unref)

// Named as in <pulse/pulseaudio.h>: pulse->pa_stream_cork(stream, 1, nullptr, nullptr).
struct PulseLibrary {
#define ZENTROVA_PULSE_MEMBER(name) decltype(&::name) name;
    ZENTROVA_PULSE_FUNCTIONS(ZENTROVA_PULSE_MEMBER)
#undef ZENTROVA_PULSE_MEMBER
};

// The system's libpulse.so.0, loaded at the first call and kept for the program's
// life; null when it is missing or lacks one of the functions.
const PulseLibrary* Pulse();

// The table filled by `find` (a function's address by its name, or null); false
// when any one is missing, which is then named in *missing. For the tests.
bool FindPulseFunctions(const std::function<void*(const char*)>& find, PulseLibrary& pulse, std::string* missing);

}  // namespace platform::audio
