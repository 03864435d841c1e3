/*
 * Runs the number memory game against a fake platform with its own clock, and checks what is
 * drawn, when it changes and what is scored. Some tests call MakeQuestion or Judge directly and
 * take notes in the os.onIdle hook, which runs while the game waits. The others play whole games
 * through Play, with a ScreenPlayer attached to the platform and a Game2Player choosing the
 * answers. The game keeps its question and score in globals, so the tests that call Judge on its
 * own have to fill in those globals first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/FrmMainState.h"
#include "base/Random.h"
#include "games/ProgGame2.h"
#include "stage/ProgFunction.h"
#include "support/Game2Player.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"

namespace {

using fake::DrawOp;
using fake::FakePlatform;
using ProgMain::Digits;
using ProgMain::Text;

constexpr char32_t kAskedTail[] = U"番目に表示された数字はどれ？";

// What the window showed at one idle moment.
struct Moment {
    std::uint32_t tick;
    Text number;  // at (200, 120), where the numbers flash
    // Needed to compare whole vectors of moments with one EXPECT_EQ.
    bool operator==(const Moment&) const = default;
};

// Lets a failed comparison print readable moments. Cutting each char32_t down to a char loses
// nothing for the digits that appear at this spot.
std::ostream& operator<<(std::ostream& out, const Moment& m) {
    return out << "{" << m.tick << ", \"" << std::string(m.number.begin(), m.number.end()) << "\"}";
}

class Game2Test : public fake::GameTest {
protected:
    // Gives an empty text when nothing is drawn at exactly this point, so comparing with U""
    // checks that the spot is blank.
    Text ShownAt(int x, int y) const {
        const auto op = os.Shown().TextAt(x, y);
        return op ? op->text : Text{};
    }

    // True only if all eight buttons match both flags, so a mixed row fails whichever state is
    // asked for. Answer buttons are numbered from 1, which is why entry 0 is not looked at.
    bool AnswerButtonsAre(bool visible, bool enabled) const {
        for (int button = 1; button <= 8; ++button) {
            const auto& record = os.buttons[static_cast<std::size_t>(button)];
            if (record.visible != visible || record.enabled != enabled) return false;
        }
        return true;
    }

    // The question line's place: the text in front of "番目に…".
    Text AskedPlace() const {
        const Text line = ShownAt(65, 55);
        if (!line.ends_with(kAskedTail)) return {};
        // Converting the tail to Text drops the terminating zero that the array itself counts. The
        // line "1番目に表示された数字はどれ？" leaves "1".
        return line.substr(0, line.size() - Text(kAskedTail).size());
    }

    // Plays a whole game; the player remembers the numbers and answers after thinkMs.
    std::int16_t PlayWith(bool right, std::uint32_t thinkMs) {
        screen.answer = [this, right](const FakePlatform& platform) {
            // Observe has to run on each idle call, not just when a press is due, because the
            // numbers are gone from the screen by the time the buttons appear.
            player.Observe(platform);
            const auto press = player.NextPress(platform, right);
            // An empty press means the player is still waiting. Recording only with a press gives
            // one entry per answered question, ten for a full game.
            if (press) {
                flashedPerQuestion.push_back(player.Flashed());
                EXPECT_EQ(platform.Label(platform::Label::Timer), U"");  // no time is shown
            }
            return press;
        };
        screen.thinkMs = thinkMs;
        screen.Attach(os);
        return ProgGame2::Play();
    }

    fake::Game2Player player;
    fake::ScreenPlayer screen;
    // Grows with each answer and is not emptied by PlayWith, so a test that plays twice has to
    // clear it in between.
    std::vector<std::vector<int>> flashedPerQuestion;
};

TEST_F(Game2Test, FlashesEachNumberForHalfASecondThenOffersTheButtons) {
    struct Case {
        std::int16_t mode, n;
        std::size_t shownCount;
        std::uint32_t buttonsAt;
    };
    for (const Case c : {Case{0, 0, 3, 6900}, Case{1, 9, 7, 12100}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " question " << c.n + 1);
        // The fake clock runs on from the first case into the second, so times are taken relative
        // to this start.
        const std::uint32_t start = os.Now();
        std::vector<Moment> moments;
        os.onIdle = [&](FakePlatform& platform) {
            moments.push_back({platform.Now() - start, ShownAt(200, 120)});
            EXPECT_TRUE(AnswerButtonsAre(false, false));
            EXPECT_EQ(ShownAt(105, 55), U"数字を覚えてください");
            EXPECT_EQ(ShownAt(5, 5), U"第 " + Digits(c.n + 1) + U" 問");
            // Between flashes the spot is blank, so colour and size can be checked only while a
            // number is up.
            if (const auto number = platform.Shown().TextAt(200, 120)) {
                EXPECT_EQ(number->colour, 0xFF0000u);
                EXPECT_EQ(number->font.pixelSize, 48);
            }
        };
        ProgGame2::state = {};
        ProgGame2::state.questionNo = c.n;
        ProgGame2::MakeQuestion(c.mode, c.n);

        // One entry is expected per wait, taken as the wait begins: a blank second, then for each
        // number 500 ms shown and 800 ms blank. The second number therefore appears at 2300 and
        // goes at 2800.
        std::vector<Moment> expected{{0, U""}};
        for (std::uint32_t i = 0; i < c.shownCount; ++i) {
            expected.push_back({1000 + 1300 * i, Digits(ProgGame2::numberSequence[i])});
            expected.push_back({1500 + 1300 * i, U""});
        }
        // The final wait starts at 1000 + 1300 × 3 = 4900 for three numbers and 10100 for seven.
        // It lasts two more seconds, which gives the 6900 and 12100 in the cases.
        expected.push_back({static_cast<std::uint32_t>(1000 + 1300 * c.shownCount), U""});
        EXPECT_EQ(moments, expected);
        EXPECT_EQ(os.Now() - start, c.buttonsAt);

        // Then the buttons, in ascending order, and the question line over the memorise line.
        EXPECT_TRUE(AnswerButtonsAre(true, true));
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(os.buttons[k + 1].caption, Digits(ProgGame2::buttonNumbers[k]));
        }
        // The flashing spot and the memorise line must both be blank again, or the answer would be
        // asked over leftovers.
        EXPECT_EQ(ShownAt(105, 55), U"");
        EXPECT_EQ(ShownAt(200, 120), U"");
        EXPECT_FALSE(AskedPlace().empty());
        EXPECT_EQ(ProgGame2::state.questionPoints, ProgGame2::SetOf(c.mode, c.n).points);
    }
}

TEST_F(Game2Test, TheQuestionOnScreenIsTheOneBuiltFromTheSameDraws) {
    ProgMain::Randomize(99);
    const ProgGame2::Question built = ProgGame2::BuildQuestion(1, 7);
    // Seeding again puts the generator back to where BuildQuestion started. The results match only
    // if MakeQuestion makes no draw of its own before building the question.
    ProgMain::Randomize(99);
    os.onIdle = [](FakePlatform&) {};
    ProgGame2::MakeQuestion(1, 7);
    EXPECT_EQ(ProgGame2::numberSequence, built.sequence);
    EXPECT_EQ(ProgGame2::buttonNumbers, built.buttonNumbers);
    EXPECT_EQ(ProgGame2::askedNumber, built.askedNumber);
    EXPECT_EQ(AskedPlace(), Digits(built.askedPosition));
    // Mode 1, question 8 (index 7) is worth 13 points.
    EXPECT_EQ(ProgGame2::state.questionPoints, 13);
}

TEST_F(Game2Test, TheQuestionLineAsksForThePlaceOfTheRightNumber) {
    os.onIdle = [](FakePlatform&) {};
    bool askedFirst = false;
    // With seven places equally likely, the chance that 40 questions never ask for the first one
    // is about 0.2 percent.
    for (int i = 0; i < 40; ++i) {
        ProgGame2::MakeQuestion(1, 9);
        const auto line = os.Shown().TextAt(65, 55);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->colour, 0x000000u);
        EXPECT_EQ(line->font.pixelSize, 24);
        const auto& sequence = ProgGame2::numberSequence;
        // The place is worked out from the number itself, not from the game's own position. A
        // number missing from the sequence would give 41 and fail the bound below.
        const auto place = std::find(sequence.begin(), sequence.end(), ProgGame2::askedNumber) - sequence.begin() + 1;
        ASSERT_LE(place, 7);
        EXPECT_EQ(line->text, Digits(static_cast<std::int32_t>(place)) + kAskedTail);
        if (place == 1) {
            askedFirst = true;
            // Spelled out in full so that the form of the digit is checked too, independently of
            // Digits.
            EXPECT_EQ(line->text, U"1番目に表示された数字はどれ？");
        }
    }
    EXPECT_TRUE(askedFirst);
}

class Game2JudgeTest : public Game2Test {
protected:
    // Stands in for MakeQuestion: Judge needs the button numbers, the asked number, the points at
    // stake and a row of buttons ready to press.
    void SetUp() override {
        Game2Test::SetUp();
        ProgGame2::state = {};
        ProgGame2::state.questionPoints = 8;
        ProgGame2::buttonNumbers = {12, 17, 23, 28, 31, 36, 40, 44};
        ProgGame2::askedNumber = 31;  // on button 5
        for (int button = 1; button <= 8; ++button) ProgFunction::SetButtonState(static_cast<std::int16_t>(button), 0);
        // The hook runs at the start of each of Judge's two waits. The lists keep both, while the
        // cross and right number fields are overwritten and end up describing the second wait,
        // when the mark is up.
        os.onIdle = [this](FakePlatform& platform) {
            pauses.push_back({platform.Now(), ShownAt(200, 120)});
            buttonsEnabledAt.push_back(AnswerButtonsAre(true, true));
            crossDuringPause = ShownAt(175, 95) == U"×";
            rightNumberDuringPause = ShownAt(260, 120);
        };
    }

    std::vector<Moment> pauses;
    std::vector<bool> buttonsEnabledAt;
    bool crossDuringPause = false;
    Text rightNumberDuringPause;
};

TEST_F(Game2JudgeTest, RightPressShowsTheNumberForASecondThenTheCircle) {
    FrmMain::pressedButton = 5;
    ProgGame2::Judge();

    // The pressed number alone for a second, then the mark for a second.
    EXPECT_EQ(pauses, (std::vector<Moment>{{0, U"31"}, {1000, U"31"}}));
    // The buttons stay enabled while the pressed number stands alone and are greyed by the time
    // the mark shows.
    EXPECT_EQ(buttonsEnabledAt, (std::vector<bool>{true, false}));
    EXPECT_EQ(os.Now(), 2000u);
    const auto pressed = os.Shown().TextAt(200, 120);
    EXPECT_EQ(pressed->colour, 0xFF0000u);
    EXPECT_EQ(pressed->font.pixelSize, 48);
    ExpectRightMarkAt(175, 95);
    EXPECT_EQ(ShownAt(260, 120), U"");
    EXPECT_TRUE(AnswerButtonsAre(true, false));
    // The 8 is the questionPoints value from SetUp, added to a score of zero.
    EXPECT_EQ(ProgGame2::state.score, 8);
    EXPECT_EQ(ProgGame2::state.correctCount, 1);
}

TEST_F(Game2JudgeTest, WrongPressShowsTheRightNumberInRedAfterTheCrossAndBeforeTheSound) {
    FrmMain::pressedButton = 4;
    ProgGame2::Judge();

    // Button 4 carries 28, the fourth button number, while the asked 31 is on button 5.
    EXPECT_EQ(pauses, (std::vector<Moment>{{0, U"28"}, {1000, U"28"}}));
    EXPECT_TRUE(crossDuringPause);
    EXPECT_EQ(rightNumberDuringPause, U"31");
    EXPECT_EQ(os.Now(), 2000u);
    const auto cross = os.Shown().TextAt(175, 95);
    const auto rightNumber = os.Shown().TextAt(260, 120);
    ASSERT_TRUE(cross && rightNumber);
    EXPECT_EQ(cross->text, U"×");
    // Going by the test's name, 0x0000FF is red, so the low byte holds red and the 0xFF0000 of the
    // pressed number is blue.
    EXPECT_EQ(rightNumber->colour, 0x0000FFu);
    EXPECT_EQ(rightNumber->font.pixelSize, 48);
    // Asserted, because the first wave is indexed just below.
    ASSERT_EQ(WaveNames(), std::vector<std::string>{"wave02.wav"});
    // Drawings and sounds carry order values that can be compared, which shows the sequence cross,
    // right number, sound even though all three happen at the same tick.
    EXPECT_LT(cross->order, rightNumber->order);
    EXPECT_LT(rightNumber->order, os.waves[0].order);
    EXPECT_EQ(ShownAt(200, 120), U"28");
    EXPECT_TRUE(AnswerButtonsAre(true, false));
    EXPECT_EQ(ProgGame2::state.score, 0);
    EXPECT_EQ(ProgGame2::state.correctCount, 0);
}

TEST_F(Game2Test, TenRightAnswersScoreOneHundredInEitherModeWithNoTimeOnTheResult) {
    // How many numbers each question flashed, by mode.
    const std::vector<std::size_t> counts[] = {{3, 3, 3, 3, 4, 4, 4, 4, 5, 5}, {3, 4, 4, 4, 5, 5, 5, 6, 6, 7}};
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        FrmMain::scanMode = mode;
        flashedPerQuestion.clear();
        os.waves.clear();
        // The game state is not reset between the two modes here, so Play has to start its own
        // count afresh; otherwise the second game would not end on 100 points and 10 right
        // answers.
        EXPECT_EQ(PlayWith(true, 0), 100);
        EXPECT_EQ(ProgGame2::state.correctCount, 10);

        ASSERT_EQ(flashedPerQuestion.size(), 10u);
        for (std::size_t q = 0; q < 10; ++q) {
            const auto& flashed = flashedPerQuestion[q];
            EXPECT_EQ(flashed.size(), counts[mode][q]) << "question " << q + 1;
            EXPECT_TRUE(std::all_of(flashed.begin(), flashed.end(), [](int n) { return n >= 10 && n <= 49; }));
        }
        const auto shown = os.Shown();
        EXPECT_EQ(shown.TextOn(110, 50), U" 10");
        EXPECT_EQ(shown.TextOn(360, 50), U"---");
        EXPECT_EQ(shown.TextOn(110, 100), U"100 点");
        EXPECT_EQ(shown.TextOn(360, 100), U"SSS");
        const auto waves = WaveNames();
        // Only this sound is counted, so other sounds during the game do not matter.
        EXPECT_EQ(std::count(waves.begin(), waves.end(), "wave01.wav"), 10);
    }
}

TEST_F(Game2Test, WrongAnswersScoreNothing) {
    EXPECT_EQ(PlayWith(false, 0), 0);
    EXPECT_EQ(flashedPerQuestion.size(), 10u);
    EXPECT_EQ(ProgGame2::state.correctCount, 0);
    EXPECT_EQ(os.Shown().TextOn(110, 100), U"  0 点");
    EXPECT_EQ(os.Shown().TextOn(360, 100), U"  F");
}

TEST_F(Game2Test, AnHourPerAnswerStillScoresOneHundred) {
    // Ten answers of 3,600,000 ms come to 36,000,000 ms, well within the 32-bit clock.
    EXPECT_EQ(PlayWith(true, 3600 * 1000), 100);
    EXPECT_EQ(ProgGame2::state.correctCount, 10);
    EXPECT_GT(os.Now(), 10u * 3600 * 1000);
    EXPECT_EQ(os.Shown().TextOn(360, 50), U"---");
}

TEST_F(Game2Test, RulesShowFourLinesAndNoTimeLimit) {
    bool checked = false;
    screen.answer = [&](const FakePlatform& platform) -> std::optional<int> {
        // The hook runs many times, so the flag limits the check to the first moment the Start
        // button can be pressed. The expectation after Play catches the case where that moment
        // never came.
        if (!checked && fake::EnabledButtonCaptioned(platform, U"スタート")) {
            checked = true;
            EXPECT_EQ(platform.Label(platform::Label::Title), U"数字記憶");
            EXPECT_EQ(ShownAt(20, 60), U"一定間隔で数字がいくつか表示されるので、");
            EXPECT_EQ(ShownAt(20, 80), U"その数字と順番を覚えてください。");
            EXPECT_EQ(ShownAt(20, 100), U"その後に問題文が表示されるので、");
            EXPECT_EQ(ShownAt(20, 120), U"答えとなる数字が書かれたボタンを押してください。");
            // The two lines below the rules and the spot above the question count must stay blank.
            EXPECT_EQ(ShownAt(20, 140), U"");
            EXPECT_EQ(ShownAt(20, 160), U"");
            EXPECT_EQ(ShownAt(160, 190), U"");
            EXPECT_EQ(ShownAt(160, 210), U"出題数　： 10 問");
        }
        player.Observe(platform);
        return player.NextPress(platform, true);
    };
    screen.Attach(os);
    ProgGame2::Play();
    EXPECT_TRUE(checked);
}

TEST_F(Game2Test, EndsWithTheButtonsGreyedUnderTheEndNotice) {
    bool sawEnd = false;
    screen.answer = [&](const FakePlatform& platform) -> std::optional<int> {
        const auto end = platform.Shown().TextAt(150, 180);
        // The notice comes after the last answer has been judged, so question 10 and its circle
        // are still on screen beneath it.
        if (!sawEnd && end && end->text == U"そこまで！") {
            sawEnd = true;
            EXPECT_EQ(end->colour, 0xFF0000u);
            EXPECT_TRUE(AnswerButtonsAre(true, false));
            EXPECT_EQ(ShownAt(5, 5), U"第 10 問");
            EXPECT_EQ(ShownAt(175, 95), U"○");
        }
        player.Observe(platform);
        return player.NextPress(platform, true);
    };
    screen.Attach(os);
    ProgGame2::Play();
    EXPECT_TRUE(sawEnd);
}

TEST_F(Game2Test, APressWhileTheNumbersFlashIsDropped) {
    // A click that an event pump dispatches in the middle of the first flash, while the
    // mailbox still holds the Start press. The answer buttons are hidden then, so the
    // fake is told button 3 can be clicked, to let the click reach the game.
    bool strayClicked = false;
    bool checkedMailbox = false;
    int presses = 0;
    screen.answer = [&](const FakePlatform& platform) {
        player.Observe(platform);
        const auto press = player.NextPress(platform, true);
        if (press) ++presses;
        return press;
    };
    screen.Attach(os);
    // Attach must come first: the hook it installs is kept here and called from the wrapper that
    // replaces it.
    const auto answer = os.onIdle;
    os.onIdle = [&](FakePlatform& platform) {
        // The player learns of numbers only through the wrapped hook, so this first holds on the
        // call after it has seen the first flash.
        if (!strayClicked && player.Flashed().size() == 1) {
            strayClicked = true;
            platform.buttons[3].visible = platform.buttons[3].enabled = true;
            platform.ClickAfter(100, 3);
            return;
        }
        if (strayClicked && !checkedMailbox) {
            checkedMailbox = true;
            // Button 12 is Start. A 3 here would mean the stray click had overwritten the press in
            // the mailbox.
            EXPECT_EQ(FrmMain::pressedButton, 12);
        }
        answer(platform);
    };
    EXPECT_EQ(ProgGame2::Play(), 100);
    EXPECT_TRUE(strayClicked && checkedMailbox);
    EXPECT_EQ(os.droppedClicks, 0);  // it reached the game, which let it fall
    // Had the stray click counted as the answer to question 1, the player would have had only nine
    // left to give.
    EXPECT_EQ(presses, 10);
    EXPECT_EQ(ProgGame2::state.correctCount, 10);
}

}  // namespace
