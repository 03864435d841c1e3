// What plays the Windows effects: PlaySound from memory in the game (WinWaveOutput),
// a recorder in the tests. Plain C++.
#pragma once

#include <string>

namespace platform::win32 {

class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    // Plays the bytes of a checked WAV file, replacing whatever sound plays. The bytes
    // stay where they are for as long as the output lives.
    virtual void Play(const std::string& wave, bool loop, bool wait) = 0;
    virtual void Stop() = 0;
};

}  // namespace platform::win32
