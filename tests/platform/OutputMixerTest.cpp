// The device callbacks' mixing of the music stream and the effects stream, driven
// directly with small hand-made signals.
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

// What each stream's callback gives for `frames` frames.
Samples MixEffects(OutputMixer& mixer, std::size_t frames) {
    Samples out(frames * 2, 12345);  // whatever was in the device's buffer before
    mixer.MixEffects(out.data(), frames);
    return out;
}

Samples MixMusic(OutputMixer& mixer, std::size_t frames) {
    Samples out(frames * 2, 12345);
    mixer.MixMusic(out.data(), frames);
    return out;
}

bool Silent(Samples::const_iterator from, Samples::const_iterator to) {
    return std::all_of(from, to, [](std::int16_t s) { return s == 0; });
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

TEST(OutputMixerTest, ASoundFadingUnderTheNewOneAddsToItAndSaturatesWithoutWrapping) {
    // The first frame after the replacement: the old sound at 255/256 of its level
    // plus the new one.
    const struct {
        int old;
        int replacement;
        int expected;
    } cases[] = {
        {1000, 2000, 2996},       {-7000, 21000, 14028},    {20000, 20000, 32767},
        {30000, 10000, 32767},    {-30000, -10000, -32768}, {32767, -32768, -129},
        {-32768, -32768, -32768}, {0, -32768, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.old << " then " << c.replacement);
        OutputMixer mixer(1024);
        const std::uint32_t old = mixer.AddSound(SoundOf(Level(4000, c.old)));
        const std::uint32_t replacement = mixer.AddSound(SoundOf(Level(400, c.replacement)));
        mixer.PlayEffect(old, false);
        EXPECT_EQ(MixEffects(mixer, 10)[0], c.old);
        mixer.PlayEffect(replacement, false);
        const Samples out = MixEffects(mixer, 500);
        EXPECT_EQ(out[0], c.expected);
        EXPECT_EQ(out[1], c.expected);
        EXPECT_EQ(out[2 * 399 + 1], c.replacement);  // the old one has faded
        EXPECT_EQ(out[2 * 400], 0);                    // and the new one is over
    }
}

TEST(OutputMixerTest, MusicAndEffectsEachGoToTheirOwnStream) {
    OutputMixer mixer(1024);
    WriteMusic(mixer, Level(600, 1000));
    mixer.PlayEffect(mixer.AddSound(SoundOf(Level(400, -3000))), false);
    const Samples effects = MixEffects(mixer, 441);
    const Samples music = MixMusic(mixer, 441);
    EXPECT_EQ(effects[0], -3000);
    EXPECT_EQ(effects[2 * 399], -3000);
    EXPECT_TRUE(Silent(effects.begin() + 2 * 400, effects.end()));
    EXPECT_TRUE(std::all_of(music.begin(), music.end(), [](std::int16_t s) { return s == 1000; }));
}

TEST(OutputMixerTest, MusicUnderrunGivesSilenceNeverOldSamples) {
    OutputMixer mixer(1024);
    WriteMusic(mixer, Signal(300, [](std::size_t i) { return 100 + static_cast<int>(i); }));
    Samples out = MixMusic(mixer, 441);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2 * 299], 399);
    EXPECT_TRUE(Silent(out.begin() + 2 * 300, out.end()));

    // The ring still holds the old samples in its memory; none of them come back,
    // however long the music thread is late.
    for (int period = 0; period < 5; ++period) {
        out = MixMusic(mixer, 441);
        EXPECT_TRUE(Silent(out.begin(), out.end())) << period;
    }
    // Once music arrives again, it plays from the new frames.
    WriteMusic(mixer, Level(441, -500));
    out = MixMusic(mixer, 441);
    EXPECT_EQ(out.front(), -500);
    EXPECT_EQ(out.back(), -500);
}

TEST(OutputMixerTest, ANewSoundReplacesThePlayingOneWhichFadesOutWithoutAClick) {
    OutputMixer mixer(1024);
    const std::uint32_t held = mixer.AddSound(SoundOf(Level(44100, 16000)));
    const std::uint32_t rising = mixer.AddSound(SoundOf(Signal(2000, [](std::size_t i) { return 8 * static_cast<int>(i); })));
    mixer.PlayEffect(held, false);
    Samples out = MixEffects(mixer, 441);
    EXPECT_EQ(out.back(), 16000);

    mixer.PlayEffect(rising, false);
    out = MixEffects(mixer, 441);
    // The new sound starts at once from its first frame while the old one falls to
    // silence over the fade, a little at a time.
    EXPECT_EQ(out[0], 16000 * static_cast<int>(kFadeFrames - 1) / static_cast<int>(kFadeFrames));
    EXPECT_LE(LargestStep(out), kClickStep);
    for (std::size_t i = kFadeFrames; i < 441; ++i) ASSERT_EQ(out[2 * i], 8 * static_cast<int>(i)) << i;
}

TEST(OutputMixerTest, StoppingASoundFadesItOut) {
    OutputMixer mixer(1024);
    mixer.PlayEffect(mixer.AddSound(SoundOf(Level(44100, -20000))), true);
    MixEffects(mixer, 441);
    mixer.PlayEffect(0, false);
    Samples out = MixEffects(mixer, 441);
    EXPECT_LT(out[0], 0);
    EXPECT_LE(LargestStep(out), kClickStep);
    EXPECT_TRUE(Silent(out.begin() + 2 * kFadeFrames, out.end()));
}

TEST(OutputMixerTest, StoppedMusicFadesOutAndWhatWasRenderedAheadIsDropped) {
    OutputMixer mixer(8192);
    WriteMusic(mixer, Level(6000, 24000));
    Samples out = MixMusic(mixer, 441);
    mixer.StopMusic();
    // The next piece's first frames, written after the stop, are kept.
    WriteMusic(mixer, Level(100, 100));
    out = MixMusic(mixer, 441);
    EXPECT_EQ(out[0], 24000);
    EXPECT_LE(LargestStep(out), kClickStep);
    for (std::size_t i = kFadeFrames; i < kFadeFrames + 100; ++i) ASSERT_EQ(out[2 * i], 100) << i;
    EXPECT_TRUE(Silent(out.begin() + 2 * (kFadeFrames + 100), out.end()));
}

TEST(OutputMixerTest, LoopingSoundRepeatsAndAOnceSoundEnds) {
    const Samples ramp = Signal(100, [](std::size_t i) { return static_cast<int>(i); });
    OutputMixer looping(1024);
    std::uint32_t serial = looping.PlayEffect(looping.AddSound(SoundOf(ramp)), true);
    Samples out = MixEffects(looping, 441);
    for (std::size_t i = 0; i < 441; ++i) ASSERT_EQ(out[2 * i], static_cast<int>(i % 100)) << i;
    EXPECT_TRUE(looping.EffectSounding(serial));

    OutputMixer mixer(1024);
    serial = mixer.PlayEffect(mixer.AddSound(SoundOf(ramp)), false);
    EXPECT_TRUE(mixer.EffectSounding(serial));  // asked for, not mixed yet
    out = MixEffects(mixer, 441);
    EXPECT_EQ(out[2 * 99], 99);
    EXPECT_FALSE(mixer.EffectSounding(serial));
    out = MixEffects(mixer, 441);
    EXPECT_TRUE(Silent(out.begin(), out.end()));
}

TEST(OutputMixerTest, UnknownSoundsAndAFullTableStaySilent) {
    OutputMixer mixer(1024);
    for (std::size_t i = 0; i < OutputMixer::kMaxSounds; ++i) ASSERT_EQ(mixer.AddSound(SoundOf(Level(10, 1))), i + 1);
    EXPECT_EQ(mixer.AddSound(SoundOf(Level(10, 1))), 0u);
    mixer.PlayEffect(OutputMixer::kMaxSounds + 1, false);
    const Samples out = MixEffects(mixer, 441);
    EXPECT_TRUE(Silent(out.begin(), out.end()));
}

TEST(OutputMixerTest, StoppingMusicWithLessThanAFadeLeftEndsTheFadeWhereThePieceEnds) {
    // Stopped with fewer frames in the ring than a fade takes, once right at the stop
    // and once with a fade already under way: the fade covers what is left, and the
    // next piece then starts at its full level instead of inheriting the fade.
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "stopped again during the fade" : "stopped once");
        OutputMixer mixer(1024);
        WriteMusic(mixer, Level(100, 24000));
        mixer.StopMusic();
        Samples out = MixMusic(mixer, twice ? 40 : 0);
        if (twice) {
            EXPECT_LT(out[2 * 39], 24000);
            mixer.StopMusic();
        }
        WriteMusic(mixer, Level(300, 100));
        out = MixMusic(mixer, 441);
        const std::size_t left = twice ? 60 : 100;
        for (std::size_t i = 0; i < left; ++i) {
            ASSERT_GT(out[2 * i], 100) << i;
            ASSERT_LE(out[2 * i], 24000) << i;
        }
        EXPECT_LT(out[2 * (left - 1)], 24000 * 200 / 256);
        for (std::size_t i = left; i < left + 300; ++i) ASSERT_EQ(out[2 * i], 100) << i;
        EXPECT_TRUE(Silent(out.begin() + 2 * static_cast<std::ptrdiff_t>(left + 300), out.end()));
        // The short fade is over: the next stop fades from the full level again.
        WriteMusic(mixer, Level(1000, 20000));
        MixMusic(mixer, 100);
        mixer.StopMusic();
        out = MixMusic(mixer, 441);
        EXPECT_EQ(out[0], 20000);
        EXPECT_LE(LargestStep(out), kClickStep);
    }
}

TEST(OutputMixerTest, AStopDropsAllTheMusicQueuedInAFullRing) {
    // The game's ring holds about 740 ms; none of it may play after a stop.
    OutputMixer mixer(32768);
    const Samples ramp = Signal(32768, [](std::size_t i) { return 1 + static_cast<int>(i % 20000); });
    WriteMusic(mixer, ramp);
    EXPECT_EQ(mixer.Music().FreeFrames(), 0u);
    MixMusic(mixer, 1000);
    mixer.StopMusic();
    const Samples out = MixMusic(mixer, 40000);
    EXPECT_EQ(out[0], 1001);
    EXPECT_EQ(out[2 * (kFadeFrames - 1)], 1256 / 256);  // the fade's last step
    EXPECT_TRUE(Silent(out.begin() + 2 * static_cast<std::ptrdiff_t>(kFadeFrames), out.end()));
    EXPECT_EQ(mixer.Music().FreeFrames(), 32768u);
    EXPECT_FALSE(mixer.MusicStopPending());
}

TEST(OutputMixerTest, EachStreamCountsItsSilenceForClosingIt) {
    OutputMixer mixer(1024);
    // Silence from the start counts; a request not yet taken keeps the effects open.
    MixEffects(mixer, 441);
    EXPECT_EQ(mixer.EffectsQuietFrames(), 441u);
    const std::uint32_t sound = mixer.AddSound(SoundOf(Level(300, 5000)));
    mixer.PlayEffect(sound, false);
    EXPECT_EQ(mixer.EffectsQuietFrames(), 0u);
    MixEffects(mixer, 200);
    EXPECT_EQ(mixer.EffectsQuietFrames(), 0u);
    MixEffects(mixer, 441);  // the last 100 frames of the sound, then silence
    EXPECT_EQ(mixer.EffectsQuietFrames(), 0u);  // counted in blocks of the callback
    MixEffects(mixer, 1000);
    EXPECT_EQ(mixer.EffectsQuietFrames(), 1000u);
    // A looping sound never counts as quiet.
    mixer.PlayEffect(sound, true);
    for (int i = 0; i < 5; ++i) MixEffects(mixer, 441);
    EXPECT_EQ(mixer.EffectsQuietFrames(), 0u);

    // The music: quiet once the ring has run dry and the last fade is done.
    WriteMusic(mixer, Level(500, 300));
    MixMusic(mixer, 441);
    EXPECT_EQ(mixer.MusicQuietFrames(), 0u);
    mixer.StopMusic();
    MixMusic(mixer, 441);
    EXPECT_LT(mixer.MusicQuietFrames(), 441u);
    MixMusic(mixer, 441);
    EXPECT_GE(mixer.MusicQuietFrames(), 441u);
}

TEST(OutputMixerTest, APieceWrittenAfterAStopFollowsTheFadeAtOnce) {
    // Wherever the device is in the last piece, it fades from there (or ends where the
    // piece does, with less than a fade left) and the next piece follows right after.
    const struct {
        std::size_t played;  // of the last piece's 1600 frames, before the stop
        std::size_t newAt;   // where the next piece begins in the output from there
    } cases[] = {{0, kFadeFrames}, {100, kFadeFrames}, {1590, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.played << " frames played");
        OutputMixer mixer(4096);
        WriteMusic(mixer, Level(1600, 12000));
        MixMusic(mixer, c.played);
        mixer.StopMusic();
        WriteMusic(mixer, Level(500, -300));
        const Samples out = MixMusic(mixer, 1000);
        EXPECT_LE(LargestStep(Samples(out.begin(), out.begin() + 2 * static_cast<std::ptrdiff_t>(c.newAt))), kClickStep);
        for (std::size_t i = c.newAt; i < c.newAt + 500; ++i) ASSERT_EQ(out[2 * i], -300) << i;
        EXPECT_TRUE(Silent(out.begin() + 2 * static_cast<std::ptrdiff_t>(c.newAt + 500), out.end()));
    }
}

}  // namespace
