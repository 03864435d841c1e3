// Libraries under the sound code print lines of their own on standard error: the
// ALSA library when there is no sound card (eight of them before SDL gives up on
// it), libinstpatch through GLib's log when FluidSynth offers it a soundfont it
// cannot read. The game says what matters in one line of its own instead. Both
// libraries are reached at run time (SDL and FluidSynth load them), so the game
// does the same rather than link them.
#pragma once

namespace platform::audio {

// Routes the ALSA library's messages to nowhere, if the library is on the system.
// Call before SDL opens its audio drivers.
void SilenceAlsaMessages();

// While it lives, GLib's default-domain warnings and criticals go nowhere.
class QuietGLibLog {
public:
    QuietGLibLog();
    ~QuietGLibLog();
    QuietGLibLog(const QuietGLibLog&) = delete;
    QuietGLibLog& operator=(const QuietGLibLog&) = delete;

private:
    unsigned handler_ = 0;
};

}  // namespace platform::audio
