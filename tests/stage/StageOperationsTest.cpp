/*
 * Checks the small operations from which the stage screens are built: timer, buttons, text,
 * canvas, reset and the exit question. Each test calls them directly and reads the effect from the
 * records of the fake platform. Drawing goes to an off-screen canvas first, so tests look at the
 * canvas for what was drawn and at the shown window for what the player sees. Operations with
 * limited arguments report a refusal by returning false, and the tests also check that nothing
 * changed.
 */
#include <gtest/gtest.h>

#include "base/FrmMainState.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"
#include "support/GameTest.h"

namespace {

using namespace ProgFunction;
using platform::Label;

class StageTest : public fake::GameTest {};

TEST_F(StageTest, ShowTimerShowsWholeSecondsAndFiveBandsOfBars) {
    struct Case {
        std::int32_t count;
        std::u32string seconds, left, right;
    };
    // The bars grow with the part of the count below a full second: none at exactly 0, otherwise
    // one more than that part divided by 200. So 399 gives 1 + 1 = 2 and 24999 gives 1 + 4 = 5,
    // while 25000 is back to none. A negative count blanks all three labels.
    const Case cases[] = {
        {-1, U"", U"", U""},           {0, U"0", U"", U""},
        {1, U"0", U"<", U">"},         {199, U"0", U"<", U">"},
        {200, U"0", U"<<", U">>"},     {399, U"0", U"<<", U">>"},
        {400, U"0", U"<<<", U">>>"},   {600, U"0", U"<<<<", U">>>>"},
        {799, U"0", U"<<<<", U">>>>"}, {800, U"0", U"<<<<<", U">>>>>"},
        {999, U"0", U"<<<<<", U">>>>>"}, {1000, U"1", U"", U""},
        {24999, U"24", U"<<<<<", U">>>>>"}, {25000, U"25", U"", U""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ShowTimer(c.count));
        EXPECT_EQ(os.Label(Label::Timer), c.seconds) << c.count;
        EXPECT_EQ(os.Label(Label::TimerLeft), c.left) << c.count;
        EXPECT_EQ(os.Label(Label::TimerRight), c.right) << c.count;
    }
}

TEST_F(StageTest, ButtonOperationsRefuseBadIndexesAndStatesAndChangeNothing) {
    // A known caption and state are set first, so that a refused call which still wrote something
    // would show up below.
    SetButtonCaption(3, U"元");
    SetButtonState(3, kShown);
    struct Case {
        std::int16_t index, state;
    };
    // Two bad indexes with a good state, then a good index with two bad states, so each check is
    // tried on its own. Indexes run from 0 to 14.
    for (const Case& c : {Case{15, 0}, Case{-1, 0}, Case{3, 3}, Case{3, -1}}) {
        EXPECT_FALSE(SetButtonState(c.index, c.state)) << c.index << "/" << c.state;
    }
    EXPECT_FALSE(SetButtonCaption(15, U"x"));
    EXPECT_FALSE(SetButtonCaption(-1, U"x"));
    EXPECT_EQ(os.buttons[3].caption, U"元");
    EXPECT_TRUE(os.buttons[3].visible);
    EXPECT_TRUE(os.buttons[3].enabled);

    // Hidden, then greyed: shown again but not pressable.
    EXPECT_TRUE(SetButtonState(3, kHidden));
    EXPECT_FALSE(os.buttons[3].visible);
    EXPECT_TRUE(SetButtonState(3, kDisabled));
    EXPECT_TRUE(os.buttons[3].visible);
    EXPECT_FALSE(os.buttons[3].enabled);
}

TEST_F(StageTest, PrintTextTakesPointsAndStylesAndRefusesSizesBelowOne) {
    EXPECT_FALSE(PrintText(0, 0, U"無", kBlack, 0, kBold));
    EXPECT_TRUE(os.canvas().Texts().empty());
    struct Case {
        std::int16_t size, style;
        int pixels;
        bool bold, italic;
    };
    // Pixel sizes are points * 4 / 3, so 18 gives 24. Style 1 is bold, 2 italic and 3 both. The 7
    // shows that the style is compared as a whole value and not read as bits, for it gives
    // neither.
    const Case cases[] = {{12, 1, 16, true, false}, {18, 2, 24, false, true}, {36, 3, 48, true, true},
                          {72, 0, 96, false, false}, {24, 7, 32, false, false}};
    std::int16_t y = 0;
    for (const Case& c : cases) {
        // Each text gets a row of its own, because the lookup below finds a text by its exact
        // starting point.
        y = static_cast<std::int16_t>(y + 10);
        EXPECT_TRUE(PrintText(5, y, U"字", kRed, c.size, c.style));
        const auto text = os.canvas().TextAt(5, y);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->font.pixelSize, c.pixels) << c.size;
        EXPECT_EQ(text->font.bold, c.bold) << c.style;
        EXPECT_EQ(text->font.italic, c.italic) << c.style;
        EXPECT_EQ(text->colour, 0x0000FFu);
    }
}

TEST_F(StageTest, TheCanvasReachesTheWindowOnlyWithShowQuestion) {
    PrintText(10, 20, U"前", kBlack, 12, kBold);
    ShowQuestion();
    // Clearing touches only the canvas. The old text stays in front of the player until the next
    // ShowQuestion copies the empty canvas over it.
    ClearQuestion();
    EXPECT_FALSE(os.canvas().HasText(U"前"));
    EXPECT_TRUE(os.Shown().HasText(U"前"));
    ShowQuestion();
    EXPECT_FALSE(os.Shown().HasText(U"前"));
    // The canvas lands on the window at (8, 40).
    PrintText(10, 20, U"後", kBlack, 12, kBold);
    ShowQuestion();
    // Read in window coordinates this time: 10 + 8 = 18 and 20 + 40 = 60.
    EXPECT_TRUE(os.window().TextAt(18, 60));
}

TEST_F(StageTest, ResetStageBlanksEverythingButTheTitle) {
    SetTitle(U"題");
    // Everything that the reset must clear is first made visible, since a blank stage would pass
    // the checks without any work done.
    for (std::int16_t i = 0; i < 15; ++i) SetButtonState(i, kShown);
    PrintText(0, 0, U"字", kBlack, 12, kBold);
    ShowQuestion();
    ShowTimer(5000);
    EXPECT_TRUE(ResetStage());
    EXPECT_TRUE(os.Shown().Texts().empty());
    EXPECT_TRUE(os.EnabledButtons().empty());
    for (const auto& button : os.buttons) EXPECT_FALSE(button.visible);
    EXPECT_EQ(os.Label(Label::Timer), U"");
    EXPECT_EQ(os.Label(Label::Title), U"題");
}

TEST_F(StageTest, ConfirmExitAnsweredNoChangesNothing) {
    M_Function::PlayBgm(DataFile("bgm/bgm1.mid"), 0);
    const auto commands = os.sequencer.size();
    // The answer has to be queued before the question is asked; the fake throws when a box opens
    // with none waiting.
    os.AnswerBox(false);
    EXPECT_FALSE(ConfirmExit());
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_EQ(os.boxes[0].text, U"ゲームを終了しますか？");
    EXPECT_EQ(os.boxes[0].title, U"確認");
    // An unchanged command count shows that the music was not even paused and restarted, which
    // MusicPlaying alone could not tell.
    EXPECT_EQ(os.sequencer.size(), commands);
    EXPECT_TRUE(os.MusicPlaying());
    EXPECT_TRUE(os.BgmTimerEnabled());
}

TEST_F(StageTest, ConfirmExitAnsweredYesStopsTheMusicAndEndsTheProgram) {
    M_Function::PlayBgm(DataFile("bgm/bgm1.mid"), 0);
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { ConfirmExit(); }));
    EXPECT_FALSE(os.MusicPlaying());
    EXPECT_FALSE(os.BgmTimerEnabled());
    EXPECT_EQ(FrmMain::bgmNoLoop, 1);
    // A stop command would already silence the piece, so the last command is checked too: only a
    // close frees the alias for another open.
    EXPECT_EQ(SequencerTexts().back(), "close midifile");
}

}  // namespace
