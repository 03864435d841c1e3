/*
 * Flashes a run of numbers, then asks which one stood in a given place. Play hands the game frame
 * the state and the callbacks. MakeQuestion stores buttonNumbers and askedNumber, and Judge reads
 * both, so a question must be made before a press is judged.
 */
#include "games/ProgGame2.h"

#include "base/FrmMainState.h"
#include "media/M_Function.h"
#include "scoring/Grade.h"
#include "stage/ProgFunction.h"

namespace ProgGame2 {

using namespace ProgFunction;
using M_Function::WaitMs;
using ProgMain::Digits;

namespace {

// Where the numbers flash, and where the pressed one is written afterwards.
constexpr std::int16_t kNumberX = 200;
constexpr std::int16_t kNumberY = 120;

void SetAnswerButtons(std::int16_t buttonState) {
    for (std::int16_t button = 1; button <= 8; ++button) SetButtonState(button, buttonState);
}

// Each number for half a second, then a blank for 800 ms.
void FlashNumbers(const NumberSequence& sequence, std::int16_t shownCount) {
    // One number takes 500 + 800 = 1300 ms, so five take 6.5 seconds. The blank separates two
    // equal numbers in a row, which would otherwise look like one.
    for (std::size_t i = 0; i < static_cast<std::size_t>(shownCount); ++i) {
        PrintText(kNumberX, kNumberY, Digits(sequence[i]), kBlue, 36, kBold);
        ShowQuestion();
        WaitMs(500);
        FillCanvasBox(kNumberX, kNumberY, 280, 160, kWhite);
        ShowQuestion();
        WaitMs(800);
    }
}

}  // namespace

std::int16_t Play() {
    // Built on the first call only. The fields left out, such as the time limits and setUp, keep
    // their defaults.
    static const ProgGames::GameDescription game{
        .title = U"数字記憶",
        .answerButtons = {1, 2, 3, 4, 5, 6, 7, 8},
        .endNoticeX = 150,
        .explain = Explain,
        .makeQuestion = MakeQuestion,
        .judge = Judge,
        .grade = Grade,
    };
    return ProgGames::Play(game, state);
}

void Explain() {
    // The -1 stands where Game 3 passes its time limit in seconds.
    ShowRules(U"数字記憶", U"一定間隔で数字がいくつか表示されるので、", U"その数字と順番を覚えてください。",
              U"その後に問題文が表示されるので、", U"答えとなる数字が書かれたボタンを押してください。", U"", U"", -1,
              10);
}

void MakeQuestion(std::int16_t mode, std::int16_t n) {
    // WaitMs dispatches events while it runs, so the buttons go away before the first wait and
    // stay hidden until the flashing is over.
    SetAnswerButtons(kHidden);
    const Question question = BuildQuestion(mode, n);
    numberSequence = question.sequence;
    state.questionPoints = question.set.points;

    ClearQuestion();
    ProgGames::PrintQuestionHeader(state.questionNo);
    PrintText(105, 55, U"数字を覚えてください", kBlack, 18, kBold);
    ShowQuestion();
    WaitMs(1000);
    FlashNumbers(numberSequence, question.set.shownCount);
    WaitMs(2000);

    buttonNumbers = question.buttonNumbers;
    askedNumber = question.askedNumber;
    // Button k + 1 carries buttonNumbers[k]; Judge reverses this step. Captions are set while the
    // buttons are still hidden.
    for (std::size_t k = 0; k < buttonNumbers.size(); ++k) {
        SetButtonCaption(static_cast<std::int16_t>(k + 1), Digits(buttonNumbers[k]));
    }
    SetAnswerButtons(kShown);
    // Wipes the prompt to memorise, because the question is printed on the same line.
    FillCanvasBox(0, 55, 460, 80, kWhite);
    PrintText(65, 55, Digits(question.askedPosition) + U"番目に表示された数字はどれ？", kBlack, 18, kBold);
    ShowQuestion();
}

void Judge() {
    // Needs pressedButton in 1 to 8, the buttons listed in Play: button 3 reads buttonNumbers[2].
    const std::int16_t pressed = buttonNumbers[static_cast<std::size_t>(FrmMain::pressedButton - 1)];
    PrintText(kNumberX, kNumberY, Digits(pressed), kBlue, 36, kBold);
    ShowQuestion();
    WaitMs(1000);
    SetAnswerButtons(kDisabled);
    // The callback draws the right number in red, 60 pixels to the right of the pressed one.
    ProgGames::AnswerFeedback(state, pressed == askedNumber, 175, 95,
                              [] { PrintText(260, 120, Digits(askedNumber), kRed, 36, kBold); });
}

void Grade() { ProgMain::GradeUntimed(ProgMain::kLadderGame2, state.correctCount, state.score); }

}  // namespace ProgGame2
