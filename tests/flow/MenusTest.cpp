/*
 * Runs the mode select, the scanning intro, the practice menu and the scanning result against the
 * fake platform. The flow functions block until they are left, so the tests work through
 * callbacks: onIdle looks at the window while the program waits and schedules the next press, and
 * onEveryWait records what passes by in between. Music and sound are judged afterwards from the
 * recorded sequencer commands and wave names. The result tests put four scores into
 * ProgScan::scanScores before they call ScanResult.
 */
#include <gtest/gtest.h>

#include "base/FrmMainState.h"
#include "flow/ProgMode.h"
#include "flow/ProgScan.h"
#include "flow/ProgSelect.h"
#include "media/M_Function.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"

namespace {

using fake::EnabledButtonCaptioned;
using fake::FakePlatform;

// A menu visit: which button to press on each screen, by the title label.
class MenusTest : public fake::GameTest {
protected:
    // Answers each wait with the next press of the script, after a short delay.
    void Script(std::vector<int> presses) {
        // The position in the script isn't reset here, so a test calls this once.
        script = std::move(presses);
        os.onIdle = [this](FakePlatform& platform) {
            // While no button is enabled the script keeps its place, so a press isn't used up on a
            // pause. Once the script is used up nothing more is scheduled, so its last press has
            // to lead out of the function under test.
            if (next < script.size() && !platform.EnabledButtons().empty()) platform.ClickAfter(300, script[next++]);
        };
    }
    std::vector<std::uint32_t> MusicStarts() const {
        std::vector<std::uint32_t> starts;
        for (const auto& record : os.sequencer) {
            // Opening the file marks a start from the beginning; a menu that merely lets the music
            // run on adds no such record.
            if (record.text.find("open") == 0 && record.text.find("bgm1.mid") != std::string::npos) {
                starts.push_back(record.tick);
            }
        }
        return starts;
    }

    std::vector<int> script;
    std::size_t next = 0;
};

TEST_F(MenusTest, TheModeSelectStartsTheMenuMusicAndOffersItsThreeButtons) {
    std::vector<int> offered;
    os.onIdle = [&](FakePlatform& platform) {
        offered = platform.EnabledButtons();
        EXPECT_EQ(platform.Label(platform::Label::Title), U"モード選択");
        const auto shown = platform.Shown();
        EXPECT_EQ(shown.TextOn(165, 10), U"モード選択");
        EXPECT_EQ(shown.TextOn(15, 40), U"１．スキャニングモード");
        EXPECT_EQ(shown.TextOn(60, 110), U"好きなゲームを選んで練習するモードです");
        EXPECT_EQ(shown.TextOn(10, 165), U"ゲームモードを選んでください。");
        // ModeSelect is left through the close box here, with the Yes queued below, and
        // EndsProgram catches the end.
        platform.CloseAt(platform.Now() + 100);
    };
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { ProgMode::ModeSelect(); }));
    EXPECT_EQ(offered, (std::vector<int>{4, 5, 14}));
    EXPECT_EQ(os.buttons[4].caption, U"1");
    EXPECT_EQ(os.buttons[5].caption, U"2");
    EXPECT_EQ(os.buttons[14].caption, U"終了");
    EXPECT_EQ(MusicStarts(), std::vector<std::uint32_t>{0});
}

TEST_F(MenusTest, ExitAnsweredNoOffersTheButtonsAgainWithoutRedrawingOrSound) {
    // What the window shows at each wait: the title text (its place among all calls
    // tells one drawing from the next) and the buttons on offer.
    std::vector<std::uint64_t> titleDrawn;
    std::vector<std::vector<int>> offered;
    os.onIdle = [&](FakePlatform& platform) {
        const auto title = platform.Shown().TextAt(165, 10);
        // An order of 0 stands for a title that isn't on the window; the check on titleDrawn[0]
        // below rules that case out.
        titleDrawn.push_back(title ? title->order : 0);
        offered.push_back(platform.EnabledButtons());
        platform.ClickAfter(300, 14);
    };
    // Answers are used in the order they are queued: No for the first Exit, Yes for the second,
    // which ends the loop.
    os.AnswerBox(false);
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { ProgMode::ModeSelect(); }));
    EXPECT_EQ(os.boxes.size(), 2u);
    EXPECT_TRUE(os.waves.empty());
    ASSERT_EQ(titleDrawn.size(), 2u);
    EXPECT_NE(titleDrawn[0], 0u);
    // The same order number means the title is still the one drawn for the first wait.
    EXPECT_EQ(titleDrawn[1], titleDrawn[0]);
    EXPECT_EQ(offered[1], (std::vector<int>{4, 5, 14}));
    EXPECT_EQ(offered[1], offered[0]);
    EXPECT_EQ(MusicStarts().size(), 1u);
}

TEST_F(MenusTest, BackFromTheScanningIntroKeepsTheMusicPlaying) {
    // Scanning mode, Back from its intro, then Exit from the mode select. The first two presses
    // play wave04.wav, while Exit is silent, which gives two sounds for three presses.
    Script({4, 14, 14});
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { ProgMode::ModeSelect(); }));
    EXPECT_EQ(MusicStarts(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(WaveNames(), (std::vector<std::string>{"wave04.wav", "wave04.wav"}));
    EXPECT_EQ(FrmMain::scanMode, 1);
}

TEST_F(MenusTest, TheScanningIntroShowsItsTextsAndStartAndBack) {
    // Back makes RunScan return without clearing the window, so the intro can be read after the
    // call.
    Script({14});
    ProgScan::RunScan();
    EXPECT_EQ(os.Label(platform::Label::Title), U"スキャニング");
    const auto shown = os.Shown();
    EXPECT_EQ(shown.TextOn(125, 10), U"スキャニングモード");
    EXPECT_EQ(shown.TextOn(35, 100), U"また、途中でやめることはできなくなります。");
    EXPECT_EQ(shown.TextOn(10, 160), U"準備ができたらスタートボタンを押してください。");
    EXPECT_EQ(shown.TextOn(10, 180), U"スタートボタンを押すと、中断はできません。");
    EXPECT_EQ(os.buttons[12].caption, U"スタート");
    EXPECT_EQ(os.buttons[14].caption, U"戻る");
}

TEST_F(MenusTest, ThePracticeMenuOffersFourGamesAndBackWithTheStartSoundForEach) {
    std::vector<int> offered;
    os.onIdle = [&](FakePlatform& platform) {
        offered = platform.EnabledButtons();
        const auto shown = platform.Shown();
        EXPECT_EQ(shown.TextOn(165, 10), U"ゲーム選択");
        EXPECT_EQ(shown.TextOn(245, 80), U"４．特異記号探し");
        EXPECT_EQ(shown.TextOn(10, 200), U"しれません。");
        platform.ClickAfter(100, 14);
    };
    // Starting from 1 shows that the menu itself sets the flag back to 0.
    FrmMain::scanMode = 1;
    ProgSelect::PracticeMenu();
    EXPECT_EQ(FrmMain::scanMode, 0);
    EXPECT_EQ(offered, (std::vector<int>{3, 4, 5, 6, 14}));
    EXPECT_EQ(os.Label(platform::Label::Title), U"プラクティス");
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"wave04.wav"});
    EXPECT_EQ(os.buttons[6].caption, U"4");
}

TEST_F(MenusTest, BackFromAPracticeRulesScreenLeavesTheMusicRunning) {
    // Game 1's rules, Back; then Back in the menu.
    Script({3, 14, 14});
    ProgSelect::PracticeMenu();
    EXPECT_EQ(MusicStarts(), std::vector<std::uint32_t>{0});
    EXPECT_TRUE(os.MusicPlaying());
}

TEST_F(MenusTest, APlayedPracticeGameRestartsTheMenuMusicFromItsBeginning) {
    // Presses スタート and 次へ and lets every question time out.
    bool inMenu = true;
    os.onIdle = [&](FakePlatform& platform) {
        if (platform.Label(platform::Label::Title) == U"プラクティス") {
            // The first visit to the menu picks game 1. The title matches again only when the game
            // is over, and then 14 leaves the menu. Button 14 isn't pressed earlier, as it would
            // go back from the rules screen before the game was played.
            platform.ClickAfter(100, inMenu ? 3 : 14);
            inMenu = false;
        } else if (const auto press = fake::LeadOnPress(platform)) {
            platform.ClickAfter(100, *press);
        }
    };
    ProgSelect::PracticeMenu();
    const auto starts = MusicStarts();
    ASSERT_EQ(starts.size(), 2u);
    // No question is answered, so the game uses up its whole budget of 25000 ms before the menu
    // can start the music again.
    EXPECT_GT(starts[1], 25000u);
    EXPECT_TRUE(os.BgmTimerEnabled());
}

class ScanResultTest : public fake::GameTest {
protected:
    void ShowFor(std::array<std::int16_t, 4> scores) {
        ProgScan::scanScores = scores;
        os.onIdle = [](FakePlatform& platform) {
            if (const auto next = EnabledButtonCaptioned(platform, U"次へ")) platform.ClickAfter(100, *next);
        };
        os.onEveryWait = [this](const FakePlatform& platform) {
            for (const auto& op : platform.Shown().Texts()) {
                // A name in the roulette is 48 pixel text at y 70. It stays on the window over
                // several waits, so the drawing order tells a new drawing from one already
                // recorded; comparing texts would miss a name drawn twice running.
                if (op.y1 == 70 && op.font.pixelSize == 48 && (names.empty() || names.back().second != op.order)) {
                    names.emplace_back(op, op.order);
                }
            }
        };
        ProgScan::ScanResult();
    }
    // The names in the order they appeared, each with its drawing order. They are copies, so they
    // outlive the repaint that replaces them on the window.
    std::vector<std::pair<fake::DrawOp, std::uint64_t>> names;
};

TEST_F(ScanResultTest, TheRouletteShowsSeventySixNamesAndNeverTheTopRank) {
    ShowFor({100, 100, 100, 90});
    // 76 names of the spin and the final rank.
    ASSERT_EQ(names.size(), 77u);
    EXPECT_EQ(names[0].first.text, U"茶の間級");
    // In the spin a name stands 10 to the left of its final place: this one is at 130 here and at
    // 140 when it is the result.
    EXPECT_EQ(names[0].first.x1, 130);
    // The spin starts at index 1 and runs through 13 names, so entry 75 is index 76 mod 13 = 11.
    EXPECT_EQ(names[75].first.text, U"銀河級");
    EXPECT_EQ(names[75].first.x1, 150);
    for (std::size_t i = 0; i < 76; ++i) EXPECT_NE(names[i].first.text, U"並行世界級") << i;
    EXPECT_EQ(names[11].first.text, U"宇宙級");
    EXPECT_EQ(names[12].first.text, U"個人級");  // the spin comes back to index 0 after 12
    // The final rank at its own place, then its message.
    EXPECT_EQ(names[76].first.text, U"並行世界級");
    EXPECT_EQ(names[76].first.x1, 120);
    EXPECT_EQ(os.Shown().TextOn(10, 160), U"すごすぎて言葉が出ません……。");
    EXPECT_EQ(os.Shown().TextOn(285, 10), U"390 点");
}

TEST_F(ScanResultTest, TotalsFallIntoTheirRanksWithTheirMessages) {
    struct Case {
        std::array<std::int16_t, 4> scores;
        std::u32string rank;
        int x;
        std::u32string message;
    };
    // The totals are 0, 179, 180, 300, 280 and 365. The second and third lie on the two sides of a
    // rank boundary, yet share a message, because one message serves several ranks.
    const Case cases[] = {
        {{0, 0, 0, 0}, U"個人級", 160, U"今回は調子が悪かったようです。"},
        {{100, 79, 0, 0}, U"個人級", 160, U"今回は調子が悪かったようです。"},
        {{100, 80, 0, 0}, U"茶の間級", 140, U"今回は調子が悪かったようです。"},
        {{100, 100, 100, 0}, U"島国級", 160, U"なかなか良い成績です。"},
        {{100, 100, 80, 0}, U"都道府県級", 120, U"これからのトレーニング次第では大きな飛躍が臨めます。"},
        {{100, 100, 90, 75}, U"太陽系級", 140, U"素晴らしい成績です。驚きました！"},
    };
    for (const Case& c : cases) {
        // The fixture lives through all the cases, so without this the names of the earlier cases
        // would be counted again.
        names.clear();
        ShowFor(c.scores);
        ASSERT_EQ(names.size(), 77u);
        EXPECT_EQ(names.back().first.text, c.rank);
        EXPECT_EQ(names.back().first.x1, c.x);
        EXPECT_EQ(os.Shown().TextOn(10, 160), c.message);
    }
}

TEST_F(ScanResultTest, TheScoreTablePadsScoresToThreeCharacters) {
    std::vector<std::u32string> firstPage;
    ProgScan::scanScores = {7, 85, 100, 0};
    os.onIdle = [&](FakePlatform& platform) {
        // Only the first wait shows the score table; 次へ then replaces it with the ranking page,
        // which is checked after the call.
        if (firstPage.empty()) {
            // The four rows lie 20 apart, at y 50, 70, 90 and 110.
            for (int i = 0; i < 4; ++i) firstPage.push_back(platform.Shown().TextOn(285, 50 + 20 * i));
            EXPECT_EQ(platform.Shown().TextOn(105, 90), U"モジカルミニ");
            EXPECT_EQ(platform.Shown().TextOn(10, 180), U"これがあなたの各ゲームでの成績です。");
        }
        if (const auto next = EnabledButtonCaptioned(platform, U"次へ")) platform.ClickAfter(100, *next);
    };
    ProgScan::ScanResult();
    EXPECT_EQ(firstPage, (std::vector<std::u32string>{U"  7 点", U" 85 点", U"100 点", U"  0 点"}));
    // 7 + 85 + 100 + 0 = 192.
    EXPECT_EQ(os.Shown().TextOn(285, 10), U"192 点");
    EXPECT_EQ(os.Shown().TextOn(75, 50), U"あなたのランクは…");
}

}  // namespace
