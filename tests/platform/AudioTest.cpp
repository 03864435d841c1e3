// Sound effects and the MIDI sequencer on SDL's silent driver.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/SequencerCommand.h"
#include "platform/audio/SdlAudio.h"
#include "platform/qt/QtPlatform.h"
#include "platform/MidiBytes.h"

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

private:
    QTemporaryDir folder_;
};

// A mono 16-bit 22050 Hz WAV of `ms` milliseconds of silence.
Bytes Wav(int ms) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(22050 * 2 * ms / 1000);
    Bytes out;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    auto le = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    tag("RIFF");
    le(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(1, 2);          // PCM
    le(1, 2);          // mono
    le(22050, 4);      // rate
    le(22050 * 2, 4);  // bytes per second
    le(2, 2);          // block align
    le(16, 2);         // bits
    tag("data");
    le(dataBytes, 4);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

// The sequencer on a clock the test moves by hand.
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

TEST_F(SequencerTest, AFileNameWithQuotesAndCommandWordsIsJustAFileName) {
    // The path travels beside the verb, so nothing in it can open a second alias.
    const std::string path = files.Write("a\" alias other type waveaudio \"b.mid", platform_test::PieceOfQuarters(4));
    ASSERT_EQ(Send(SequencerCommand::Open(path, "midifile")), 0u);
    ASSERT_EQ(Send(SequencerCommand::Play("midifile", 0)), 0u);
    EXPECT_EQ(Status(), "playing");
    EXPECT_EQ(Status("other"), "error 263");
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

    // The game restarts the piece when it sees it stopped.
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
