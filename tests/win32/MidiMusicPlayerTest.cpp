// The Windows music player through a recording MIDI output: every message of a piece
// in order, the loop the player makes itself at the piece's end, Stop and a new piece
// silencing the old, a start from the middle, and a piece without an output ending by
// the clock. Pieces are short (1 tick = 1 ms) so that the real clock runs them quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/MidiBytes.h"
#include "platform/WaitFor.h"
#include "platform/win32/MidiMusicPlayer.h"

namespace {

using namespace platform_test;
using platform::MusicPiece;
using platform::win32::MidiMusicPlayer;
using platform::win32::MidiOutput;
using Clock = std::chrono::steady_clock;

// What reached the output, shared by the test and the output the player owns.
struct OutputLog {
    std::mutex mutex;
    std::vector<std::uint32_t> sent;  // 0 marks a silence
    std::vector<Clock::time_point> times;
    int opened = 0;
    std::thread::id openedOn;

    std::vector<std::uint32_t> Sent() {
        const std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }
};

class RecordingOutput final : public MidiOutput {
public:
    explicit RecordingOutput(std::shared_ptr<OutputLog> log) : log_(std::move(log)) {}
    void Send(std::uint32_t message) override { Note(message); }
    void Silence() override { Note(kSilence); }
    static constexpr std::uint32_t kSilence = 0;

private:
    void Note(std::uint32_t entry) {
        const std::lock_guard<std::mutex> lock(log_->mutex);
        log_->sent.push_back(entry);
        log_->times.push_back(Clock::now());
    }
    std::shared_ptr<OutputLog> log_;
};

struct Player {
    explicit Player(bool withOutput = true)
        : player([log = log, withOutput]() -> std::unique_ptr<MidiOutput> {
              const std::lock_guard<std::mutex> lock(log->mutex);
              ++log->opened;
              log->openedOn = std::this_thread::get_id();
              if (!withOutput) return nullptr;
              return std::make_unique<RecordingOutput>(log);
          }) {}
    std::shared_ptr<OutputLog> log = std::make_shared<OutputLog>();
    MidiMusicPlayer player;
};

// A track at 96 ticks a quarter and 96 000 us a quarter: one tick is one millisecond.
Bytes MillisecondTrack(const Bytes& events) {
    Bytes track{0x00, 0xFF, 0x51, 0x03, 0x01, 0x77, 0x00};
    track.insert(track.end(), events.begin(), events.end());
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return Smf(Header(0, 1, 96), {Chunk("MTrk", track)});
}

MusicPiece Piece(const Bytes& file, double lengthMs) {
    return MusicPiece{"piece.mid", std::string(file.begin(), file.end()), static_cast<std::uint32_t>(lengthMs),
                      lengthMs};
}

// An instrument, then two notes one after the other: 120 ms.
const std::vector<std::uint32_t> kTwoNotes = {0x0BC0, 0x403C90, 0x003C80, 0x404090, 0x004080};
MusicPiece TwoNotes() {
    return Piece(MillisecondTrack({0x00, 0xC0, 0x0B, 0x00, 0x90, 0x3C, 0x40, 0x3C, 0x80, 0x3C, 0x00, 0x00, 0x90, 0x40,
                                   0x40, 0x3C, 0x80, 0x40, 0x00}),
                 120.0);
}

std::vector<std::uint32_t> Repeated(const std::vector<std::uint32_t>& pass, int times) {
    std::vector<std::uint32_t> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), pass.begin(), pass.end());
    return all;
}

TEST(MidiMusicPlayerTest, APieceThatDoesNotLoopSendsEveryMessageInOrderThenEnds) {
    Player p;
    p.player.Start(TwoNotes(), 0, false);
    EXPECT_TRUE(p.player.Playing());
    ASSERT_TRUE(WaitFor([&] { return !p.player.Playing(); }));
    EXPECT_EQ(p.log->Sent(), kTwoNotes);
    // It ended by itself, not by a Stop: nothing is cut.
    p.player.Stop();
    EXPECT_EQ(p.log->Sent(), kTwoNotes);
}

TEST(MidiMusicPlayerTest, ALoopingPieceStartsAgainAtItsOwnEndUntilStopped) {
    Player p;
    const Clock::time_point started = Clock::now();
    p.player.Start(TwoNotes(), 0, true);
    ASSERT_TRUE(WaitFor([&] { return p.log->Sent().size() >= 3 * kTwoNotes.size(); }));
    EXPECT_TRUE(p.player.Playing());
    p.player.Stop();
    EXPECT_FALSE(p.player.Playing());
    const std::vector<std::uint32_t> sent = p.log->Sent();
    ASSERT_GE(sent.size(), 3 * kTwoNotes.size() + 1);
    EXPECT_EQ(std::vector<std::uint32_t>(sent.begin(), sent.begin() + 3 * kTwoNotes.size()), Repeated(kTwoNotes, 3));
    // Stop ends the sounding notes, and nothing is sent after it has returned.
    EXPECT_EQ(sent.back(), RecordingOutput::kSilence);
    EXPECT_EQ(p.log->Sent(), sent);
    // Each pass starts a whole piece after the one before: no message comes before its
    // time in its pass (a loaded machine can only make them later).
    const double passMs[] = {0, 0, 60, 60, 120};
    const std::lock_guard<std::mutex> lock(p.log->mutex);
    for (std::size_t i = 0; i < 3 * kTwoNotes.size(); ++i) {
        const double dueMs = static_cast<double>(i / kTwoNotes.size()) * 120.0 + passMs[i % kTwoNotes.size()];
        const std::chrono::duration<double, std::milli> sentAfter = p.log->times[i] - started;
        EXPECT_GE(sentAfter.count(), dueMs) << i;
    }
}

TEST(MidiMusicPlayerTest, StartingAnotherPieceSilencesTheOneBefore) {
    Player p;
    const MusicPiece other = Piece(MillisecondTrack({0x00, 0x91, 0x30, 0x50, 0x0A, 0x81, 0x30, 0x00}), 10.0);
    p.player.Start(TwoNotes(), 0, true);
    ASSERT_TRUE(WaitFor([&] { return !p.log->Sent().empty(); }));
    p.player.Start(other, 0, false);
    ASSERT_TRUE(WaitFor([&] { return !p.player.Playing(); }));
    const std::vector<std::uint32_t> sent = p.log->Sent();
    const std::vector<std::uint32_t> tail = {RecordingOutput::kSilence, 0x503091, 0x003081};
    ASSERT_GE(sent.size(), tail.size());
    EXPECT_EQ(std::vector<std::uint32_t>(sent.end() - 3, sent.end()), tail);
}

TEST(MidiMusicPlayerTest, FromTheMiddleTheInstrumentIsSetAndEarlierNotesAreLeftOut) {
    Player p;
    p.player.Start(TwoNotes(), 50, false);
    ASSERT_TRUE(WaitFor([&] { return !p.player.Playing(); }));
    EXPECT_EQ(p.log->Sent(), (std::vector<std::uint32_t>{0x0BC0, 0x003C80, 0x404090, 0x004080}));
}

TEST(MidiMusicPlayerTest, TheOutputIsOpenedOnceAndNotOnTheGamesThread) {
    Player p;
    p.player.Start(TwoNotes(), 0, false);
    ASSERT_TRUE(WaitFor([&] { return !p.player.Playing(); }));
    p.player.Start(TwoNotes(), 0, false);
    ASSERT_TRUE(WaitFor([&] { return !p.player.Playing(); }));
    const std::lock_guard<std::mutex> lock(p.log->mutex);
    EXPECT_EQ(p.log->opened, 1);
    EXPECT_NE(p.log->openedOn, std::this_thread::get_id());
}

TEST(MidiMusicPlayerTest, WithoutAnOutputAPieceStillPlaysToItsEndByTheClock) {
    Player p(false);
    const Clock::time_point started = Clock::now();
    p.player.Start(TwoNotes(), 0, false);
    EXPECT_TRUE(p.player.Playing());
    ASSERT_TRUE(WaitFor([&] { return !p.player.Playing(); }));
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(119));
    EXPECT_TRUE(p.log->Sent().empty());
}

TEST(MidiMusicPlayerTest, WithoutAnOutputALoopingPieceGoesOnPastItsEnd) {
    Player p(false);
    const Clock::time_point started = Clock::now();
    p.player.Start(TwoNotes(), 0, true);
    // However late this looks, a piece that loops is still playing three lengths on.
    ASSERT_TRUE(WaitFor([&] { return Clock::now() - started > std::chrono::milliseconds(360); }));
    EXPECT_TRUE(p.player.Playing());
    p.player.Stop();
    EXPECT_FALSE(p.player.Playing());
}

TEST(MidiMusicPlayerTest, APieceOfNoLengthThatLoopsHoldsInsteadOfSpinning) {
    Player p;
    p.player.Start(Piece(MillisecondTrack({0x00, 0xC0, 0x05}), 0.0), 0, true);
    ASSERT_TRUE(WaitFor([&] { return !p.log->Sent().empty(); }));
    EXPECT_TRUE(p.player.Playing());
    p.player.Stop();
    EXPECT_EQ(p.log->Sent(), (std::vector<std::uint32_t>{0x05C0, RecordingOutput::kSilence}));
}

}  // namespace
