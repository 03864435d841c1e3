#include <gtest/gtest.h>

#include "base/FrmMainState.h"
#include "games/GameFrame.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"

namespace {

using namespace ProgFunction;

TEST(MsUntilTimerChange, WakesAtEveryChangeOfTheDisplayAndNoOftener) {
    // From a remaining count to the next count whose display differs: the whole
    // second (no bars) lasts one millisecond, each band of bars 200.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {25000, 1},   {24999, 200}, {24800, 1}, {24799, 200}, {24600, 1}, {24400, 1},
        {24200, 1},   {24199, 199}, {24001, 1}, {1, 1},       {199, 199}, {200, 1},
        {1000, 1},    {999, 200},   {500, 101},
    };
    for (const auto& [remaining, wait] : cases) EXPECT_EQ(ProgGames::MsUntilTimerChange(remaining), wait) << remaining;
}

class GameFrameTest : public fake::GameTest {
protected:
    // A game of one-press questions on buttons 0 to 2 whose questions show only the
    // buttons in `shown`.
    ProgGames::GameDescription Game(std::vector<std::int16_t> shown, std::int32_t timeLimit) {
        ProgGames::GameDescription game;
        game.title = U"試験";
        game.practiceTimeLimit = timeLimit;
        game.scanTimeLimit = timeLimit;
        game.answerButtons = {0, 1, 2};
        game.onlyVisibleAnswerButtons = true;
        game.explain = [] { ShowRules(U"試験", U"", U"", U"", U"", U"", U"", 0, 10); };
        game.makeQuestion = [shown](std::int16_t, std::int16_t) {
            for (const std::int16_t button : shown) {
                SetButtonCaption(button, U"答");
                SetButtonState(button, kShown);
            }
        };
        game.judge = [this] { ++judged; };
        game.grade = [] {};
        return game;
    }
    int judged = 0;
    ProgGames::GameState state;
};

TEST_F(GameFrameTest, AtTheEndOnlyTheAnswerButtonsOnShowAreGreyed) {
    fake::ScreenPlayer player;
    player.Attach(os);  // presses スタート, then lets the budget run out
    ProgGames::Play(Game({0, 2}, 3000), state);
    EXPECT_EQ(judged, 0);
    EXPECT_EQ(state.timeLeft, 0);
    for (const int button : {0, 2}) {
        EXPECT_TRUE(os.buttons[static_cast<std::size_t>(button)].visible) << button;
        EXPECT_FALSE(os.buttons[static_cast<std::size_t>(button)].enabled) << button;
    }
    EXPECT_FALSE(os.buttons[1].visible);
}

TEST_F(GameFrameTest, TheBudgetIsChargedOnlyWhileAnAnswerIsAwaited) {
    // Each question is answered after 700 ms; judging costs a second of delay that
    // is not charged.
    os.onIdle = [](fake::FakePlatform& platform) {
        if (const auto start = fake::EnabledButtonCaptioned(platform, U"スタート")) platform.ClickAfter(0, *start);
    };
    auto game = Game({0}, 10000);
    game.makeQuestion = [this](std::int16_t, std::int16_t) {
        SetButtonCaption(0, U"答");
        SetButtonState(0, kShown);
        os.ClickAfter(700, 0);
    };
    game.judge = [this] {
        ++judged;
        M_Function::WaitMs(1000);
    };
    ProgGames::Play(game, state);
    EXPECT_EQ(judged, 10);
    EXPECT_EQ(state.timeLeft, 10000 - 10 * 700);
}

TEST_F(GameFrameTest, TheExitQuestionAnsweredNoCostsTheBudgetNothing) {
    // 3 s into the first question the close box is pressed; the question stays open
    // 7.6 s and is answered No; the answer comes 0.5 s later. The other nine questions
    // take 0.1 s each.
    os.onIdle = [](fake::FakePlatform& platform) {
        if (const auto start = fake::EnabledButtonCaptioned(platform, U"スタート")) platform.ClickAfter(0, *start);
    };
    std::uint32_t boxClosedAt = 0;
    auto game = Game({0}, 10000);
    game.makeQuestion = [&](std::int16_t, std::int16_t n) {
        SetButtonCaption(0, U"答");
        SetButtonState(0, kShown);
        if (n > 0) {
            os.ClickAfter(100, 0);
            return;
        }
        os.CloseAt(os.Now() + 3000);
        os.AnswerBox(false, 7600);
        boxClosedAt = os.Now() + 3000 + 7600;
        os.ClickAt(boxClosedAt + 500, 0);
    };
    std::u32string shownAfterTheBox;
    os.onEveryWait = [&](const fake::FakePlatform& platform) {
        if (platform.Now() == boxClosedAt && shownAfterTheBox.empty()) {
            shownAfterTheBox = platform.Label(platform::Label::TimerLeft) + platform.Label(platform::Label::Timer) +
                               platform.Label(platform::Label::TimerRight);
        }
    };
    ProgGames::Play(game, state);
    ASSERT_EQ(os.boxes.size(), 1u);
    // The timer goes on from the 7 s it showed when the box opened.
    EXPECT_EQ(shownAfterTheBox, U"7");
    EXPECT_EQ(judged, 10);
    EXPECT_EQ(state.timeLeft, 10000 - 3500 - 9 * 100);
}

}  // namespace
