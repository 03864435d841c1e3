// The ALSA library prints its own lines on standard error when there is no sound
// card (eight of them before SDL gives up on it); the game says it in one line of
// its own instead.
#pragma once

namespace platform::audio {

// Routes the ALSA library's messages to nowhere, if the library is on the system.
// Call before SDL opens its audio drivers.
void SilenceAlsaMessages();

}  // namespace platform::audio
