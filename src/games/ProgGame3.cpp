/*
 * Lets the player spell a four-character word one press at a time. LoadIdioms, run as the frame's
 * setUp, fills the words and their order; MakeQuestion picks a word and scrambles it onto the
 * buttons. Each accepted press sends Judge to extend answerText and pressCount, and only the
 * fourth press compares the answer with idiomWord.
 */
#include "games/ProgGame3.h"

#include "base/FrmMainState.h"
#include "scoring/Grade.h"
#include "stage/ProgFunction.h"

namespace ProgGame3 {

using namespace ProgFunction;

namespace {

constexpr std::int16_t kFirstButton = 3;
constexpr std::int16_t kPressesPerQuestion = 4;

// Button 3 + k carries cell k.
std::int16_t CharacterButton(std::size_t k) { return static_cast<std::int16_t>(kFirstButton + static_cast<int>(k)); }

void PrintAnswerField() { PrintText(160, 130, answerText, kBlack, 24, kBold); }

}  // namespace

void LoadIdioms() {
    // MakeQuestion reads both idioms and idiomOrder, so this must run before the first question.
    for (std::size_t i = 0; i < kIdiomCount; ++i) idioms[i] = Text(kIdiomList[i]);
    idiomOrder = ShuffledIdiomOrder();
}

std::int16_t Play() {
    // A question takes four presses here, so questionComplete reports when pressCount has reached
    // that number.
    static const ProgGames::GameDescription game{
        .title = U"モジカルミニ",
        .practiceTimeLimit = 40000,
        .scanTimeLimit = 30000,
        .answerButtons = {3, 4, 5, 6},
        .endNoticeX = 150,
        .setUp = LoadIdioms,
        .explain = Explain,
        .makeQuestion = MakeQuestion,
        .judge = Judge,
        .questionComplete = [] { return pressCount >= kPressesPerQuestion; },
        .grade = Grade,
    };
    return ProgGames::Play(game, state);
}

void Explain() {
    // The limit is kept in milliseconds and shown in seconds: 40000 gives 40.
    ShowRules(U"モジカルミニ", U"画面下に四字熟語を構成する漢字が書かれたボタンが",
              U"表示されますので、順番に押して四字熟語を完成させて", U"ください。", U"", U"", U"",
              static_cast<std::int16_t>(state.timeLimit / 1000), 10);
}

void MakeQuestion(std::int16_t /*mode: the words are the same in both modes*/, std::int16_t n) {
    // n indexes the shuffled order directly, so different n give different words as long as
    // idiomOrder holds no repeats.
    idiomWord = idioms[static_cast<std::size_t>(idiomOrder[static_cast<std::size_t>(n)])];
    idiomCells = ScrambledCells(idiomWord);
    ClearQuestion();
    ProgGames::PrintQuestionHeader(n);
    PrintText(45, 55, U"四文字言葉を完成させてください", kBlack, 18, kBold);
    answerText = kEmptyAnswer;
    state.questionPoints = 9;
    pressCount = 0;
    PrintAnswerField();
    ShowQuestion();
    // All captions are set before the first button is shown, so no button appears with a character
    // of the previous word.
    for (std::size_t k = 0; k < idiomCells.size(); ++k) SetButtonCaption(CharacterButton(k), idiomCells[k]);
    for (std::size_t k = 0; k < idiomCells.size(); ++k) SetButtonState(CharacterButton(k), kShown);
}

void Judge() {
    const std::int16_t button = FrmMain::pressedButton;
    // Only the four character buttons are offered during a question.
    if (button < kFirstButton || button >= kFirstButton + 4 || pressCount >= kPressesPerQuestion) return;
    // pressCount is still the number of earlier presses, so it is the place to fill: button 5 as
    // the second press puts idiomCells[2] in place 1.
    answerText = WithCharacterPlaced(answerText, pressCount, idiomCells[static_cast<std::size_t>(button - kFirstButton)]);
    FillCanvasBox(160, 130, 310, 170, kWhite);
    PrintAnswerField();
    ShowQuestion();
    // A used button is disabled, so each cell can be placed once.
    SetButtonState(button, kDisabled);
    ++pressCount;
    if (pressCount < kPressesPerQuestion) return;
    // The texts are compared, not the buttons, so in a word with a repeated character either of
    // its buttons will do.
    ProgGames::AnswerFeedback(state, answerText == idiomWord, 180, 100);
}

void Grade() { ProgMain::GradeTimed(ProgMain::kLadderGame1And3, state.correctCount, state.timeLeft, state.score); }

}  // namespace ProgGame3
