// The frame that all four games run in: rules, count-down, ten questions under a
// time budget carried from question to question, the end notice and the grade.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/Text.h"

namespace ProgGames {

using ProgMain::Text;

// The frame's variables; each game module keeps its own set.
struct GameState {
    std::int32_t timeLimit = 0;
    std::int32_t timeLeft = 0;
    std::int16_t questionCount = 0;
    std::int16_t questionNo = 0;
    std::int16_t score = 0;
    std::int16_t correctCount = 0;
    std::int16_t questionPoints = 0;
    std::uint32_t startTick = 0;
    std::int32_t remainingMs = 0;
};

// What a game tells the frame about itself.
struct GameDescription {
    Text title;
    // Time budgets in milliseconds by mode; 0 for the untimed game.
    std::int32_t practiceTimeLimit = 0;
    std::int32_t scanTimeLimit = 0;
    // Captions the frame puts on buttons before the count-down.
    std::vector<std::pair<std::int16_t, Text>> captionsBeforeCountDown;
    // Answer buttons greyed at the end; with onlyVisibleAnswerButtons only those shown then.
    std::vector<std::int16_t> answerButtons;
    bool onlyVisibleAnswerButtons = false;
    std::int16_t endNoticeX = 150;

    std::function<void()> setUp;  // optional, before anything is shown
    std::function<void()> explain;
    std::function<void(std::int16_t mode, std::int16_t n)> makeQuestion;
    std::function<void()> judge;  // once per press
    // True once the question on screen has had all its presses; absent: one press.
    std::function<bool()> questionComplete;
    std::function<void()> grade;
};

// Runs one game; -1 when the player backed out on the rules screen, else the score.
std::int16_t Play(const GameDescription& game, GameState& state);

// The timed wait for one press; false when the budget ran out (timeLeft is then 0).
bool WaitForTimedAnswer(GameState& state);

// Milliseconds from a remaining count of ms until the timer display next changes.
std::int32_t MsUntilTimerChange(std::int32_t remainingMs);

// "第 N 問" at the top-left of the canvas for the 0-based question number.
void PrintQuestionHeader(std::int16_t questionNo);

// The shared feedback after a question has been answered: sound, mark, points and a
// one-second pause. drawRightAnswer, if given, runs after the mark of a wrong answer.
void AnswerFeedback(GameState& state, bool right, std::int16_t markX, std::int16_t markY,
                    const std::function<void()>& drawRightAnswer = {});

}  // namespace ProgGames
