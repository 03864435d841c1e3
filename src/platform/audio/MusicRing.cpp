#include "platform/audio/MusicRing.h"

#include <algorithm>
#include <bit>

#include "platform/audio/AudioFormat.h"

namespace platform::audio {

MusicRing::MusicRing(std::size_t capacityFrames)
    : samples_(std::bit_ceil(capacityFrames) * kDeviceChannels), mask_(std::bit_ceil(capacityFrames) - 1) {}

std::size_t MusicRing::FreeFrames() const {
    const std::uint64_t used = write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
    return mask_ + 1 - static_cast<std::size_t>(used);
}

std::size_t MusicRing::Write(const std::int16_t* samples, std::size_t frames) {
    frames = std::min(frames, FreeFrames());
    const std::uint64_t start = write_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = static_cast<std::size_t>((start + i) & mask_) * kDeviceChannels;
        samples_[at] = samples[i * kDeviceChannels];
        samples_[at + 1] = samples[i * kDeviceChannels + 1];
    }
    write_.store(start + frames, std::memory_order_release);
    return frames;
}

std::size_t MusicRing::Read(std::int16_t* samples, std::size_t frames, std::uint64_t limit) {
    const std::uint64_t start = read_.load(std::memory_order_relaxed);
    const std::uint64_t end = std::min(write_.load(std::memory_order_acquire), limit);
    if (end <= start) return 0;
    frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, end - start));
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = static_cast<std::size_t>((start + i) & mask_) * kDeviceChannels;
        samples[i * kDeviceChannels] = samples_[at];
        samples[i * kDeviceChannels + 1] = samples_[at + 1];
    }
    read_.store(start + frames, std::memory_order_release);
    return frames;
}

void MusicRing::SkipTo(std::uint64_t position) {
    const std::uint64_t start = read_.load(std::memory_order_relaxed);
    const std::uint64_t end = std::min(write_.load(std::memory_order_acquire), position);
    if (end > start) read_.store(end, std::memory_order_release);
}

}  // namespace platform::audio
