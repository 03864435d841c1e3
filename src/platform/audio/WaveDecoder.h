// Turns the bytes of a WAV file into a sound in the device's format, once, so that
// playing it later is only a request to the mixer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/audio/OutputMixer.h"

namespace platform::audio {

// Longest sound kept (30 s, 5.3 MB in the device's format): a small file that
// claims a tiny sample rate must not expand into gigabytes.
inline constexpr std::size_t kMaxSoundFrames = 30 * 44100;

// Nothing when the bytes are no WAV SDL can read, a chunk claims more bytes than
// there are, the sound has no frame at all or is longer than the cap.
std::optional<Sound> DecodeWave(const std::string& bytes);

}  // namespace platform::audio
