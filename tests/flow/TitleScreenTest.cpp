#include <gtest/gtest.h>

#include "base/FrmMainState.h"
#include "flow/TitleScreen.h"
#include "support/GameTest.h"

namespace {

class TitleScreenTest : public fake::GameTest {
protected:
    bool TitleMusicPlaying() const {
        return os.MusicPlaying() && !os.sequencer.empty() &&
               std::any_of(os.sequencer.begin(), os.sequencer.end(),
                           [](const auto& record) { return record.text.find("bgm2.mid") != std::string::npos; });
    }
};

TEST_F(TitleScreenTest, ShowsThePictureAndLoopingMusicAndLeadsOnWithStart) {
    os.onIdle = [this](fake::FakePlatform& platform) {
        EXPECT_TRUE(TitleMusicPlaying());
        EXPECT_TRUE(platform.BgmTimerEnabled());
        EXPECT_EQ(platform.EnabledButtons(), (std::vector<int>{12, 14}));
        EXPECT_EQ(platform.buttons[12].caption, U"スタート");
        EXPECT_EQ(platform.buttons[14].caption, U"終了");
        const auto shown = platform.Shown();
        ASSERT_FALSE(shown.ops.empty());
        const auto& picture = shown.ops.back();
        EXPECT_EQ(picture.kind, fake::DrawOp::Kind::Picture);
        EXPECT_EQ(std::tie(picture.x1, picture.y1, picture.x2, picture.y2), std::make_tuple(0, 0, 460, 250));
        platform.ClickAfter(1500, 12);
    };
    ProgMain::TitleScreen();
    EXPECT_EQ(os.Label(platform::Label::Title), U"");
    EXPECT_FALSE(os.MusicPlaying());
    EXPECT_FALSE(os.BgmTimerEnabled());
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"wave04.wav"});
    EXPECT_EQ(os.waves[0].tick, 1500u);
}

TEST_F(TitleScreenTest, ExitThenNoKeepsTheScreenAndMusicAndStartStillWorks) {
    os.ClickAt(1000, 14);
    os.AnswerBox(false, 2000);
    os.ClickAt(5000, 12);
    ProgMain::TitleScreen();
    ASSERT_EQ(os.boxes.size(), 1u);
    // The music was stopped only once it was time to leave.
    for (const auto& record : os.sequencer) {
        if (record.text == "stop midifile" && record.tick > 0) {
            EXPECT_EQ(record.tick, 5000u);
        }
    }
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"wave04.wav"});
}

TEST_F(TitleScreenTest, ExitThenYesEndsWithTheMusicStoppedAndNoStartSound) {
    os.ClickAt(1000, 14);
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { ProgMain::TitleScreen(); }));
    EXPECT_FALSE(os.MusicPlaying());
    EXPECT_FALSE(os.BgmTimerEnabled());
    EXPECT_TRUE(os.waves.empty());
}

TEST_F(TitleScreenTest, TheCloseBoxAsksTheSameQuestionAtTheWait) {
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

TEST_F(TitleScreenTest, TheTitleMusicStartsAgainWithinASecondOfItsEnd) {
    os.pieceLengthMs = 30500;
    os.ClickAt(65000, 12);
    ProgMain::TitleScreen();
    std::vector<std::uint32_t> starts;
    for (const auto& record : os.sequencer) {
        if (record.text == "play midifile from 0") starts.push_back(record.tick);
    }
    EXPECT_EQ(starts, (std::vector<std::uint32_t>{0, 31000, 62000}));
}

TEST_F(TitleScreenTest, WithoutItsFilesTheTitleScreenIsSilentAndBlankButWorks) {
    os.missingFiles = {"pic/title.gif", "bgm/bgm2.mid", "wav/wave04.wav"};
    os.ClickAt(3000, 12);
    ProgMain::TitleScreen();
    EXPECT_TRUE(os.Shown().Texts().empty());
    EXPECT_FALSE(os.MusicPlaying());
}

}  // namespace
