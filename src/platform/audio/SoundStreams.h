// The life of the game's two sound streams: SDL's audio started once, the effects
// stream run while an effect sounds, the music stream while music is wanted, and
// each closed once it has been quiet a while (a paused SDL 2 device keeps the sound
// server asking; closing is what makes silence cost nothing).
// Threads: the game thread makes every call below; the closer's own thread closes the
// idle streams; SDL's audio threads run the callbacks, which only call the mixer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::audio {

class OutputMixer;
class SdlStream;
class StreamCloser;

class SoundStreams {
public:
    explicit SoundStreams(OutputMixer& mixer);
    ~SoundStreams();
    SoundStreams(const SoundStreams&) = delete;
    SoundStreams& operator=(const SoundStreams&) = delete;

    // Starts SDL's audio and the effects stream at the first call, to know whether
    // there is a device (said in one line when there is none); later calls give the
    // same answer.
    bool DeviceThere();
    // False on a device that plays nowhere (SDL's dummy driver): nothing need be
    // synthesised for it.
    bool PlaysSomewhere() const { return playsSomewhere_; }

    // An effect has been asked for: the effects stream runs until it is quiet again.
    void StartEffects();
    // The music stream runs, quiet or not, until UnwantMusic, and closes once quiet
    // after it; false (and not wanted) when it cannot start.
    bool WantMusic();
    void UnwantMusic();

    // For the tests and the bench: whether each stream's device is open now.
    bool EffectsRunning() const;
    bool MusicRunning() const;

private:
    static void MixMusicInto(void* self, std::int16_t* out, std::size_t frames);
    static void MixEffectsInto(void* self, std::int16_t* out, std::size_t frames);

    OutputMixer& mixer_;
    bool tried_ = false;
    bool sdlStarted_ = false;
    bool deviceThere_ = false;
    bool playsSomewhere_ = false;
    std::unique_ptr<SdlStream> effects_;
    std::unique_ptr<SdlStream> music_;
    std::atomic<bool> musicWanted_{false};  // read by the closer
    std::unique_ptr<StreamCloser> closer_;
};

}  // namespace platform::audio
