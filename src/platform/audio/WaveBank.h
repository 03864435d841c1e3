// The game's sound effects, each read and decoded once at its first use (the game's
// own folder of them as soon as the device opens) and kept in the mixer for the
// game's life.
// Threads: the game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform::audio {

class OutputMixer;

class WaveBank {
public:
    explicit WaveBank(OutputMixer& mixer) : mixer_(mixer) {}

    // The folder whose wave files (up to a few dozen) Preload reads.
    void PreloadFrom(const std::string& folder);
    // Reads them, once: the first play of each is then as quick as any other.
    void Preload();
    // The mixer's id of the sound in `path`, read and kept at its first use; 0 when it
    // cannot be played (named once on stderr, and never read again).
    std::uint32_t SoundId(const std::string& path);
    // The length of a sound SoundId has kept.
    std::uint64_t LengthMs(const std::string& path) const { return sounds_.at(path).lengthMs; }

private:
    struct Wave {
        std::uint32_t id = 0;  // the mixer's; 0 for a file that cannot be played
        std::uint64_t lengthMs = 0;
    };

    OutputMixer& mixer_;
    std::string folder_;
    bool preloaded_ = false;
    std::map<std::string, Wave> sounds_;  // by path
};

}  // namespace platform::audio
