// The one output format of the game's sound streams, shared by the mixer, the wave
// bank and the music renderer.
#pragma once

#include <cstddef>

namespace platform::audio {

// The effects are made at 44.1 kHz, so they reach the device sample for sample.
inline constexpr int kDeviceRate = 44100;
inline constexpr int kDeviceChannels = 2;  // interleaved stereo, signed 16-bit

// Music and effects go to the sound server as two streams, which it mixes. The
// effects stream asks for 441 frames (10 ms) at a time, so an effect asked for now
// is in the next buffer; it runs only while an effect sounds.
inline constexpr int kEffectBufferFrames = 441;
// The music is rendered well ahead, so its stream can take 8192 frames (186 ms) a
// time and wake the machine a few times a second instead of hundreds.
inline constexpr int kMusicBufferFrames = 8192;

// Fades that keep a cut sound from clicking: a replaced effect, a stopped effect
// or stopped music reach silence over this many frames (about 5.8 ms).
inline constexpr std::size_t kFadeFrames = 256;

}  // namespace platform::audio
