#include "platform/audio/Upsampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {

namespace {

constexpr std::size_t kHistory = 2 * Upsampler::kSideTaps - 1;
// The Kaiser window's shape: 7 trades the last 0.002 dB of the passband for images
// about 74 dB down.
constexpr double kKaiserBeta = 7.0;

std::int16_t ToSample(float value) {
    const float scaled = std::round(value * 32767.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

Upsampler::Upsampler() : left_(kHistory, 0.0f), right_(kHistory, 0.0f) {
    // Tap k weighs the inputs k - 1/2 frames either side of the frame being made.
    double sum = 0.0;
    std::array<double, kSideTaps> taps{};
    for (std::size_t k = 0; k < kSideTaps; ++k) {
        const double t = static_cast<double>(k) + 0.5;
        const double edge = t / static_cast<double>(kSideTaps);
        const double window = std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(1.0 - edge * edge)) /
                              std::cyl_bessel_i(0.0, kKaiserBeta);
        taps[k] = std::sin(std::numbers::pi * t) / (std::numbers::pi * t) * window;
        sum += 2.0 * taps[k];
    }
    // A constant signal stays exactly constant.
    for (std::size_t k = 0; k < kSideTaps; ++k) taps_[k] = static_cast<float>(taps[k] / sum);
}

void Upsampler::Reset() {
    left_.assign(kHistory, 0.0f);
    right_.assign(kHistory, 0.0f);
}

void Upsampler::Process(const float* left, const float* right, std::size_t frames, std::int16_t* out) {
    ProcessChannel(left_, left, frames, out);
    ProcessChannel(right_, right, frames, out + 1);
}

void Upsampler::ProcessChannel(std::vector<float>& line, const float* in, std::size_t frames, std::int16_t* out) {
    line.resize(kHistory);
    line.insert(line.end(), in, in + frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // The frame kDelayFrames back comes out as it is, then the one half-way to the next.
        const float* at = line.data() + i + kSideTaps - 1;
        float between = 0.0f;
        for (std::size_t k = 0; k < kSideTaps; ++k) between += taps_[k] * (at[-static_cast<std::ptrdiff_t>(k)] + at[k + 1]);
        out[4 * i] = ToSample(at[0]);
        out[4 * i + 2] = ToSample(between);
    }
    line.erase(line.begin(), line.end() - static_cast<std::ptrdiff_t>(kHistory));
}

}  // namespace platform::audio
