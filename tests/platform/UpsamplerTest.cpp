// The music's rate doubler, driven with hand-made signals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "platform/audio/Upsampler.h"

namespace {

using platform::audio::Upsampler;

// Feeds signals of known shape through the doubler and checks the interleaved stereo that comes
// out. Upsample runs a whole signal in blocks of chosen lengths, and ToneAmplitude measures one
// frequency in the result. The filter keeps its history between calls, so tests take a fresh
// Upsampler per signal, except the one that shows Reset clearing that history. Because of the same
// history, the first output frames are passed over where a settled level is wanted.
constexpr double kInputRate = 22050.0;
constexpr double kOutputRate = 44100.0;

std::vector<std::int16_t> Upsample(Upsampler& upsampler, const std::vector<float>& left, const std::vector<float>& right,
                              const std::vector<std::size_t>& chunks) {
    // One input frame makes two output frames of two samples each, hence 4 here and in the output
    // offset below. The chunks may not add up to more than the input's length.
    std::vector<std::int16_t> out(left.size() * 4);
    std::size_t done = 0;
    for (std::size_t chunk : chunks) {
        upsampler.Process(left.data() + done, right.data() + done, chunk, out.data() + done * 4);
        done += chunk;
    }
    return out;
}

// Amplitude of the tone at `hz` in one channel of interleaved stereo `samples`,
// over `frames` frames from `from`, in full-scale units; Hann-windowed, so that a
// tone a few hundred hertz away does not leak into it.
double ToneAmplitude(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t frames, double hz) {
    double re = 0.0, im = 0.0, weights = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frames));
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kOutputRate;
        // Picks the left channel; the right one sits at the odd indexes.
        const double v = samples[(from + i) * 2] / 32767.0;
        re += w * v * std::cos(phase);
        im += w * v * std::sin(phase);
        weights += w;
    }
    // Taking both cosine and sine parts makes the result independent of the tone's phase. A tone
    // of amplitude A averages A / 2 against its own wave, hence the 2, and dividing by the weights
    // cancels the window.
    return 2.0 * std::hypot(re, im) / weights;
}

TEST(UpsamplerTest, DoublesTheLengthExactlyAndPassesEveryInputFrameThroughWhateverTheBlocks) {
    std::mt19937 random(13);
    std::uniform_int_distribution<int> sample(-32767, 32767);
    std::vector<float> left(5000), right(5000);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<float>(sample(random)) / 32767.0f;
        right[i] = static_cast<float>(sample(random)) / 32767.0f;
    }
    Upsampler whole, pieces;
    const std::vector<std::int16_t> once = Upsample(whole, left, right, {5000});
    // The blocks add up to 5000 as well: 1 + 7 + 904 + 4088. Any history lost at a block's edge
    // would make the two outputs differ.
    EXPECT_EQ(Upsample(pieces, left, right, {1, 7, 904, 4088}), once);

    const std::size_t delay = Upsampler::kDelayFrames;
    for (std::size_t i = 0; i + delay < left.size(); ++i) {
        // Input frame i comes out unchanged as output frame 2 * (i + delay), whose left sample has
        // index 4 * (i + delay). The frames between are interpolated and not compared here.
        ASSERT_EQ(once[(i + delay) * 4], std::lround(left[i] * 32767.0f)) << "left frame " << i;
        ASSERT_EQ(once[(i + delay) * 4 + 1], std::lround(right[i] * 32767.0f)) << "right frame " << i;
    }
}

TEST(UpsamplerTest, TonesUpTo9kHzKeepTheirLevelAndTheirImagesAre70dBDown) {
    for (double hz : {100.0, 1000.0, 5000.0, 9000.0}) {
        SCOPED_TRACE(hz);
        // One second of output after the filter has filled; whole hertz fall on a bin.
        const std::size_t skip = 64, frames = 44100;
        // The input is 22050 + 64 frames long, which gives 44228 output frames, enough for 44100
        // after the 64 skipped.
        std::vector<float> left(frames / 2 + skip), right(frames / 2 + skip, 0.0f);
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kInputRate));
        Upsampler upsampler;
        const std::vector<std::int16_t> out = Upsample(upsampler, left, right, {left.size()});
        const double level = ToneAmplitude(out, skip, frames, hz);
        // Doubling the rate mirrors a tone about 11025 Hz: 9000 Hz has its image at 13050 Hz, the
        // nearest to its tone in this list.
        const double image = ToneAmplitude(out, skip, frames, kInputRate - hz);
        EXPECT_NEAR(20.0 * std::log10(level / 0.5), 0.0, 0.01);
        EXPECT_LT(20.0 * std::log10(image / 0.5), -70.0);
    }
}

TEST(UpsamplerTest, SaturatesAndKeepsAConstantLevelExactly) {
    // Full scale is 32767 and results are rounded: 0.25 gives 8191.75, so 8192, and -0.75 gives
    // -24575.25, so -24575. Beyond full scale the value stops at the limits of 16 bits and does
    // not wrap round.
    const struct {
        float in;
        std::int16_t out;
    } cases[] = {{0.25f, 8192}, {-0.75f, -24575}, {1.5f, 32767}, {-1.5f, -32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::vector<float> level(200, c.in);
        Upsampler upsampler;
        const std::vector<std::int16_t> out = Upsample(upsampler, level, level, {level.size()});
        // Once the filter has filled with the level.
        for (std::size_t i = 4 * (2 * Upsampler::kSideTaps - 1); i < out.size(); ++i) ASSERT_EQ(out[i], c.out) << i;
    }
}

TEST(UpsamplerTest, AfterResetWhatFollowsStartsFromSilence) {
    std::vector<float> loud(300, 0.8f), quiet(300, 0.0f);
    Upsampler upsampler;
    Upsample(upsampler, loud, loud, {loud.size()});
    upsampler.Reset();
    // Without the Reset, the loud frames still in the filter would sound in the first quiet ones.
    for (std::int16_t sample : Upsample(upsampler, quiet, quiet, {quiet.size()})) ASSERT_EQ(sample, 0);
}

}  // namespace
