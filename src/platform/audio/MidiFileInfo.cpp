/*
 * Checks a Standard MIDI File held in memory and works out its format, track count, last tick and
 * playing time in milliseconds, without rendering any sound. InspectMidi reads the header, then
 * hands each track chunk to ParseTrack through a Reader limited to that chunk. The tracks add
 * their tempo changes to one shared list, and the latest final tick among them ends the piece.
 * Only when all the tracks are read can the list be sorted and ticks turned into time. Malformed
 * input gives an empty result, never a partial one.
 */
#include "platform/audio/MidiFileInfo.h"

#include <algorithm>
#include <vector>

namespace platform::midi {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)

// From `tick` on, a quarter note lasts `microsPerQuarter`, until the next change in tick order.
struct TempoChange {
    std::uint32_t tick;
    std::uint32_t microsPerQuarter;
};

// A bounded reader: every read checks the end, so a short file can never be
// read past.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Cannot wrap below zero, because no method moves pos_ beyond size_.
    std::size_t Left() const { return size_ - pos_; }
    std::size_t Pos() const { return pos_; }
    bool Byte(std::uint8_t& out) {
        if (pos_ >= size_) return false;
        out = data_[pos_++];
        return true;
    }
    bool Peek(std::uint8_t& out) const {
        if (pos_ >= size_) return false;
        out = data_[pos_];
        return true;
    }
    // Most significant byte first: 01 E0 gives 480. A failed read may already have consumed some
    // of the bytes.
    bool BigEndian(int bytes, std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            out = (out << 8) | b;
        }
        return true;
    }
    // Variable-length quantity: at most four bytes, seven bits each.
    bool Vlq(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            // The low seven bits carry the value and the top bit says another byte follows: 81 48
            // gives (1 << 7) | 72 = 200.
            out = (out << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) return true;
        }
        return false;
    }
    bool Skip(std::size_t count) {
        // Compared with what is left, not as pos_ + count, so a huge count cannot overflow the
        // sum.
        if (count > Left()) return false;
        pos_ += count;
        return true;
    }
    // The array holds four characters and a terminator, which is not compared. On a mismatch the
    // position stays put, so the caller can still step over the four bytes.
    bool Tag(const char (&tag)[5]) {
        if (Left() < 4) return false;
        if (!std::equal(tag, tag + 4, data_ + pos_)) return false;
        pos_ += 4;
        return true;
    }
    const std::uint8_t* Here() const { return data_ + pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Walks one MTrk body; records tempo changes and the tick of the track's last event.
bool ParseTrack(Reader track, std::vector<TempoChange>& tempos, std::uint32_t& lastTick) {
    // Wider than the result, so a sum beyond 32 bits is caught below instead of wrapping.
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (track.Left() > 0) {
        std::uint32_t delta;
        if (!track.Vlq(delta)) return false;
        tick += delta;
        if (tick > 0xFFFFFFFFu) return false;
        // Set for every event, the end-of-track event included, so silence before that event
        // counts towards the length.
        lastTick = static_cast<std::uint32_t>(tick);

        std::uint8_t status;
        // Only peeked at: under running status this byte is already the first data byte and must
        // stay unread.
        if (!track.Peek(status)) return false;
        if (status & 0x80u) {
            track.Byte(status);
        } else if (running != 0) {
            status = running;  // running status: the data byte is read below
        } else {
            return false;
        }

        if (status < 0xF0) {
            running = status;
            // Program change (Cx) and channel pressure (Dx) carry one data byte, the other channel
            // messages two.
            const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            for (int i = 0; i < dataBytes; ++i) {
                std::uint8_t value;
                if (!track.Byte(value) || (value & 0x80u)) return false;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            // System exclusive and meta events cancel running status, so the next channel message
            // must bring its own status byte.
            running = 0;
            std::uint32_t length;
            if (!track.Vlq(length) || !track.Skip(length)) return false;
        } else if (status == 0xFF) {
            running = 0;
            std::uint8_t type;
            std::uint32_t length;
            // The length is checked before the body is used, so the Skip below cannot fail and the
            // three tempo bytes lie inside the chunk.
            if (!track.Byte(type) || !track.Vlq(length) || length > track.Left()) return false;
            const std::uint8_t* body = track.Here();
            track.Skip(length);
            if (type == 0x51) {
                if (length != 3) return false;
                // For example, 07 A1 20 gives 500000 microseconds, which is 120 bpm.
                const std::uint32_t tempo = (std::uint32_t{body[0]} << 16) | (std::uint32_t{body[1]} << 8) | body[2];
                if (tempo == 0) return false;
                tempos.push_back({lastTick, tempo});
            } else if (type == 0x2F) {
                return true;  // end of track: whatever follows inside the chunk is padding
            }
        } else {
            return false;  // system real-time and common messages never appear in a file
        }
    }
    return true;  // a track without its end-of-track event still plays to its last event
}

}  // namespace

std::optional<MidiFileInfo> InspectMidi(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    Reader file(data, size);
    std::uint32_t headerLength, format, tracks, division;
    if (!file.Tag("MThd") || !file.BigEndian(4, headerLength) || headerLength < 6) return std::nullopt;
    if (!file.BigEndian(2, format) || !file.BigEndian(2, tracks) || !file.BigEndian(2, division)) return std::nullopt;
    // A header longer than the six bytes just read is accepted and its extra bytes passed over.
    if (!file.Skip(headerLength - 6)) return std::nullopt;
    if (format > 2 || tracks == 0 || division == 0) return std::nullopt;
    if (format == 0 && tracks != 1) return std::nullopt;

    // Seconds per tick: SMPTE time when the top bit is set, else tempo-relative.
    double smpteSecondsPerTick = 0.0;
    if (division & 0x8000u) {
        // The high byte is the negative frame rate in two's complement: division E728 gives 256 -
        // 231 = 25 frames of 40 ticks, so a tick lasts 1 ms.
        const int frames = 256 - static_cast<int>(division >> 8);
        const int ticksPerFrame = static_cast<int>(division & 0xFFu);
        if ((frames != 24 && frames != 25 && frames != 29 && frames != 30) || ticksPerFrame == 0) return std::nullopt;
        const double fps = frames == 29 ? 29.97 : frames;
        smpteSecondsPerTick = 1.0 / (fps * ticksPerFrame);
    }

    std::vector<TempoChange> tempos;
    std::uint32_t lastTick = 0;
    std::uint32_t found = 0;
    // Stops at the declared number of tracks, so later chunks are not looked at; a file that ends
    // too early fails in the reads below.
    while (found < tracks) {
        std::uint32_t length;
        const bool isTrack = file.Tag("MTrk");
        if (!isTrack && !file.Skip(4)) return std::nullopt;
        if (!file.BigEndian(4, length) || length > file.Left()) return std::nullopt;
        if (isTrack) {
            std::uint32_t trackLast = 0;
            if (!ParseTrack(Reader(file.Here(), length), tempos, trackLast)) return std::nullopt;
            lastTick = std::max(lastTick, trackLast);
            ++found;
        }
        // ParseTrack worked on its own Reader, so this also moves past a track just parsed.
        file.Skip(length);  // unknown chunk types are skipped, as the format allows
    }

    MidiFileInfo info;
    info.format = static_cast<int>(format);
    info.trackCount = static_cast<int>(tracks);
    info.lastTick = lastTick;
    if (division & 0x8000u) {
        info.lengthMs = std::min(lastTick * smpteSecondsPerTick * 1000.0, kMaxPieceMs);
        return info;
    }

    // Tempo changes from every track apply to the whole piece, in tick order.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    const double ticksPerQuarter = division;
    double micros = 0.0;
    std::uint32_t tick = 0;
    std::uint32_t tempo = kDefaultTempo;
    // Each span is charged at the tempo in force before the change. With 480 ticks per quarter, a
    // change to 250000 at tick 960 and a last tick of 1920, that is 1000000 + 500000 microseconds,
    // or 1500 ms. Of several changes on one tick, the last in the list wins, as the spans between
    // them are empty.
    for (const TempoChange& change : tempos) {
        if (change.tick >= lastTick) break;
        micros += (change.tick - tick) * static_cast<double>(tempo) / ticksPerQuarter;
        tick = change.tick;
        tempo = change.microsPerQuarter;
    }
    micros += (lastTick - tick) * static_cast<double>(tempo) / ticksPerQuarter;
    info.lengthMs = std::min(micros / 1000.0, kMaxPieceMs);
    return info;
}

}  // namespace platform::midi
