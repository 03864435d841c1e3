/*
 * Drives the shared screens of the stage code on the fake platform and checks what the player
 * would see and hear, with positions, colours and times in simulated milliseconds. A test scripts
 * its presses first, because a screen function returns only after its waits are over; it then
 * reads the last shown window, the button records and the wave log. Tests about pacing install a
 * recorder that keeps a copy of the visible texts whenever they change. The grading tests go one
 * level higher and check that the computed figures reach the same result screen.
 */
#include <gtest/gtest.h>

#include "base/FrmMainState.h"
#include "scoring/Grade.h"
#include "stage/ProgFunction.h"
#include "support/GameTest.h"

namespace {

using namespace ProgFunction;
using fake::DrawOp;

class CommonScreensTest : public fake::GameTest {
protected:
    // Records what the window shows at each wait, with the time.
    void RecordShownAtEveryWait() {
        // Runs at the start of each wait, before any event is handled, so a snapshot carries the
        // moment at which the program first paused with those texts on show.
        os.onEveryWait = [this](const fake::FakePlatform& platform) {
            const auto texts = platform.Shown().Texts();
            // Only a change in the number of texts or in the newest text makes a new entry. Blank
            // screens are skipped, and two equal steps in a row would count as one, so a test
            // using this needs neighbouring steps that differ.
            if (!texts.empty() && (snapshots.empty() || snapshots.back().second.size() != texts.size() ||
                                   snapshots.back().second.back().text != texts.back().text)) {
                snapshots.emplace_back(platform.Now(), texts);
            }
        };
    }
    std::vector<std::pair<std::uint32_t, std::vector<DrawOp>>> snapshots;
};

TEST_F(CommonScreensTest, CountDownShowsThreeTwoOneAndStartOneSecondEachAndEndsBlank) {
    RecordShownAtEveryWait();
    EXPECT_TRUE(CountDown());
    ASSERT_EQ(snapshots.size(), 4u);
    // Each step is the text and its x. The two-character word starts 30 pixels further left than
    // the single signs, and y stays at 90.
    const std::pair<std::u32string, int> steps[] = {{U"③", 200}, {U"②", 200}, {U"①", 200}, {U"開始", 170}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(snapshots[i].first, 1000 * i);
        ASSERT_EQ(snapshots[i].second.size(), 1u);
        const DrawOp& text = snapshots[i].second[0];
        EXPECT_EQ(text.text, steps[i].first);
        EXPECT_EQ(std::tie(text.x1, text.y1), std::make_tuple(steps[i].second, 90));
        EXPECT_EQ(text.colour, 0xFF0000u);
        EXPECT_EQ(text.font.pixelSize, 64);
        EXPECT_TRUE(text.font.bold);
    }
    EXPECT_EQ(WaveNames(), (std::vector<std::string>{"wave02.wav", "wave02.wav", "wave02.wav", "wave03.wav"}));
    for (const auto& wave : os.waves) EXPECT_EQ(wave.mode, 1);
    EXPECT_EQ(os.Now(), 4000u);
    // One operation is left and it is no visible text: the final blank has wiped out the digits
    // instead of being drawn beside them.
    EXPECT_TRUE(os.Shown().ops.size() == 1 && os.Shown().Texts().empty());
    EXPECT_TRUE(os.EnabledButtons().empty());
}

TEST_F(CommonScreensTest, ShowRulesCentresTheTitleAndDrawsTheLinesAndLimits) {
    struct Case {
        std::u32string title;
        int x;
    };
    // The expected x values fit 230 - 12.5 * length, with halves going to the even number: 4
    // characters give 180, 5 give 167.5 and so 168, 6 give 155, 7 give 142.5 and so 142.
    for (const Case& c : {Case{U"数字記憶", 180}, Case{U"モジカルミニ", 155}, Case{U"五文字の題", 168},
                          Case{U"七文字の長い題", 142}}) {
        // The press is due at once, and the fake drops presses on buttons that are hidden or
        // greyed. ShowRules must therefore enable button 12 before its first wait.
        os.ClickAfter(0, 12);
        ShowRules(c.title, U"一行目", U"", U"", U"", U"", U"六行目", 25, 10);
        const auto title = os.Shown().TextAt(c.x, 20);
        ASSERT_TRUE(title) << c.x;
        EXPECT_EQ(title->text, c.title);
        EXPECT_EQ(title->colour, 0xFF0000u);
        EXPECT_EQ(title->font.pixelSize, 24);
    }
    EXPECT_EQ(os.Shown().TextOn(20, 60), U"一行目");
    EXPECT_EQ(os.Shown().TextOn(20, 160), U"六行目");
    EXPECT_EQ(os.Shown().TextOn(160, 190), U"制限時間： 25 秒");
    EXPECT_EQ(os.Shown().TextOn(160, 210), U"出題数　： 10 問");
    EXPECT_EQ(FrmMain::pressedButton, 12);
}

TEST_F(CommonScreensTest, ShowRulesWithoutATimeLimitStillShowsTheQuestionCount) {
    // Both -1 and 0 mean that there is no limit. The line at y 190 is left out and the question
    // count keeps its place at y 210.
    for (const std::int16_t seconds : {std::int16_t{-1}, std::int16_t{0}}) {
        os.ClickAfter(0, 12);
        ShowRules(U"数字記憶", U"", U"", U"", U"", U"", U"", seconds, 10);
        EXPECT_FALSE(os.Shown().TextAt(160, 190)) << seconds;
        EXPECT_EQ(os.Shown().TextOn(160, 210), U"出題数　： 10 問");
    }
}

TEST_F(CommonScreensTest, ShowRulesOffersBackOnlyInPracticeMode) {
    for (const std::int16_t mode : {std::int16_t{0}, std::int16_t{1}}) {
        FrmMain::scanMode = mode;
        std::vector<int> offered;
        // Called when no press is scheduled. It notes the buttons on offer and presses the one
        // with the highest index, which is 14 in practice mode and 12 otherwise, so both ways out
        // of the screen are tried.
        os.onIdle = [&](fake::FakePlatform& platform) {
            offered = platform.EnabledButtons();
            platform.ClickAfter(100, offered.back());
        };
        ShowRules(U"題", U"", U"", U"", U"", U"", U"", 40, 10);
        EXPECT_EQ(os.buttons[12].caption, U"スタート");
        if (mode == 0) {
            EXPECT_EQ(offered, (std::vector<int>{12, 14}));
            EXPECT_EQ(os.buttons[14].caption, U"戻る");
            EXPECT_EQ(FrmMain::pressedButton, 14);
        } else {
            EXPECT_EQ(offered, std::vector<int>{12});
            EXPECT_EQ(FrmMain::pressedButton, 12);
        }
    }
}

TEST_F(CommonScreensTest, ShowResultRevealsTheFourFiguresThenTheCommentAndNext) {
    RecordShownAtEveryWait();
    // During the timed reveal no button is enabled and nothing is pressed; the press comes at the
    // first idle wait that offers a button.
    os.onIdle = [](fake::FakePlatform& platform) {
        if (!platform.EnabledButtons().empty()) platform.ClickAfter(0, 12);
    };
    ShowResult(7, 0, 100, U"  A", 1);
    ASSERT_EQ(snapshots.size(), 5u);
    // Each pair is the y position and the text, padded on the left so that the figures line up;
    // the x positions follow in xs.
    const std::pair<int, std::u32string> figures[] = {{50, U"  7"}, {50, U"  0 秒"}, {100, U"100 点"}, {100, U"  A"}};
    const int xs[] = {110, 360, 110, 360};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(snapshots[i].first, 800 * i);
        // Texts are kept in drawing order, so the last one is the figure that this step added.
        const DrawOp& newest = snapshots[i].second.back();
        EXPECT_EQ(std::tie(newest.x1, newest.y1), std::make_tuple(xs[i], figures[i].first));
        EXPECT_EQ(newest.text, figures[i].second);
        // Colours hold red in the low byte, so the fourth figure, the grade, is red and the other
        // three are black.
        EXPECT_EQ(newest.colour, i == 3 ? 0x0000FFu : 0u);
    }
    EXPECT_EQ(WaveNames(), std::vector<std::string>(4, "wave02.wav"));
    EXPECT_EQ(snapshots[4].first, 3200u);
    const auto shown = os.Shown();
    EXPECT_EQ(shown.TextOn(10, 160), U"見事な成績です。");
    EXPECT_EQ(shown.TextOn(10, 180), U"これからもその調子で！");
    EXPECT_EQ(os.buttons[12].caption, U"次へ");
    // Both pictures lie under the text: the result band and the frame band.
    std::vector<std::string> pictures;
    // Only file names are compared, since the recorded path includes its folder. The order in the
    // list is the drawing order, so the frame is drawn over the result picture.
    for (const DrawOp& op : shown.ops) {
        if (op.kind == DrawOp::Kind::Picture) pictures.push_back(op.picture.substr(op.picture.rfind('/') + 1));
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"result.gif", "frame.gif"}));
}

TEST_F(CommonScreensTest, ShowResultWithoutATimeLimitShowsDashes) {
    os.onIdle = [](fake::FakePlatform& platform) {
        if (!platform.EnabledButtons().empty()) platform.ClickAfter(0, 12);
    };
    // A time of -1 prints dashes, unlike the 0 in the test above, which prints as a real figure of
    // 0 seconds.
    ShowResult(10, -1, 0, U"  F", 3);
    EXPECT_EQ(os.Shown().TextOn(110, 50), U" 10");
    EXPECT_EQ(os.Shown().TextOn(360, 50), U"---");
    EXPECT_EQ(os.Shown().TextOn(110, 100), U"  0 点");
}

}  // namespace

namespace {

class GradeScreenTest : public fake::GameTest {};

TEST_F(GradeScreenTest, TheTimedGradeShowsTheWholeSecondsLeftButAddsAtMostTen) {
    os.onIdle = [](fake::FakePlatform& platform) {
        if (!platform.EnabledButtons().empty()) platform.ClickAfter(0, 12);
    };
    std::int16_t score = 85;
    // 12900 ms are 12 whole seconds, which the screen shows in full, but the bonus stops at 10: 85
    // + 10 = 95. The score is passed by reference and comes back raised.
    ProgMain::GradeTimed(ProgMain::kLadderGame1And3, 9, 12900, score);
    EXPECT_EQ(score, 95);
    EXPECT_EQ(os.Shown().TextOn(360, 50), U" 12 秒");
    EXPECT_EQ(os.Shown().TextOn(110, 100), U" 95 点");
    EXPECT_EQ(os.Shown().TextOn(360, 100), U" SS");
    EXPECT_EQ(os.Shown().TextOn(10, 160), U"素晴らしい成績です。");
}

TEST_F(GradeScreenTest, TheUntimedGradeAddsNothingAndShowsNoTime) {
    os.onIdle = [](fake::FakePlatform& platform) {
        if (!platform.EnabledButtons().empty()) platform.ClickAfter(0, 12);
    };
    // The same 85 points without a time bonus stay at 85 and earn S, where the timed case reached
    // SS with 95.
    ProgMain::GradeUntimed(ProgMain::kLadderGame2, 9, 85);
    EXPECT_EQ(os.Shown().TextOn(360, 50), U"---");
    EXPECT_EQ(os.Shown().TextOn(110, 100), U" 85 点");
    EXPECT_EQ(os.Shown().TextOn(360, 100), U"  S");
}

}  // namespace
