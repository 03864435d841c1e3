// Grading of one game: the time bonus, the game's grade ladder and the result screen.
#pragma once

#include <array>
#include <cstdint>

#include "base/Text.h"

namespace ProgMain {

struct GradeBand {
    std::int16_t low;  // both bounds inclusive
    std::int16_t high;
    Text gradeText;    // always three characters
    std::int16_t commentLevel;
};

// The eight bands from "SSS" down to "  E"; any other score is "  F", level 3.
using GradeLadder = std::array<GradeBand, 8>;

extern const GradeLadder kLadderGame1And3;
extern const GradeLadder kLadderGame2;
extern const GradeLadder kLadderGame4;

struct GradeResult {
    Text gradeText;
    std::int16_t commentLevel;
};

GradeResult LookUpGrade(const GradeLadder& ladder, std::int16_t score);

// The bonus for the time left: its whole seconds, at most 10, none without a right answer.
std::int16_t TimeBonus(std::int32_t timeLeftMs, std::int16_t correctCount);

// Grade of a timed game: adds the bonus to score and shows the result screen.
void GradeTimed(const GradeLadder& ladder, std::int16_t correctCount, std::int32_t timeLeftMs, std::int16_t& score);
// Grade of the untimed game: no bonus, "---" for the time.
void GradeUntimed(const GradeLadder& ladder, std::int16_t correctCount, std::int16_t score);

}  // namespace ProgMain
