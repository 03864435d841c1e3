// The timed wait on a machine that wakes the game late: the clock of the fake jumps
// past the moment the wait asked for, as a busy system's does.
#include <gtest/gtest.h>

#include <optional>

#include "app/Program.h"
#include "base/FrmMainState.h"
#include "games/GameFrame.h"
#include "stage/ProgFunction.h"
#include "support/GameTest.h"

namespace {

using platform::Label;

class TimedWaitTest : public fake::GameTest {};

TEST_F(TimedWaitTest, ALateWakeIsChargedInFullButNeverBelowNothing) {
    struct Case {
        const char* name;
        std::int32_t timeLeft;
        std::optional<std::uint32_t> pressAt;
        std::uint32_t lateMs;  // of the first wake
        bool answered;
        std::int32_t timeLeftAfter;
        std::u32string timerShown;
    };
    // The wait first asks for 1 ms, the time until the display of a whole second changes, so the
    // first wake comes at 1 + lateMs. Waking at 1501 or 1000 uses up the 1000 ms budget, and
    // waking at 701 leaves 5000 - 701 = 4299. A press found at 1201 still wins, with the rest held
    // at 1 instead of -201.
    const Case cases[] = {
        {"woken past the end: 0 on show, nothing left", 1000, std::nullopt, 1500, false, 0, U"0"},
        {"woken exactly at the end", 1000, std::nullopt, 999, false, 0, U"0"},
        {"a press delivered past the end still counts, with 1 ms left", 1000, 1, 1200, true, 1, U"1"},
        {"a press delivered late inside the budget is charged up to the wake", 5000, 1, 700, true, 4299, U"5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FakePlatform platform;
        ProgMain::AttachPlatform(platform);
        ProgFunction::SetButtonState(0, ProgFunction::kShown);
        if (c.pressAt) platform.ClickAt(*c.pressAt, 0);
        platform.lateWakesMs = {c.lateMs};
        ProgGames::GameState state;
        state.timeLeft = c.timeLeft;

        EXPECT_EQ(ProgGames::WaitForTimedAnswer(state), c.answered);
        EXPECT_EQ(state.timeLeft, c.timeLeftAfter);
        EXPECT_EQ(FrmMain::pressedButton, c.answered ? 0 : -1);
        EXPECT_EQ(platform.Label(Label::Timer), c.timerShown);
        // No bars stay beside the number, even with 4299 ms left, which is partway through a
        // second.
        EXPECT_EQ(platform.Label(Label::TimerLeft), U"");
        // An empty list shows that the late wake was really used by this wait.
        EXPECT_TRUE(platform.lateWakesMs.empty());
    }
    // The loop's platforms are destroyed by now, so the fixture's own is attached again.
    ProgMain::AttachPlatform(os);
}

}  // namespace
