// The music thread on its own: FluidMusic renders into an OutputMixer whose frames
// the test takes from Mix itself, as soon as they are written (no device, no wall
// clock), with Debian's TimGM6mb soundfont.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/FileFixtures.h"
#include "platform/MidiBytes.h"
#include "platform/WaitFor.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/FluidMusic.h"
#include "platform/audio/OutputMixer.h"

namespace {

using platform_test::WaitFor;

using platform::audio::FluidMusic;
using platform::audio::OutputMixer;
using platform_test::Bytes;
using platform_test::Delta;
using Samples = std::vector<std::int16_t>;  // interleaved stereo at the device rate

constexpr const char* kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr std::size_t kRate = platform::audio::kDeviceRate;

// At 1280 ms a quarter note, a quarter is exactly 441 of the synthesiser's 64-frame
// steps at 22.05 kHz, and FluidSynth starts notes on those steps: a note struck on
// every quarter sounds the same in every quarter but the first.
constexpr std::size_t kQuarterFrames = kRate * 1280 / 1000;
constexpr std::uint8_t kPiano = 0;
constexpr std::uint8_t kViolin = 40;
constexpr std::uint8_t kFlute = 73;

struct Part {
    std::uint32_t quarters;
    std::vector<std::uint8_t> notes;  // struck together at the start of each quarter
    std::uint8_t program = kPiano;
};

// One track at 1280 ms a quarter (96 ticks), its parts one after the other; each note
// is held for a quarter of a quarter.
std::string Piece(std::initializer_list<Part> parts) {
    constexpr std::uint32_t kHeld = 24;
    Bytes track{0x00, 0xFF, 0x51, 0x03, 0x13, 0x88, 0x00};  // 1 280 000 µs a quarter
    auto add = [&](std::uint32_t delta, std::initializer_list<std::uint8_t> event) {
        const Bytes time = Delta(delta);
        track.insert(track.end(), time.begin(), time.end());
        track.insert(track.end(), event);
    };
    std::uint32_t rest = 0;
    for (const Part& part : parts) {
        add(rest, {0xC0, part.program});
        rest = 0;
        for (std::uint32_t q = 0; q < part.quarters; ++q) {
            for (std::size_t i = 0; i < part.notes.size(); ++i) add(i == 0 ? rest : 0, {0x90, part.notes[i], 0x60});
            for (std::size_t i = 0; i < part.notes.size(); ++i) add(i == 0 ? kHeld : 0, {0x80, part.notes[i], 0x00});
            rest = 96 - kHeld;
        }
    }
    add(rest, {0xFF, 0x2F, 0x00});
    const Bytes file = platform_test::Smf(platform_test::Header(0, 1, 96), {platform_test::Chunk("MTrk", track)});
    return std::string(file.begin(), file.end());
}

double Rms(const Samples& samples, std::size_t from, std::size_t count) {
    double energy = 0;
    for (std::size_t i = from; i < from + count; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(energy / static_cast<double>(count));
}

// FluidMusic and the mixer it writes to. The ring holds 95 s unless told otherwise,
// so the music thread renders as fast as it can without waiting for the test.
class Music {
public:
    explicit Music(std::vector<std::string> soundFonts = {kTimGM6mb}, std::size_t ringFrames = std::size_t{1} << 22)
        : mixer_(ringFrames), music_(mixer_, std::move(soundFonts)) {}

    FluidMusic& Synth() { return music_; }

    // Plays `piece` from `fromTick`, looping when told how, after whatever was playing
    // has faded out of the ring, so that the next frames taken are the piece's first.
    // False once the music thread has found that nothing can sound.
    bool Play(const std::string& piece, std::uint32_t fromTick = 0,
              std::optional<FluidMusic::Loop> loop = std::nullopt) {
        music_.Stop();
        Samples fade(2 * platform::audio::kFadeFrames);
        for (int round = 0; round < 4 && mixer_.MusicStopPending(); ++round)
            mixer_.MixMusic(fade.data(), platform::audio::kFadeFrames);
        EXPECT_FALSE(mixer_.MusicStopPending());
        return music_.Play(piece, fromTick, loop).has_value();
    }

    // The next `frames` stereo frames, each part taken once it has been written.
    Samples Take(std::size_t frames) {
        Samples out(frames * 2);
        for (std::size_t done = 0; done < frames;) {
            const std::size_t part = std::min<std::size_t>(frames - done, 4096);
            if (!WaitFor([&] { return mixer_.Music().WritePosition() - mixer_.Music().ReadPosition() >= part; })) {
                ADD_FAILURE() << "the music stopped after " << done << " of " << frames << " frames";
                return out;
            }
            mixer_.MixMusic(out.data() + done * 2, part);
            done += part;
        }
        return out;
    }

    // Takes what comes until the piece has been rendered to its end, so that the next
    // one starts on a synthesiser of its own; false if that never happens.
    bool TakeUntilRendered() {
        Samples part(2 * 4096);
        return WaitFor([&] {
            const std::size_t ready = mixer_.Music().WritePosition() - mixer_.Music().ReadPosition();
            mixer_.MixMusic(part.data(), std::min<std::size_t>(ready, 4096));
            return music_.PieceRendered();
        });
    }

private:
    OutputMixer mixer_;
    FluidMusic music_;
};

// Every quarter after the second sounds like the one before it (the first lacks the
// tail of a note before it), within the synthesiser's dither and what is left of
// earlier notes: a missing, repeated or misplaced block, or silence, shows as a
// difference as large as the music.
void ExpectEveryQuarterLikeTheOneBefore(const Samples& out, std::size_t quarters) {
    const std::size_t length = kQuarterFrames * 2;
    ASSERT_GE(out.size(), quarters * length);
    for (std::size_t q = 2; q < quarters; ++q) {
        int largest = 0;
        for (std::size_t i = q * length; i < (q + 1) * length; ++i)
            largest = std::max(largest, std::abs(out[i] - out[i - length]));
        ASSERT_LT(largest, 400) << "quarter " << q << " of " << quarters;
        ASSERT_GT(Rms(out, q * length, length), 300.0) << "quarter " << q << " of " << quarters;
    }
}

TEST(FluidMusicTest, PiecesOfTheGamesLengthAndLongerPlayToTheirEndWithoutAGapOrAJump) {
    const struct {
        const char* name;
        std::uint32_t quarters;
    } cases[] = {
        {"55 s, kept in memory like the game's own", 43},
        {"70 s, longer than is kept: rendered as it plays", 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Music music;
        ASSERT_TRUE(music.Play(Piece({{c.quarters, {60}}})));
        ExpectEveryQuarterLikeTheOneBefore(music.Take(c.quarters * kQuarterFrames), c.quarters);
    }
}

TEST(FluidMusicTest, APieceUpTo64SecondsIsPlayedAgainFromMemoryALongerOneIsSynthesisedAgain) {
    // What is kept is the rendering: the piece, and 2 s more in which FluidSynth's
    // player lets the last notes ring.
    const struct {
        const char* name;
        std::uint32_t quarters;
        bool kept;
    } cases[] = {
        {"61.4 s, rendered 63.7 s", 48, true},
        {"62.7 s, rendered 65 s", 49, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Music music;
        const std::string piece = Piece({{c.quarters, {60}}});
        music.Play(piece);
        const Samples first = music.Take(c.quarters * kQuarterFrames);
        ASSERT_TRUE(music.TakeUntilRendered());
        const std::uint64_t synthesised = music.Synth().SynthesisedBlocks();
        music.Play(piece);
        EXPECT_TRUE(music.Take(c.quarters * kQuarterFrames) == first);
        if (c.kept) {
            EXPECT_EQ(music.Synth().SynthesisedBlocks(), synthesised);
        } else {
            const std::uint64_t blocksOfThePiece = c.quarters * 1280 * 22050 / 1000 / 4096;  // 4096 frames a block
            EXPECT_GE(music.Synth().SynthesisedBlocks(), synthesised + blocksOfThePiece);
        }
    }
}

// The blocks of 4096 frames a synthesiser of its own renders of a note held `ms`.
std::uint64_t RenderedBlocks(std::uint32_t ms) {
    const Bytes bytes = platform_test::PieceOfMs(ms);
    Music music;
    music.Play(std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(music.TakeUntilRendered());
    return music.Synth().SynthesisedBlocks();
}

// At the very edge: the longest note whose rendering takes less than 64 s (344 blocks)
// is played again from memory, one a millisecond longer is rendered again.
TEST(FluidMusicTest, APieceRenderedInUnder64SecondsIsKeptAndOneJustLongerIsNot) {
    constexpr std::uint64_t kKeptBlocks = 64 * 22050 / 4096 - 1;
    std::uint32_t within = 55000, over = 66000;
    ASSERT_LE(RenderedBlocks(within), kKeptBlocks);
    ASSERT_GT(RenderedBlocks(over), kKeptBlocks);
    while (over - within > 1) {
        const std::uint32_t middle = (within + over) / 2;
        (RenderedBlocks(middle) <= kKeptBlocks ? within : over) = middle;
    }
    for (const auto& [ms, kept] : {std::pair{within, true}, std::pair{over, false}}) {
        SCOPED_TRACE(testing::Message() << ms << " ms");
        const Bytes bytes = platform_test::PieceOfMs(ms);
        const std::string piece(bytes.begin(), bytes.end());
        Music music;
        music.Play(piece);
        ASSERT_TRUE(music.TakeUntilRendered());
        const std::uint64_t synthesised = music.Synth().SynthesisedBlocks();
        music.Play(piece);
        music.Take(kRate);
        EXPECT_EQ(music.Synth().SynthesisedBlocks() == synthesised, kept);
    }
}

TEST(FluidMusicTest, EveryNoteOfAChordSounds) {
    // What a chord sounds is what its notes sound one by one, added: the synthesiser
    // mixes its voices linearly. A note left out leaves all of its own sound behind.
    const struct {
        const char* name;
        std::vector<std::uint8_t> notes;
    } cases[] = {
        {"a triad", {60, 64, 67}},
        {"sixteen notes: C major over five octaves", {36, 40, 43, 48, 52, 55, 60, 64, 67, 72, 76, 79, 84, 88, 91, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Music together;
        together.Play(Piece({{1, c.notes}}));
        const Samples all = together.Take(kQuarterFrames);
        std::vector<double> sum(all.size());
        for (std::uint8_t note : c.notes) {
            Music alone;
            alone.Play(Piece({{1, {note}}}));
            const Samples one = alone.Take(kQuarterFrames);
            ASSERT_GT(Rms(one, 0, one.size()), 100.0) << int{note};
            for (std::size_t i = 0; i < one.size(); ++i) sum[i] += one[i];
        }
        double rest = 0;
        for (std::size_t i = 0; i < all.size(); ++i) rest += (all[i] - sum[i]) * (all[i] - sum[i]);
        EXPECT_LT(std::sqrt(rest / static_cast<double>(all.size())), 0.02 * Rms(all, 0, all.size()));
    }
}


TEST(FluidMusicTest, ASoundFontThatCannotBeUsedIsNamedOnceInItsOwnWords) {
    FileFixtures files;
    const std::string none = files.Path("none.sf2");
    const std::string fifo = files.Fifo("fifo.sf2");
    const std::string device = files.Link("zero.sf2", "/dev/zero");
    const std::string folder = files.Folder();
    const std::string huge = files.Padded("huge.sf2", "RIFF", 4, (std::uintmax_t{256} << 20) + 1);
    const std::string broken = files.Write("broken.sf2", std::string(5000, 'A').data(), 5000);
    auto cannotRead = [](const std::string& path) { return "zentrova: cannot read the soundfont " + path + ", music is silent\n"; };
    const struct {
        const char* name;
        std::vector<std::string> soundFonts;
        std::string said;
    } cases[] = {
        {"a FIFO", {fifo}, cannotRead(fifo)},
        {"a device", {device}, cannotRead(device)},
        {"a folder", {folder}, cannotRead(folder)},
        {"over 256 MiB", {huge}, cannotRead(huge)},
        {"not a soundfont", {broken}, cannotRead(broken)},
        {"the first there is decides", {none, fifo, kTimGM6mb}, cannotRead(fifo)},
        {"none there", {none, files.Path("other.sf2")},
         "zentrova: no General MIDI soundfont found (looked for " + none + ", " + files.Path("other.sf2") +
             "), music is silent\n"},
    };
    const std::string piece = Piece({{2, {60}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        {
            Music music(c.soundFonts);
            // Playing counts until the music thread has looked; from then on it is silent.
            EXPECT_TRUE(WaitFor([&] { return !music.Play(piece); }));
            music.Play(piece);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    }
}

// Plays a piece of piano and then violin, too long to be kept, changes the soundfont
// file (`change`) a moment into it and plays it to its end: what comes out, in the
// mixer's frames. The first 64 s of a piece are rendered at once; with a ring of 3 s,
// the violin, from 66.6 s on, is rendered after the change. Then plays a piece of
// flute, which reads the soundfont again: its frames follow when it sounds.
struct AfterTheChange {
    Samples out;
    bool fluteSounds = false;
};

AfterTheChange PlayAndChangeTheSoundFont(const std::string& soundFont, const std::function<void()>& change) {
    Music music({soundFont}, std::size_t{1} << 17);
    music.Play(Piece({{52, {60, 64}}, {8, {67}, kViolin}}));
    AfterTheChange result{music.Take(kQuarterFrames)};
    change();
    const Samples rest = music.Take(59 * kQuarterFrames);
    result.out.insert(result.out.end(), rest.begin(), rest.end());
    EXPECT_TRUE(music.TakeUntilRendered());
    music.Play(Piece({{4, {72, 76}, kFlute}}));
    // The flute sounds, or the music thread finds it cannot.
    EXPECT_TRUE(WaitFor([&] { return music.Synth().Silent() || music.Synth().PieceRendered(); }));
    result.fluteSounds = !music.Synth().Silent();
    if (result.fluteSounds) {
        const Samples next = music.Take(4 * kQuarterFrames);
        result.out.insert(result.out.end(), next.begin(), next.end());
    }
    return result;
}

// The piece being rendered keeps the soundfont it started with, whatever becomes of
// the file; the next piece reads the file again and sounds as it now says, or stays
// silent with one line.
TEST(FluidMusicTest, EachPieceReadsTheSoundFontAfreshAndAChangeNeverReachesAPieceBeingRendered) {
    FileFixtures files;
    const std::string copy = files.Path("own.sf2");
    const AfterTheChange untouched = PlayAndChangeTheSoundFont(kTimGM6mb, [] {});
    ASSERT_TRUE(untouched.fluteSounds);
    ASSERT_GT(Rms(untouched.out, 55 * kQuarterFrames * 2, kQuarterFrames * 2), 300.0) << "the violin";
    ASSERT_GT(Rms(untouched.out, 60 * kQuarterFrames * 2, kQuarterFrames * 2), 300.0) << "the flute";
    const Samples violin(untouched.out.begin(), untouched.out.begin() + 60 * kQuarterFrames * 2);
    auto cannotRead = [&] { return "zentrova: cannot read the soundfont " + copy + ", music is silent\n"; };
    const struct {
        const char* name;
        std::function<void()> change;
        bool fluteSounds;
        std::string said;
    } cases[] = {
        {"replaced by a copy of itself",
         [&] {
             const std::string other = files.Path("other.sf2");
             std::filesystem::copy_file(kTimGM6mb, other);
             ASSERT_EQ(std::rename(other.c_str(), copy.c_str()), 0);
         },
         true, ""},
        {"replaced by other bytes",
         [&] {
             const std::string other = files.Write("other.sf2", std::string(5000, 'A').data(), 5000);
             ASSERT_EQ(std::rename(other.c_str(), copy.c_str()), 0);
         },
         false, cannotRead()},
        {"cut short in place", [&] { ASSERT_EQ(::truncate(copy.c_str(), 1000), 0); }, false, cannotRead()},
        {"deleted", [&] { ASSERT_EQ(std::remove(copy.c_str()), 0); }, false,
         "zentrova: no General MIDI soundfont found (looked for " + copy + "), music is silent\n"},
        {"made a FIFO",
         [&] {
             ASSERT_EQ(std::remove(copy.c_str()), 0);
             ASSERT_EQ(::mkfifo(copy.c_str(), 0600), 0);
         },
         false, cannotRead()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(copy);
        std::filesystem::copy_file(kTimGM6mb, copy);
        testing::internal::CaptureStderr();
        const AfterTheChange after = PlayAndChangeTheSoundFont(copy, c.change);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(after.fluteSounds, c.fluteSounds);
        ASSERT_GE(after.out.size(), violin.size());
        EXPECT_TRUE(std::equal(violin.begin(), violin.end(), after.out.begin())) << "the piece being rendered changed";
        if (c.fluteSounds) {
            EXPECT_TRUE(after.out == untouched.out);
        }
    }
}

// Once said, a soundfont that cannot be used is not said again, however many pieces
// find it so; a piece after it is mended sounds again.
TEST(FluidMusicTest, ASoundFontThatTurnsBadIsNamedOnceHoweverManyPiecesFindItSo) {
    FileFixtures files;
    const std::string copy = files.Path("own.sf2");
    std::filesystem::copy_file(kTimGM6mb, copy);
    testing::internal::CaptureStderr();
    {
        Music music({copy});
        ASSERT_TRUE(music.Play(Piece({{1, {60}}})));
        ASSERT_TRUE(music.TakeUntilRendered());
        ASSERT_EQ(::truncate(copy.c_str(), 1000), 0);
        for (const std::uint8_t note : {std::uint8_t{62}, std::uint8_t{64}, std::uint8_t{65}}) {
            SCOPED_TRACE(int{note});
            music.Play(Piece({{1, {note}}}));
            EXPECT_TRUE(WaitFor([&] { return music.Synth().Silent(); }));
        }
        std::filesystem::remove(copy);
        std::filesystem::copy_file(kTimGM6mb, copy);
        ASSERT_TRUE(music.Play(Piece({{1, {67}}})));
        EXPECT_GT(Rms(music.Take(kQuarterFrames / 2), 0, kQuarterFrames), 300.0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentrova: cannot read the soundfont " + copy + ", music is silent\n");
}

// A piece rendered whole from its start is not what it sounds like from a later
// point: played from there, it is rendered from there.
TEST(FluidMusicTest, APieceInMemoryPlayedFromAnotherTickIsRenderedFromThatTick) {
    const std::string piece = Piece({{1, {60}, kPiano}, {2, {72}, kFlute}});
    Music fresh;
    fresh.Play(piece, 96);
    const Samples fromTheFlute = fresh.Take(kQuarterFrames);
    ASSERT_GT(Rms(fromTheFlute, 0, kQuarterFrames * 2), 300.0);

    Music music;
    music.Play(piece);
    const Samples fromTheStart = music.Take(kQuarterFrames);
    ASSERT_TRUE(music.TakeUntilRendered());
    ASSERT_FALSE(fromTheStart == fromTheFlute);
    music.Play(piece, 96);
    EXPECT_TRUE(music.Take(kQuarterFrames) == fromTheFlute);
}

// A piece told to loop is written again from its start right at its own length,
// sample for sample, whatever that length: also one of no whole number of seconds or
// of the synthesiser's blocks, and one started from a later point.
TEST(FluidMusicTest, ALoopingPieceStartsAgainRightAtItsOwnLengthSampleForSample) {
    const struct {
        const char* name;
        std::uint32_t lengthMs;
        std::uint32_t fromMs;
    } cases[] = {
        {"2 s", 2000, 0},
        {"1.37 s", 1370, 0},
        {"1.37 s from 0.5 s on", 1370, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = platform_test::PieceOfMs(c.lengthMs);
        const std::string piece(bytes.begin(), bytes.end());
        const std::size_t pass = kRate * c.lengthMs / 1000;
        const std::size_t first = kRate * (c.lengthMs - c.fromMs) / 1000;
        Music music;
        ASSERT_TRUE(music.Play(piece, c.fromMs * 2, FluidMusic::Loop{first, pass}));
        const Samples out = music.Take(first + 3 * pass);
        // Every pass after the first is the same as the next, to the sample.
        const auto passAt = [&](std::size_t n) { return out.begin() + static_cast<std::ptrdiff_t>(2 * (first + n * pass)); };
        EXPECT_TRUE(std::equal(passAt(0), passAt(1), passAt(1))) << "the second and third passes differ";
        ASSERT_GT(Rms(out, 2 * first, 2 * pass), 300.0);
        // The first pass from the start is the piece as it plays from the start once.
        if (c.fromMs == 0) {
            EXPECT_TRUE(std::equal(out.begin(), passAt(0), passAt(0))) << "the first pass differs";
        }
        // No silence at a junction: the note is struck again at once.
        for (std::size_t n = 0; n < 2; ++n)
            EXPECT_GT(Rms(out, 2 * (first + n * pass), 2 * 441), 100.0) << "pass " << n + 1;
    }
}

}  // namespace
