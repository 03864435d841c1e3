/*
 * Mixes short sounds additively in a buffer of doubles whose length is fixed at construction. Each
 * generator adds its signal from its start time to the buffer's end, so calls can come in any
 * order and overlap, and nothing is clipped while mixing. Finish works on a copy, so the voice
 * itself stays unchanged.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datagen::synth {

Voice::Voice(double seconds) : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0) {}

void Voice::Partial(double start, double frequency, double amplitude, double decay, double attack) {
    const auto first = static_cast<std::size_t>(std::lround(start * kSampleRate));
    for (std::size_t i = first; i < samples_.size(); ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        // Half a cosine lifts the level smoothly from 0 to 1. With a zero attack the test fails at
        // once and nothing is divided by zero.
        const double rise = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
        samples_[i] += amplitude * rise * std::exp(-t / decay) * std::sin(2 * std::numbers::pi * frequency * t);
    }
}

void Voice::Struck(double start, double frequency, double amplitude, double decay, int count) {
    // Harmonic 4, for instance, has a quarter of the amplitude and half the decay time.
    for (int k = 1; k <= count; ++k) Partial(start, frequency * k, amplitude / k, decay / std::sqrt(k));
}

void Voice::Bell(double start, double frequency, double amplitude, double decay) {
    Partial(start, frequency, amplitude, decay);
    Partial(start, frequency * 2.0, amplitude * 0.32, decay * 0.55);
    Partial(start, frequency * 3.01, amplitude * 0.12, decay * 0.35);
    Partial(start, frequency * 4.17, amplitude * 0.06, decay * 0.25);
}

void Voice::Noise(double start, double amplitude, double decay, double cutoff, std::uint32_t seed) {
    const auto first = static_cast<std::size_t>(std::lround(start * kSampleRate));
    const double alpha = 1.0 - std::exp(-2 * std::numbers::pi * cutoff / kSampleRate);
    double low = 0;
    std::uint32_t state = seed;
    for (std::size_t i = first; i < samples_.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state map to the range from -1 up to, but not including, 1.
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
        low += alpha * (white - low);
        const double t = static_cast<double>(i - first) / kSampleRate;
        samples_[i] += amplitude * std::exp(-t / decay) * low;
    }
}

std::vector<std::int16_t> Voice::Finish(double peakDbfs, double fadeIn, double fadeOut) const {
    std::vector<double> shaped = samples_;
    const double n = static_cast<double>(shaped.size());
    const double inSamples = fadeIn * kSampleRate;
    const double outSamples = fadeOut * kSampleRate;
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        const double fromStart = static_cast<double>(i);
        const double toEnd = n - 1 - fromStart;
        if (fromStart < inSamples) shaped[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromStart / inSamples);
        if (toEnd < outSamples) shaped[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * toEnd / outSamples);
    }
    // Measured after the fades, so the peak that remains is the one that reaches the requested
    // level. At -6 dBFS it becomes about 16422; a silent buffer gets gain 0 instead of a division
    // by zero.
    double peak = 0;
    for (double s : shaped) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0 ? std::pow(10.0, peakDbfs / 20) * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> out;
    out.reserve(shaped.size());
    for (double s : shaped) out.push_back(static_cast<std::int16_t>(std::lround(s * gain)));
    return out;
}

}  // namespace datagen::synth
