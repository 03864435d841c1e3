// The rendered music on its way to the device: one writer (the music thread) and one
// reader (the device callback), no lock. Positions count frames since the start and
// never wrap, so "how much is there" is a plain difference.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::audio {

class MusicRing {
public:
    // capacityFrames is rounded up to a power of two; the ring then holds exactly
    // that many frames.
    explicit MusicRing(std::size_t capacityFrames);

    // Music thread (the writer).
    std::size_t FreeFrames() const;
    // Appends up to `frames` stereo frames; returns how many fitted.
    std::size_t Write(const std::int16_t* samples, std::size_t frames);
    // Music thread, and the device callback for its own position: how far the reader
    // has got. A hint for the writer, which it may see late; the game thread judges the
    // end of a piece by it, as late.
    std::uint64_t ReadPosition() const { return read_.load(std::memory_order_relaxed); }

    // Game thread, holding the lock the writer writes under (OutputMixer::StopMusic):
    // how much has been written so far.
    std::uint64_t WritePosition() const { return write_.load(std::memory_order_relaxed); }

    // Device callback (the reader).
    // Takes up to `frames` frames, but never beyond `limit`; returns how many it took.
    // What it could not give stays unwritten: the caller fills silence.
    std::size_t Read(std::int16_t* samples, std::size_t frames, std::uint64_t limit = UINT64_MAX);
    // Drops everything before `position` (no further than what has been written).
    void SkipTo(std::uint64_t position);

private:
    std::vector<std::int16_t> samples_;
    std::size_t mask_;
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
};

}  // namespace platform::audio
