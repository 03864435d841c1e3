/*
 * Checks the scoring functions against expectations written out by hand: the grade ladders, the
 * bonus for time left and the table of ranks. The tests walk small tables of inputs and stream the
 * input into the message, so a wrong row is named and the other rows still run. The ladders and
 * the time bonus are called without any set-up, while the two rank tests call InitTables before
 * they use the shared tables, so neither leans on the other having run.
 */
#include <gtest/gtest.h>

#include "scoring/Grade.h"
#include "tables/Tables.h"

namespace {

using ProgMain::LookUpGrade;

// One score with what each ladder must give for it; games 1 and 3 share a ladder. Comment levels
// run against the score: 100 gives level 0 and 0 gives level 3.
struct LadderCase {
    std::int16_t score;
    std::u32string game13, game2, game4;
    std::int16_t level13, level2, level4;
};

TEST(GradeLadders, GiveTheGradeAndCommentLevelAtEveryBandEdge) {
    // Rows sit on both sides of a band edge, so a bound moved by one fails: in games 1 and 3, 98
    // is SSS and 97 is SS. Scores outside the ladder, 101 and -1, get F with level 3. The padding
    // to three characters is part of the expected text.
    const LadderCase cases[] = {
        {101, U"  F", U"  F", U"  F", 3, 3, 3},   {100, U"SSS", U"SSS", U"SSS", 0, 0, 0},
        {98, U"SSS", U"SSS", U"SSS", 0, 0, 0},    {97, U" SS", U"SSS", U"SSS", 0, 0, 0},
        {95, U" SS", U"SSS", U"SSS", 0, 0, 0},    {94, U"  S", U" SS", U" SS", 1, 0, 0},
        {90, U"  S", U" SS", U" SS", 1, 0, 0},    {89, U"  A", U"  S", U"  S", 1, 0, 0},
        {85, U"  A", U"  S", U"  S", 1, 0, 0},    {84, U"  A", U"  A", U"  A", 1, 1, 1},
        {80, U"  A", U"  A", U"  A", 1, 1, 1},    {79, U"  B", U"  A", U"  A", 2, 1, 1},
        {75, U"  B", U"  A", U"  A", 2, 1, 1},    {74, U"  B", U"  B", U"  B", 2, 2, 1},
        {70, U"  B", U"  B", U"  B", 2, 2, 1},    {69, U"  C", U"  B", U"  B", 2, 2, 1},
        {60, U"  C", U"  B", U"  B", 2, 2, 1},    {59, U"  D", U"  C", U"  C", 3, 2, 2},
        {50, U"  D", U"  C", U"  C", 3, 2, 2},    {49, U"  E", U"  D", U"  D", 3, 3, 2},
        {45, U"  E", U"  D", U"  D", 3, 3, 2},    {40, U"  E", U"  D", U"  D", 3, 3, 2},
        {39, U"  F", U"  E", U"  E", 3, 3, 3},    {30, U"  F", U"  E", U"  E", 3, 3, 3},
        {29, U"  F", U"  F", U"  F", 3, 3, 3},    {0, U"  F", U"  F", U"  F", 3, 3, 3},
        {-1, U"  F", U"  F", U"  F", 3, 3, 3},
    };
    for (const LadderCase& c : cases) {
        const auto game13 = LookUpGrade(ProgMain::kLadderGame1And3, c.score);
        const auto game2 = LookUpGrade(ProgMain::kLadderGame2, c.score);
        const auto game4 = LookUpGrade(ProgMain::kLadderGame4, c.score);
        EXPECT_EQ(game13.gradeText, c.game13) << c.score;
        EXPECT_EQ(game13.commentLevel, c.level13) << c.score;
        EXPECT_EQ(game2.gradeText, c.game2) << c.score;
        EXPECT_EQ(game2.commentLevel, c.level2) << c.score;
        EXPECT_EQ(game4.gradeText, c.game4) << c.score;
        EXPECT_EQ(game4.commentLevel, c.level4) << c.score;
    }
}

TEST(TimeBonus, CountsWholeSecondsUpToTenAndNeedsARightAnswer) {
    struct Case {
        std::int32_t timeLeftMs;
        std::int16_t correct, bonus;
    };
    // Seconds are cut, not rounded: 9999 ms gives 9 and 999 ms gives 0. 12900 ms gives 10 because
    // of the cap, and 25000 ms gives 0 because nothing was answered right.
    const Case cases[] = {{12900, 5, 10}, {17000, 1, 10}, {10999, 3, 10}, {9999, 3, 9},
                          {999, 2, 0},    {0, 10, 0},     {25000, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ProgMain::TimeBonus(c.timeLeftMs, c.correct), c.bonus) << c.timeLeftMs;
}

TEST(FindRank, PlacesTotalsOnTheFourteenRanks) {
    ProgMain::InitTables();
    // Totals outside the table fall back to rank 0 on both sides, so 1000 does not get the top
    // rank that 999 has.
    const std::pair<std::int16_t, std::int16_t> cases[] = {
        {-10, 0}, {0, 0},   {179, 0},  {180, 1},  {199, 1},  {200, 2},  {219, 2},  {220, 3},  {259, 4},
        {260, 5}, {299, 6}, {300, 7},  {339, 8},  {340, 9},  {359, 9},  {360, 10}, {369, 10}, {370, 11},
        {379, 11}, {380, 12}, {389, 12}, {390, 13}, {400, 13}, {999, 13}, {1000, 0}, {-11, 0}};
    for (const auto& [total, rank] : cases) EXPECT_EQ(ProgMain::FindRank(total), rank) << total;
}

TEST(RankTable, BandsJoinWithoutGapsFromMinusTenTo999) {
    ProgMain::InitTables();
    EXPECT_EQ(ProgMain::rankLow[0], -10);
    EXPECT_EQ(ProgMain::rankHigh[13], 999);
    // Starts at 1 because each low bound is held against the high bound before it.
    for (std::size_t i = 1; i < ProgMain::rankNames.size(); ++i) {
        EXPECT_EQ(ProgMain::rankLow[i], ProgMain::rankHigh[i - 1] + 1) << i;
    }
    EXPECT_EQ(ProgMain::rankNames[13], U"並行世界");
    EXPECT_EQ(ProgMain::gradeComments[3][1], U"気を取り直して次に臨みましょう。");
}

}  // namespace
