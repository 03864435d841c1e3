// Checks that bytes form a playable Standard MIDI File and works out how long the
// piece lasts. The synth libraries accept empty, truncated or garbage files as if
// they were music and then complain on every play, and their "still playing" flag
// lags the last note by the synth's release tail; this parser answers both questions
// from the file itself. Plain C++, no audio library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::midi {

struct MidiFileInfo {
    int format = 0;             // 0, 1 or 2
    int trackCount = 0;         // MTrk chunks, as the header announces
    std::uint32_t lastTick = 0; // time of the last event of any track, in ticks
    double lengthMs = 0.0;      // the same time in milliseconds, through the tempo map, at most kMaxPieceMs
};

// However long a (corrupt) file's events claim to last, the piece ends after ten
// minutes, so the music can loop again.
inline constexpr double kMaxPieceMs = 10 * 60 * 1000.0;
// The game's pieces are a few kilobytes.
inline constexpr std::uintmax_t kMaxMidiFileBytes = 1u << 20;

// Nothing when the bytes are not a complete, well-formed Standard MIDI File.
std::optional<MidiFileInfo> InspectMidi(const std::uint8_t* data, std::size_t size);

// One channel message of a piece at its time from the piece's start, packed as
// Windows' midiOutShortMsg takes it: the status byte low, then its data bytes.
struct MidiMessage {
    double ms = 0.0;
    std::uint32_t message = 0;
};

// The channel messages of a file InspectMidi takes, every track's merged in time
// order (at equal times, the earlier track's first), up to kMaxPieceMs; nothing for
// a file it refuses.
std::optional<std::vector<MidiMessage>> ReadMidiMessages(const std::uint8_t* data, std::size_t size);

}  // namespace platform::midi
