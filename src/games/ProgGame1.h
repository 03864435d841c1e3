// Game 1, calculation comparison: is the sum smaller than, equal to or greater than
// the number on the right?
#pragma once

#include <array>
#include <cstdint>

#include "games/GameFrame.h"

namespace ProgGame1 {

// One question's shape: how many operands, whether the third is subtracted, the
// target number and the points.
struct QuestionType {
    int operandCount;
    bool subtractThird;
    std::int16_t target;
    std::int16_t points;
};

QuestionType TypeOf(std::int16_t mode, std::int16_t n);

// The expression text for operands a..d of a type, with its five-character tail.
ProgMain::Text ExpressionText(const QuestionType& type, const std::array<std::int16_t, 4>& values);
// 1 when the result is smaller than the target, 2 when equal, 3 when greater.
std::int16_t AnswerCode(const QuestionType& type, const std::array<std::int16_t, 4>& values);

inline ProgGames::GameState state;
inline std::array<std::int16_t, 4> operands{};
inline ProgMain::Text expressionText;
inline std::int16_t answerCode = 0;

std::int16_t Play();
void Explain();
void MakeQuestion(std::int16_t mode, std::int16_t n);
void Judge();
void Grade();

}  // namespace ProgGame1
