#include "platform/MidiFileInfo.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::midi {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)

struct TempoChange {
    std::uint32_t tick;
    std::uint32_t microsPerQuarter;
};

// A bounded reader: every read checks the end, so a short file can never be
// read past.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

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
            out = (out << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) return true;
        }
        return false;
    }
    bool Skip(std::size_t count) {
        if (count > Left()) return false;
        pos_ += count;
        return true;
    }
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

// A channel message at its tick, before the tempo map turns ticks into time.
struct TickMessage {
    std::uint32_t tick;
    std::uint32_t message;
};

// Walks one MTrk body; records tempo changes, the tick of the track's last event and,
// when asked, its channel messages.
bool ParseTrack(Reader track, std::vector<TempoChange>& tempos, std::uint32_t& lastTick,
                std::vector<TickMessage>* messages) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (track.Left() > 0) {
        std::uint32_t delta;
        if (!track.Vlq(delta)) return false;
        tick += delta;
        if (tick > 0xFFFFFFFFu) return false;
        lastTick = static_cast<std::uint32_t>(tick);

        std::uint8_t status;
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
            const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            std::uint32_t message = status;
            for (int i = 0; i < dataBytes; ++i) {
                std::uint8_t value;
                if (!track.Byte(value) || (value & 0x80u)) return false;
                message |= std::uint32_t{value} << (8 * (i + 1));
            }
            if (messages != nullptr) messages->push_back({lastTick, message});
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            std::uint32_t length;
            if (!track.Vlq(length) || !track.Skip(length)) return false;
        } else if (status == 0xFF) {
            running = 0;
            std::uint8_t type;
            std::uint32_t length;
            if (!track.Byte(type) || !track.Vlq(length) || length > track.Left()) return false;
            const std::uint8_t* body = track.Here();
            track.Skip(length);
            if (type == 0x51) {
                if (length != 3) return false;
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

// The header chunk, with its division decoded once.
struct Header {
    std::uint32_t format = 0;
    std::uint32_t tracks = 0;
    // Ticks count SMPTE frames when set (seconds per tick), else quarter notes
    // through the tempo map (ticksPerQuarter).
    double smpteSecondsPerTick = 0.0;
    std::uint32_t ticksPerQuarter = 0;
};

std::optional<Header> ReadHeader(Reader& file) {
    std::uint32_t headerLength, format, tracks, division;
    if (!file.Tag("MThd") || !file.BigEndian(4, headerLength) || headerLength < 6) return std::nullopt;
    if (!file.BigEndian(2, format) || !file.BigEndian(2, tracks) || !file.BigEndian(2, division)) return std::nullopt;
    if (!file.Skip(headerLength - 6)) return std::nullopt;
    if (format > 2 || tracks == 0 || division == 0) return std::nullopt;
    if (format == 0 && tracks != 1) return std::nullopt;

    Header header{.format = format, .tracks = tracks};
    if (division & 0x8000u) {
        const int frames = 256 - static_cast<int>(division >> 8);
        const int ticksPerFrame = static_cast<int>(division & 0xFFu);
        if ((frames != 24 && frames != 25 && frames != 29 && frames != 30) || ticksPerFrame == 0) return std::nullopt;
        const double fps = frames == 29 ? 29.97 : frames;
        header.smpteSecondsPerTick = 1.0 / (fps * ticksPerFrame);
    } else {
        header.ticksPerQuarter = division;
    }
    return header;
}

// What the tracks say about time: every tempo change, and the last event's tick; and
// their channel messages, when asked for.
struct TrackTimes {
    std::vector<TempoChange> tempos;
    std::uint32_t lastTick = 0;
    std::vector<TickMessage> messages;
};

// Reads chunks until `count` MTrk chunks have been parsed; unknown chunk types are
// skipped, as the format allows.
std::optional<TrackTimes> ReadTracks(Reader& file, std::uint32_t count, bool withMessages) {
    TrackTimes times;
    std::uint32_t found = 0;
    while (found < count) {
        std::uint32_t length;
        const bool isTrack = file.Tag("MTrk");
        if (!isTrack && !file.Skip(4)) return std::nullopt;
        if (!file.BigEndian(4, length) || length > file.Left()) return std::nullopt;
        if (isTrack) {
            std::uint32_t trackLast = 0;
            if (!ParseTrack(Reader(file.Here(), length), times.tempos, trackLast,
                            withMessages ? &times.messages : nullptr))
                return std::nullopt;
            times.lastTick = std::max(times.lastTick, trackLast);
            ++found;
        }
        file.Skip(length);
    }
    return times;
}

// Milliseconds from the start of the piece to a tick, asked for in rising order.
// Tempo changes from every track apply to the whole piece, in tick order; SMPTE
// ticks are a fixed time each.
class TickClock {
public:
    TickClock(const Header& header, std::vector<TempoChange> tempos)
        : tempos_(std::move(tempos)), smpteSecondsPerTick_(header.smpteSecondsPerTick),
          perQuarter_(header.ticksPerQuarter) {
        std::stable_sort(tempos_.begin(), tempos_.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    }

    double Ms(std::uint32_t tick) {
        if (smpteSecondsPerTick_ > 0.0) return tick * smpteSecondsPerTick_ * 1000.0;
        for (; next_ < tempos_.size() && tempos_[next_].tick < tick; ++next_)
            Advance(tempos_[next_].tick, tempos_[next_].microsPerQuarter);
        return (micros_ + (tick - tick_) * static_cast<double>(tempo_) / perQuarter_) / 1000.0;
    }

private:
    void Advance(std::uint32_t tick, std::uint32_t tempo) {
        micros_ += (tick - tick_) * static_cast<double>(tempo_) / perQuarter_;
        tick_ = tick;
        tempo_ = tempo;
    }

    std::vector<TempoChange> tempos_;
    double smpteSecondsPerTick_;
    double perQuarter_;
    std::size_t next_ = 0;
    double micros_ = 0.0;
    std::uint32_t tick_ = 0;
    std::uint32_t tempo_ = kDefaultTempo;
};

// The file read whole: its header and what its tracks hold.
struct ReadFile {
    Header header;
    TrackTimes times;
};

std::optional<ReadFile> Read(const std::uint8_t* data, std::size_t size, bool withMessages) {
    if (data == nullptr) return std::nullopt;
    Reader file(data, size);
    const std::optional<Header> header = ReadHeader(file);
    if (!header) return std::nullopt;
    std::optional<TrackTimes> times = ReadTracks(file, header->tracks, withMessages);
    if (!times) return std::nullopt;
    return ReadFile{*header, std::move(*times)};
}

}  // namespace

std::optional<MidiFileInfo> InspectMidi(const std::uint8_t* data, std::size_t size) {
    std::optional<ReadFile> file = Read(data, size, false);
    if (!file) return std::nullopt;
    MidiFileInfo info;
    info.format = static_cast<int>(file->header.format);
    info.trackCount = static_cast<int>(file->header.tracks);
    info.lastTick = file->times.lastTick;
    info.lengthMs = std::min(TickClock(file->header, std::move(file->times.tempos)).Ms(info.lastTick), kMaxPieceMs);
    return info;
}

std::optional<std::vector<MidiMessage>> ReadMidiMessages(const std::uint8_t* data, std::size_t size) {
    std::optional<ReadFile> file = Read(data, size, true);
    if (!file) return std::nullopt;
    std::vector<TickMessage>& ticks = file->times.messages;
    std::stable_sort(ticks.begin(), ticks.end(), [](const TickMessage& a, const TickMessage& b) { return a.tick < b.tick; });
    TickClock clock(file->header, std::move(file->times.tempos));
    std::vector<MidiMessage> messages;
    messages.reserve(ticks.size());
    for (const TickMessage& tick : ticks) {
        const double ms = clock.Ms(tick.tick);
        if (ms > kMaxPieceMs) break;  // the piece ends there
        messages.push_back({ms, tick.message});
    }
    return messages;
}

}  // namespace platform::midi
