/*
 * Turns a finished game's score into a grade and passes it to the result screen. The timed path
 * first adds the bonus to the caller's score and grades the sum; the untimed path grades the score
 * as it stands. Both return only after ShowResult does.
 */
#include "scoring/Grade.h"

#include "tables/Tables.h"
#include "stage/ProgFunction.h"

namespace ProgMain {

const GradeLadder kLadderGame1And3{{
    {98, 100, U"SSS", 0}, {95, 97, U" SS", 0}, {90, 94, U"  S", 1}, {80, 89, U"  A", 1},
    {70, 79, U"  B", 2},  {60, 69, U"  C", 2}, {50, 59, U"  D", 3}, {40, 49, U"  E", 3},
}};

const GradeLadder kLadderGame2{{
    {95, 100, U"SSS", 0}, {90, 94, U" SS", 0}, {85, 89, U"  S", 0}, {75, 84, U"  A", 1},
    {60, 74, U"  B", 2},  {50, 59, U"  C", 2}, {40, 49, U"  D", 3}, {30, 39, U"  E", 3},
}};

const GradeLadder kLadderGame4{{
    {95, 100, U"SSS", 0}, {90, 94, U" SS", 0}, {85, 89, U"  S", 0}, {75, 84, U"  A", 1},
    {60, 74, U"  B", 1},  {50, 59, U"  C", 2}, {40, 49, U"  D", 2}, {30, 39, U"  E", 3},
}};

GradeResult LookUpGrade(const GradeLadder& ladder, std::int16_t score) {
    for (const GradeBand& band : ladder) {
        // The bands leave no gaps between them, but a score above 100 matches none and ends as "
        // F", just like one below the lowest band.
        if (score >= band.low && score <= band.high) return {band.gradeText, band.commentLevel};
    }
    return {U"  F", 3};
}

std::int16_t TimeBonus(std::int32_t timeLeftMs, std::int16_t correctCount) {
    auto bonus = static_cast<std::int16_t>(timeLeftMs / 1000);
    if (bonus > 10) bonus = 10;
    if (correctCount < 1) bonus = 0;
    return bonus;
}

void GradeTimed(const GradeLadder& ladder, std::int16_t correctCount, std::int32_t timeLeftMs, std::int16_t& score) {
    // The full seconds go to the screen while the bonus is capped: 12500 ms shows 12 but adds 10.
    const std::int32_t seconds = timeLeftMs / 1000;
    score = static_cast<std::int16_t>(score + TimeBonus(timeLeftMs, correctCount));
    const GradeResult grade = LookUpGrade(ladder, score);
    ProgFunction::ShowResult(correctCount, static_cast<std::int16_t>(seconds), score, grade.gradeText,
                             grade.commentLevel);
}

void GradeUntimed(const GradeLadder& ladder, std::int16_t correctCount, std::int16_t score) {
    const GradeResult grade = LookUpGrade(ladder, score);
    // A negative time tells ShowResult that there was no clock.
    ProgFunction::ShowResult(correctCount, -1, score, grade.gradeText, grade.commentLevel);
}

}  // namespace ProgMain
