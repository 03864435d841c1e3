/*
 * Tests the first game, in which the player says whether an expression is less than, equal to or
 * greater than a target. The first tests check the rules without a window: the type of each
 * question, the text of the expression and the answer code. The next call MakeQuestion and Judge
 * directly and read the window and ProgGame1::state. The rest play whole games through Play, where
 * a Game1Player finds the press for a question and a ScreenPlayer delivers it after a thinking
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "base/FrmMainState.h"
#include "games/ProgGame1.h"
#include "media/M_Function.h"
#include "support/Game1Player.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"

namespace {

using fake::DrawOp;
using ProgMain::Text;

// One row of expected values for TypeOf. Mode is 0 for practice and 1 for scanning, as in
// FrmMain::scanMode, and n counts the questions from 0.
struct TypeCase {
    std::int16_t mode;
    std::int16_t n;
    int operandCount;
    bool subtractThird;
    std::int16_t target;
    std::int16_t points;
};

TEST(Game1QuestionTypes, FollowTheModeAndTheQuestionNumber) {
    // The target is 7, the middle of the operand range 5 to 9, for each operand added, less 7 for
    // one subtracted: four operands with the third subtracted give 7 * (3 - 1) = 14.
    const TypeCase cases[] = {
        {0, 0, 2, false, 14, 5},  {0, 3, 2, false, 14, 5},  {0, 4, 3, false, 21, 10}, {0, 7, 3, false, 21, 10},
        {0, 8, 3, true, 7, 15},   {0, 9, 3, true, 7, 15},   {1, 0, 3, false, 21, 5},  {1, 2, 3, false, 21, 5},
        {1, 3, 3, true, 7, 8},    {1, 5, 3, true, 7, 8},    {1, 6, 4, false, 28, 12}, {1, 8, 4, false, 28, 12},
        {1, 9, 4, true, 14, 15},
    };
    for (const TypeCase& c : cases) {
        const ProgGame1::QuestionType type = ProgGame1::TypeOf(c.mode, c.n);
        EXPECT_EQ(type.operandCount, c.operandCount) << c.mode << "/" << c.n;
        EXPECT_EQ(type.subtractThird, c.subtractThird) << c.mode << "/" << c.n;
        EXPECT_EQ(type.target, c.target) << c.mode << "/" << c.n;
        EXPECT_EQ(type.points, c.points) << c.mode << "/" << c.n;
    }
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        int total = 0;
        for (std::int16_t n = 0; n < 10; ++n) total += ProgGame1::TypeOf(mode, n).points;
        // Practice gives 4 * 5 + 4 * 10 + 2 * 15 = 90 and scanning 3 * 5 + 3 * 8 + 3 * 12 + 15 =
        // 90, which leaves 10 of the 100 points for the time bonus.
        EXPECT_EQ(total, 90) << "mode " << mode;
    }
}

TEST(Game1Expressions, HaveFiveCharacterTailsAndTheRightAnswer) {
    struct Case {
        std::int16_t mode, n;
        std::array<std::int16_t, 4> operands;
        Text text;
        std::int16_t answerCode;
    };
    // Four operands are always passed, but a type uses only its first two, three or four; the
    // others must not change the text or the answer. The code is 1 for less, 2 for equal and 3 for
    // greater: 5 + 7 + 9 + 6 = 27 is below 28, so it is 1.
    const Case cases[] = {
        {0, 0, {7, 8, 9, 9}, U"7 + 8 ? 14", 3},
        {0, 0, {7, 7, 5, 5}, U"7 + 7 ? 14", 2},
        {0, 5, {6, 9, 5, 5}, U"6 + 9 + 5 ? 21", 1},
        {0, 8, {9, 6, 8, 5}, U"9 + 6 - 8 ? 7 ", 2},
        {0, 8, {5, 5, 9, 9}, U"5 + 5 - 9 ? 7 ", 1},
        {1, 7, {5, 7, 9, 6}, U"5 + 7 + 9 + 6 ? 28", 1},
        {1, 7, {9, 9, 5, 9}, U"9 + 9 + 5 + 9 ? 28", 3},
        {1, 9, {8, 5, 9, 7}, U"8 + 5 - 9 + 7 ? 14", 1},
        {1, 9, {9, 9, 5, 9}, U"9 + 9 - 5 + 9 ? 14", 3},
        {1, 9, {5, 5, 9, 5}, U"5 + 5 - 9 + 5 ? 14", 1},
    };
    for (const Case& c : cases) {
        const auto type = ProgGame1::TypeOf(c.mode, c.n);
        const Text text = ProgGame1::ExpressionText(type, c.operands);
        EXPECT_EQ(text, c.text);
        // A target of one digit is followed by a blank, so the question mark is the fourth
        // character from the end for every type and can be replaced at a fixed place.
        EXPECT_EQ(text[text.size() - 4], U'?');
        EXPECT_EQ(ProgGame1::AnswerCode(type, c.operands), c.answerCode);
    }
}

class Game1Test : public fake::GameTest {
protected:
    // The expression drawn at y 100 on the window, if any.
    std::optional<DrawOp> ShownExpression() const {
        // Takes the first text in that row. The result screen also writes at y 100, so this is
        // meant for a window that shows a question.
        for (const DrawOp& op : os.Shown().Texts()) {
            if (op.y1 == 100) return op;
        }
        return std::nullopt;
    }

    // Plays a whole game with a player that answers after thinkMs.
    std::int16_t PlayWith(bool right, std::uint32_t thinkMs) {
        // With right false the player picks a wrong sign, so the game is still played to the end
        // but scores nothing.
        screen.answer = [this, right](const fake::FakePlatform& platform) { return player.NextPress(platform, right); };
        screen.thinkMs = thinkMs;
        screen.Attach(os);
        return ProgGame1::Play();
    }

    // Judges a press on a question with the given expression, right answer and points.
    void JudgePress(const Text& expression, std::int16_t rightAnswer, std::int16_t points, std::int16_t button) {
        // A cleared state makes the score and the count afterwards those of this one press.
        ProgGame1::state = {};
        // Setting the expression and the answer by hand stands in for MakeQuestion, whose operands
        // are random.
        ProgGame1::expressionText = expression;
        ProgGame1::answerCode = rightAnswer;
        ProgGame1::state.questionPoints = points;
        // Judge reads the press from the mailbox. Buttons 11, 12 and 13 stand for the codes 1, 2
        // and 3.
        FrmMain::pressedButton = button;
        ProgGame1::Judge();
    }

    fake::Game1Player player;
    fake::ScreenPlayer screen;
};

TEST_F(Game1Test, DrawsEachQuestionCentredWithOperandsFromFiveToNine) {
    std::array<int, 10> seen{};
    for (std::int16_t n = 0; n < 10; ++n) {
        ProgGame1::state.questionNo = n;
        ProgGame1::MakeQuestion(1, n);
        for (const std::int16_t operand : ProgGame1::operands) {
            // These checks stop the test before a value out of range is used as an index below.
            ASSERT_GE(operand, 5);
            ASSERT_LE(operand, 9);
            ++seen[static_cast<std::size_t>(operand)];
        }
        const auto expression = ShownExpression();
        ASSERT_TRUE(expression);
        EXPECT_EQ(expression->text, ProgGame1::expressionText);
        EXPECT_EQ(expression->x1, ProgMain::CentredX(expression->text.size()));
        EXPECT_EQ(expression->font.pixelSize, 48);
        // Questions count from 0 inside the game and from 1 on the window.
        EXPECT_TRUE(os.Shown().HasText(U"第 " + ProgMain::Digits(n + 1) + U" 問"));
        for (int button = 11; button <= 13; ++button) EXPECT_TRUE(os.buttons[static_cast<std::size_t>(button)].enabled);
    }
    // Forty operands drawn: every value from 5 to 9 turns up.
    for (int value = 5; value <= 9; ++value) EXPECT_GT(seen[static_cast<std::size_t>(value)], 0) << value;
}

TEST_F(Game1Test, JudgeWritesTheSignOverTheQuestionMarkAndKeepsTheTrailingBlank) {
    // 9 + 9 - 5 = 13 is greater than 7, so 13 is the right button.
    JudgePress(U"9 + 9 - 5 ? 7 ", 3, 15, 13);

    const auto expression = ShownExpression();
    ASSERT_TRUE(expression);
    EXPECT_EQ(expression->text, U"9 + 9 - 5 > 7 ");
    // The trailing blank counts in the centring: 14 characters give 230 - 14 / 2 * 25 = 55.
    EXPECT_EQ(expression->x1, 55);
    ExpectRightMarkAt(180, 70);
    for (int button = 11; button <= 13; ++button) {
        EXPECT_TRUE(os.buttons[static_cast<std::size_t>(button)].visible);
        EXPECT_FALSE(os.buttons[static_cast<std::size_t>(button)].enabled);
    }
    EXPECT_EQ(ProgGame1::state.score, 15);
    EXPECT_EQ(ProgGame1::state.correctCount, 1);
    EXPECT_EQ(os.Now(), 1000u);  // the one-second pause
}

TEST_F(Game1Test, WrongAnswerDrawsTheCrossBeforeItsSoundAndScoresNothing) {
    JudgePress(U"5 + 6 ? 14", 1, 5, 12);

    // The sign written is the one the player chose, not the right one: 5 + 6 = 11 is below 14, yet
    // button 12 puts an equals sign.
    EXPECT_EQ(ShownExpression()->text, U"5 + 6 = 14");
    const auto mark = os.Shown().TextAt(180, 70);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->text, U"×");
    // Pixels cannot tell this size bold from plain yet: the record holds it.
    EXPECT_EQ(mark->font.pixelSize, 96);
    EXPECT_TRUE(mark->font.bold);
    ASSERT_EQ(WaveNames(), std::vector<std::string>{"wave02.wav"});
    // Drawings and sounds share one order count, so a larger number means the sound came after the
    // mark.
    EXPECT_GT(os.waves[0].order, mark->order);
    EXPECT_EQ(ProgGame1::state.score, 0);
    EXPECT_EQ(ProgGame1::state.correctCount, 0);
}

TEST_F(Game1Test, TenInstantRightAnswersScoreNinetyPlusTheFullBonusInEitherMode) {
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        FrmMain::scanMode = mode;
        // The wave records run on from one game to the next, and the count at the end of the loop
        // is for one game.
        os.waves.clear();
        EXPECT_EQ(PlayWith(true, 0), 100) << "mode " << mode;
        EXPECT_EQ(ProgGame1::state.correctCount, 10);
        // Ten feedback pauses of a second each have passed, yet the budget is whole: only the time
        // spent on open questions is taken from it.
        EXPECT_EQ(ProgGame1::state.timeLeft, 25000);
        // The result screen: one blank and 10, the seconds, the points and the grade.
        const auto shown = os.Shown();
        EXPECT_EQ(shown.TextOn(110, 50), U" 10");
        EXPECT_EQ(shown.TextOn(360, 50), U" 25 秒");
        EXPECT_EQ(shown.TextOn(110, 100), U"100 点");
        EXPECT_EQ(shown.TextOn(360, 100), U"SSS");
        EXPECT_EQ(WavesPlayed("wave01.wav"), 10);
    }
}

TEST_F(Game1Test, WrongAnswersEarnNoBonus) {
    EXPECT_EQ(PlayWith(false, 0), 0);
    EXPECT_EQ(ProgGame1::state.correctCount, 0);
    EXPECT_EQ(os.Shown().TextOn(360, 100), U"  F");
}

TEST_F(Game1Test, TheBudgetCarriesOverFromOneQuestionToTheNext) {
    std::vector<std::int32_t> budgetAtEachQuestion;
    screen.answer = [&](const fake::FakePlatform& platform) -> std::optional<int> {
        const auto press = player.NextPress(platform, true);
        // The press is first offered when a question opens, so timeLeft is read before any
        // thinking time is taken off. Two readings are enough.
        if (press && budgetAtEachQuestion.size() < 2) {
            budgetAtEachQuestion.push_back(ProgGame1::state.timeLeft);
            if (budgetAtEachQuestion.size() == 2) {
                // The display of the second question counts down from 20.7 s.
                EXPECT_EQ(platform.Label(platform::Label::Timer), U"20");
                EXPECT_EQ(platform.Label(platform::Label::TimerLeft), U"<<<<");
            }
        }
        return press;
    };
    screen.thinkMs = 4300;
    screen.Attach(os);
    ProgGame1::Play();
    ASSERT_EQ(budgetAtEachQuestion.size(), 2u);
    EXPECT_EQ(budgetAtEachQuestion[0], 25000);
    // 25000 - 4300 = 20700: the second question starts with what the first one left, not with a
    // new budget.
    EXPECT_EQ(budgetAtEachQuestion[1], 20700);
}

TEST_F(Game1Test, TimeRunningOutDuringQuestionSixEndsTheGameUnjudged) {
    // Five answers of 4.9 seconds leave half a second for question 6.
    PlayWith(true, 4900);
    // Five answers use 5 * 4900 = 24500 ms. The sixth press would come 4900 ms into a question
    // with 500 ms left, so the game ends with the number still at 5, which is question 6 counted
    // from 0.
    EXPECT_EQ(ProgGame1::state.questionNo, 5);
    EXPECT_EQ(ProgGame1::state.correctCount, 5);
    EXPECT_EQ(ProgGame1::state.timeLeft, 0);
    // 5 + 5 + 5 + 5 + 10 points for the first five questions of practice mode, no bonus.
    EXPECT_EQ(ProgGame1::state.score, 30);
    EXPECT_EQ(WavesPlayed("wave01.wav"), 5);
}

TEST_F(Game1Test, AtTimeOutTheButtonsAreGreyedAndTheEndNoticeLiesOverTheQuestion) {
    bool sawEnd = false;
    os.onEveryWait = [&](const fake::FakePlatform& platform) {
        const auto end = platform.Shown().TextAt(150, 180);
        // The notice stays up over several waits, and only the first is checked.
        if (!end || end->text != U"そこまで！" || sawEnd) return;
        sawEnd = true;
        EXPECT_EQ(end->colour, 0xFF0000u);
        EXPECT_EQ(end->font.pixelSize, 32);
        EXPECT_TRUE(platform.Shown().HasText(U"第 6 問"));
        EXPECT_FALSE(platform.Shown().TextAt(180, 70));  // question 6 carries no mark
        for (int button = 11; button <= 13; ++button) {
            EXPECT_TRUE(platform.buttons[static_cast<std::size_t>(button)].visible);
            EXPECT_FALSE(platform.buttons[static_cast<std::size_t>(button)].enabled);
        }
        EXPECT_EQ(platform.Label(platform::Label::Timer), U"0");
    };
    PlayWith(true, 4900);
    // The checks sit inside a callback, so without this a notice that never appeared would pass
    // unnoticed.
    EXPECT_TRUE(sawEnd);
}

TEST_F(Game1Test, ASecondPressDuringTheFeedbackPauseCountsForNothing) {
    int answers = 0;
    os.onIdle = [&](fake::FakePlatform& platform) {
        if (const auto press = player.NextPress(platform, true)) {
            ++answers;
            platform.ClickAfter(0, *press);
            // The first press is judged at once and the pause lasts 1000 ms, so this one arrives
            // 300 ms into it.
            platform.ClickAfter(300, *press == 11 ? 12 : 11);  // a wrong second press, too late
        } else if (const auto leadOn = fake::LeadOnPress(platform)) {
            platform.ClickAfter(0, *leadOn);
        }
    };
    EXPECT_EQ(ProgGame1::Play(), 100);
    EXPECT_EQ(answers, 10);
    EXPECT_EQ(ProgGame1::state.correctCount, 10);
    // One dropped click for each of the ten questions: the late presses neither change a judged
    // answer nor carry over to the next question.
    EXPECT_EQ(os.droppedClicks, 10);
}

TEST_F(Game1Test, BackOnThePracticeRulesScreenReturnsAtOnceWithTheMusicStillOn) {
    M_Function::PlayBgm(DataFile("bgm/bgm1.mid"), 0);
    // The music counts as untouched if Play sends no sequencer command at all, so the number of
    // records is compared before and after.
    const auto commandsBefore = os.sequencer.size();
    os.onIdle = [](fake::FakePlatform& platform) {
        EXPECT_TRUE(platform.buttons[14].visible);
        EXPECT_EQ(platform.buttons[14].caption, U"戻る");
        platform.ClickAfter(700, 14);
    };
    // Going back gives -1, which no played game returns, so it can't be taken for a score of 0.
    EXPECT_EQ(ProgGame1::Play(), -1);
    EXPECT_EQ(os.sequencer.size(), commandsBefore);
    EXPECT_TRUE(os.BgmTimerEnabled());
    EXPECT_TRUE(os.waves.empty());  // no count-down
}

TEST_F(Game1Test, ScanningRulesOfferOnlyStartAndTheGameSwitchesTheMusicOff) {
    FrmMain::scanMode = 1;
    M_Function::PlayBgm(DataFile("bgm/bgm1.mid"), 0);
    bool checkedRules = false;
    screen.answer = [&](const fake::FakePlatform& platform) -> std::optional<int> {
        // The start button is offered on the rules screen, so the checks run there once. The
        // unqualified name is found in namespace fake through the type of platform.
        if (!checkedRules && EnabledButtonCaptioned(platform, U"スタート")) {
            checkedRules = true;
            EXPECT_FALSE(platform.buttons[14].visible);
            EXPECT_TRUE(platform.Shown().HasText(U"制限時間： 25 秒"));
            EXPECT_TRUE(platform.Shown().HasText(U"出題数　： 10 問"));
        }
        return player.NextPress(platform, true);
    };
    screen.Attach(os);
    ProgGame1::Play();
    EXPECT_TRUE(checkedRules);
    // The timer has to be off as well as the music, since it is what starts the piece again after
    // it ends.
    EXPECT_FALSE(os.BgmTimerEnabled());
    EXPECT_FALSE(os.MusicPlaying());
}

}  // namespace
