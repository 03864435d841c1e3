/*
 * Builds MIDI events as finished bytes stamped with absolute ticks, then lays whole tracks out as
 * a file in memory. The event builders check channels and data bytes, while Encode copies an
 * event's bytes as they are. Encode sorts each track, turns absolute ticks into the gaps between
 * events and closes the track itself, so callers add no end-of-track event.
 */
#include "SmfWriter.h"

#include <algorithm>
#include <stdexcept>

namespace datagen::smf {
namespace {

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Throws instead of masking, because a value above 127 would be read back as a status byte.
std::uint8_t DataByte(int value) {
    if (value < 0 || value > 127) throw std::out_of_range("MIDI data byte out of range");
    return static_cast<std::uint8_t>(value);
}

std::uint8_t Status(int kind, int channel) {
    if (channel < 0 || channel > 15) throw std::out_of_range("MIDI channel out of range");
    return Byte(kind | channel);
}

// Counts the shift down from the top byte: 6 in four bytes is written as 00 00 00 06.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(Byte(static_cast<int>(value >> shift)));
}

// The data length is itself a variable-length quantity, so long track names need no special case.
Event Meta(std::uint32_t tick, int type, const std::vector<std::uint8_t>& data) {
    Event e{tick, {0xFF, Byte(type)}};
    AppendVarLen(e.bytes, static_cast<std::uint32_t>(data.size()));
    e.bytes.insert(e.bytes.end(), data.begin(), data.end());
    return e;
}

// At one tick: meta events first, then note-offs, then everything else, so a
// repeated note is released before it sounds again.
int Rank(const Event& e) {
    // Has to come first: masked with F0, a meta event would look like a system message and rank 2.
    if (e.bytes[0] == 0xFF) return 0;
    const int kind = e.bytes[0] & 0xF0;
    if (kind == 0x80 || (kind == 0x90 && e.bytes[2] == 0)) return 1;
    // Note-ons go last, so a program change or controller at the same tick is in force before the
    // note sounds.
    if (kind == 0x90) return 3;
    return 2;
}

}  // namespace

void AppendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value > 0x0FFFFFFF) throw std::out_of_range("variable-length quantity too large");
    std::uint8_t groups[4];
    int count = 0;
    // Groups come out lowest first and are written in reverse, with the top bit set on all but the
    // last: 480 gives 83 60. The loop runs at least once, so zero still writes one byte.
    do {
        groups[count++] = Byte(static_cast<int>(value & 0x7F));
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

Event NoteOn(std::uint32_t tick, int channel, int key, int velocity) {
    return {tick, {Status(0x90, channel), DataByte(key), DataByte(velocity)}};
}
Event NoteOff(std::uint32_t tick, int channel, int key) {
    return {tick, {Status(0x80, channel), DataByte(key), 0}};
}
Event ProgramChange(std::uint32_t tick, int channel, int program) {
    return {tick, {Status(0xC0, channel), DataByte(program)}};
}
Event Controller(std::uint32_t tick, int channel, int controller, int value) {
    return {tick, {Status(0xB0, channel), DataByte(controller), DataByte(value)}};
}
// The value must fit in three bytes, at most 16777215. Half a second per quarter, 500000, is
// stored as 07 A1 20.
Event Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter) {
    return Meta(tick, 0x51,
                {Byte(static_cast<int>(microsecondsPerQuarter >> 16)), Byte(static_cast<int>(microsecondsPerQuarter >> 8)),
                 Byte(static_cast<int>(microsecondsPerQuarter))});
}
// The denominator is given as a power of two: 2 means quarter notes, 3 eighths.
Event TimeSignature(std::uint32_t tick, int numerator, int denominatorPower) {
    return Meta(tick, 0x58, {DataByte(numerator), DataByte(denominatorPower), 24, 8});
}
Event TrackName(std::uint32_t tick, const std::string& name) {
    return Meta(tick, 0x03, std::vector<std::uint8_t>(name.begin(), name.end()));
}

std::vector<std::uint8_t> Encode(const std::vector<Track>& tracks, int division, std::uint32_t endTick) {
    // A division above 7FFF would set the top bit, which marks time-code timing.
    if (tracks.empty() || division <= 0 || division > 0x7FFF) throw std::invalid_argument("bad SMF layout");
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    AppendBigEndian(out, 6, 4);
    // A single track is written as format 0, several as format 1.
    AppendBigEndian(out, tracks.size() == 1 ? 0 : 1, 2);
    AppendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBigEndian(out, static_cast<std::uint32_t>(division), 2);

    for (const Track& track : tracks) {
        std::vector<Event> events = track.events;
        // Stable, so events with the same tick and rank keep the order they were added in.
        // Song.cpp depends on this for its closing controllers.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : Rank(a) < Rank(b);
        });
        std::vector<std::uint8_t> body;
        std::uint32_t now = 0;
        for (const Event& e : events) {
            if (e.tick > endTick) throw std::invalid_argument("event after the end of the track");
            // The sort guarantees that this unsigned difference is not negative, and the check
            // above does the same for the closing one.
            AppendVarLen(body, e.tick - now);
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            now = e.tick;
        }
        // The last gap stretches every track to the same end tick, even one with no events.
        AppendVarLen(body, endTick - now);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The chunk length is known only now, which is why the body is built apart; it includes
        // the end-of-track event.
        AppendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace datagen::smf
