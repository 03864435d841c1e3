// Sound effects and the MIDI sequencer on SDL: the mixer, the streams' life
// (SoundStreams), the wave bank, the music player and the sequencer, put together.
// Without a device everything stays silent while the music state (open, playing,
// stopped) carries on by the clock.
// Threads: the game thread makes every call; see the parts for their own threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Sequencer.h"
#include "platform/SequencerCommand.h"

namespace platform {

namespace audio {
class OutputMixer;
class SdlMusicPlayer;
class SoundStreams;
class WaveBank;
}  // namespace audio

class SdlAudio {
public:
    // Milliseconds from a monotonic clock; the tests pass their own.
    using Clock = std::function<std::uint64_t()>;

    SdlAudio();
    // soundFonts: where to look for the General MIDI soundfont (empty: the system's).
    explicit SdlAudio(Clock clock, std::vector<std::string> soundFonts = {});
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Reads every wave file of `folder` (up to a few dozen) as soon as the device
    // opens, so that the first play of each is as quick as any other.
    void PreloadWaves(const std::string& folder);

    // Until ReleaseMusic, music that is asked to play waits, and nothing opens the
    // device but a sound effect: the window's first picture comes before the
    // soundfont is read. A piece asked for meanwhile starts on release, from where it
    // was asked to; its state goes by the clock until then.
    void HoldMusic();
    void ReleaseMusic();

    // Modes: 0 loop until replaced, above 0 once, below 0 once and wait for the end.
    // A new sound replaces the one playing; an empty path only stops it.
    void PlayWave(const std::string& path, int mode);

    std::uint32_t SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                       std::size_t replyLength);

    // For the tests and the bench: whether each stream's device is open now.
    bool EffectsStreamOpen() const;
    bool MusicStreamOpen() const;

private:
    // Opens the device at the first call (and reads the game's waves then).
    bool DeviceThere();

    std::unique_ptr<audio::OutputMixer> mixer_;
    std::unique_ptr<audio::SoundStreams> streams_;
    std::unique_ptr<audio::WaveBank> waves_;
    std::unique_ptr<audio::SdlMusicPlayer> player_;
    Sequencer sequencer_;
};

}  // namespace platform
