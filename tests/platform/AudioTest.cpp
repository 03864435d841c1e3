// Sound effects and the MIDI sequencer on SDL's silent driver, and what reaches the
// device on SDL's disk driver.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/SequencerCommand.h"
#include "platform/audio/AudioFormat.h"
#include "platform/MidiFileInfo.h"
#include "platform/audio/SdlAudio.h"
#include "platform/qt/QtPlatform.h"
#include "platform/HostileFileBytes.h"
#include "platform/MidiBytes.h"
#include "platform/SequencerCases.h"
#include "platform/WaitFor.h"

namespace {

using platform::SequencerCommand;
using platform::SdlAudio;
using platform_test::Bytes;

constexpr std::uint32_t kNotOpen = platform::kSequencerAliasNotOpen;

class Files {
public:
    std::string Write(const char* name, const Bytes& bytes) {
        const QString path = folder_.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }
    std::string Missing(const char* name) const { return folder_.filePath(QLatin1String(name)).toStdString(); }
    // A FIFO without a writer, a link to /dev/zero and a folder, named like the
    // game's files.
    std::vector<std::string> NoRegularFiles(const std::string& extension) const {
        const std::string fifo = Missing(("fifo" + extension).c_str());
        const std::string zero = Missing(("zero" + extension).c_str());
        const std::string folder = Missing(("folder" + extension).c_str());
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        EXPECT_EQ(symlink("/dev/zero", zero.c_str()), 0);
        EXPECT_EQ(mkdir(folder.c_str(), 0700), 0);
        return {fifo, zero, folder};
    }

private:
    QTemporaryDir folder_;
};

// A mono 16-bit WAV of the given samples.
Bytes Wav(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    std::string data;
    for (std::int16_t sample : samples) hostile::Little(data, static_cast<std::uint16_t>(sample), 2);
    const std::string wave = hostile::Wave(data, {.rate = rate});
    return Bytes(wave.begin(), wave.end());
}

Bytes Wav(int ms) { return Wav(std::vector<std::int16_t>(static_cast<std::size_t>(22050 * ms / 1000)), 22050); }

// A sine of `hz` at `level`, starting at zero, `frames` long.
std::vector<std::int16_t> Tone(std::size_t frames, double hz, double level, std::uint32_t rate = 44100) {
    std::vector<std::int16_t> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(level * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
    return out;
}

// The sequencer on a clock the test moves by hand: SDL's dummy driver plays nowhere,
// so nothing is synthesised and a piece goes by the clock.
class SequencerTest : public ::testing::Test {
protected:
    std::uint32_t Send(const SequencerCommand& command, std::size_t replyLength = 128) {
        return audio.SendSequencerCommand(command, reply, replyLength);
    }
    std::string Status(const char* alias = "midifile") {
        reply = "junk";
        const std::uint32_t code = Send(SequencerCommand::StatusMode(alias));
        return code == 0 ? reply : "error " + std::to_string(code);
    }

    std::uint64_t now = 1000;
    SdlAudio audio{[this] { return now; }};
    std::string reply;
    Files files;
};

TEST_F(SequencerTest, EveryVerbOnAClosedAliasSaysNotOpen) {
    for (const SequencerCommand& command :
         {SequencerCommand::StatusMode("midifile"), SequencerCommand::Play("midifile", 0),
          SequencerCommand::Stop("midifile"), SequencerCommand::Close("midifile")}) {
        SCOPED_TRACE(command.Text());
        EXPECT_EQ(Send(command), kNotOpen);
    }
}

TEST_F(SequencerTest, UnplayableFilesDoNotOpen) {
    const Bytes good = platform_test::PieceOfQuarters(4);
    const struct {
        const char* name;
        std::string path;
        std::uint32_t code;
    } cases[] = {
        {"missing", files.Missing("none.mid"), platform::kSequencerFileNotFound},
        {"empty", files.Write("empty.mid", {}), platform::kSequencerBadFile},
        {"garbage", files.Write("garbage.mid", Bytes(300, 0x5A)), platform::kSequencerBadFile},
        {"truncated", files.Write("short.mid", Bytes(good.begin(), good.end() - 5)), platform::kSequencerBadFile},
        {"header only", files.Write("header.mid", Bytes(good.begin(), good.begin() + 14)), platform::kSequencerBadFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Send(SequencerCommand::Open(c.path, "midifile")), c.code);
        EXPECT_EQ(Send(SequencerCommand::Open(c.path, "midifile")), c.code);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Status(), "error 263");
        EXPECT_EQ(Send(SequencerCommand::Play("midifile", 0)), kNotOpen);
        // One line naming the file, however often it is tried.
        EXPECT_NE(said.find(c.path), std::string::npos) << said;
        EXPECT_EQ(said.find(c.path), said.rfind(c.path)) << said;
    }
}

TEST_F(SequencerTest, PieceReportsPlayingForExactlyItsLength) {
    const std::string path = files.Write("two-seconds.mid", platform_test::PieceOfQuarters(4));  // 2000 ms
    ASSERT_EQ(Send(SequencerCommand::Open(path, "midifile")), 0u);
    EXPECT_EQ(Status(), "stopped");  // open but not started

    ASSERT_EQ(Send(SequencerCommand::Play("midifile", 0)), 0u);
    EXPECT_EQ(Status(), "playing");
    now += 1999;
    EXPECT_EQ(Status(), "playing");
    now += 1;
    EXPECT_EQ(Status(), "stopped");  // the synth's release tail does not count

    // Played again once it has ended, it has its whole length again.
    ASSERT_EQ(Send(SequencerCommand::Play("midifile", 0)), 0u);
    EXPECT_EQ(Status(), "playing");
    now += 500;
    ASSERT_EQ(Send(SequencerCommand::Stop("midifile")), 0u);
    EXPECT_EQ(Status(), "stopped");

    ASSERT_EQ(Send(SequencerCommand::Close("midifile")), 0u);
    EXPECT_EQ(Status(), "error 263");
    EXPECT_EQ(Send(SequencerCommand::Close("midifile")), kNotOpen);

    // Closed, the alias can be opened again.
    EXPECT_EQ(Send(SequencerCommand::Open(path, "midifile")), 0u);
}

TEST_F(SequencerTest, ReplyIsCutToTheRoomGiven) {
    const std::string path = files.Write("piece.mid", platform_test::PieceOfQuarters(4));
    ASSERT_EQ(Send(SequencerCommand::Open(path, "midifile")), 0u);
    ASSERT_EQ(Send(SequencerCommand::Play("midifile", 0)), 0u);
    const struct {
        std::size_t room;
        const char* expected;
    } cases[] = {{0, ""}, {4, "play"}, {7, "playing"}, {255, "playing"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Send(SequencerCommand::StatusMode("midifile"), c.room), 0u);
        EXPECT_EQ(reply, c.expected);
    }
    reply = "left over";
    EXPECT_EQ(Send(SequencerCommand::Stop("midifile")), 0u);
    EXPECT_EQ(reply, "");  // only the status has a reply
}

TEST_F(SequencerTest, AliasesAreSeparateAndOnePieceSoundsAtATime) {
    const std::string path = files.Write("piece.mid", platform_test::PieceOfQuarters(8));
    ASSERT_EQ(Send(SequencerCommand::Open(path, "first")), 0u);
    EXPECT_EQ(Send(SequencerCommand::Open(path, "FIRST")), platform::kSequencerAliasInUse);  // names ignore case
    ASSERT_EQ(Send(SequencerCommand::Open(path, "second")), 0u);
    ASSERT_EQ(Send(SequencerCommand::Play("first", 0)), 0u);
    EXPECT_EQ(Status("first"), "playing");
    EXPECT_EQ(Status("second"), "stopped");
    ASSERT_EQ(Send(SequencerCommand::Play("second", 0)), 0u);
    EXPECT_EQ(Status("first"), "stopped");
    EXPECT_EQ(Status("Second"), "playing");
    ASSERT_EQ(Send(SequencerCommand::Close("second")), 0u);
    EXPECT_EQ(Status("first"), "stopped");
    EXPECT_EQ(Status("second"), "error 263");
}

TEST_F(SequencerTest, APieceClaimingDaysEndsAtTheCapAndLoopsAgain) {
    // A delta time of 0x0FFFFFFF ticks before the end of the track: 29 days.
    const std::string path = files.Write(
        "corrupt.mid", platform_test::Smf(platform_test::Header(0, 1, 96),
                                          {platform_test::Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00,
                                                                         0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00})}));
    ASSERT_EQ(Send(SequencerCommand::Open(path, "midifile")), 0u);
    ASSERT_EQ(Send(SequencerCommand::Play("midifile", 0)), 0u);
    now += static_cast<std::uint64_t>(platform::midi::kMaxPieceMs) - 1;
    EXPECT_EQ(Status(), "playing");
    now += 1;
    EXPECT_EQ(Status(), "stopped");
    ASSERT_EQ(Send(SequencerCommand::Play("midifile", 0)), 0u);
    EXPECT_EQ(Status(), "playing");
}

TEST_F(SequencerTest, MusicFilesThatAreNoRegularFilesDoNotOpen) {
    std::vector<std::string> paths = files.NoRegularFiles(".mid");
    Bytes huge = platform_test::PieceOfQuarters(4);
    huge.resize(platform::midi::kMaxMidiFileBytes + 1);
    paths.push_back(files.Write("huge.mid", huge));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Send(SequencerCommand::Open(path, "midifile")), platform::kSequencerBadFile);
        EXPECT_EQ(Send(SequencerCommand::Open(path, "midifile")), platform::kSequencerBadFile);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "zentrova: cannot read music file: " + path + "\n");
    }
}

TEST_F(SequencerTest, PlayFromAPointShortensTheRest) {
    const std::string path = files.Write("piece.mid", platform_test::PieceOfQuarters(4));  // 2000 ms
    ASSERT_EQ(Send(SequencerCommand::Open(path, "midifile")), 0u);
    ASSERT_EQ(Send(SequencerCommand::Play("midifile", 1500)), 0u);
    now += 499;
    EXPECT_EQ(Status(), "playing");
    now += 1;
    EXPECT_EQ(Status(), "stopped");
}

// Through the real platform and the real clock.
TEST(PlatformSoundTest, PieceStopsAfterItsLengthOnTheRealClock) {
    platform::QtPlatform os;
    Files files;
    std::string reply;
    const std::string shortPiece = files.Write("short.mid", platform_test::PieceOfQuarters(1));  // 500 ms
    const std::string longPiece = files.Write("long.mid", platform_test::PieceOfQuarters(600));  // 5 minutes

    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::Open(longPiece, "midifile"), reply, 255), 0u);
    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 255), 0u);
    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::StatusMode("midifile"), reply, 255), 0u);
    EXPECT_EQ(reply, "playing");
    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::Close("midifile"), reply, 255), 0u);

    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::Open(shortPiece, "midifile"), reply, 255), 0u);
    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 255), 0u);
    const std::uint32_t started = os.TickCount();
    while (os.TickCount() - started < 600) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::StatusMode("midifile"), reply, 255), 0u);
    EXPECT_EQ(reply, "stopped");
    ASSERT_EQ(os.SendSequencerCommand(SequencerCommand::Close("midifile"), reply, 255), 0u);
    EXPECT_EQ(os.SendSequencerCommand(SequencerCommand::StatusMode("midifile"), reply, 255), kNotOpen);
}

TEST(PlatformSoundTest, WavesPlayReplaceAndFailQuietly) {
    platform::QtPlatform os;
    Files files;
    const std::string wave = files.Write("beep.wav", Wav(200));
    const std::string missing = files.Missing("none.wav");
    const std::string garbage = files.Write("garbage.wav", Bytes(100, 0x33));

    os.PlayWave(wave, 0);   // loops until replaced
    os.PlayWave(wave, 1);   // replaces it, returns at once
    os.PlayWave("", 1);     // stops it

    // Waiting play returns only once the sound has had its length.
    const std::uint32_t started = os.TickCount();
    os.PlayWave(wave, -1);
    EXPECT_GE(os.TickCount() - started, 195u);  // allows for resampling to the device rate

    testing::internal::CaptureStderr();
    for (int mode : {0, 1, -1}) {
        os.PlayWave(missing, mode);
        os.PlayWave(garbage, mode);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_NE(said.find(garbage), std::string::npos) << said;
}

}  // namespace

namespace {

// SDL's disk driver writes what reaches the device, in the device's format, to a
// file in real time; the game's two streams each to their own, the file
// SDL_DISKAUDIOFILE names with ".music" or ".effects" appended. While it lives,
// SdlAudio objects opened afterwards use it.
class DiskDevice {
public:
    DiskDevice() : path_(files_.Missing("device.raw")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    ~DiskDevice() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskDevice(const DiskDevice&) = delete;
    DiskDevice& operator=(const DiskDevice&) = delete;

    // The left channel of everything a stream wrote, once its device is closed; the
    // right channel must be the same (mono waves, and the music is compared in mono too).
    std::vector<std::int16_t> Effects() const { return Left(".effects"); }
    std::vector<std::int16_t> Music() const { return Left(".music"); }
    std::size_t ChannelsDiffer() const { return right_; }
    // Frames a stream has written so far.
    std::size_t MusicFrames() const { return Frames(".music"); }
    // Whether a stream's device has ever been opened: the driver makes its file then.
    bool Opened(const char* stream) const { return std::filesystem::exists(path_ + stream); }
    std::size_t EffectsFrames() const { return Frames(".effects"); }
    Files& TempFiles() { return files_; }

private:
    std::vector<std::int16_t> Left(const char* stream) const {
        std::ifstream in(path_ + stream, std::ios::binary);
        const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> left;
        for (std::size_t at = 0; at + 4 <= raw.size(); at += 4) {
            std::int16_t l, r;
            std::memcpy(&l, &raw[at], 2);
            std::memcpy(&r, &raw[at + 2], 2);
            left.push_back(l);
            right_ += l == r ? 0 : 1;
        }
        return left;
    }
    std::size_t Frames(const char* stream) const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(path_ + stream, error);
        return error ? 0 : static_cast<std::size_t>(bytes / 4);
    }

    Files files_;
    std::string path_;
    mutable std::size_t right_ = 0;
};

using platform_test::WaitFor;

std::size_t FirstSound(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    while (from < samples.size() && samples[from] == 0) ++from;
    return from;
}

int LargestStep(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

constexpr std::size_t kMusicBufferFrames = static_cast<std::size_t>(platform::audio::kMusicBufferFrames);

// Waits until the effects stream has written a sound at or after frame `from` and then
// 441 frames (10 ms) of silence; returns how much it had written by then.
std::size_t WaitForSoundThenSilence(const DiskDevice& device, std::size_t from) {
    constexpr std::size_t kSilence = 441;
    std::size_t written = 0;
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<std::int16_t> out = device.Effects();
        written = out.size();
        return FirstSound(out, from) < out.size() && out.size() >= from + kSilence &&
               std::all_of(out.end() - kSilence, out.end(), [](std::int16_t s) { return s == 0; });
    })) << "no sound followed by silence after frame " << from;
    return written;
}

TEST(DiskDeviceTest, AWaveReachesTheDeviceSampleForSampleAtItsOwnRate) {
    DiskDevice device;
    const std::vector<std::int16_t> tone = Tone(4410, 441.0, 9000.0);
    const std::string atDeviceRate = device.TempFiles().Write("tone44.wav", Wav(tone, 44100));
    const std::string atHalfRate = device.TempFiles().Write("tone22.wav", Wav(Tone(2205, 441.0, 9000.0, 22050), 22050));
    {
        SdlAudio audio;
        audio.PlayWave(atDeviceRate, -1);
        const std::size_t afterFirst = WaitForSoundThenSilence(device, 0);
        audio.PlayWave(atHalfRate, -1);
        WaitForSoundThenSilence(device, afterFirst);
    }
    const std::vector<std::int16_t> out = device.Effects();
    EXPECT_EQ(device.ChannelsDiffer(), 0u);
    // The sine's first sample is 0, its second is not.
    const std::size_t onset = FirstSound(out) - 1;
    ASSERT_LT(onset + tone.size(), out.size());
    for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_EQ(out[onset + i], tone[i]) << i;
    EXPECT_EQ(out[onset + tone.size()], 0);

    // The 22.05 kHz wave is brought up to the device rate: twice as many frames,
    // the same 100 ms.
    const std::size_t second = FirstSound(out, onset + tone.size());
    std::size_t last = second;
    for (std::size_t i = second; i < out.size(); ++i)
        if (std::abs(out[i]) > 100) last = i;
    EXPECT_NEAR(static_cast<double>(last - second), 4410.0, 30.0);
}

TEST(DiskDeviceTest, ANewSoundReplacesTheOneThatLoopsWithoutAClick) {
    DiskDevice device;
    const std::vector<std::int16_t> low = Tone(44100, 441.0, 8000.0);
    const std::vector<std::int16_t> high = Tone(8820, 882.0, 6000.0);
    const std::string looping = device.TempFiles().Write("low.wav", Wav(low, 44100));
    const std::string once = device.TempFiles().Write("high.wav", Wav(high, 44100));
    {
        SdlAudio audio;
        audio.PlayWave(looping, 0);
        ASSERT_TRUE(WaitFor([&] { return device.EffectsFrames() >= 44100 * 150 / 1000; }));
        const std::size_t before = device.EffectsFrames();
        audio.PlayWave(once, 1);
        ASSERT_TRUE(WaitFor([&] { return device.EffectsFrames() >= before + high.size() + 44100 / 10; }));
    }
    const std::vector<std::int16_t> out = device.Effects();
    const std::size_t start = FirstSound(out) - 1;
    // Find where the high tone begins: from there on, once the low one has faded,
    // the stream is the high tone alone, then silence: the loop does not come back.
    std::size_t replaced = start;
    while (replaced + high.size() < out.size() &&
           !std::equal(high.begin() + 300, high.begin() + 400, out.begin() + static_cast<long>(replaced + 300)))
        ++replaced;
    ASSERT_LT(replaced + high.size(), out.size()) << "the new sound was not found";
    EXPECT_GT(replaced - start, 44100u * 100 / 1000);  // the loop played first
    for (std::size_t i = 300; i < high.size(); ++i) ASSERT_EQ(out[replaced + i], high[i]) << i;
    EXPECT_EQ(FirstSound(out, replaced + high.size()), out.size());
    // A sine of 8000 at 441 Hz moves by at most 503 a sample, one of 6000 at 882 Hz
    // by 754: cutting the low tone off would jump by up to 8000.
    EXPECT_LE(LargestStep(out, start, replaced + high.size()), 1300);
}

TEST(DiskDeviceTest, AnEffectOverTheMusicSoundsWholeAndTheMusicGoesOnUnderItAndFadesAtItsClose) {
    DiskDevice device;
    const std::string piece = std::string(ZENTROVA_DATA_DIR) + "/bgm/bgm2.mid";
    const std::string chime = std::string(ZENTROVA_DATA_DIR) + "/wav/wave01.wav";
    std::size_t closedAt = 0;
    {
        SdlAudio audio;
        std::string reply;
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(piece, "midifile"), reply, 0), 0u);
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
        ASSERT_TRUE(WaitFor([&] { return device.MusicFrames() >= 44100; }));
        audio.PlayWave(chime, -1);
        ASSERT_TRUE(WaitFor([&] { return device.MusicFrames() >= 44100 * 3 / 2; }));
        audio.SendSequencerCommand(SequencerCommand::Close("midifile"), reply, 0);
        closedAt = device.MusicFrames();
        ASSERT_TRUE(WaitFor([&] { return device.MusicFrames() >= closedAt + 44100 / 2; }));
    }
    // The chime's own samples, as they are in its file (44.1 kHz mono), whole on the
    // effects stream.
    std::ifstream in(chime, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> wave((raw.size() - 44) / 2);
    std::memcpy(wave.data(), raw.data() + 44, wave.size() * 2);
    const std::vector<std::int16_t> effects = device.Effects();
    const std::size_t onset = FirstSound(effects);
    const std::size_t skipped = FirstSound(wave);
    ASSERT_LT(onset + wave.size() - skipped, effects.size());
    for (std::size_t i = skipped; i < wave.size(); ++i) ASSERT_EQ(effects[onset - skipped + i], wave[i]) << i;

    // The music plays on without a gap, inside the sample range, and its close fades it:
    // no jump larger than the music makes by itself.
    const std::vector<std::int16_t> music = device.Music();
    const std::size_t start = FirstSound(music);
    ASSERT_GT(music.size(), start + 44100u);
    std::size_t zeros = 0, longest = 0, endOfLongest = 0;
    for (std::size_t i = start; i < start + 44100; ++i) {
        zeros = music[i] == 0 ? zeros + 1 : 0;
        if (zeros > longest) {
            longest = zeros;
            endOfLongest = i + 1;
        }
    }
    // No buffer went missing.
    EXPECT_LT(longest, 441u) << "silence up to frame " << endOfLongest - start << " of the music, of "
                             << music.size() - start;
    for (std::int16_t sample : music) ASSERT_TRUE(sample > -32768 && sample < 32767);
    const std::size_t end = FirstSound(std::vector<std::int16_t>(music.rbegin(), music.rend()));
    EXPECT_GT(end, 44100u / 20);  // silence after the close
    EXPECT_LE(LargestStep(music, music.size() - end - 2000, music.size()),
              2 * LargestStep(music, start + 22050, start + 44100) + 200);
}

TEST(DiskDeviceTest, AWaveIsReadOnceAndKept) {
    DiskDevice device;
    const std::vector<std::int16_t> tone = Tone(2205, 441.0, 7000.0);
    const std::string path = device.TempFiles().Write("kept.wav", Wav(tone, 44100));
    testing::internal::CaptureStderr();
    {
        SdlAudio audio;
        audio.PlayWave(path, -1);
        ASSERT_EQ(std::remove(path.c_str()), 0);  // gone from the disk, still in the game
        const std::size_t afterFirst = WaitForSoundThenSilence(device, 0);
        audio.PlayWave(path, -1);
        WaitForSoundThenSilence(device, afterFirst);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(path), std::string::npos);
    const std::vector<std::int16_t> out = device.Effects();
    const std::size_t first = FirstSound(out) - 1;
    const std::size_t second = FirstSound(out, first + tone.size()) - 1;
    ASSERT_LT(second + tone.size(), out.size());
    for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_EQ(out[second + i], tone[i]) << i;
}

// Where `pattern` next occurs in `samples` from `from` on, or samples.size().
std::size_t Find(const std::vector<std::int16_t>& samples, const std::vector<std::int16_t>& pattern, std::size_t from) {
    return static_cast<std::size_t>(std::search(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(),
                                                pattern.begin(), pattern.end()) -
                                    samples.begin());
}

TEST(DiskDeviceTest, APiecePlayedAgainComesFromMemoryWithoutTheSynthesiser) {
    DiskDevice device;
    // One held note of 2 s, rendered whole in a few milliseconds, with a soundfont of
    // its own that is gone before the piece is played again.
    const std::string piece = device.TempFiles().Write("held.mid", platform_test::PieceOfQuarters(4));
    const std::string soundFont = device.TempFiles().Missing("own.sf2");
    std::filesystem::copy_file("/usr/share/sounds/sf2/TimGM6mb.sf2", soundFont);
    {
        SdlAudio audio([] { return std::uint64_t{0}; }, {soundFont});
        std::string reply;
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(piece, "midifile"), reply, 0), 0u);
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
        // Once 0.8 s of it has sounded (the synthesiser's start may take a while on a
        // loaded machine).
        ASSERT_TRUE(WaitFor([&] { return FirstSound(device.Music()) + 44100 * 8 / 10 <= device.MusicFrames(); }));
        std::filesystem::remove(soundFont);
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
        const std::size_t again = device.MusicFrames();
        ASSERT_TRUE(WaitFor([&] { return device.MusicFrames() >= again + 44100 * 8 / 10; }));
        audio.SendSequencerCommand(SequencerCommand::Close("midifile"), reply, 0);
    }
    const std::vector<std::int16_t> out = device.Music();
    const std::size_t first = FirstSound(out);
    ASSERT_GT(out.size(), first + 44100u);
    // The same samples again: the first 100 ms of the piece, once more after the restart.
    const std::vector<std::int16_t> opening(out.begin() + static_cast<std::ptrdiff_t>(first),
                                            out.begin() + static_cast<std::ptrdiff_t>(first + 4410));
    EXPECT_LT(Find(out, opening, first + 44100 / 4), out.size());
}

TEST(DiskDeviceTest, ANewPieceSoundsAfterTheSynthesiserWasFreedByAWholeOne) {
    DiskDevice device;
    const std::string first = device.TempFiles().Write("first.mid", platform_test::PieceOfQuarters(2));
    const std::string second = device.TempFiles().Write("second.mid", platform_test::PieceOfQuarters(3));
    {
        SdlAudio audio;
        std::string reply;
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(first, "first"), reply, 0), 0u);
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(second, "second"), reply, 0), 0u);
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("first", 0), reply, 0), 0u);
        // Rendered whole in a few milliseconds, and freed with the synthesiser; stopped
        // once its sound has reached the device. The frames written before say nothing
        // of it: on a slow machine the synthesiser's start (its soundfont read at the
        // first play) takes longer than a few tenths of a second of silence.
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::int16_t> music = device.Music();
            return FirstSound(music) + 44100 / 10 <= music.size();
        }));
        audio.SendSequencerCommand(SequencerCommand::Stop("first"), reply, 0);
        const std::size_t stopped = device.MusicFrames();
        ASSERT_TRUE(WaitFor([&] { return device.MusicFrames() >= stopped + 44100 / 2; }));
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("second", 0), reply, 0), 0u);
        const std::size_t playedAt = device.MusicFrames();
        // Until the second piece has sounded a while: its synthesiser reads the
        // soundfont again first.
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::int16_t> out = device.Music();
            return FirstSound(out, playedAt) + 44100 / 2 < out.size();
        }));
    }
    const std::vector<std::int16_t> out = device.Music();
    const std::size_t sound = FirstSound(out);
    // The first piece's sound, then silence after its stop, then the second piece.
    std::size_t silence = sound;
    while (silence < out.size() && !std::all_of(out.begin() + static_cast<std::ptrdiff_t>(silence),
                                                out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), silence + 4410)),
                                                [](std::int16_t s) { return s == 0; }))
        silence += 441;
    ASSERT_LT(silence + 4410, out.size());
    const std::size_t next = FirstSound(out, silence);
    ASSERT_LT(next + 44100 / 5, out.size());
    EXPECT_GT(LargestStep(out, next, next + 44100 / 5), 100);
}

TEST(DiskDeviceTest, APieceTooLongToKeepPlaysOnWithoutAGap) {
    DiskDevice device;
    // One note held for 70 s: more than is kept in memory, so it is rendered as it
    // plays, from the moment the part rendered first would have outgrown the memory.
    const std::string piece = device.TempFiles().Write("long.mid", platform_test::PieceOfQuarters(140));
    {
        SdlAudio audio;
        std::string reply;
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(piece, "midifile"), reply, 0), 0u);
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
        ASSERT_TRUE(WaitFor([&] { return device.MusicFrames() >= 44100 * 2; }));
    }
    const std::vector<std::int16_t> out = device.Music();
    const std::size_t first = FirstSound(out);
    ASSERT_GT(out.size(), first + 44100u);
    // The note decays smoothly once it has begun: no silence and no jump between blocks.
    std::size_t zeros = 0, longest = 0;
    for (std::size_t i = first + 441; i < out.size(); ++i) longest = std::max(longest, zeros = out[i] == 0 ? zeros + 1 : 0);
    EXPECT_LT(longest, 20u);
    EXPECT_LE(LargestStep(out, first + 4410, out.size()), 2 * LargestStep(out, first, first + 4410));
}

TEST(DiskDeviceTest, EachStreamClosesOnceQuietAndOpensAgainForTheNextSound) {
    DiskDevice device;
    const std::vector<std::int16_t> tone = Tone(2205, 441.0, 7000.0);
    const std::string wave = device.TempFiles().Write("tone.wav", Wav(tone, 44100));
    const std::string piece = device.TempFiles().Write("piece.mid", platform_test::PieceOfQuarters(2));
    SdlAudio audio;
    std::string reply;
    audio.PlayWave(wave, -1);
    EXPECT_FALSE(audio.MusicStreamOpen());  // no music asked for: never opened
    ASSERT_TRUE(WaitFor([&] { return !audio.EffectsStreamOpen(); })) << "the effects stream stayed open in silence";

    // The next sound opens it again at once and is heard whole (the disk driver
    // starts the stream's file anew).
    audio.PlayWave(wave, 1);
    EXPECT_TRUE(audio.EffectsStreamOpen());
    ASSERT_TRUE(WaitFor([&] { return !audio.EffectsStreamOpen(); }));
    const std::vector<std::int16_t> out = device.Effects();
    const std::size_t onset = FirstSound(out) - 1;
    ASSERT_LT(onset + tone.size(), out.size());
    for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_EQ(out[onset + i], tone[i]) << i;

    // The music stream: open while a piece plays, closed once it has been stopped.
    ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(piece, "midifile"), reply, 0), 0u);
    ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
    EXPECT_TRUE(audio.MusicStreamOpen());
    ASSERT_TRUE(WaitFor([&] { return device.MusicFrames() >= 44100 * 2; }));
    EXPECT_TRUE(audio.MusicStreamOpen());  // a piece that plays on is never closed
    ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Stop("midifile"), reply, 0), 0u);
    ASSERT_TRUE(WaitFor([&] { return !audio.MusicStreamOpen(); })) << "the music stream stayed open in silence";
    ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
    EXPECT_TRUE(audio.MusicStreamOpen());
}

// A piece of one note held for `ms` in its own file, and the game's audio on the disk
// device with a clock the test sets.
class ClockedPiece {
public:
    ClockedPiece(DiskDevice& device, std::uint32_t ms)
        : piece_(device.TempFiles().Write("piece.mid", platform_test::PieceOfMs(ms))) {}

    SdlAudio& Audio() { return audio_; }
    // Opens the piece and plays it from its start, looping or not.
    void Play(bool repeat = false) {
        ASSERT_EQ(audio_.SendSequencerCommand(SequencerCommand::Open(piece_, "midifile"), reply_, 0), 0u);
        PlayAgain(repeat);
    }
    void PlayAgain(bool repeat = false) {
        ASSERT_EQ(audio_.SendSequencerCommand(SequencerCommand::Play("midifile", 0, repeat), reply_, 0), 0u);
    }
    std::string Status() {
        audio_.SendSequencerCommand(SequencerCommand::StatusMode("midifile"), reply_, 16);
        return reply_;
    }

    std::atomic<std::uint64_t> now{1000};  // read by the music callback too

private:
    const std::string piece_;
    std::string reply_;
    SdlAudio audio_{[this] { return now.load(); }};
};

// How far the disk device's file may trail what the device has taken from the ring:
// the buffer being filled, and stdio's 4 KiB; and how far a piece's first frame lies
// before its first sound (the upsampler's delay, the note's attack).
constexpr std::size_t kDiskSlackFrames = kMusicBufferFrames + 1024 + 64;

TEST(DiskDeviceTest, APieceEndsByTheFramesThatReachedTheDeviceNotByTheClock) {
    DiskDevice device;
    // The driver waits 200 ms for every 186 ms buffer: the device runs a little slow, as
    // a loaded machine's may.
    setenv("SDL_DISKAUDIODELAY", "200", 1);
    ClockedPiece piece(device, 3000);
    piece.Play();
    // Once the piece sounds, ten seconds pass on the clock in one step, as over a
    // stopped process or a suspended machine, while the device has played less than
    // the piece.
    std::size_t start = 0;
    ASSERT_TRUE(WaitFor([&] { return (start = FirstSound(device.Music())) < device.MusicFrames(); }));
    piece.now += 10000;
    const std::size_t framesBefore = device.MusicFrames();
    EXPECT_EQ(piece.Status(), "playing");
    ASSERT_LT(framesBefore, start + 44100u * 3 - kDiskSlackFrames) << "the device played it all meanwhile";
    // The piece ends once the device has played it, with the clock standing still.
    EXPECT_TRUE(WaitFor([&] { return piece.Status() == "stopped"; }));
    EXPECT_GE(device.MusicFrames() + kDiskSlackFrames, start + 44100u * 3);
    unsetenv("SDL_DISKAUDIODELAY");
}

// A piece that does not loop ends once the device has taken its last frame: not
// before, and not later, however long its sound took to start (the soundfont read at
// the first play); the same for the piece played after it, with nothing of the first
// start carried over. The clock stands still throughout: only the frames count.
TEST(DiskDeviceTest, APieceThatDoesNotLoopEndsWhenTheDeviceHasPlayedItsLength) {
    DiskDevice device;
    ClockedPiece piece(device, 1370);
    const std::size_t length = 44100 * 1370 / 1000;
    for (const char* round : {"the first piece", "the piece after it"}) {
        SCOPED_TRACE(round);
        const std::size_t before = device.MusicFrames();
        if (before == 0) {
            piece.Play();
        } else {
            piece.PlayAgain();
        }
        std::size_t start = 0;
        ASSERT_TRUE(WaitFor([&] { return (start = FirstSound(device.Music(), before)) < device.MusicFrames(); }));
        std::size_t lastPlaying = 0, firstStopped = 0;
        ASSERT_TRUE(WaitFor([&] {
            const std::size_t framesBefore = device.MusicFrames();
            const bool playing = piece.Status() == "playing";
            if (playing) lastPlaying = framesBefore;
            else firstStopped = device.MusicFrames();
            return !playing;
        }));
        EXPECT_LE(lastPlaying, start + length + kDiskSlackFrames) << "still playing after the device had played it";
        EXPECT_GE(firstStopped + kDiskSlackFrames, start + length) << "stopped before the device had played it";
        // What the synthesiser rendered past the end plays out before the next round.
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::int16_t> out = device.Music();
            return out.size() > start + length + 22050 &&
                   std::all_of(out.end() - 22050, out.end(), [](std::int16_t s) { return s == 0; });
        }));
    }
}

// The sequencer's table of cases on the real player, on the disk device, with a
// clock that stands still: only what the device plays ends a piece.
class DiskRig final : public sequencer_cases::Rig {
public:
    std::uint32_t Send(const SequencerCommand& command, std::string& reply, std::size_t replyLength) override {
        if (command.verb == SequencerCommand::Verb::Play) playedAt_ = device_.MusicFrames();
        return audio_.SendSequencerCommand(command, reply, replyLength);
    }
    std::string Piece(const std::string& fileName) override {
        return device_.TempFiles().Write(fileName.c_str(), platform_test::PieceOfMs(1000));
    }
    std::string Missing() override { return device_.TempFiles().Missing("none.mid"); }
    bool PlayPastItsLength() override {
        return WaitFor([&] {
            const std::size_t start = FirstSound(device_.Music(), playedAt_);
            return start < device_.MusicFrames() && device_.MusicFrames() >= start + 44100 + kDiskSlackFrames;
        });
    }

private:
    DiskDevice device_;
    SdlAudio audio_{[] { return std::uint64_t{1000}; }};
    std::size_t playedAt_ = 0;
};

TEST(DiskDeviceTest, TheSequencerRulesHoldOnTheRealPlayer) {
    sequencer_cases::RunCases([] { return std::make_unique<DiskRig>(); });
}

// The player loops the piece at its own length on the device, whatever that is: the
// status says "playing" all along, and the piece's opening comes again right at its
// length, to the frame.
TEST(DiskDeviceTest, APieceToldToLoopStartsAgainRightAtItsOwnLengthOnTheDevice) {
    for (const std::uint32_t ms : {2000u, 1370u}) {
        SCOPED_TRACE(testing::Message() << ms << " ms");
        DiskDevice device;
        const std::size_t length = 44100 * ms / 1000;
        {
            ClockedPiece piece(device, ms);
            piece.Play(true);
            ASSERT_TRUE(WaitFor([&] {
                EXPECT_EQ(piece.Status(), "playing");
                const std::size_t first = FirstSound(device.Music());
                return first < device.MusicFrames() && device.MusicFrames() > first + 2 * length + 4410;
            }));
            piece.now += 100000;  // the clock says nothing of a looping piece
            EXPECT_EQ(piece.Status(), "playing");
        }
        const std::vector<std::int16_t> out = device.Music();
        const std::size_t first = FirstSound(out);
        const std::vector<std::int16_t> opening(out.begin() + static_cast<std::ptrdiff_t>(first),
                                                out.begin() + static_cast<std::ptrdiff_t>(first + 441));
        EXPECT_EQ(Find(out, opening, first + length / 2), first + length);
        EXPECT_EQ(Find(out, opening, first + length * 3 / 2), first + 2 * length);
    }
}

// Until the music thread has found no soundfont, a play counts as sounding and opens
// the stream (when the play comes first, as it mostly does: the thread starts with
// it); once it has, the game's next plays of the looping piece are silent, and the
// stream closes as in any silence.
TEST(DiskDeviceTest, WithoutASoundFontTheMusicStreamClosesAsInSilence) {
    DiskDevice device;
    const std::string piece = device.TempFiles().Write("piece.mid", platform_test::PieceOfQuarters(4));
    testing::internal::CaptureStderr();
    {
        SdlAudio audio([] { return std::uint64_t{0}; }, {device.TempFiles().Missing("none.sf2")});
        std::string reply;
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(piece, "midifile"), reply, 0), 0u);
        ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
        EXPECT_TRUE(WaitFor([&] {
            audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0);
            return !audio.MusicStreamOpen();
        })) << "the music stream stayed open with nothing to play";
    }
    testing::internal::GetCapturedStderr();  // the soundfont is named, as tested elsewhere
}

TEST(DiskDeviceTest, HeldMusicWaitsForItsReleaseWithoutOpeningTheDevice) {
    DiskDevice device;
    ClockedPiece piece(device, 2000);
    SdlAudio& audio = piece.Audio();
    audio.HoldMusic();
    piece.Play();
    EXPECT_FALSE(audio.MusicStreamOpen());
    EXPECT_FALSE(audio.EffectsStreamOpen());
    EXPECT_FALSE(device.Opened(".music") || device.Opened(".effects"));
    // Meanwhile it goes by the clock.
    piece.now += 500;
    EXPECT_EQ(piece.Status(), "playing");
    audio.ReleaseMusic();
    EXPECT_TRUE(audio.MusicStreamOpen());
    ASSERT_TRUE(WaitFor([&] { return FirstSound(device.Music()) < device.MusicFrames(); })) << "no music after the release";
    // From its release on the device bounds it too: it ends no sooner than it can
    // have been played from there.
    piece.now += 10000;
    EXPECT_EQ(piece.Status(), "playing");
}

TEST(PlatformSoundTest, WavesThatAreNoRegularFilesAreNamedOnceAndNeverRead) {
    Files files;
    std::vector<std::string> paths = files.NoRegularFiles(".wav");
    paths.push_back(files.Write("huge.wav", Wav(std::vector<std::int16_t>(600000), 44100)));  // 1.2 MB
    SdlAudio audio;
    testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 3; ++round)
        for (const std::string& path : paths) audio.PlayWave(path, 1);
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
    for (const std::string& path : paths) {
        EXPECT_NE(said.find("sound file: " + path + "\n"), std::string::npos) << said;
    }
    EXPECT_LT(took, std::chrono::seconds(5));  // nothing waited for a writer or read an endless stream
}

TEST(PlatformSoundTest, AMissingOrBrokenSoundFontIsNamedOnceAndTheMusicFilesAreNotBlamed) {
    Files files;
    const std::string piece = files.Write("piece.mid", platform_test::PieceOfQuarters(4));
    const std::string missing = files.Missing("none.sf2");
    const std::string broken = files.Write("broken.sf2", Bytes(5000, 0x41));
    const std::string fifo = files.NoRegularFiles(".sf2").front();
    const struct {
        const char* name;
        std::vector<std::string> soundFonts;
        std::string named;
    } cases[] = {
        {"missing", {missing}, missing},
        {"broken", {broken}, broken},
        {"a FIFO", {fifo}, fifo},
        {"the first there is used", {missing, broken}, broken},
    };
    // On the disk driver: the dummy driver plays nowhere, and nothing looks for a soundfont for it.
    DiskDevice device;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reply;
        testing::internal::CaptureStderr();
        {
            SdlAudio audio([] { return std::uint64_t{0}; }, c.soundFonts);
            ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Open(piece, "midifile"), reply, 0), 0u);
            for (int tick = 0; tick < 3; ++tick)
                ASSERT_EQ(audio.SendSequencerCommand(SequencerCommand::Play("midifile", 0), reply, 0), 0u);
            audio.SendSequencerCommand(SequencerCommand::StatusMode("midifile"), reply, 16);
        }  // the music thread, which looks for the soundfont, has ended
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(reply, "playing");  // the piece goes on silently, by the clock
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("soundfont"), std::string::npos) << said;
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        EXPECT_EQ(said.find(piece), std::string::npos) << said;
        EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
    }
}

}  // namespace
