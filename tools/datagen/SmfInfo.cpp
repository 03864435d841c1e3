/*
 * Parses a MIDI file held in memory and works out its layout, note count and playing time.
 * ReadFileInfo checks the header, then walks the track chunks in order, giving each a Reader that
 * stops at the chunk's own end. ScanTrack merges what it finds in all tracks into one Scan. Ticks
 * become seconds only after the last track, since any track may add to the tempo map. Malformed
 * input ends in Fail, which throws.
 */
#include "SmfInfo.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace datagen::smf {
namespace {

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error("bad MIDI file: " + why); }

// A cursor over part of a byte vector that it refers to but does not own, so the vector must
// outlive it. A copy moves independently of the original. The position never passes the end, which
// Skip relies on.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), pos_(begin), end_(end) {}

    bool AtEnd() const { return pos_ >= end_; }
    std::size_t Position() const { return pos_; }
    std::uint8_t Peek() const {
        if (AtEnd()) Fail("unexpected end of data");
        return bytes_[pos_];
    }
    std::uint8_t Byte() {
        const std::uint8_t b = Peek();
        ++pos_;
        return b;
    }
    // Holds at most four bytes; with more, the first ones would be shifted out. The bytes 01 E0
    // give 480.
    std::uint32_t BigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | Byte();
        return value;
    }
    // Seven bits come from each byte, highest group first, and a set top bit means another byte
    // follows: 83 60 gives 3 * 128 + 96 = 480.
    std::uint32_t VarLen() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            value = (value << 7) | (b & 0x7Fu);
            if (!(b & 0x80)) return value;
        }
        Fail("variable-length quantity longer than four bytes");
    }
    void Skip(std::uint32_t count) {
        // Compared with the bytes left rather than by adding to the position, so a huge count
        // cannot overflow the sum.
        if (count > end_ - pos_) Fail("event runs past the end of its track");
        pos_ += count;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_;
    std::size_t end_;
};

// Shared by all tracks: the ticks keep the maximum seen, and the notes and channels add up.
struct Scan {
    std::map<std::uint32_t, std::uint32_t> tempos;  // tick -> microseconds per quarter
    std::uint32_t endTick = 0;
    std::uint32_t lastNoteOffTick = 0;
    int notes = 0;
    std::set<int> channels;
};

// Data bytes that follow each kind of channel message.
int DataLength(std::uint8_t status) {
    // Program change (C0) and channel pressure (D0) carry one data byte, the other channel
    // messages two.
    const int kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Takes its Reader by value and counts ticks from zero for each track. Bytes after the
// end-of-track event are not looked at.
void ScanTrack(Reader in, Scan& scan) {
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    while (true) {
        if (in.AtEnd()) Fail("track has no end-of-track event");
        const std::uint32_t delta = in.VarLen();
        // Written as a subtraction because the unsigned sum would wrap round before it could be
        // compared.
        if (tick > UINT32_MAX - delta) Fail("track too long");
        tick += delta;
        // Only peeked at, since under running status this is the first data byte and must still be
        // there for the reads below.
        std::uint8_t status = in.Peek();
        if (status & 0x80) {
            in.Byte();
        } else if (running) {
            status = running;  // running status: this byte is already data
        } else {
            Fail("data byte without a status");
        }

        if (status == 0xFF) {
            const std::uint8_t type = in.Byte();
            const std::uint32_t length = in.VarLen();
            if (type == 0x2F) {
                scan.endTick = std::max(scan.endTick, tick);
                return;
            }
            if (type == 0x51) {
                if (length != 3) Fail("tempo event of the wrong size");
                const std::uint32_t tempo = in.BigEndian(3);
                if (tempo == 0) Fail("zero tempo");
                // The map stays sorted by tick, as TickToSeconds needs; a second tempo at the same
                // tick replaces the first.
                scan.tempos[tick] = tempo;
            } else {
                in.Skip(length);
            }
            // Meta and system exclusive events end running status, so the next event must bring
            // its own status byte.
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            in.Skip(in.VarLen());
            running = 0;
        } else if (status >= 0xF1) {
            Fail("system message inside a track");
        } else {
            running = status;
            const std::uint8_t first = in.Byte();
            const std::uint8_t second = DataLength(status) == 2 ? in.Byte() : 0;
            // Data bytes have a clear top bit. One test covers both, as the second is 0 when the
            // message has only one.
            if ((first | second) & 0x80) Fail("status byte where data was expected");
            const int kind = status & 0xF0;
            // A note-on with velocity 0 is a release by MIDI convention, so it falls to the branch
            // below and is not counted as a note.
            if (kind == 0x90 && second > 0) {
                ++scan.notes;
                scan.channels.insert(status & 0x0F);
            } else if (kind == 0x80 || kind == 0x90) {
                scan.lastNoteOffTick = std::max(scan.lastNoteOffTick, tick);
            }
        }
    }
}

// Adds up the stretches between tempo changes, each at the tempo in force. With 480 ticks a
// quarter and a change to 1000000 at tick 480, tick 960 comes to 0.5 + 1.0 = 1.5 seconds.
double TickToSeconds(const std::map<std::uint32_t, std::uint32_t>& tempos, int division, std::uint32_t tick) {
    double seconds = 0;
    std::uint32_t from = 0;
    std::uint32_t tempo = 500000;  // 120 beats a minute until told otherwise
    for (const auto& [at, next] : tempos) {
        // A change at the wanted tick or later has no time in which to act.
        if (at >= tick) break;
        seconds += static_cast<double>(at - from) * tempo / (1e6 * division);
        from = at;
        tempo = next;
    }
    return seconds + static_cast<double>(tick - from) * tempo / (1e6 * division);
}

}  // namespace

FileInfo ReadFileInfo(const std::vector<std::uint8_t>& file) {
    Reader header(file, 0, file.size());
    // The size test comes first, so a file too short for the 14 header bytes is reported as having
    // no header.
    if (file.size() < 14 || header.BigEndian(4) != 0x4D546864) Fail("no MThd header");
    const std::uint32_t headerLength = header.BigEndian(4);
    if (headerLength < 6) Fail("header too short");
    FileInfo info;
    info.format = static_cast<int>(header.BigEndian(2));
    info.trackCount = static_cast<int>(header.BigEndian(2));
    const std::uint32_t division = header.BigEndian(2);
    if (info.format > 2) Fail("unknown format");
    // A set top bit marks time-code division, which has no ticks per quarter note to work with.
    if (division & 0x8000) Fail("SMPTE timing is not supported");
    if (division == 0) Fail("zero ticks per quarter note");
    if (info.trackCount == 0 || (info.format == 0 && info.trackCount != 1)) Fail("wrong number of tracks");
    info.division = static_cast<int>(division);
    // The length may exceed the six bytes just read; the extra ones are passed over to reach the
    // first track.
    header.Skip(headerLength - 6);

    Scan scan;
    std::size_t pos = header.Position();
    for (int t = 0; t < info.trackCount; ++t) {
        Reader chunk(file, pos, file.size());
        if (chunk.BigEndian(4) != 0x4D54726B) Fail("track " + std::to_string(t + 1) + " has no MTrk header");
        const std::uint32_t length = chunk.BigEndian(4);
        const std::size_t begin = chunk.Position();
        // Checked before the Reader below is made, as that Reader trusts the end it is given.
        if (length > file.size() - begin) Fail("track " + std::to_string(t + 1) + " runs past the end of the file");
        ScanTrack(Reader(file, begin, begin + length), scan);
        pos = begin + length;
    }

    info.endTick = scan.endTick;
    info.seconds = TickToSeconds(scan.tempos, info.division, scan.endTick);
    info.lastNoteOffSeconds = TickToSeconds(scan.tempos, info.division, scan.lastNoteOffTick);
    info.noteCount = scan.notes;
    // The set is sorted and free of duplicates, which gives the ascending list.
    info.channelsUsed.assign(scan.channels.begin(), scan.channels.end());
    return info;
}

}  // namespace datagen::smf
