// Any bytes as a Standard MIDI File: inspected, or refused, and never a piece longer
// than the music cap; its messages are there exactly when the file is taken, in time
// order, none past the piece's end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/MidiFileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto info = platform::midi::InspectMidi(data, size);
    if (info && !(info->lengthMs >= 0 && info->lengthMs <= platform::midi::kMaxPieceMs)) std::abort();
    const auto messages = platform::midi::ReadMidiMessages(data, size);
    if (messages.has_value() != info.has_value()) std::abort();
    double last = 0.0;
    for (const auto& message : messages.value_or(std::vector<platform::midi::MidiMessage>{})) {
        if (message.ms < last || message.ms > info->lengthMs + 1e-6) std::abort();
        last = message.ms;
    }
    return 0;
}
