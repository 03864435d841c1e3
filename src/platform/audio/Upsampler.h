// Doubles the rate of the synthesiser's stereo output on its way to the device. Every
// input frame comes out unchanged and the frame between two is made by a half-band
// windowed-sinc filter: flat within 0.01 dB up to 9 kHz of a 22.05 kHz input, and the
// mirror images of such tones at least 70 dB down. Exact in length, with a fixed
// delay of kDelayFrames input frames. Plain C++: the tests drive it directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::audio {

class Upsampler {
public:
    // Filter taps on each side of the frame being made.
    static constexpr std::size_t kSideTaps = 16;
    static constexpr std::size_t kDelayFrames = kSideTaps;

    Upsampler();

    // `frames` samples of each channel at full scale ±1.0 in; 2 * `frames` interleaved
    // signed 16-bit stereo frames out, saturated.
    void Process(const float* left, const float* right, std::size_t frames, std::int16_t* out);
    // Forgets the signal so far: what follows starts from silence.
    void Reset();

private:
    void ProcessChannel(std::vector<float>& line, const float* in, std::size_t frames, std::int16_t* out);

    std::array<float, kSideTaps> taps_;
    // Per channel: the last 2 * kSideTaps - 1 input samples, then room for a block.
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace platform::audio
