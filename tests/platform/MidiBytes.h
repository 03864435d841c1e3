// Hand-made Standard MIDI Files for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace platform_test {

using Bytes = std::vector<std::uint8_t>;

inline void Append32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes out(tag, tag + 4);
    Append32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Header(int format, int tracks, int division) {
    return Chunk("MThd", {0, static_cast<std::uint8_t>(format), static_cast<std::uint8_t>(tracks >> 8),
                          static_cast<std::uint8_t>(tracks), static_cast<std::uint8_t>(division >> 8),
                          static_cast<std::uint8_t>(division)});
}

inline Bytes Smf(Bytes header, std::initializer_list<Bytes> chunks) {
    for (const Bytes& chunk : chunks) header.insert(header.end(), chunk.begin(), chunk.end());
    return header;
}

// Middle C for one quarter note at 96 ticks per quarter and the default 120 bpm:
// 500 ms.
inline Bytes OneNoteTrack() {
    return Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
}

// A delta time as a variable-length quantity.
inline Bytes Delta(std::uint32_t ticks) {
    Bytes vlq{static_cast<std::uint8_t>(ticks & 0x7F)};
    for (std::uint32_t rest = ticks >> 7; rest != 0; rest >>= 7)
        vlq.insert(vlq.begin(), static_cast<std::uint8_t>(0x80 | (rest & 0x7F)));
    return vlq;
}

// A piece of `quarters` quarter notes at 120 bpm, 96 ticks per quarter.
inline Bytes PieceOfQuarters(std::uint32_t quarters) {
    Bytes track{0x00, 0x90, 0x3C, 0x40};
    const Bytes vlq = Delta(quarters * 96);
    track.insert(track.end(), vlq.begin(), vlq.end());
    track.insert(track.end(), {0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    return Smf(Header(0, 1, 96), {Chunk("MTrk", track)});
}

// One note held for `ms` milliseconds: at 120 bpm and 1000 ticks a quarter, a tick
// is half a millisecond.
inline Bytes PieceOfMs(std::uint32_t ms) {
    Bytes track{0x00, 0x90, 0x3C, 0x40};
    const Bytes vlq = Delta(2 * ms);
    track.insert(track.end(), vlq.begin(), vlq.end());
    track.insert(track.end(), {0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    return Smf(Header(0, 1, 1000), {Chunk("MTrk", track)});
}

}  // namespace platform_test
