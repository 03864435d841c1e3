// The one output format of the game's sound device, shared by the mixer, the wave
// bank and the music renderer.
#pragma once

#include <cstddef>

namespace platform::audio {

// The effects are made at 44.1 kHz, so they reach the device sample for sample.
inline constexpr int kDeviceRate = 44100;
inline constexpr int kDeviceChannels = 2;  // interleaved stereo, signed 16-bit
// 441 frames are 10 ms: an effect asked for now is mixed into the next buffer.
inline constexpr int kDeviceBufferFrames = 441;

// Fades that keep a cut sound from clicking: a replaced effect, a stopped effect
// or stopped music reach silence over this many frames (about 5.8 ms).
inline constexpr std::size_t kFadeFrames = 256;

}  // namespace platform::audio
