#include "platform/audio/MusicRing.h"

#include <algorithm>
#include <bit>

#include "platform/audio/AudioFormat.h"

namespace platform::audio {

MusicRing::MusicRing(std::size_t capacityFrames)
    : samples_(std::bit_ceil(capacityFrames) * kDeviceChannels), mask_(std::bit_ceil(capacityFrames) - 1) {}

std::size_t MusicRing::FreeFrames() const {
    // Acquire: pairs with the reader's release of read_, so the frames it reports
    // free have been copied out before the writer fills them again.
    const std::uint64_t used = write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
    return mask_ + 1 - static_cast<std::size_t>(used);
}

std::size_t MusicRing::Write(const std::int16_t* samples, std::size_t frames) {
    frames = std::min(frames, FreeFrames());
    const std::uint64_t start = write_.load(std::memory_order_relaxed);
    // Up to the end of the buffer, then the rest from its beginning.
    const std::size_t at = static_cast<std::size_t>(start & mask_);
    const std::size_t first = std::min(frames, mask_ + 1 - at);
    std::copy_n(samples, first * kDeviceChannels, samples_.begin() + static_cast<std::ptrdiff_t>(at * kDeviceChannels));
    std::copy_n(samples + first * kDeviceChannels, (frames - first) * kDeviceChannels, samples_.begin());
    // Release: publishes the frames just copied in to the reader (its acquire of
    // write_ in Read and SkipTo).
    write_.store(start + frames, std::memory_order_release);
    return frames;
}

std::size_t MusicRing::Read(std::int16_t* samples, std::size_t frames, std::uint64_t limit) {
    const std::uint64_t start = read_.load(std::memory_order_relaxed);
    // Acquire: pairs with Write's release, so every frame up to write_ is complete.
    const std::uint64_t end = std::min(write_.load(std::memory_order_acquire), limit);
    if (end <= start) return 0;
    frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, end - start));
    const std::size_t at = static_cast<std::size_t>(start & mask_);
    const std::size_t first = std::min(frames, mask_ + 1 - at);
    const auto from = samples_.begin() + static_cast<std::ptrdiff_t>(at * kDeviceChannels);
    std::copy_n(from, first * kDeviceChannels, samples);
    std::copy_n(samples_.begin(), (frames - first) * kDeviceChannels, samples + first * kDeviceChannels);
    // Release: tells the writer (its acquire in FreeFrames) that these frames have
    // been copied out and their place may be filled again.
    read_.store(start + frames, std::memory_order_release);
    return frames;
}

void MusicRing::SkipTo(std::uint64_t position) {
    const std::uint64_t start = read_.load(std::memory_order_relaxed);
    // No frame is read here, so the written position is needed only as a bound.
    const std::uint64_t end = std::min(write_.load(std::memory_order_relaxed), position);
    // Release: hands the dropped frames' place back to the writer (FreeFrames), after
    // every copy the reader made before.
    if (end > start) read_.store(end, std::memory_order_release);
}

}  // namespace platform::audio
