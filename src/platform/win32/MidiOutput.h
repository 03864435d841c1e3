// Where the Windows music player sends its notes: Windows' MIDI synthesiser in the
// game (WinMidiOutput), a recorder in the tests. Plain C++.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::win32 {

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // One channel message, packed as midiOutShortMsg takes it: the status byte in the
    // low byte, then the data bytes.
    virtual void Send(std::uint32_t message) = 0;
    // Ends every sounding note at once.
    virtual void Silence() = 0;
};

// Opens the output; nothing when there is none (the music then goes on silently).
using MidiOutputOpener = std::function<std::unique_ptr<MidiOutput>()>;

}  // namespace platform::win32
