/*
 * Checks the four-character-word game against a fake platform, from a single button press up to
 * whole games. The small tests put a known question in place, hand presses straight to Judge and
 * read back the drawn text, the button states and the played waves. The whole-game tests attach a
 * scripted player and let Play run from the rules page to the result. Question, score and time are
 * globals of ProgGame3 that outlast a test case, so the helper that poses a known question clears
 * the state first. Hooks that watch a game are set before Play starts, because Play returns only
 * when the game is over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/FrmMainState.h"
#include "base/Random.h"
#include "games/ProgGame3.h"
#include "stage/ProgFunction.h"
#include "support/Game3Player.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"

namespace {

using fake::DrawOp;
using ProgMain::Text;

// Takes the text by value, so the caller's word keeps its order. Two sorted texts are equal just
// when they hold the same characters equally often, so a doubled character has to be matched
// twice.
Text Sorted(Text text) {
    std::sort(text.begin(), text.end());
    return text;
}

// Gives two ways into the game: Ask and Press skip the rules page and the player, while PlayWith
// goes through Play from start to result.
class Game3Test : public fake::GameTest {
protected:
    // Question 1 asks word with its characters on buttons 3 to 6 in the order of cells.
    void Ask(const Text& word, const ProgGame3::IdiomCells& cells) {
        // The state is cleared before MakeQuestion because that call stores questionPoints in it;
        // clearing it afterwards would wipe the 9 points a right word earns.
        ProgGame3::state = {};
        ProgGame3::LoadIdioms();
        const auto found = std::find(ProgGame3::idioms.begin(), ProgGame3::idioms.end(), word);
        ASSERT_NE(found, ProgGame3::idioms.end());
        // Question index 0 takes its word from entry 0 of idiomOrder, so writing the word's list
        // position there makes it the asked one. The assertion above leaves Ask early for a word
        // that is not in the list, since end() is no valid position.
        ProgGame3::idiomOrder[0] = static_cast<std::int16_t>(found - ProgGame3::idioms.begin());
        ProgGame3::MakeQuestion(0, 0);
        // MakeQuestion has just made its own random arrangement, so the wanted one is written
        // after it. Cells and captions are replaced together so that the game's data and the
        // visible buttons agree: cells {鳥, 二, 一, 石} put 鳥 on button 3 and 石 on button 6.
        ProgGame3::idiomCells = cells;
        for (std::int16_t k = 0; k < 4; ++k) {
            ProgFunction::SetButtonCaption(static_cast<std::int16_t>(3 + k), cells[static_cast<std::size_t>(k)]);
        }
    }

    // Judge takes no argument, so the button number has to be in pressedButton before the call.
    // Nothing waits here, so the clock moves only by what Judge itself spends: nothing for the
    // first three presses, 1000 ms on the fourth.
    void Press(int button) {
        FrmMain::pressedButton = static_cast<std::int16_t>(button);
        ProgGame3::Judge();
    }

    // Stays empty as long as no text stands at the mark's place, which lets a test tell an
    // unjudged word from a right or wrong one.
    std::optional<DrawOp> Mark() const { return os.Shown().TextAt(180, 100); }
    Text AnswerShown() const {
        const auto field = os.Shown().TextAt(160, 130);
        return field ? field->text : Text();
    }

    // Plays a whole game with a player that answers every press after thinkMs.
    std::int16_t PlayWith(bool right, std::uint32_t thinkMs) {
        // The callback stays stored in screen after this function has returned, so right is
        // captured by value.
        screen.answer = [this, right](const fake::FakePlatform& platform) { return player.NextPress(platform, right); };
        screen.thinkMs = thinkMs;
        screen.Attach(os);
        return ProgGame3::Play();
    }

    // Notes the word in the answer field whenever the mark is shown, by question header.
    void WatchJudgedWords(const Text& mark) {
        judged.clear();
        os.onEveryWait = [this, mark](const fake::FakePlatform& platform) {
            const auto shown = platform.Shown();
            const auto header = shown.TextAt(5, 5);
            const auto markShown = shown.TextAt(180, 100);
            // The platform may wait several times while one mark is up. Keying by header makes
            // those repeats overwrite one entry, so the map ends with one word per question judged
            // with the given mark.
            if (header && markShown && markShown->text == mark) judged[header->text] = shown.TextOn(160, 130);
        };
    }

    fake::Game3Player player;
    fake::ScreenPlayer screen;
    std::map<Text, Text> judged;
};

TEST_F(Game3Test, QuestionShowsTheWordsCharactersOnTheMiddleFourButtons) {
    ProgGame3::LoadIdioms();
    ProgFunction::ResetStage();
    for (std::int16_t n = 0; n < 10; ++n) {
        ProgGame3::MakeQuestion(1, n);
        // The expected word is looked up through the game's own choice: idiomOrder turns the
        // question index into a position in idioms.
        const Text word = ProgGame3::idioms[static_cast<std::size_t>(ProgGame3::idiomOrder[static_cast<std::size_t>(n)])];
        const auto shown = os.Shown();
        EXPECT_EQ(shown.TextOn(5, 5), U"第 " + ProgMain::Digits(n + 1) + U" 問");
        const auto prompt = shown.TextAt(45, 55);
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->text, U"四文字言葉を完成させてください");
        EXPECT_EQ(prompt->font.pixelSize, 24);
        const auto field = shown.TextAt(160, 130);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text, U"？？？？");
        EXPECT_EQ(field->font.pixelSize, 32);
        EXPECT_EQ(field->colour, 0x000000u);

        Text captions;
        for (int button = 3; button <= 6; ++button) captions += os.buttons[static_cast<std::size_t>(button)].caption;
        // The characters are shuffled over the buttons, so they are compared without regard to
        // order.
        EXPECT_EQ(Sorted(captions), Sorted(word));
        EXPECT_EQ(os.EnabledButtons(), (std::vector<int>{3, 4, 5, 6}));
        EXPECT_EQ(fake::Game3Player::WordOnButtons(os), word);
        // Ten words of 9 points make 90, which leaves 10 of the hundred points for the time bonus.
        EXPECT_EQ(ProgGame3::state.questionPoints, 9);
        EXPECT_EQ(ProgGame3::pressCount, 0);
    }
}

TEST_F(Game3Test, TheModeDoesNotChangeTheQuestion) {
    ProgGame3::LoadIdioms();
    ProgMain::Randomize(99);
    ProgGame3::MakeQuestion(0, 4);
    // Kept as a copy because the second MakeQuestion overwrites idiomCells.
    const ProgGame3::IdiomCells practice = ProgGame3::idiomCells;
    // The cells depend on random draws, so both calls must start from the same seed; otherwise
    // they could differ for that reason alone.
    ProgMain::Randomize(99);
    ProgGame3::MakeQuestion(1, 4);
    EXPECT_EQ(ProgGame3::idiomCells, practice);
}

// Buttons 3 to 6 carry 鳥, 二, 一 and 石, so the presses 5, 3, 6, 4 spell 一鳥石二. The word is wrong from
// its second character on, yet the first three presses may only fill a place and disable their
// button; the verdict waits for the fourth.
TEST_F(Game3Test, PressesFillTheFieldFromTheLeftWithNoSignalBeforeTheFourth) {
    Ask(U"一石二鳥", {U"鳥", U"二", U"一", U"石"});
    struct Step {
        int button;
        Text field;
        std::vector<int> enabled;
    };
    const Step steps[] = {
        {5, U"一？？？", {3, 4, 6}},
        {3, U"一鳥？？", {4, 6}},
        {6, U"一鳥石？", {4}},
    };
    for (const Step& step : steps) {
        Press(step.button);
        EXPECT_EQ(AnswerShown(), step.field);
        EXPECT_EQ(os.EnabledButtons(), step.enabled);
        EXPECT_TRUE(os.buttons[static_cast<std::size_t>(step.button)].visible);
        // The old field is blanked, not overdrawn.
        const auto texts = os.Shown().Texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const DrawOp& op) { return op.x1 == 160; }), 1);
        EXPECT_FALSE(Mark());
        EXPECT_TRUE(os.waves.empty());
        EXPECT_EQ(os.Now(), 0u);  // no pause
    }
    Press(4);
    EXPECT_EQ(AnswerShown(), U"一鳥石二");
    const auto mark = Mark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->text, U"×");
    ASSERT_EQ(WaveNames(), std::vector<std::string>{"wave02.wav"});
    // After a wrong word the mark is drawn first and the sound follows, the reverse of a right
    // word.
    EXPECT_GT(os.waves[0].order, mark->order);
    EXPECT_TRUE(os.EnabledButtons().empty());
    EXPECT_EQ(os.Now(), 1000u);
    EXPECT_EQ(ProgGame3::state.score, 0);
    EXPECT_EQ(ProgGame3::state.correctCount, 0);
}

// Either button carrying 自 must do in either place, so a verdict by button number would reject one
// of the two right orders. The third case has the same four characters in another order, so
// finding them all present is not enough either.
TEST_F(Game3Test, ARepeatedCharacterIsRightFromEitherOfItsButtons) {
    struct Case {
        std::array<int, 4> presses;
        Text field;
        bool right;
    };
    // Buttons 3 and 5 both carry "自".
    const Case cases[] = {
        {{3, 6, 5, 4}, U"自問自答", true},
        {{5, 6, 3, 4}, U"自問自答", true},
        {{6, 3, 5, 4}, U"問自自答", false},
    };
    for (const Case& c : cases) {
        Ask(U"自問自答", {U"自", U"答", U"自", U"問"});
        // Ask resets the state but not the list of played waves, so the new sound is found by
        // comparing sizes. The score does start again at 0 and is 9 after the second right case,
        // not 18.
        const auto wavesBefore = os.waves.size();
        for (const int button : c.presses) Press(button);
        EXPECT_EQ(AnswerShown(), c.field);
        ASSERT_TRUE(Mark());
        EXPECT_EQ(Mark()->text, c.right ? U"○" : U"×");
        ASSERT_EQ(os.waves.size(), wavesBefore + 1);
        EXPECT_EQ(os.waves.back().path, DataFile(c.right ? "wav/wave01.wav" : "wav/wave02.wav"));
        EXPECT_EQ(ProgGame3::state.score, c.right ? 9 : 0);
        EXPECT_EQ(ProgGame3::state.correctCount, c.right ? 1 : 0);
    }
}

TEST_F(Game3Test, TheRightWordPlaysItsSoundBeforeTheRedCircle) {
    Ask(U"生々流転", {U"流", U"生", U"転", U"々"});
    // These presses read 生, 々, 流, 転. The repetition sign 々 has a button of its own and must come
    // second.
    for (const int button : {4, 6, 3, 5}) Press(button);
    ExpectRightMarkAt(180, 100);
    EXPECT_EQ(ProgGame3::state.score, 9);
}

TEST_F(Game3Test, TenInstantRightWordsScoreNinetyPlusTheFullBonusInEitherMode) {
    struct Case {
        std::int16_t mode;
        Text timeLine;
        Text secondsLeft;
    };
    // The two limits give the same total when no time is spent: 10 × 9 points for the words plus
    // the full bonus of 10.
    const Case cases[] = {{0, U"制限時間： 40 秒", U" 40 秒"}, {1, U"制限時間： 30 秒", U" 30 秒"}};
    for (const Case& c : cases) {
        FrmMain::scanMode = c.mode;
        os.waves.clear();
        bool sawRules = false;
        // Set anew for each mode, because the callback refers to the sawRules of this pass and to
        // its case.
        screen.answer = [&](const fake::FakePlatform& platform) -> std::optional<int> {
            if (!sawRules && fake::EnabledButtonCaptioned(platform, U"スタート")) {
                sawRules = true;
                const auto shown = platform.Shown();
                EXPECT_EQ(shown.TextOn(20, 60), U"画面下に四字熟語を構成する漢字が書かれたボタンが");
                EXPECT_EQ(shown.TextOn(20, 80), U"表示されますので、順番に押して四字熟語を完成させて");
                EXPECT_EQ(shown.TextOn(20, 100), U"ください。");
                EXPECT_FALSE(shown.TextAt(20, 120));
                EXPECT_EQ(shown.TextOn(160, 190), c.timeLine);
                EXPECT_EQ(shown.TextOn(160, 210), U"出題数　： 10 問");
                EXPECT_EQ(platform.Label(platform::Label::Title), U"モジカルミニ");
            }
            return player.NextPress(platform, true);
        };
        screen.Attach(os);
        WatchJudgedWords(U"○");
        EXPECT_EQ(ProgGame3::Play(), 100) << "mode " << c.mode;
        EXPECT_TRUE(sawRules);
        EXPECT_EQ(ProgGame3::state.correctCount, 10);
        // The pause after each mark must not be charged to the player, or the bonus could not be
        // full.
        EXPECT_EQ(ProgGame3::state.timeLeft, ProgGame3::state.timeLimit);
        EXPECT_EQ(WavesPlayed("wave01.wav"), 10);
        // Ten different words of the list, each spelt right.
        ASSERT_EQ(judged.size(), 10u);
        std::set<Text> words;
        for (const auto& [header, word] : judged) {
            words.insert(word);
            EXPECT_NE(std::find(ProgGame3::kIdiomList.begin(), ProgGame3::kIdiomList.end(), word),
                      ProgGame3::kIdiomList.end());
        }
        // The set drops repeats, so ten entries mean that no word was asked twice. The size of
        // judged cannot show this, since it is keyed by question header.
        EXPECT_EQ(words.size(), 10u);
        const auto shown = os.Shown();
        EXPECT_EQ(shown.TextOn(110, 50), U" 10");
        EXPECT_EQ(shown.TextOn(360, 50), c.secondsLeft);
        EXPECT_EQ(shown.TextOn(110, 100), U"100 点");
        EXPECT_EQ(shown.TextOn(360, 100), U"SSS");
    }
}

TEST_F(Game3Test, EveryGameDrawsANewWordOrder) {
    std::vector<ProgGame3::IdiomOrder> orders;
    for (int game = 0; game < 2; ++game) {
        PlayWith(true, 0);
        // Copied out after each game, because the next Play overwrites idiomOrder.
        orders.push_back(ProgGame3::idiomOrder);
    }
    EXPECT_NE(orders[0], orders[1]);
}

TEST_F(Game3Test, WrongWordsEarnNothingAndNoBonus) {
    WatchJudgedWords(U"×");
    // With no thinking time the budget is hardly the reason for a low score, so 0 shows that time
    // left earns nothing without right words.
    EXPECT_EQ(PlayWith(false, 0), 0);
    EXPECT_EQ(ProgGame3::state.correctCount, 0);
    EXPECT_EQ(judged.size(), 10u);
    EXPECT_EQ(WavesPlayed("wave01.wav"), 0);
    EXPECT_EQ(os.Shown().TextOn(360, 100), U"  F");
}

TEST_F(Game3Test, TheBudgetRunsAcrossEveryPressOfEveryQuestion) {
    struct Case {
        std::int16_t mode;
        std::int16_t score;
        std::int16_t correctCount;
        std::int32_t timeLeft;
    };
    // Presses of 0.9 s: forty of them take 36 s, leaving 4 s of the practice budget;
    // in scanning mode the 34th, the second press of word 9, no longer fits.
    const Case cases[] = {{0, 94, 10, 4000}, {1, 72, 8, 0}};
    for (const Case& c : cases) {
        FrmMain::scanMode = c.mode;
        EXPECT_EQ(PlayWith(true, 900), c.score) << "mode " << c.mode;
        EXPECT_EQ(ProgGame3::state.correctCount, c.correctCount);
        EXPECT_EQ(ProgGame3::state.timeLeft, c.timeLeft);
    }
    // The scanning game stopped on word 9 with one character placed.
    EXPECT_EQ(ProgGame3::state.questionNo, 8);
    EXPECT_EQ(ProgGame3::pressCount, 1);
}

TEST_F(Game3Test, TimeRunningOutAfterTheSecondPressLeavesTheWordHalfSpelledAndUnjudged) {
    // Two words spelt at once, then two presses of the third, then nothing.
    int presses = 0;
    screen.answer = [&](const fake::FakePlatform& platform) -> std::optional<int> {
        const auto press = player.NextPress(platform, true);
        // The limit of ten is 4 + 4 + 2. After that no press comes, and only the clock can end the
        // question.
        if (!press || presses == 10) return std::nullopt;
        ++presses;
        return press;
    };
    screen.Attach(os);
    bool sawEnd = false;
    os.onEveryWait = [&](const fake::FakePlatform& platform) {
        const auto shown = platform.Shown();
        const auto end = shown.TextAt(150, 180);
        // The end message can stay up for several waits. The flag makes the checks run once, and
        // testing it after Play proves that they ran at all.
        if (!end || end->text != U"そこまで！" || sawEnd) return;
        sawEnd = true;
        EXPECT_EQ(end->colour, 0xFF0000u);
        EXPECT_EQ(end->font.pixelSize, 32);
        EXPECT_EQ(shown.TextOn(5, 5), U"第 3 問");
        const auto word = fake::Game3Player::WordOnButtons(platform);
        ASSERT_TRUE(word);
        EXPECT_EQ(shown.TextOn(160, 130), word->substr(0, 2) + U"？？");
        EXPECT_FALSE(shown.TextAt(180, 100));
        for (int button = 3; button <= 6; ++button) {
            EXPECT_TRUE(platform.buttons[static_cast<std::size_t>(button)].visible);
            EXPECT_FALSE(platform.buttons[static_cast<std::size_t>(button)].enabled);
        }
        EXPECT_EQ(platform.Label(platform::Label::Timer), U"0");
    };
    // Two words of 9 points. The third earns nothing for its two right characters, and no time is
    // left for a bonus.
    EXPECT_EQ(ProgGame3::Play(), 18);
    EXPECT_TRUE(sawEnd);
    EXPECT_EQ(ProgGame3::state.correctCount, 2);
    EXPECT_EQ(ProgGame3::state.timeLeft, 0);
    EXPECT_EQ(ProgGame3::state.questionNo, 2);
    EXPECT_EQ(WavesPlayed("wave01.wav"), 2);
    EXPECT_EQ(os.Shown().TextOn(360, 50), U"  0 秒");
}

}  // namespace
