// The device callback's mixing of music and effects, driven directly with small
// hand-made signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/OutputMixer.h"

namespace {

using platform::audio::kFadeFrames;
using platform::audio::OutputMixer;
using platform::audio::Sound;
using Samples = std::vector<std::int16_t>;

// `frames` stereo frames, each sample given by value(frame).
template <typename Value>
Samples Signal(std::size_t frames, Value value) {
    Samples out;
    for (std::size_t i = 0; i < frames; ++i) {
        out.push_back(static_cast<std::int16_t>(value(i)));
        out.push_back(static_cast<std::int16_t>(value(i)));
    }
    return out;
}

Samples Level(std::size_t frames, int level) {
    return Signal(frames, [level](std::size_t) { return level; });
}

// A jump between neighbouring samples above this (0.6 % of full scale) is heard as
// a click; the signals below rise by at most 8 a frame.
constexpr int kClickStep = 200;

Sound SoundOf(Samples samples) { return Sound{std::move(samples)}; }

Samples Mix(OutputMixer& mixer, std::size_t frames) {
    Samples out(frames * 2, 12345);  // whatever was in the device's buffer before
    mixer.Mix(out.data(), frames);
    return out;
}

// Largest jump between neighbouring samples of the left channel.
int LargestStep(const Samples& samples) {
    int largest = 0;
    for (std::size_t i = 2; i < samples.size(); i += 2) largest = std::max(largest, std::abs(samples[i] - samples[i - 2]));
    return largest;
}

void WriteMusic(OutputMixer& mixer, const Samples& music) {
    ASSERT_EQ(mixer.Music().Write(music.data(), music.size() / 2), music.size() / 2);
}

TEST(OutputMixerTest, EffectOverMusicAddsTheLevelsAndSaturatesWithoutWrapping) {
    const struct {
        int music;
        int effect;
        int expected;
    } cases[] = {
        {1000, 2000, 3000},     {-7000, 21000, 14000},   {20000, 12767, 32767},   {30000, 10000, 32767},
        {-30000, -10000, -32768}, {32767, 32767, 32767}, {-32768, -32768, -32768}, {0, -32768, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " + " << c.effect);
        OutputMixer mixer(1024);
        WriteMusic(mixer, Level(600, c.music));
        mixer.PlayEffect(mixer.AddSound(SoundOf(Level(400, c.effect))), false);
        const Samples out = Mix(mixer, 500);
        EXPECT_EQ(out[0], c.expected);
        EXPECT_EQ(out[2 * 399 + 1], c.expected);
        EXPECT_EQ(out[2 * 400], c.music);  // the effect is over: the music alone
    }
}

TEST(OutputMixerTest, MusicUnderrunGivesSilenceNeverOldSamples) {
    OutputMixer mixer(1024);
    WriteMusic(mixer, Signal(300, [](std::size_t i) { return 100 + static_cast<int>(i); }));
    Samples out = Mix(mixer, 441);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2 * 299], 399);
    EXPECT_TRUE(std::all_of(out.begin() + 2 * 300, out.end(), [](std::int16_t s) { return s == 0; }));

    // The ring still holds the old samples in its memory; none of them come back,
    // however long the music thread is late.
    for (int period = 0; period < 5; ++period) {
        out = Mix(mixer, 441);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; })) << period;
    }
    // Once music arrives again, it plays from the new frames.
    WriteMusic(mixer, Level(441, -500));
    out = Mix(mixer, 441);
    EXPECT_EQ(out.front(), -500);
    EXPECT_EQ(out.back(), -500);
}

TEST(OutputMixerTest, ANewSoundReplacesThePlayingOneWhichFadesOutWithoutAClick) {
    OutputMixer mixer(1024);
    const std::uint32_t held = mixer.AddSound(SoundOf(Level(44100, 16000)));
    const std::uint32_t rising = mixer.AddSound(SoundOf(Signal(2000, [](std::size_t i) { return 8 * static_cast<int>(i); })));
    mixer.PlayEffect(held, false);
    Samples out = Mix(mixer, 441);
    EXPECT_EQ(out.back(), 16000);

    mixer.PlayEffect(rising, false);
    out = Mix(mixer, 441);
    // The new sound starts at once from its first frame while the old one falls to
    // silence over the fade, a little at a time.
    EXPECT_EQ(out[0], 16000 * static_cast<int>(kFadeFrames - 1) / static_cast<int>(kFadeFrames));
    EXPECT_LE(LargestStep(out), kClickStep);
    for (std::size_t i = kFadeFrames; i < 441; ++i) ASSERT_EQ(out[2 * i], 8 * static_cast<int>(i)) << i;
}

TEST(OutputMixerTest, StoppingASoundFadesItOut) {
    OutputMixer mixer(1024);
    mixer.PlayEffect(mixer.AddSound(SoundOf(Level(44100, -20000))), true);
    Mix(mixer, 441);
    mixer.PlayEffect(0, false);
    Samples out = Mix(mixer, 441);
    EXPECT_LT(out[0], 0);
    EXPECT_LE(LargestStep(out), kClickStep);
    EXPECT_TRUE(std::all_of(out.begin() + 2 * kFadeFrames, out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(OutputMixerTest, StoppedMusicFadesOutAndWhatWasRenderedAheadIsDropped) {
    OutputMixer mixer(8192);
    WriteMusic(mixer, Level(6000, 24000));
    Samples out = Mix(mixer, 441);
    mixer.StopMusic();
    // The next piece's first frames, written after the stop, are kept.
    WriteMusic(mixer, Level(100, 100));
    out = Mix(mixer, 441);
    EXPECT_EQ(out[0], 24000);
    EXPECT_LE(LargestStep(out), kClickStep);
    for (std::size_t i = kFadeFrames; i < kFadeFrames + 100; ++i) ASSERT_EQ(out[2 * i], 100) << i;
    EXPECT_TRUE(std::all_of(out.begin() + 2 * (kFadeFrames + 100), out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(OutputMixerTest, LoopingSoundRepeatsAndAOnceSoundEnds) {
    const Samples ramp = Signal(100, [](std::size_t i) { return static_cast<int>(i); });
    OutputMixer looping(1024);
    std::uint32_t serial = looping.PlayEffect(looping.AddSound(SoundOf(ramp)), true);
    Samples out = Mix(looping, 441);
    for (std::size_t i = 0; i < 441; ++i) ASSERT_EQ(out[2 * i], static_cast<int>(i % 100)) << i;
    EXPECT_TRUE(looping.EffectSounding(serial));

    OutputMixer mixer(1024);
    serial = mixer.PlayEffect(mixer.AddSound(SoundOf(ramp)), false);
    EXPECT_TRUE(mixer.EffectSounding(serial));  // asked for, not mixed yet
    out = Mix(mixer, 441);
    EXPECT_EQ(out[2 * 99], 99);
    EXPECT_FALSE(mixer.EffectSounding(serial));
    out = Mix(mixer, 441);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(OutputMixerTest, UnknownSoundsAndAFullTableStaySilent) {
    OutputMixer mixer(1024);
    for (std::size_t i = 0; i < OutputMixer::kMaxSounds; ++i) ASSERT_EQ(mixer.AddSound(SoundOf(Level(10, 1))), i + 1);
    EXPECT_EQ(mixer.AddSound(SoundOf(Level(10, 1))), 0u);
    mixer.PlayEffect(OutputMixer::kMaxSounds + 1, false);
    const Samples out = Mix(mixer, 441);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
