// The size and length caps the README promises for the game's files, written out
// as the numbers it gives and tried on both sides of each edge: pictures, music and
// sounds up to 1 MiB each, a sound at most 30 s once decoded, a piece at most
// 10 minutes whatever its file claims, the font file up to 16 MiB and the soundfont
// up to 256 MiB. Big files are sparse, so they cost next to nothing.
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "FileFixtures.h"
#include "WaitFor.h"
#include "platform/MidiBytes.h"
#include "platform/SequencerCommand.h"
#include "platform/audio/FluidMusic.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/SdlAudio.h"
#include "platform/audio/WaveDecoder.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/ImageSurfaces.h"

namespace {

using platform::SequencerCommand;
using platform_test::Bytes;
using platform_test::WaitFor;

constexpr std::uintmax_t kMiB = 1024 * 1024;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray DataFile(const char* name) { return FileBytes(QStringLiteral(ZENTROVA_DATA_DIR "/") + QLatin1String(name)); }

// A copy of `bytes` followed by zeros up to `total` bytes.
std::string PaddedCopy(FileFixtures& files, const char* name, const QByteArray& bytes, std::uintmax_t total) {
    return files.Padded(name, bytes.constData(), bytes.size(), total);
}

// A silent PCM WAV of `frames` frames; 8-bit samples are unsigned, 16-bit signed.
std::string Wave(std::uint32_t rate, int channels, int bits, std::size_t frames) {
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(channels * bits / 8);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * frameBytes;
    std::string out;
    auto tag = [&](const char* text) { out.append(text, 4); };
    auto le = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    };
    tag("RIFF");
    le(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(static_cast<std::uint32_t>(channels), 2);
    le(rate, 4);
    le(rate * frameBytes, 4);
    le(frameBytes, 2);
    le(static_cast<std::uint32_t>(bits), 2);
    tag("data");
    le(dataBytes, 4);
    out.append(dataBytes, bits == 8 ? '\x80' : '\0');
    return out;
}

constexpr std::size_t kWaveHeaderBytes = 44;

// A file of exactly a cap, and one byte over it; `name` with the file's extension.
struct CapEdge {
    std::string name;
    std::uintmax_t size;
    bool within;
};
std::vector<CapEdge> EdgesOf(std::uintmax_t cap, const std::string& extension = "") {
    return {{"at" + extension, cap, true}, {"over" + extension, cap + 1, false}};
}

TEST(FileCapsTest, APictureOfOneMebibyteIsReadAndOneByteMoreIsNot) {
    FileFixtures files;
    const QByteArray title = DataFile("pic/title.gif");
    for (const CapEdge& c : EdgesOf(kMiB, ".gif")) {
        SCOPED_TRACE(c.name);
        const std::string path = PaddedCopy(files, c.name.c_str(), title, c.size);
        platform::ImageSurfaces surfaces;
        testing::internal::CaptureStderr();
        EXPECT_EQ(surfaces.LoadPicture(path), c.within);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.within ? "" : "zentrova: cannot read picture file: " + path + "\n");
        EXPECT_EQ(surfaces.LogicalSize(platform::Surface::PicBack), c.within ? QSize(460, 250) : QSize(40, 30));
    }
}

// At twice the density the 2x drawing has the same cap; over it, the game says so and
// shows the 1x picture enlarged.
TEST(FileCapsTest, ATwiceSizePictureOfOneMebibyteIsShownAndOneByteMoreIsNot) {
    FileFixtures files;
    const QByteArray single = DataFile("pic/title.gif");
    const QByteArray twice = DataFile("pic/title@2x.gif");
    const QImage drawn = QImage::fromData(twice).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), QSize(920, 500));
    for (const CapEdge& c : EdgesOf(kMiB)) {
        SCOPED_TRACE(c.name);
        const std::string base = files.Path(c.name.c_str());
        files.Write((std::string(c.name) + ".gif").c_str(), single.constData(), single.size());
        const std::string doubled = PaddedCopy(files, (std::string(c.name) + "@2x.gif").c_str(), twice, c.size);
        platform::ImageSurfaces surfaces(2);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(surfaces.LoadPicture(base + ".gif"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.within ? "" : "zentrova: cannot read picture file: " + doubled + "\n");
        const QImage shown = surfaces.Image(platform::Surface::PicBack).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(920, 500));
        EXPECT_EQ(shown == drawn, c.within);
    }
}

// Sounds, through the game's own player on SDL's silent driver: one that cannot be
// played is named once on stderr.
TEST(FileCapsTest, ASoundFileOfOneMebibyteAndASoundOfThirtySecondsPlay) {
    FileFixtures files;
    const struct {
        const char* name;
        std::string bytes;
        bool plays;
    } cases[] = {
        // 8-bit mono at 44.1 kHz: one byte a frame, 23.8 s in 1 MiB.
        {"one-mebibyte.wav", Wave(44100, 1, 8, kMiB - kWaveHeaderBytes), true},
        {"one-mebibyte-and-a-byte.wav", Wave(44100, 1, 8, kMiB - kWaveHeaderBytes + 1), false},
        // 8-bit mono at 8 kHz: 30 s in 240 KB.
        {"thirty-seconds.wav", Wave(8000, 1, 8, 30 * 8000), true},
        {"thirty-seconds-and-a-frame.wav", Wave(8000, 1, 8, 30 * 8000 + 1), false},
    };
    platform::SdlAudio audio{[] { return std::uint64_t{0}; }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.Write(c.name, c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        testing::internal::CaptureStderr();
        audio.PlayWave(path, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.plays ? "" : "zentrova: cannot read sound file: " + path + "\n");
    }
}

// The length cap counts frames at the device's 44.1 kHz: exactly 30 s is kept, one
// frame of the file more is not, whatever its rate, width and channels.
TEST(FileCapsTest, ASoundDecodesUpToExactlyThirtySeconds) {
    const struct {
        std::uint32_t rate;
        int channels;
        int bits;
    } formats[] = {
        {44100, 1, 16},  // the game's own format, taken as it is
        {44100, 2, 16},
        {22050, 1, 8},   // through SDL's converter
        {8000, 2, 16},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(testing::Message() << f.rate << " Hz, " << f.channels << " channels, " << f.bits << " bits");
        const std::size_t thirtySeconds = 30 * std::size_t{f.rate};
        const auto sound = platform::audio::DecodeWave(Wave(f.rate, f.channels, f.bits, thirtySeconds));
        ASSERT_TRUE(sound.has_value());
        // SDL's resampler may end a few frames short of the exact count.
        EXPECT_NEAR(static_cast<double>(sound->Frames()), 30.0 * 44100, 64.0);
        EXPECT_LE(sound->Frames(), std::size_t{30 * 44100});
        EXPECT_FALSE(platform::audio::DecodeWave(Wave(f.rate, f.channels, f.bits, thirtySeconds + 1)).has_value());
    }
}

// The sequencer on a clock the test moves by hand.
class MusicCapsTest : public ::testing::Test {
protected:
    std::uint32_t Send(const SequencerCommand& command) { return audio.SendSequencerCommand(command, reply, 128); }
    std::string Status() {
        const std::uint32_t code = Send(SequencerCommand::StatusMode("midifile"));
        return code == 0 ? reply : "error " + std::to_string(code);
    }
    std::string Write(const char* name, const Bytes& bytes) {
        return files.Write(name, bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::uint64_t now = 1000;
    platform::SdlAudio audio{[this] { return now; }};
    std::string reply;
    FileFixtures files;
};

TEST_F(MusicCapsTest, AMusicFileOfOneMebibyteOpensAndOneByteMoreDoesNot) {
    const Bytes piece = platform_test::PieceOfQuarters(4);  // what follows the track is padding
    for (const CapEdge& c : EdgesOf(kMiB, ".mid")) {
        SCOPED_TRACE(c.name);
        const std::string path = files.Padded(c.name.c_str(), piece.data(), static_cast<qint64>(piece.size()), c.size);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Send(SequencerCommand::Open(path, "midifile")), c.within ? 0u : platform::kSequencerBadFile);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.within ? "" : "zentrova: cannot read music file: " + path + "\n");
        Send(SequencerCommand::Close("midifile"));
    }
}

// A piece plays for its own length up to 10 minutes, and for 10 minutes whatever
// longer its file claims, in either of the file's ways of counting time.
TEST_F(MusicCapsTest, APiecePlaysAtMostTenMinutes) {
    using platform_test::Chunk;
    using platform_test::Header;
    using platform_test::Smf;
    // One note, then a delta time of 0x0FFFFFFF ticks before the end of the track.
    const Bytes daysLater{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00};
    const struct {
        const char* name;
        Bytes bytes;
        std::uint64_t lengthMs;
    } cases[] = {
        {"29 days at 96 ticks a quarter", Smf(Header(0, 1, 96), {Chunk("MTrk", daysLater)}), 600000},
        // 25 frames a second of 40 ticks: a millisecond a tick, three days.
        {"3 days in SMPTE time", Smf(Header(0, 1, 0xE728), {Chunk("MTrk", daysLater)}), 600000},
        {"exactly 10 minutes", platform_test::PieceOfQuarters(1200), 600000},
        {"half a second under 10 minutes", platform_test::PieceOfQuarters(1199), 599500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Send(SequencerCommand::Open(Write("piece.mid", c.bytes), "midifile")), 0u);
        ASSERT_EQ(Send(SequencerCommand::Play("midifile", 0)), 0u);
        const std::uint64_t started = now;
        now = started + c.lengthMs - 1;
        EXPECT_EQ(Status(), "playing");
        now = started + c.lengthMs;
        EXPECT_EQ(Status(), "stopped");
        ASSERT_EQ(Send(SequencerCommand::Close("midifile")), 0u);
    }
}

// When fontconfig does not list IPAGothic, the game reads its file itself when it is
// a regular file of at most 16 MiB, and says so when it is not.
TEST(FileCapsTest, AFontFileOfSixteenMebibytesIsTakenAndOneByteMoreIsNot) {
    FileFixtures files;
    const QByteArray font = FileBytes(QLatin1String(platform::kIpaGothicFile));
    ASSERT_FALSE(font.isEmpty());
    for (const CapEdge& c : EdgesOf(16 * kMiB, ".ttf")) {
        SCOPED_TRACE(c.name);
        const std::string path = PaddedCopy(files, c.name.c_str(), font, c.size);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::FindGameFontFamily({"DejaVu Sans"}, path, false), QStringLiteral("IPAGothic"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.within ? "" : "zentrova: cannot read font file: " + path + "\n");
    }
}

// The soundfont the music is played with: Debian's TimGM6mb grown to 256 MiB still
// plays; a byte more and the game names it and stays silent. The music thread reads
// it at the first play: a usable one renders the piece to its end, one it refuses
// makes every later play silent.
TEST(FileCapsTest, ASoundFontOf256MebibytesIsUsedAndOneByteMoreIsNot) {
    using platform::audio::FluidMusic;
    FileFixtures files;
    const QByteArray soundFont = FileBytes(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"));
    ASSERT_FALSE(soundFont.isEmpty());
    const Bytes piece = platform_test::PieceOfQuarters(1);
    const std::string pieceBytes(piece.begin(), piece.end());
    for (const CapEdge& c : EdgesOf(256 * kMiB, ".sf2")) {
        SCOPED_TRACE(c.name);
        // The RIFF chunk around it says how long the file is; it grows over the padding.
        QByteArray grown = soundFont;
        const auto riffBytes = static_cast<std::uint32_t>(c.size - 8);
        for (int i = 0; i < 4; ++i) grown[4 + i] = static_cast<char>(riffBytes >> (8 * i));
        const std::string path = PaddedCopy(files, c.name.c_str(), grown, c.size);
        platform::audio::OutputMixer mixer(std::size_t{1} << 20);  // room for the whole piece
        FluidMusic music(mixer, {path});
        testing::internal::CaptureStderr();
        music.Play(pieceBytes, 0);
        if (c.within) {
            EXPECT_TRUE(WaitFor([&] { return music.PieceRendered(); }));
            EXPECT_TRUE(music.Play(pieceBytes, 0).has_value());
        } else {
            EXPECT_TRUE(WaitFor([&] { return !music.Play(pieceBytes, 0).has_value(); }));
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.within ? "" : "zentrova: cannot read the soundfont " + path + ", music is silent\n");
    }
}

}  // namespace
