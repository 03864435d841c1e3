/*
 * Plays the whole program through RunProgram, from the title screen to the exit question. A
 * WholeGamePlayer presses the buttons, and its callbacks let a test choose in the menus, set how
 * well and how fast it answers, and look at the window at each wait. One test plays perfectly, one
 * closes the window at different kinds of wait, and one plays at random while rules that must hold
 * on every screen are checked. Tests that run on a platform of their own attach the fixture's
 * platform again at the end.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/FrmMainState.h"
#include "app/Program.h"
#include "flow/ProgScan.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"
#include "support/WholeGamePlayer.h"

namespace {

using fake::FakePlatform;

class ProgramTest : public fake::GameTest {
protected:
    // Plays one scanning run, then quits on the mode-select screen.
    void ScanOnceThenQuit() {
        player.onMenu = [this](const FakePlatform& platform) -> std::optional<int> {
            if (platform.Label(platform::Label::Title) != U"モード選択") return std::nullopt;
            // The first visit to the mode select starts the scanning run, and the next one quits.
            // Yes is queued before 14 is returned, so the answer is ready when the question opens.
            if (scans++ == 0) return 4;
            os.AnswerBox(true);
            return 14;
        };
        player.Attach(os);
    }

    // True when the program ended through the exit question with the music off.
    void ExpectEndedCleanly(int status) {
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(os.MusicPlaying());
        EXPECT_FALSE(os.BgmTimerEnabled());
        // Calling back() on an empty list is undefined, so this has to stop the helper first.
        ASSERT_GE(os.sequencer.size(), 2u);
        EXPECT_EQ(os.sequencer.back().text, "close midifile");
    }

    fake::WholeGamePlayer player;
    // Counts how often the mode select asked for a press, not the runs played: one run and the
    // exit make 2.
    int scans = 0;
};

TEST_F(ProgramTest, StartsWithItsCaptionOnTheTitleAndEndsWithStatusZero) {
    os.onIdle = [](FakePlatform& platform) {
        EXPECT_TRUE(platform.windowShown);
        platform.ClickAfter(500, 14);
        platform.AnswerBox(true);
    };
    ExpectEndedCleanly(ProgMain::RunProgram(os));
    // The first 16 characters are fixed; the next check only asks that something follows them.
    EXPECT_EQ(os.caption.substr(0, 16), U"Zentrova Ver0.84");
    EXPECT_GT(os.caption.size(), 16u);
}

TEST_F(ProgramTest, APerfectPlayerScoresFourHundredAndReachesTheTopRank) {
    ScanOnceThenQuit();
    std::u32string finalRank;
    std::u32string message;
    player.onWait = [&](FakePlatform& platform) {
        if (platform.Label(platform::Label::Title) != U"結果発表") return;
        // Each later wait overwrites the value, so what remains is the last name drawn at (120,
        // 70), the place of a final rank whose name has four characters before 級.
        if (const auto rank = platform.Shown().TextAt(120, 70)) finalRank = rank->text;
        if (const auto line = platform.Shown().TextAt(10, 160)) message = line->text;
    };
    ExpectEndedCleanly(ProgMain::RunProgram(os));
    EXPECT_EQ(ProgScan::scanScores, (std::array<std::int16_t, 4>{100, 100, 100, 100}));
    EXPECT_EQ(finalRank, U"並行世界級");
    EXPECT_EQ(message, U"すごすぎて言葉が出ません……。");
    EXPECT_EQ(scans, 2);
}

// The kinds of wait a player can close the window in, each told by what the screen shows.
struct WaitKind {
    const char* name;
    // Says whether the window is in this kind of wait. It judges by what is shown, so a reworded
    // screen text needs the same change in WaitKinds.
    std::function<bool(const FakePlatform&)> here;
};

bool Enabled(const FakePlatform& os, int button) {
    // A greyed button stays visible, so both flags are needed to tell an open question from one
    // already judged.
    return os.buttons[static_cast<std::size_t>(button)].visible && os.buttons[static_cast<std::size_t>(button)].enabled;
}

std::vector<WaitKind> WaitKinds() {
    const auto title = [](const FakePlatform& os) { return os.Label(platform::Label::Title); };
    // The predicates outlive this function, so those that use title capture it by value; a
    // reference to the local would dangle after the return.
    return {
        {"title screen", [=](const FakePlatform& os) { return title(os).empty() && Enabled(os, 12); }},
        {"mode select", [=](const FakePlatform& os) { return title(os) == U"モード選択" && Enabled(os, 4); }},
        {"scanning intro", [=](const FakePlatform& os) { return title(os) == U"スキャニング" && Enabled(os, 12); }},
        {"rules screen", [=](const FakePlatform& os) { return os.Shown().HasText(U"出題数　： 10 問"); }},
        {"count-down", [](const FakePlatform& os) { return os.Shown().HasText(U"②"); }},
        {"timed question", [=](const FakePlatform& os) { return title(os) == U"計算結果比べ" && Enabled(os, 11); }},
        {"untimed question", [=](const FakePlatform& os) { return title(os) == U"数字記憶" && Enabled(os, 1); }},
        {"number flash", [=](const FakePlatform& os) { return os.Shown().HasText(U"数字を覚えてください"); }},
        {"feedback pause", [](const FakePlatform& os) { return os.Shown().HasText(U"○"); }},
        {"end notice", [](const FakePlatform& os) { return os.Shown().HasText(U"そこまで！"); }},
        {"result screen", [](const FakePlatform& os) { return os.Shown().HasText(U"見事な成績です。") || os.Shown().HasText(U"素晴らしい成績です。"); }},
        {"roulette", [](const FakePlatform& os) { return os.Shown().HasText(U"茶の間級"); }},
    };
}

TEST_F(ProgramTest, TheExitQuestionAnsweredNoThenYesEndsTheProgramAtAnyKindOfWait) {
    for (const WaitKind& kind : WaitKinds()) {
        SCOPED_TRACE(kind.name);
        // Each kind gets a fresh platform and player, so the program starts again from its title
        // screen and no queued answer or press is left from the run before.
        fake::FakePlatform platform;
        fake::WholeGamePlayer whole;
        int closes = 0;
        std::uint32_t yesAt = 0;
        whole.onMenu = [](const FakePlatform& p) -> std::optional<int> {
            // Choosing the scanning mode at the mode select leads through the intro, the games and
            // the ranking, so one route passes all the kinds of wait.
            return p.Label(platform::Label::Title) == U"モード選択" ? std::optional<int>(4) : std::nullopt;
        };
        whole.onWait = [&](FakePlatform& p) {
            // The kind must match twice, once for the No and once for the Yes. The second match
            // may be the same wait resumed or a later one of the same kind.
            if (closes >= 2 || !kind.here(p)) return;
            // The first close is refused, the game goes on; the second one ends it.
            ++closes;
            // The answer is queued before the close request, which is due at once.
            p.AnswerBox(closes == 2);
            p.CloseAt(p.Now());
            if (closes == 2) yesAt = p.Now();
        };
        whole.Attach(platform);
        const int status = ProgMain::RunProgram(platform);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(closes, 2);
        EXPECT_EQ(platform.boxes.size(), 2u);
        // The program ends on the tick of the second request, with no remaining delay or animation
        // played out.
        EXPECT_EQ(platform.Now(), yesAt);
        EXPECT_FALSE(platform.MusicPlaying());
        EXPECT_FALSE(platform.BgmTimerEnabled());
    }
    // RunProgram was last given a platform that lived inside the loop and is now gone, so the
    // fixture's own is attached again.
    ProgMain::AttachPlatform(os);
}

TEST_F(ProgramTest, RandomPlayersNeverBreakTheGamesRules) {
    int gamesEnded = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fake::FakePlatform platform;
        platform.seed = seed;
        // The same number seeds the platform and the player's choices, so the seed in the trace is
        // enough to repeat a failing run.
        std::mt19937 choices(static_cast<std::uint32_t>(seed));
        fake::WholeGamePlayer whole;
        int menus = 0;
        // Two answers in three are right on average, after a thinking time of 0 to 5999 ms, so
        // both judged questions and time-outs come up.
        whole.answerRight = [&] { return choices() % 3 != 0; };
        whole.thinkMs = [&] { return static_cast<std::uint32_t>(choices() % 6000); };
        whole.onMenu = [&](const FakePlatform& p) -> std::optional<int> {
            const auto enabled = p.EnabledButtons();
            // This also protects the draw below, where an empty list would mean a remainder by
            // zero.
            if (enabled.empty()) return std::nullopt;
            // After a while, head for the exit.
            if (++menus > 8) {
                if (p.Label(platform::Label::Title) == U"プラクティス") return 14;
                if (p.Label(platform::Label::Title) == U"スキャニング") return 14;
                platform.AnswerBox(true);
                return 14;
            }
            const int press = enabled[choices() % enabled.size()];
            // Only on the title screen and the mode select does 14 ask a question. An answer
            // queued for a plain Back would stay in the queue and be taken by a later question.
            if (press == 14 && (p.Label(platform::Label::Title).empty() || p.Label(platform::Label::Title) == U"モード選択")) {
                platform.AnswerBox(choices() % 2 == 0);
            }
            return press;
        };
        std::uint64_t endNotice = 0;
        whole.onWait = [&](FakePlatform& p) {
            for (const auto& text : p.Shown().Texts()) {
                // The notice stays up over several waits; its drawing order makes it count once
                // per game.
                if (text.text == U"そこまで！" && text.order != endNotice) {
                    endNotice = text.order;
                    ++gamesEnded;
                }
            }
            // Every button offered carries a caption; every screen starts from a blank
            // stage, so no button stays shown from before the screen set its title; a
            // result screen shows scores between 0 and 100.
            for (const int button : p.EnabledButtons()) {
                EXPECT_FALSE(p.buttons[static_cast<std::size_t>(button)].caption.empty()) << button;
            }
            for (int button = 0; button < 15; ++button) {
                const auto& record = p.buttons[static_cast<std::size_t>(button)];
                if (record.visible) {
                    // The orders come from one running count, so a button shown before the last
                    // title was set would have the smaller number.
                    EXPECT_GT(record.shownOrder, p.titleOrder) << button;
                }
            }
            if (p.Shown().HasText(U"総合結果")) {
                for (const auto score : ProgScan::scanScores) {
                    EXPECT_GE(score, 0);
                    EXPECT_LE(score, 100);
                }
            }
        };
        whole.Attach(platform);
        EXPECT_EQ(ProgMain::RunProgram(platform), 0);
        EXPECT_FALSE(platform.MusicPlaying());
    }
    // The players got into the games, not only round the menus.
    EXPECT_GT(gamesEnded, 12);
    ProgMain::AttachPlatform(os);
}

}  // namespace
