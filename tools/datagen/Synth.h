// A few building blocks for synthesising short sounds: decaying sine partials,
// a filtered noise burst, and the finishing pass that sets the peak level and
// fades both ends so nothing clicks.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen::synth {

inline constexpr int kSampleRate = 44100;

class Voice {
public:
    explicit Voice(double seconds);

    // A sine from start, rising over attack seconds, then decaying by e every decay seconds.
    void Partial(double start, double frequency, double amplitude, double decay, double attack = 0.002);
    // A struck tone: harmonics 1..count at amplitude / k, higher ones dying faster.
    void Struck(double start, double frequency, double amplitude, double decay, int count);
    // A bell: a few inharmonic partials over the fundamental.
    void Bell(double start, double frequency, double amplitude, double decay);
    // White noise through a one-pole low-pass, decaying; deterministic.
    void Noise(double start, double amplitude, double decay, double cutoff, std::uint32_t seed);

    // Scales to the peak (dBFS, below 0), fades in and out, and rounds to 16 bits.
    std::vector<std::int16_t> Finish(double peakDbfs, double fadeIn, double fadeOut) const;

private:
    std::vector<double> samples_;
};

}  // namespace datagen::synth
