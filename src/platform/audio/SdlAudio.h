// Sound effects and the MIDI sequencer on SDL2_mixer. Opens the sound device on first
// use; without a device everything stays silent while the music state (open,
// playing, stopped) carries on by the clock exactly as with sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/SequencerCommand.h"

struct Mix_Chunk;

namespace platform {

class FluidMusic;

// Sequencer error codes besides kSequencerAliasNotOpen.
inline constexpr std::uint32_t kSequencerFileNotFound = 275;
inline constexpr std::uint32_t kSequencerAliasInUse = 289;
inline constexpr std::uint32_t kSequencerBadFile = 296;

class SdlAudio {
public:
    // Milliseconds from a monotonic clock; the tests pass their own.
    using Clock = std::function<std::uint64_t()>;

    SdlAudio();
    explicit SdlAudio(Clock clock);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Modes: 0 loop until replaced, above 0 once, below 0 once and wait for the end.
    // An empty path only stops the sound that is playing.
    void PlayWave(const std::string& path, int mode);

    std::uint32_t SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                       std::size_t replyLength);

private:
    struct Piece {
        std::string path;
        std::uint32_t lastTick = 0;
        double lengthMs = 0.0;
        bool playing = false;
        std::uint64_t startedAtMs = 0;
        std::uint32_t fromMs = 0;
    };

    bool EnsureOpen();
    void StopWave();
    bool IsPlaying(const Piece& piece) const;
    void HaltIfCurrent(const std::string& alias);

    Clock clock_;
    bool triedOpen_ = false;
    bool sdlStarted_ = false;
    bool deviceOpen_ = false;
    Mix_Chunk* wave_ = nullptr;
    std::map<std::string, Piece> pieces_;  // by alias, lower case
    std::unique_ptr<FluidMusic> music_;    // while a device is open
    std::string sounding_;                 // the alias whose piece the synthesiser plays
};

}  // namespace platform
