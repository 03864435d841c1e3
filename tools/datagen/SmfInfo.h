// Reads the layout and playing time of a Standard MIDI File: the header, each
// track's events, and the tempo map, to turn ticks into seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen::smf {

struct FileInfo {
    int format = 0;
    int trackCount = 0;
    int division = 0;               // ticks per quarter note (SMPTE timing is rejected)
    std::uint32_t endTick = 0;      // the latest end-of-track
    double seconds = 0;             // playing time up to endTick
    double lastNoteOffSeconds = 0;  // when the last sounding note is released
    int noteCount = 0;
    std::vector<int> channelsUsed;  // channels (0-15) with at least one note, ascending
};

// Throws std::runtime_error naming what is wrong with a malformed file.
FileInfo ReadFileInfo(const std::vector<std::uint8_t>& file);

}  // namespace datagen::smf
