// The game's sound effects on Windows: one at a time, a new one replacing the old.
// Each file is read and checked once, at its first play, and kept in memory: what
// plays is always those checked bytes, never the file as it is at play time. Plain C++.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/win32/WaveOutput.h"

namespace platform::win32 {

class WaveEffects {
public:
    explicit WaveEffects(std::unique_ptr<WaveOutput> output);

    // Modes: 0 loop until replaced, above 0 once, below 0 once and wait for the end.
    // An empty path, or a file that cannot be played, only ends the sound playing.
    void PlayWave(const std::string& path, int mode);

private:
    // The checked bytes of the file at `path`; null when it cannot be played, said
    // once in a line.
    const std::string* Sound(const std::string& path);

    std::unique_ptr<WaveOutput> output_;
    std::map<std::string, std::optional<std::string>> sounds_;  // by path; nodes never move
};

}  // namespace platform::win32
