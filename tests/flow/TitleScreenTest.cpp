/*
 * Runs the title screen on a fake platform whose clock and input the tests script. Each test
 * queues clicks, closes and box answers, or queues them from a callback while the screen waits,
 * then calls TitleScreen, which returns on Start or ends the program on Exit and Yes. Checks made
 * in the callback see the waiting screen; checks after the call read the recorded commands, waves
 * and boxes. Callbacks must be set before the call.
 */
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "base/FrmMainState.h"
#include "flow/TitleScreen.h"
#include "platform/WindowLayout.h"
#include "stage/ProgFunction.h"
#include "support/GameTest.h"
#include "support/qt/QtDrawing.h"

namespace {

using platform::Label;

class TitleScreenTest : public fake::GameTest {
protected:
    // Joins two facts: music is playing now, and some command so far named bgm2.mid. The search
    // covers the whole record, not just the latest command.
    bool TitleMusicPlaying() const {
        return os.MusicPlaying() && !os.sequencer.empty() &&
               std::any_of(os.sequencer.begin(), os.sequencer.end(),
                           [](const auto& record) { return record.text.find("bgm2.mid") != std::string::npos; });
    }

    // Another screen on the window, as a game would leave it: a title, blue text on
    // the canvas, a button and the timer shown. The title screen must wipe all of it.
    void LeaveAGameScreenBehind() {
        ProgFunction::SetTitle(U"数字記憶");
        ProgFunction::PrintText(40, 60, U"前の画面", ProgFunction::kBlue, 36, ProgFunction::kBold);
        ProgFunction::ShowQuestion();
        ProgFunction::SetButtonCaption(3, U"１");
        ProgFunction::SetButtonState(3, ProgFunction::kShown);
        ProgFunction::ShowTimer(12400);
    }

    // The canvas part of the window as it was last repainted.
    QImage ShownCanvas() const {
        // Cuts the used part of the canvas out of the window's image, so labels and buttons do not
        // enter the comparison. Both this and the title picture become RGB32 because QImage's
        // equality also looks at the format.
        const auto& canvas = platform::layout::kCanvas;
        return fake::ShownImage(os)
            .copy(canvas.x, canvas.y, platform::layout::kCanvasUsedWidth, platform::layout::kCanvasUsedHeight)
            .convertToFormat(QImage::Format_RGB32);
    }

    static QImage TitlePicture() {
        return QImage(QStringLiteral(ZENTROVA_DATA_DIR "/pic/title.gif")).convertToFormat(QImage::Format_RGB32);
    }

    // Indices come out in ascending order, so one comparison with {12, 14} also proves that the
    // other thirteen buttons are hidden.
    std::vector<int> VisibleButtons() const {
        std::vector<int> visible;
        for (int i = 0; i < 15; ++i) {
            if (os.buttons[static_cast<std::size_t>(i)].visible) visible.push_back(i);
        }
        return visible;
    }

    // The title screen as it waits: a blank title and timer, the title picture over the
    // whole canvas, Start and Exit and no other button.
    void ExpectTheTitleScreen() const {
        EXPECT_EQ(os.Label(Label::Title), U"");
        EXPECT_EQ(os.Label(Label::Timer), U"");
        EXPECT_EQ(os.Label(Label::TimerLeft), U"");
        EXPECT_EQ(os.Label(Label::TimerRight), U"");
        EXPECT_EQ(VisibleButtons(), (std::vector<int>{12, 14}));
        EXPECT_EQ(os.EnabledButtons(), (std::vector<int>{12, 14}));
        EXPECT_EQ(os.buttons[12].caption, U"スタート");
        EXPECT_EQ(os.buttons[14].caption, U"終了");
        const QImage picture = TitlePicture();
        // A picture that failed to load has size 0 by 0 and stops here, before the pixels are
        // compared. The assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(picture.size(), QSize(460, 250));
        EXPECT_TRUE(ShownCanvas() == picture) << "the canvas on the window is not the title picture";
    }
};

TEST_F(TitleScreenTest, ShowsThePictureAndLoopingMusicAndLeadsOnWithStart) {
    LeaveAGameScreenBehind();
    // The click is queued last, after the checks, and it is what lets TitleScreen return. A failed
    // ASSERT would leave the lambda before queuing it.
    os.onIdle = [this](fake::FakePlatform& platform) {
        EXPECT_TRUE(TitleMusicPlaying());
        EXPECT_TRUE(platform.BgmTimerEnabled());
        ExpectTheTitleScreen();
        const auto shown = platform.Shown();
        ASSERT_FALSE(shown.ops.empty());
        // The last operation shown must be the picture, so nothing was drawn over it.
        const auto& picture = shown.ops.back();
        EXPECT_EQ(picture.kind, fake::DrawOp::Kind::Picture);
        EXPECT_EQ(std::tie(picture.x1, picture.y1, picture.x2, picture.y2), std::make_tuple(0, 0, 460, 250));
        platform.ClickAfter(1500, 12);
    };
    ProgMain::TitleScreen();
    EXPECT_EQ(os.Label(Label::Title), U"");
    EXPECT_FALSE(os.MusicPlaying());
    EXPECT_FALSE(os.BgmTimerEnabled());
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"wave04.wav"});
    // The click was queued 1500 ms after a wait that began at tick 0, so the start sound must come
    // at that very tick.
    EXPECT_EQ(os.waves[0].tick, 1500u);
}

TEST_F(TitleScreenTest, ExitThenNoKeepsTheScreenAndMusicAndStartStillWorks) {
    LeaveAGameScreenBehind();
    int waits = 0;
    os.onIdle = [&](fake::FakePlatform& platform) {
        // The first wait queues Exit at 1000 and a No that takes 2000 ms, so the second wait
        // begins at 3000. Start then follows 2000 ms later, at 5000.
        if (++waits == 1) {
            platform.ClickAfter(1000, 14);
            platform.AnswerBox(false, 2000);
            return;
        }
        // Back at the wait after いいえ: the same screen, still with its music.
        SCOPED_TRACE("after No");
        EXPECT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.Now(), 3000u);
        EXPECT_TRUE(TitleMusicPlaying());
        ExpectTheTitleScreen();
        platform.ClickAfter(2000, 12);
    };
    ProgMain::TitleScreen();
    EXPECT_EQ(waits, 2);
    ASSERT_EQ(os.boxes.size(), 1u);
    // The music was stopped only once it was time to leave.
    for (const auto& record : os.sequencer) {
        // Stops at tick 0 belong to the screen's opening and are passed over. A later one must
        // fall on the Start click at 5000; one at 1000 or 3000 would mean that the exit question
        // had cut the music.
        if (record.text == "stop midifile" && record.tick > 0) {
            EXPECT_EQ(record.tick, 5000u);
        }
    }
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"wave04.wav"});
}

TEST_F(TitleScreenTest, ExitThenYesEndsWithTheMusicStoppedAndNoStartSound) {
    // The input is queued beforehand here, at absolute ticks, because the call does not return to
    // the test in the usual way: EndsProgram reports that the program was ended.
    os.ClickAt(1000, 14);
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { ProgMain::TitleScreen(); }));
    EXPECT_FALSE(os.MusicPlaying());
    EXPECT_FALSE(os.BgmTimerEnabled());
    EXPECT_TRUE(os.waves.empty());
}

TEST_F(TitleScreenTest, TheCloseBoxAsksTheSameQuestionAtTheWait) {
    // The answers are used in order: No at 800 goes back to the wait, Yes at 1600 ends the
    // program. The clock then still reads 1600, so nothing delays the end.
    os.CloseAt(800);
    os.AnswerBox(false);
    os.CloseAt(1600);
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { ProgMain::TitleScreen(); }));
    ASSERT_EQ(os.boxes.size(), 2u);
    EXPECT_EQ(os.boxes[1].text, U"ゲームを終了しますか？");
    EXPECT_EQ(os.Now(), 1600u);
    EXPECT_TRUE(os.waves.empty());
}

// The player loops the title music by itself; the game's tick only looks.
TEST_F(TitleScreenTest, TheTitleMusicIsStartedOnceToLoopAndPlaysOnPastItsEnd) {
    // A piece of 30500 ms ends at 30500 and 61000, so from 64000 on the music is in its third
    // pass.
    os.pieceLengthMs = 30500;
    os.ClickAt(65000, 12);
    bool playingAtTheClick = false;
    os.onEveryWait = [&](const fake::FakePlatform& platform) {
        // The flag stays true once music was seen at or after 64000; it also stays false if no
        // wait came that late, so the test cannot pass unchecked.
        if (platform.Now() >= 64000) playingAtTheClick = playingAtTheClick || TitleMusicPlaying();
    };
    ProgMain::TitleScreen();
    std::vector<std::uint32_t> starts;
    for (const auto& record : os.sequencer) {
        if (record.text == "play midifile from 0") {
            starts.push_back(record.tick);
            EXPECT_TRUE(record.repeat);
        }
    }
    // A single start at tick 0 shows that the repeats come from the repeat flag and not from a
    // second play command.
    EXPECT_EQ(starts, (std::vector<std::uint32_t>{0}));
    EXPECT_TRUE(playingAtTheClick);
}

TEST_F(TitleScreenTest, WithoutItsFilesTheTitleScreenIsSilentAndBlankButWorks) {
    LeaveAGameScreenBehind();
    // With the picture missing, the earlier game's text must still be wiped, leaving a plain white
    // canvas of 460 by 250.
    os.missingFiles = {"pic/title.gif", "bgm/bgm2.mid", "wav/wave04.wav"};
    os.onIdle = [this](fake::FakePlatform& platform) {
        EXPECT_FALSE(platform.MusicPlaying());
        EXPECT_EQ(platform.Label(Label::Title), U"");
        EXPECT_EQ(platform.Label(Label::Timer), U"");
        EXPECT_EQ(VisibleButtons(), (std::vector<int>{12, 14}));
        EXPECT_TRUE(platform.Shown().Texts().empty());
        QImage white(460, 250, QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_TRUE(ShownCanvas() == white) << "the canvas on the window is not blank";
        platform.ClickAfter(3000, 12);
    };
    ProgMain::TitleScreen();
    // Start at 3000 leaves at that same tick, even with no wave to play.
    EXPECT_EQ(os.Now(), 3000u);
}

}  // namespace
