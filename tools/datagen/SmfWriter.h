// Writes Standard MIDI Files: format 1, one track per part, delta times in ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen::smf {

struct Event {
    std::uint32_t tick = 0;
    std::vector<std::uint8_t> bytes;  // status byte first; meta events as FF type length data
};

struct Track {
    std::vector<Event> events;  // any order; sorted stably by tick when written
};

// Events for a track.
Event NoteOn(std::uint32_t tick, int channel, int key, int velocity);
Event NoteOff(std::uint32_t tick, int channel, int key);
Event ProgramChange(std::uint32_t tick, int channel, int program);
Event Controller(std::uint32_t tick, int channel, int controller, int value);
Event Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
Event TimeSignature(std::uint32_t tick, int numerator, int denominatorPower);
Event TrackName(std::uint32_t tick, const std::string& name);

// The whole file; each track is closed with an end-of-track at endTick.
std::vector<std::uint8_t> Encode(const std::vector<Track>& tracks, int division, std::uint32_t endTick);

// A variable-length quantity, as used for delta times.
void AppendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace datagen::smf
