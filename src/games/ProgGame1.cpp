/*
 * Supplies the comparison game to the shared game frame: the player says whether an expression is
 * smaller than, equal to or greater than a target. MakeQuestion prepares the expression text and
 * the answer code, and Judge compares that code with the press and writes the chosen sign into the
 * same text. Both keep their data in the module's own variables, so Judge relies on the
 * MakeQuestion before it.
 */
#include "games/ProgGame1.h"

#include "base/FrmMainState.h"
#include "base/Random.h"
#include "scoring/Grade.h"
#include "stage/ProgFunction.h"

namespace ProgGame1 {

using namespace ProgFunction;
using ProgMain::Text;

// Each target is the result when every operand is 7, the middle of the range 5 to 9: 14 for two
// operands, 21 for three, and 7 + 7 - 7 = 7 with the third subtracted.
QuestionType TypeOf(std::int16_t mode, std::int16_t n) {
    if (mode == 0) {
        if (n <= 3) return {2, false, 14, 5};
        if (n <= 7) return {3, false, 21, 10};
        return {3, true, 7, 15};
    }
    if (n <= 2) return {3, false, 21, 5};
    if (n <= 5) return {3, true, 7, 8};
    if (n <= 8) return {4, false, 28, 12};
    return {4, true, 14, 15};
}

namespace {

bool Subtracted(const QuestionType& type, int index) { return type.subtractThird && index == 2; }

// The expression and the sign of the target drawn as they stand.
void DrawExpression() {
    ClearQuestion();
    ProgGames::PrintQuestionHeader(state.questionNo);
    PrintText(ProgMain::CentredX(expressionText.size()), 100, expressionText, kBlack, 36, kBold);
    ShowQuestion();
}

}  // namespace

Text ExpressionText(const QuestionType& type, const std::array<std::int16_t, 4>& values) {
    Text text = ProgMain::Digits(values[0]);
    for (int i = 1; i < type.operandCount; ++i) {
        text += Subtracted(type, i) ? U" - " : U" + ";
        text += ProgMain::Digits(values[static_cast<std::size_t>(i)]);
    }
    // Every tail is five characters, so the "?" is always fourth from the end.
    const Text target = ProgMain::Digits(type.target);
    // Target 7 gets one blank of padding and 14 gets none. Targets must stay within two digits,
    // since the unsigned subtraction would wrap around for a longer one.
    return text + U" ? " + target + Text(2 - target.size(), U' ');
}

std::int16_t AnswerCode(const QuestionType& type, const std::array<std::int16_t, 4>& values) {
    int result = values[0];
    for (int i = 1; i < type.operandCount; ++i) {
        const int operand = values[static_cast<std::size_t>(i)];
        result += Subtracted(type, i) ? -operand : operand;
    }
    // The codes 1, 2 and 3 equal the numbers of the answer buttons 11, 12 and 13 less 10, which is
    // how Judge compares them.
    if (result < type.target) return 1;
    if (result == type.target) return 2;
    return 3;
}

std::int16_t Play() {
    static const ProgGames::GameDescription game{
        .title = U"計算結果比べ",
        .practiceTimeLimit = 25000,
        .scanTimeLimit = 25000,
        .captionsBeforeCountDown = {{11, U"＜"}, {12, U"＝"}, {13, U"＞"}},
        .answerButtons = {11, 12, 13},
        .endNoticeX = 150,
        .explain = Explain,
        .makeQuestion = MakeQuestion,
        .judge = Judge,
        .grade = Grade,
    };
    return ProgGames::Play(game, state);
}

void Explain() {
    ShowRules(U"計算結果比べ", U"画面の左に数式が、右に数字が表示されます。", U"数式の結果と右の数字を比較してください。",
              U"数式の結果が小さい場合は[＜]を、", U"右の数字と一致していれば[＝]を、",
              U"数式の結果が大きい場合は[＞]のボタンを", U"押してください。", 25, 10);
}

void MakeQuestion(std::int16_t mode, std::int16_t n) {
    // All four operands are drawn even when the type uses only two or three; the surplus ones are
    // ignored.
    for (auto& operand : operands) operand = static_cast<std::int16_t>(ProgMain::RandomPosition(5) + 5);
    const QuestionType type = TypeOf(mode, n);
    expressionText = ExpressionText(type, operands);
    answerCode = AnswerCode(type, operands);
    state.questionPoints = type.points;
    DrawExpression();
    for (std::int16_t button = 11; button <= 13; ++button) SetButtonState(button, kShown);
}

void Judge() {
    const std::int16_t sign = static_cast<std::int16_t>(FrmMain::pressedButton - 10);
    // In "7 + 8 ? 14" the text has ten characters, so index 6 is the "?". Button 11 puts "<"
    // there. The length does not change, so the redrawn expression keeps its position.
    expressionText[expressionText.size() - 4] = Text(U"<=>")[static_cast<std::size_t>(sign - 1)];
    // Has to come before the feedback, because it clears the question and would wipe the mark. The
    // buttons stay greyed until the next MakeQuestion shows them again.
    DrawExpression();
    for (std::int16_t button = 11; button <= 13; ++button) SetButtonState(button, kDisabled);
    ProgGames::AnswerFeedback(state, answerCode == sign, 180, 70);
}

void Grade() { ProgMain::GradeTimed(ProgMain::kLadderGame1And3, state.correctCount, state.timeLeft, state.score); }

}  // namespace ProgGame1
