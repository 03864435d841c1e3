// Any bytes as a Standard MIDI File: inspected, or refused, and never a piece longer
// than the music cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/MidiFileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto info = platform::midi::InspectMidi(data, size);
    if (info && !(info->lengthMs >= 0 && info->lengthMs <= platform::midi::kMaxPieceMs)) std::abort();
    return 0;
}
