// What the two device callbacks play: the rendered music from its ring on the music
// stream, and one sound effect (with the one it replaced fading out) on the effects
// stream; the sound server adds the two. The game thread talks to the callbacks only
// through atomics (a new effect, a stop), so a callback never holds a lock anyone
// waits for and the game never waits for a callback. Plain C++: the tests drive it
// directly.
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

// The game's latest effect request, packed into one atomic word.
struct EffectRequest {
    std::uint32_t serial = 0;  // counts the requests; a new one is taken at once
    std::uint32_t id = 0;      // the sound, 0 only stops; below 2^31
    bool loop = false;

    constexpr std::uint64_t Packed() const {
        return std::uint64_t{serial} << 32 | std::uint64_t{id} << 1 | (loop ? 1u : 0u);
    }
    static constexpr EffectRequest Unpacked(std::uint64_t word) {
        return {static_cast<std::uint32_t>(word >> 32), static_cast<std::uint32_t>(word >> 1) & 0x7FFFFFFFu,
                (word & 1u) != 0};
    }
};

// What the effects callback has made of the requests, packed so that a reader gets
// both halves from the same callback.
struct EffectProgress {
    std::uint32_t taken = 0;     // the serial of the last request taken
    std::uint32_t sounding = 0;  // the serial still sounding, 0 when none

    constexpr std::uint64_t Packed() const { return std::uint64_t{taken} << 32 | sounding; }
    static constexpr EffectProgress Unpacked(std::uint64_t word) {
        return {static_cast<std::uint32_t>(word >> 32), static_cast<std::uint32_t>(word)};
    }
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

    // Any thread: how many frames each callback has given as silence since it last
    // sounded (and, for the effects, every request has been taken). Whoever closes
    // an idle stream asks.
    std::uint64_t EffectsQuietFrames() const;
    std::uint64_t MusicQuietFrames() const { return musicQuietFrames_.load(std::memory_order_acquire); }

    // Device callbacks, one per stream: each fills `frames` stereo frames.
    void MixEffects(std::int16_t* out, std::size_t frames);
    void MixMusic(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        std::uint32_t id = 0;  // 0: silent
        std::size_t position = 0;
        bool loop = false;
        std::size_t fadeLeft = 0;  // frames to silence while fading out, else 0
    };
    static constexpr std::size_t kBlockFrames = 512;

    void TakeEffectRequest();
    void TakeMusicStop();
    void AddMusic(std::int32_t* sum, std::size_t frames);
    void AddVoice(Voice& voice, std::int32_t* sum, std::size_t frames);

    std::array<Sound, kMaxSounds> sounds_;
    std::uint32_t soundCount_ = 0;  // the game thread's
    MusicRing music_;

    // Game thread to the callbacks.
    std::atomic<std::uint64_t> effectRequest_{0};  // EffectRequest::Packed
    std::atomic<std::uint32_t> musicStopRequests_{0};
    std::atomic<std::uint64_t> musicStopAt_{0};
    // Callbacks to any thread.
    std::atomic<std::uint64_t> effectProgress_{0};  // EffectProgress::Packed
    std::atomic<std::uint64_t> effectsQuietFrames_{0};
    std::atomic<std::uint64_t> musicQuietFrames_{0};

    // The effects callback's own.
    std::uint32_t takenSerial_ = 0;
    Voice current_;
    Voice fading_;
    std::uint64_t effectsQuiet_ = 0;
    // The music callback's own.
    std::uint32_t takenStops_ = 0;
    bool musicFading_ = false;
    std::uint64_t musicSilentAt_ = 0;  // the ring position where the fade reaches silence
    std::uint64_t musicDropTo_ = 0;    // what the stop drops, up to here
    std::uint64_t musicQuiet_ = 0;
};

}  // namespace platform::audio
