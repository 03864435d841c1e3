// The life of the game's two sound streams, effects and music. On a pulse server
// (PulseAudio, or PipeWire's pulse server) they are PulseStreams: one connection for
// the game's life, each stream corked once quiet and uncorked by the next sound.
// Without one (no libpulse, no server answering the first time, or SDL_AUDIODRIVER
// naming another of SDL's drivers, as the tests do), they are SDL's: each stream's
// device open while it sounds and closed once it has been quiet a while.
// Threads: the game thread makes every call below; on a pulse server none of them
// waits for it. The pulse thread runs the fills (and brings SDL up when there is no
// server), SDL's threads run SDL's, and the closer's thread closes SDL's idle
// streams; the fills only call the mixer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::audio {

class OutputMixer;
class PulseStreams;
class SdlStream;
class StreamCloser;

class SoundStreams {
public:
    explicit SoundStreams(OutputMixer& mixer);
    ~SoundStreams();
    SoundStreams(const SoundStreams&) = delete;
    SoundStreams& operator=(const SoundStreams&) = delete;

    // At the first call, connects to a pulse server in the background (true at
    // once), or starts SDL's audio and its effects stream to know whether there is
    // a device (said in one line when there is none); later calls give the same answer.
    bool DeviceThere();
    // False on a device that plays nowhere (SDL's dummy driver): nothing need be
    // synthesised for it.
    bool PlaysSomewhere() const { return playsSomewhere_; }

    // An effect has been asked for: the effects stream runs until it is quiet again.
    void StartEffects();
    // The music stream runs, quiet or not, until UnwantMusic, and stops once quiet
    // after it; false (and not wanted) when it cannot start.
    bool WantMusic();
    void UnwantMusic();

    // For the tests and the bench: whether each stream runs now, and, on a pulse
    // server, whether it is one (null on SDL).
    bool EffectsRunning() const;
    bool MusicRunning() const;
    const PulseStreams* Pulse() const { return pulse_.get(); }

private:
    static void MixMusicInto(void* self, std::int16_t* out, std::size_t frames);
    static void MixEffectsInto(void* self, std::int16_t* out, std::size_t frames);
    bool StartSdl();
    // The pulse thread, when no server answered: SDL takes over, with the music if it is wanted.
    void SdlInstead();
    bool SdlUp() const { return sdlUp_.load(std::memory_order_acquire); }

    OutputMixer& mixer_;
    bool tried_ = false;
    bool deviceThere_ = false;
    bool playsSomewhere_ = false;
    std::unique_ptr<PulseStreams> pulse_;
    // SDL's side: made by StartSdl on the game thread or on the pulse thread, then
    // published through sdlUp_.
    bool sdlStarted_ = false;
    bool sdlAudio_ = false;
    std::unique_ptr<SdlStream> effects_;
    std::unique_ptr<SdlStream> music_;
    std::unique_ptr<StreamCloser> closer_;
    std::atomic<bool> sdlUp_{false};
    std::atomic<bool> musicWanted_{false};  // read by the closer and the pulse thread
};

}  // namespace platform::audio
