// What the device callback plays: the rendered music from its ring plus one sound
// effect, added with saturation. The game thread talks to it only through atomics
// (a new effect, a stop), so the callback never holds a lock anyone waits for and
// the game never waits for the callback. Plain C++: the tests drive it directly.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/MusicRing.h"

namespace platform::audio {

// A sound in the device's format: interleaved stereo frames at the device rate.
struct Sound {
    std::vector<std::int16_t> samples;
    std::size_t Frames() const { return samples.size() / 2; }
};

class OutputMixer {
public:
    static constexpr std::size_t kMaxSounds = 32;

    explicit OutputMixer(std::size_t musicFrames);

    // Game thread. Keeps the sound for the mixer's life; its id, or 0 when all
    // kMaxSounds places are taken.
    std::uint32_t AddSound(Sound sound);
    // Starts sound `id` (from AddSound) at once, replacing the one playing, which
    // fades out; id 0 only stops. Returns the request's serial for EffectSounding.
    std::uint32_t PlayEffect(std::uint32_t id, bool loop);
    // True while the request `serial` has not yet been heard to its end.
    bool EffectSounding(std::uint32_t serial) const;
    // Fades out and drops every music frame written so far. The music writer must
    // not write meanwhile (the music thread's lock covers both).
    void StopMusic();
    // True until the callback has dropped what was written before the last StopMusic.
    bool MusicStopPending() const { return music_.ReadPosition() < musicStopAt_.load(std::memory_order_relaxed); }
    MusicRing& Music() { return music_; }

    // Device callback: fills `frames` stereo frames.
    void Mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        std::uint32_t id = 0;  // 0: silent
        std::size_t position = 0;
        bool loop = false;
        std::size_t fadeLeft = 0;  // frames to silence while fading out, else 0
    };
    static constexpr std::size_t kBlockFrames = 512;

    void TakeRequests();
    void MixMusic(std::int32_t* sum, std::size_t frames);
    void MixVoice(Voice& voice, std::int32_t* sum, std::size_t frames);

    std::array<Sound, kMaxSounds> sounds_;
    std::uint32_t soundCount_ = 0;  // the game thread's
    MusicRing music_;

    // Game thread to callback: serial << 32 | id << 1 | loop.
    std::atomic<std::uint64_t> effectRequest_{0};
    std::atomic<std::uint32_t> musicStops_{0};
    std::atomic<std::uint64_t> musicStopAt_{0};
    // Callback to game thread: the last request taken, and the one still sounding.
    std::atomic<std::uint32_t> effectTaken_{0};
    std::atomic<std::uint32_t> effectSounding_{0};

    // The callback's own.
    std::uint32_t seenSerial_ = 0;
    std::uint32_t seenStops_ = 0;
    Voice current_;
    Voice fading_;
    std::size_t musicFadeLeft_ = 0;
    std::uint64_t musicFadeEnd_ = 0;
};

}  // namespace platform::audio
