/*
 * Tests waiting, background music, the program path and picture drawing against the fake platform,
 * which records sequencer commands and drawings and runs a virtual clock. PlayBgm sets the loop
 * flag and the music timer; WaitMs then moves the clock, and the timer's tick asks for the
 * player's status once a second and may restart the piece. The tests mostly note the length of the
 * command log before a step and compare what was added after it.
 */
#include <gtest/gtest.h>

#include "app/Program.h"
#include "base/FrmMainState.h"
#include "media/M_Function.h"
#include "support/GameTest.h"

namespace {

using M_Function::PlayBgm;
using M_Function::WaitMs;

class MediaTest : public fake::GameTest {
protected:
    // `first` is a log length taken earlier. The log only grows within a test, so it never lies
    // past the end.
    std::vector<std::string> CommandsSince(std::size_t first) const {
        const auto all = SequencerTexts();
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
    }
};

TEST_F(MediaTest, WaitMsOfZeroOrLessReturnsAtOnceWithoutPumping) {
    int waits = 0;
    os.onEveryWait = [&](const fake::FakePlatform&) { ++waits; };
    WaitMs(0);
    WaitMs(-5);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(os.Now(), 0u);
}

TEST_F(MediaTest, WaitMsEndsOnTimeAcrossTheWrapOfTheTickCount) {
    for (const std::uint32_t start : {0u, 0xFFFFFF00u, 0xFFFFFFFFu}) {
        os.SetTick(start);
        // From 0xFFFFFF00 the count wraps after 256 ms and the wait ends at tick 744. The unsigned
        // difference is still 1000, whereas comparing plain tick values would go wrong at the
        // wrap.
        WaitMs(1000);
        EXPECT_EQ(os.Now() - start, 1000u) << start;
    }
}

TEST_F(MediaTest, WaitMsKeepsTheMusicTickGoing) {
    PlayBgm(DataFile("bgm/bgm1.mid"), 0);
    WaitMs(3500);
    // Ticks fall at 1000, 2000 and 3000 ms; the last half second is too short for a fourth.
    EXPECT_EQ(os.bgmTicks, 3);
}

TEST_F(MediaTest, AppPathEndsInExactlyOneSeparator) {
    // A separator is added only where none is there, so the root stays "/", and an empty folder
    // becomes "/" too.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/zentrova", "/opt/zentrova/"}, {"/opt/zentrova/", "/opt/zentrova/"}, {"/", "/"}, {"", "/"}};
    for (const auto& [folder, path] : cases) {
        os.programFolder = folder;
        EXPECT_EQ(M_Function::AppPath(), path) << folder;
    }
}

TEST_F(MediaTest, PlayBgmClosesTheOldPieceBeforeOpeningAndPlayingTheNew) {
    PlayBgm(DataFile("bgm/bgm2.mid"), 0);
    const auto before = os.sequencer.size();
    PlayBgm(DataFile("bgm/bgm1.mid"), 0);
    // Both pieces use the alias midifile, so the old one must be closed before that name can be
    // opened again.
    const std::vector<std::string> expected{
        "stop midifile", "close midifile", "open \"/opt/zentrova/bgm/bgm1.mid\" type sequencer alias midifile",
        "play midifile from 0"};
    EXPECT_EQ(CommandsSince(before), expected);
    EXPECT_EQ(FrmMain::bgmNoLoop, 0);
    EXPECT_TRUE(os.BgmTimerEnabled());
    EXPECT_TRUE(os.MusicPlaying());
}

TEST_F(MediaTest, StoppingMusicThatNeverStartedStillSendsStopAndClose) {
    PlayBgm("", 0);
    EXPECT_EQ(SequencerTexts(), (std::vector<std::string>{"stop midifile", "close midifile"}));
    // With the flag at 1 and the timer off, no later tick can bring the music back.
    EXPECT_EQ(FrmMain::bgmNoLoop, 1);
    EXPECT_FALSE(os.BgmTimerEnabled());
}

// The tick restarts a piece only on a player that let it end: one that loops it by
// itself keeps saying "playing".
TEST_F(MediaTest, TheMusicTickRestartsOnlyAStoppedPieceThatMayLoop) {
    struct Case {
        const char* name;
        std::string stoppedReply;
        std::int16_t noLoop;
        bool pieceEnded;
        bool playerLoops;
        bool restarts;
    };
    const Case cases[] = {
        {"ended", "stopped", 0, true, false, true},
        {"upper-case reply", "STOPPED", 0, true, false, true},
        {"mixed-case reply", "Stopped", 0, true, false, true},
        {"still playing", "stopped", 0, false, false, false},
        {"no loop", "stopped", 1, true, false, false},
        {"unusable reply", "stoppe", 0, true, false, false},
        {"looped by the player", "stopped", 0, true, true, false},
    };
    for (const Case& c : cases) {
        fake::FakePlatform platform;
        // Each case gets a platform of its own, so its clock, log and player settings start from
        // their defaults.
        ProgMain::AttachPlatform(platform);
        platform.stoppedReply = c.stoppedReply;
        platform.pieceLengthMs = 5000;
        platform.playerLoops = c.playerLoops;
        PlayBgm("/opt/zentrova/bgm/bgm1.mid", 0);
        // Set after PlayBgm was told to loop, so that only the tick's own look at the flag can
        // prevent the restart.
        FrmMain::bgmNoLoop = c.noLoop;
        // The piece lasts 5000 ms: tick 6000 lies past its end, tick 1000 within it.
        platform.SetTick(c.pieceEnded ? 6000 : 1000);
        const auto before = platform.sequencer.size();
        // Called directly rather than through WaitMs, for exactly one tick.
        FrmMain::BGM_Check_Timer();
        // The status query is sent in each case, even when looping is off; a restart adds one play
        // command. It is an ASSERT because the next line reads the entry at `before`.
        ASSERT_EQ(platform.sequencer.size(), before + (c.restarts ? 2 : 1)) << c.name;
        EXPECT_EQ(platform.sequencer[before].text, "status midifile mode") << c.name;
        if (c.restarts) {
            EXPECT_EQ(platform.sequencer.back().text, "play midifile from 0") << c.name;
            EXPECT_TRUE(platform.sequencer.back().repeat) << c.name;
        }
    }
    // The last case's platform ended with the loop body, so the program has to be attached to the
    // fixture's again.
    ProgMain::AttachPlatform(os);
}

// Music that may loop is told so; the caller that passes noLoop is the only one that
// plays a piece once.
TEST_F(MediaTest, PlayBgmAsksThePlayerToLoopExactlyWhenThePieceMayLoop) {
    for (const std::int16_t noLoop : {std::int16_t{0}, std::int16_t{1}}) {
        PlayBgm(DataFile("bgm/bgm1.mid"), noLoop);
        ASSERT_EQ(os.sequencer.back().text, "play midifile from 0");
        EXPECT_EQ(os.sequencer.back().repeat, noLoop == 0) << noLoop;
        EXPECT_EQ(os.BgmTimerEnabled(), noLoop == 0) << noLoop;
    }
}

TEST_F(MediaTest, TheMusicTickDoesNothingMoreWhenNoPieceIsOpen) {
    // The open fails, but the timer still runs, so the ticks have to cope with a closed alias.
    os.missingFiles.insert("bgm/bgm1.mid");
    PlayBgm(DataFile("bgm/bgm1.mid"), 0);
    const auto before = os.sequencer.size();
    WaitMs(5000);
    // One status query a second, each answered 263, and nothing else: a silent menu.
    const auto commands = CommandsSince(before);
    EXPECT_EQ(commands, std::vector<std::string>(5, "status midifile mode"));
    EXPECT_FALSE(os.MusicPlaying());
}

TEST_F(MediaTest, OnAPlayerThatPlaysOnceAPieceRestartsFromItsBeginningWithinASecondOfItsEnd) {
    os.pieceLengthMs = 4500;
    os.playerLoops = false;
    PlayBgm(DataFile("bgm/bgm2.mid"), 0);
    WaitMs(12000);
    std::vector<std::uint32_t> restarts;
    for (const auto& record : os.sequencer) {
        if (record.text == "play midifile from 0") restarts.push_back(record.tick);
    }
    // The piece started at 0 ends at 4500 and is found stopped by the tick at 5000; the next one
    // ends at 9500 and is found at 10000. The third would last until 14500, beyond the 12 seconds
    // waited.
    EXPECT_EQ(restarts, (std::vector<std::uint32_t>{0, 5000, 10000}));
}

TEST_F(MediaTest, OnAPlayerThatLoopsThePieceTheTickFindsItPlayingAndRestartsNothing) {
    os.pieceLengthMs = 4500;
    PlayBgm(DataFile("bgm/bgm2.mid"), 0);
    const auto before = os.sequencer.size();
    WaitMs(12000);
    // Twelve seconds give twelve queries. The piece passes its end twice in that time without a
    // second play command.
    EXPECT_EQ(CommandsSince(before), std::vector<std::string>(12, "status midifile mode"));
    EXPECT_TRUE(os.MusicPlaying());
}

TEST_F(MediaTest, DrawPictureCopiesTheTopOfThePictureOntoTheCanvas) {
    // Larger than the area drawn, so the copy has to be cut to 460 by 140 instead of being scaled.
    os.pictureSizes["pic/result.gif"] = {470, 160};
    M_Function::DrawPicture("pic/result.gif", 0, 140);
    ASSERT_EQ(os.picturesLoaded, std::vector<std::string>{"/opt/zentrova/pic/result.gif"});
    ASSERT_EQ(os.canvas().ops.size(), 1u);
    const fake::DrawOp& picture = os.canvas().ops[0];
    EXPECT_EQ(picture.kind, fake::DrawOp::Kind::Picture);
    EXPECT_EQ(std::tie(picture.x1, picture.y1, picture.x2, picture.y2), std::make_tuple(0, 0, 460, 140));

    M_Function::DrawPicture("pic/frame.gif", 140, 110);
    const fake::DrawOp& frame = os.canvas().ops.back();
    // The arguments are top and height: 140 + 110 = 250. The source row stays 0 wherever the
    // picture is put.
    EXPECT_EQ(std::tie(frame.y1, frame.y2, frame.sourceY), std::make_tuple(140, 250, 0));
}

TEST_F(MediaTest, AMissingPictureDrawsNothing) {
    os.missingFiles.insert("pic/frame.gif");
    M_Function::DrawPicture("pic/frame.gif", 140, 110);
    EXPECT_TRUE(os.canvas().ops.empty());
}

}  // namespace
