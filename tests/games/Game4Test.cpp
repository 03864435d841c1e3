/*
 * Tests the odd-symbol game at two levels: single questions made and judged by direct calls, and
 * whole games played by a simulated player that reads the window. Both levels meet in ProgGame4's
 * global state and in the fake platform `os`, where drawings, buttons, waves and the virtual clock
 * are read back. A question has to be made before the grid, the answer button or a judgement can
 * be checked. Whole games go through PlayWith, which attaches the player to `os` and then runs the
 * game to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>

#include "base/FrmMainState.h"
#include "games/ProgGame4.h"
#include "support/Game4Player.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"

namespace {

using fake::DrawOp;
using fake::FakePlatform;
using fake::Game4Player;
using platform::Surface;
using ProgMain::Text;

// In button order, left at index 0. Kinds of symbol count from 1, because 0 in the grid means an
// empty cell, so button b carries kind b + 1.
const Text kButtonRow[10] = {U"○", U"◎", U"△", U"▽", U"◇", U"☆", U"＃", U"＄", U"％", U"＆"};
// At 96 dots to the inch: 28 * 96 / 72 = 37.3, kept as 37 whole pixels.
constexpr int kSymbolPixels = 37;  // 28 points

class Game4Test : public fake::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The state is global and outlives a test: without this, points and the question number of
        // one test would reach the next.
        ProgGame4::state = {};
        ProgGame4::LoadSymbols();
    }

    // Makes one question without the game's loop. n counts from 0, and questionNo is set to the
    // same value so that state and question agree, as they would in a running game.
    void AskQuestion(std::int16_t mode, std::int16_t n) {
        ProgGame4::state.questionNo = n;
        ProgGame4::MakeQuestion(mode, n);
    }

    // The two flags are checked apart because a judged question leaves its buttons visible but
    // disabled.
    void ExpectAnswerButtons(bool visible, bool enabled) const {
        for (std::size_t button = 0; button < 10; ++button) {
            EXPECT_EQ(os.buttons[button].visible, visible) << "button " << button;
            EXPECT_EQ(os.buttons[button].enabled, enabled) << "button " << button;
        }
    }

    // Plays a whole game with a player that reads the window and answers after thinkMs.
    std::int16_t PlayWith(bool right, std::uint32_t thinkMs) {
        // The window is observed before the press is chosen, so the choice rests on the question
        // now on screen. The lambda stays in `screen` after PlayWith has returned, so `right` is
        // captured by value.
        screen.answer = [this, right](const FakePlatform& platform) {
            player.Observe(platform);
            return player.NextPress(platform, right);
        };
        screen.thinkMs = thinkMs;
        // Must come before Play, which returns only when the game is over: nothing could press a
        // button otherwise.
        screen.Attach(os);
        return ProgGame4::Play();
    }

    // A wave's plays during the questions: after the count-down's closing "開始" sound
    // and before the four reveal ticks of the result screen.
    std::ptrdiff_t WavesDuringQuestions(const std::string& name) const {
        const auto names = WaveNames();
        const auto start = std::find(names.begin(), names.end(), "wave03.wav");
        // Without a start sound or with fewer than four waves from it on, `end() - 4` would lie
        // before `start` and the range would be invalid. -1 can equal no expected count, so the
        // calling test fails.
        if (start == names.end() || names.end() - start < 4) return -1;
        return std::count(start, names.end() - 4, name);
    }

    Game4Player player;
    fake::ScreenPlayer screen;
};

// Runs all 20 questions, ten in each mode, and compares three views of each: the table row, the
// game's variables and what the window shows.
TEST_F(Game4Test, EveryQuestionShowsTheRowsCountsUnderTheSameTenButtons) {
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        for (std::int16_t n = 0; n < 10; ++n) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " question " << n + 1);
            AskQuestion(mode, n);
            const auto row = ProgGame4::RowOf(mode, n);
            EXPECT_EQ(ProgGame4::state.questionPoints, row.points);
            EXPECT_EQ(ProgGame4::oddCopies, row.oddCopies);

            // Count what the window shows, cell by cell.
            const auto grid = Game4Player::ShownGrid(os);
            ASSERT_TRUE(grid);
            std::map<Text, int> counts;
            for (const Text& cell : *grid) ++counts[cell];
            // Entry 1 of symbolOrder is the odd kind; the ordinary kinds follow from entry 2, and
            // the kinds left out of the question come after them.
            const Text odd = ProgGame4::symbols[static_cast<std::size_t>(ProgGame4::symbolOrder[1])];
            EXPECT_EQ(counts[odd], row.oddCopies);
            // On a full grid the map has no blank entry; operator[] then adds one with count 0,
            // which is the expected 16 - 16.
            EXPECT_EQ(counts[U"  "], 16 - ProgGame4::FilledCells(row));
            int kindsShown = 0;
            for (const auto& [symbol, count] : counts) {
                // The odd symbol and the blanks were counted above; what remains must be ordinary
                // kinds, each with the same number of copies.
                if (symbol == odd || symbol == U"  ") continue;
                ++kindsShown;
                EXPECT_EQ(count, row.ordinaryCopies) << "an ordinary kind";
            }
            EXPECT_EQ(kindsShown, row.ordinaryKinds);
            // The button of the odd symbol is the right answer.
            EXPECT_EQ(Game4Player::OddSymbol(*grid), odd);
            EXPECT_EQ(os.buttons[static_cast<std::size_t>(ProgGame4::answerButton)].caption, odd);
            // From a kind, counted from 1, to a button, counted from 0: kind 3 is on button 2.
            EXPECT_EQ(ProgGame4::answerButton, ProgGame4::symbolOrder[1] - 1);

            for (std::size_t button = 0; button < 10; ++button) EXPECT_EQ(os.buttons[button].caption, kButtonRow[button]);
            ExpectAnswerButtons(true, true);
            // Ten enabled buttons in the whole window, so none beyond the answer row can be
            // pressed.
            EXPECT_EQ(os.EnabledButtons().size(), 10u);
        }
    }
}

TEST_F(Game4Test, ScanningQuestionTenLeavesNoCellEmptyAndPracticeQuestionOneTwelve) {
    AskQuestion(1, 9);
    EXPECT_EQ(std::count(ProgGame4::symbolGrid.begin(), ProgGame4::symbolGrid.end(), 0), 0);
    // Asked right after a full grid: 12 zeros, so 4 filled cells, show that nothing of the
    // previous question stays behind.
    AskQuestion(0, 0);
    EXPECT_EQ(std::count(ProgGame4::symbolGrid.begin(), ProgGame4::symbolGrid.end(), 0), 12);
}

TEST_F(Game4Test, TheGridIsDrawnOnPicBackAndCopiedOntoTheCanvasAtSeventyEighty) {
    AskQuestion(1, 2);
    const auto& picBack = os.surface(Surface::PicBack);
    // Four cells at a pitch of 40 pixels plus the closing 2-pixel line: 4 * 40 + 2 = 162.
    EXPECT_EQ(picBack.width, 162);
    EXPECT_EQ(picBack.height, 162);
    ASSERT_FALSE(picBack.ops.empty());
    // The black fill has to be the first operation, since a later one would cover the cells. The
    // black left between the white cells forms the grid lines.
    const DrawOp& background = picBack.ops.front();
    EXPECT_EQ(background.kind, DrawOp::Kind::Fill);
    EXPECT_EQ(background.colour, 0x000000u);
    EXPECT_EQ(background.x1, 0);
    EXPECT_EQ(background.y1, 0);
    EXPECT_GE(background.x2, 162);
    EXPECT_GE(background.y2, 162);

    std::vector<DrawOp> cells;
    for (const DrawOp& op : picBack.ops) {
        if (op.kind == DrawOp::Kind::Fill && op.colour == 0xFFFFFFu) cells.push_back(op);
    }
    ASSERT_EQ(cells.size(), 16u);
    // Empty cells get a text too, two blanks, so there are 16 texts whatever the question.
    ASSERT_EQ(picBack.Texts().size(), 16u);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            // Relies on the cells being filled row by row: row 1, column 2 is the seventh white
            // fill, index 6.
            const DrawOp& cell = cells[static_cast<std::size_t>(4 * row + column)];
            // From (40c + 2, 40r + 2) to (40c + 39, 40r + 39), both included.
            EXPECT_EQ(cell.x1, 40 * column + 2);
            EXPECT_EQ(cell.y1, 40 * row + 2);
            // x2 and y2 are one past the last pixel. Column 3 runs from 122 up to 160, which
            // leaves pixels 160 and 161 for the closing line.
            EXPECT_EQ(cell.x2, 40 * column + 40);
            EXPECT_EQ(cell.y2, 40 * row + 40);
            const auto symbol = picBack.TextAt(40 * column + 2, 40 * row + 2);
            ASSERT_TRUE(symbol);
            const auto kind = ProgGame4::symbolGrid[static_cast<std::size_t>(4 * row + column)];
            EXPECT_EQ(symbol->text, ProgGame4::symbols[static_cast<std::size_t>(kind)]);
            EXPECT_EQ(symbol->colour, 0xFF0000u);
            EXPECT_EQ(symbol->font.pixelSize, kSymbolPixels);
            EXPECT_TRUE(symbol->font.bold);
            // The window shows the same symbol where the copy put it.
            const auto shown = os.Shown().TextAt(70 + 40 * column + 2, 80 + 40 * row + 2);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->text, symbol->text);
            EXPECT_EQ(shown->font.pixelSize, kSymbolPixels);
        }
    }
    // The copied grid covers the canvas from (70, 80) to (231, 241).
    const auto shown = os.Shown();
    const auto black = std::find_if(shown.ops.begin(), shown.ops.end(), [](const DrawOp& op) {
        return op.kind == DrawOp::Kind::Fill && op.colour == 0x000000u;
    });
    ASSERT_NE(black, shown.ops.end());
    EXPECT_EQ(black->x1, 70);
    EXPECT_EQ(black->y1, 80);
    // One past the last copied pixel: 70 + 162 = 232, and below 80 + 162 = 242.
    EXPECT_EQ(black->x2, 232);
    EXPECT_EQ(black->y2, 242);

    const auto header = shown.TextAt(5, 5);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text, U"第 3 問");
    EXPECT_EQ(header->font.pixelSize, 32);
    EXPECT_EQ(header->colour, 0x000000u);
    const auto line = shown.TextAt(20, 45);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, U"表示されている記号のうち、他と個数が異なるものは？");
    EXPECT_EQ(line->font.pixelSize, 16);
    EXPECT_EQ(line->colour, 0x000000u);
    EXPECT_TRUE(line->font.bold);
}

TEST_F(Game4Test, OnlyTheOddSymbolsButtonIsRightNotAnOrdinaryNorAnAbsentOne) {
    struct Case {
        const char* what;
        std::size_t orderEntry;  // the pressed button shows the kind at this entry of symbolOrder
        bool right;
    };
    const Case cases[] = {{"odd kind", 1, true}, {"ordinary kind", 2, false}, {"absent kind", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Waves and state start afresh for each case, so the exact values below, one wave and 10
        // or 0 points, belong to this press alone.
        os.waves.clear();
        ProgGame4::state = {};
        AskQuestion(0, 4);  // once against twice: the odd kind is the rarer one
        const auto grid = Game4Player::ShownGrid(os);
        ASSERT_TRUE(grid);
        const auto pressed = static_cast<std::int16_t>(ProgGame4::symbolOrder[c.orderEntry] - 1);
        const auto& caption = os.buttons[static_cast<std::size_t>(pressed)].caption;
        const auto onGrid = std::count(grid->begin(), grid->end(), caption);
        // The odd kind is there once, the ordinary one twice and the absent one not at all. The
        // absent kind's count also differs from the others, and still it must be judged wrong.
        EXPECT_EQ(onGrid, c.orderEntry == 1 ? 1 : c.orderEntry == 2 ? 2 : 0);

        const std::uint32_t before = os.Now();
        // Judge takes the answer from this variable, so it has to be set before the call.
        FrmMain::pressedButton = pressed;
        ProgGame4::Judge();
        const auto mark = os.Shown().TextAt(280, 90);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->text, c.right ? U"○" : U"×");
        EXPECT_EQ(mark->colour, 0x0000FFu);
        EXPECT_EQ(ProgGame4::state.score, c.right ? 10 : 0);
        EXPECT_EQ(ProgGame4::state.correctCount, c.right ? 1 : 0);
        EXPECT_EQ(WaveNames(), std::vector<std::string>{c.right ? "wave01.wav" : "wave02.wav"});
        ExpectAnswerButtons(true, false);
        // Judging holds the mark on screen for one second of the virtual clock.
        EXPECT_EQ(os.Now() - before, 1000u);
    }
}

TEST_F(Game4Test, TenInstantRightAnswersReachOneHundredInEitherMode) {
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        FrmMain::scanMode = mode;
        os.waves.clear();
        bool sawRules = false;
        // Looks at the window at each wait but checks only while an enabled start button marks the
        // rules screen. sawRules proves that these checks ran at all.
        os.onEveryWait = [&](const FakePlatform& platform) {
            if (!fake::EnabledButtonCaptioned(platform, U"スタート")) return;
            sawRules = true;
            EXPECT_EQ(platform.Label(platform::Label::Title), U"特異記号探し");
            EXPECT_TRUE(platform.Shown().HasText(U"制限時間： 40 秒"));
            EXPECT_TRUE(platform.Shown().HasText(U"１個も入っていない記号は、答えても正解には"));
        };
        EXPECT_EQ(PlayWith(true, 0), 100);
        EXPECT_TRUE(sawRules);
        EXPECT_EQ(ProgGame4::state.correctCount, 10);
        EXPECT_EQ(ProgGame4::state.timeLeft, 40000);
        EXPECT_EQ(WavesPlayed("wave01.wav"), 10);
        EXPECT_EQ(os.Shown().TextOn(360, 100), U"SSS");
    }
}

TEST_F(Game4Test, WrongAnswersScoreNothing) {
    EXPECT_EQ(PlayWith(false, 0), 0);
    EXPECT_EQ(ProgGame4::state.correctCount, 0);
    // questionNo has moved past the last index, 9: wrong answers advance the game just as right
    // ones do.
    EXPECT_EQ(ProgGame4::state.questionNo, 10);
    EXPECT_EQ(WavesDuringQuestions("wave02.wav"), 10);
    EXPECT_EQ(os.Shown().TextOn(360, 100), U"  F");
}

TEST_F(Game4Test, FortySecondsAreTheBudgetInBothModes) {
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        FrmMain::scanMode = mode;
        // The first answer comes with one millisecond to spare; the second never can.
        PlayWith(true, 39999);
        // The state is not cleared between the two modes, so finding 1 again shows that each game
        // starts its own count.
        EXPECT_EQ(ProgGame4::state.correctCount, 1);
        EXPECT_EQ(ProgGame4::state.questionNo, 1);
        EXPECT_EQ(ProgGame4::state.timeLeft, 0);
    }
}

TEST_F(Game4Test, ATimeOutEndsTheGameWithoutJudgingTheQuestionOnScreen) {
    struct Case {
        std::int16_t mode;
        std::int16_t pointsOfTheFirstEight;
    };
    for (const Case& c : {Case{0, 60}, Case{1, 63}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        FrmMain::scanMode = c.mode;
        // WavesDuringQuestions searches from the first start sound, which would be the previous
        // round's if the list were kept.
        os.waves.clear();
        bool sawEnd = false;
        os.onEveryWait = [&](const FakePlatform& platform) {
            const auto end = platform.Shown().TextAt(260, 180);
            // The text is tested for presence before it is read, and sawEnd limits the checks to
            // the first wait that shows the end message.
            if (!end || end->text != U"そこまで！" || sawEnd) return;
            sawEnd = true;
            EXPECT_EQ(end->colour, 0xFF0000u);
            EXPECT_EQ(end->font.pixelSize, 32);
            EXPECT_TRUE(platform.Shown().HasText(U"第 9 問"));
            EXPECT_FALSE(platform.Shown().TextAt(280, 90));  // question 9 carries no mark
            EXPECT_TRUE(Game4Player::ShownGrid(platform));
            for (std::size_t button = 0; button < 15; ++button) {
                EXPECT_EQ(platform.buttons[button].visible, button < 10) << "button " << button;
                EXPECT_FALSE(platform.buttons[button].enabled) << "button " << button;
            }
            EXPECT_EQ(platform.Label(platform::Label::Timer), U"0");
        };
        // Eight answers of 4.5 seconds leave 4 seconds for question 9.
        PlayWith(true, 4500);
        EXPECT_TRUE(sawEnd);
        // Counted from 0, index 8 is question 9, the one on screen when time ran out: 8 * 4500 =
        // 36000 ms were used, and a ninth answer would need 40500.
        EXPECT_EQ(ProgGame4::state.questionNo, 8);
        EXPECT_EQ(ProgGame4::state.correctCount, 8);
        EXPECT_EQ(ProgGame4::state.timeLeft, 0);
        EXPECT_EQ(ProgGame4::state.score, c.pointsOfTheFirstEight);  // no time bonus
        EXPECT_EQ(WavesDuringQuestions("wave01.wav"), 8);
        // Eight right sounds and no wrong one: question 9 was not judged in either way.
        EXPECT_EQ(WavesDuringQuestions("wave02.wav"), 0);
    }
}

}  // namespace
