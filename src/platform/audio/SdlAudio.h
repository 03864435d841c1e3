// Sound effects and the MIDI sequencer on SDL. Opens the sound device on first use;
// without a device everything stays silent while the music state (open, playing,
// stopped) carries on by the clock exactly as with sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/SequencerCommand.h"

namespace platform {

namespace audio {
class FluidMusic;
class OutputMixer;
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

    // Modes: 0 loop until replaced, above 0 once, below 0 once and wait for the end.
    // A new sound replaces the one playing; an empty path only stops it.
    void PlayWave(const std::string& path, int mode);

    std::uint32_t SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                       std::size_t replyLength);

private:
    struct Piece {
        std::string path;
        std::string bytes;  // read once, handed to the synthesiser at every play
        std::uint32_t lastTick = 0;
        double lengthMs = 0.0;
        bool playing = false;
        std::uint64_t startedAtMs = 0;
        std::uint32_t fromMs = 0;
    };

    struct Wave {
        std::uint32_t id = 0;  // the mixer's; 0 for a file that cannot be played
        std::uint64_t lengthMs = 0;
    };

    bool EnsureOpen();
    // The mixer's id of the sound in `path`, read and kept at its first use; 0 when
    // it cannot be played.
    std::uint32_t SoundId(const std::string& path);
    bool IsPlaying(const Piece& piece) const;
    void HaltIfCurrent(const std::string& alias);

    Clock clock_;
    std::vector<std::string> soundFonts_;
    std::string preloadFolder_;
    bool triedOpen_ = false;
    bool sdlStarted_ = false;
    bool deviceOpen_ = false;
    std::map<std::string, Wave> sounds_;         // by path
    std::map<std::string, Piece> pieces_;        // by alias, lower case
    std::unique_ptr<audio::OutputMixer> mixer_;  // while a device is open
    std::unique_ptr<audio::FluidMusic> music_;
    std::string sounding_;  // the alias whose piece the synthesiser plays
};

}  // namespace platform
