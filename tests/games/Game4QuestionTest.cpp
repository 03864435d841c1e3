/*
 * Checks how the odd-symbol game builds its questions, without any window. A question starts from
 * RowOf, which fixes the numbers of kinds and copies, and from ShuffledSymbolOrder, whose entry 1
 * names the odd kind. FilledGrid lays the symbols out in that order, ScrambledGrid mixes the
 * cells, and AnswerButtonFor takes the right button from the same order. Random draws come from
 * one seeded sequence shared by these steps, so the tests seed it first and also pin how many
 * numbers are drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "base/Random.h"
#include "games/Game4Question.h"

namespace {

using ProgGame4::QuestionRow;
using ProgGame4::SymbolGrid;
using ProgGame4::SymbolOrder;

// A grid cell stores a position in this table, with 0 for an empty cell, so moving an entry would
// change the meaning of every grid. The size is asserted first to keep the loop inside the table.
TEST(Game4Symbols, AreTheTenKindsAfterAnEmptyCellOfTwoBlanks) {
    const char32_t* const expected[] = {U"  ", U"○", U"◎", U"△", U"▽", U"◇", U"☆", U"＃", U"＄", U"％", U"＆"};
    ASSERT_EQ(ProgGame4::kSymbolTable.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(std::u32string(ProgGame4::kSymbolTable[i]), expected[i]) << i;
    }
    // Full-width signs, not their ASCII neighbours.
    EXPECT_EQ(ProgGame4::kSymbolTable[7][0], U'\uFF03');
    EXPECT_EQ(ProgGame4::kSymbolTable[10][0], U'\uFF06');
}

TEST(Game4QuestionRows, FollowTheModeAndTheQuestionNumber) {
    struct Case {
        std::int16_t mode, n;
        QuestionRow row;
        int filled;
    };
    // Each row reads ordinary kinds, ordinary copies, odd copies, points. The filled cells are
    // kinds × copies + odd copies: 2 × 1 + 2 = 4 for the first row and 4 × 3 + 4 = 16, the whole
    // grid, for the last. Odd and ordinary copies differ in each row; if they were equal, no kind
    // would stand out.
    const Case cases[] = {
        {0, 0, {2, 1, 2, 3}, 4},   {0, 1, {2, 1, 2, 3}, 4},   {0, 2, {2, 2, 3, 7}, 7},   {0, 3, {2, 2, 3, 7}, 7},
        {0, 4, {4, 2, 1, 10}, 9},  {0, 5, {4, 2, 1, 10}, 9},  {0, 6, {3, 2, 3, 10}, 9},  {0, 7, {3, 2, 3, 10}, 9},
        {0, 8, {2, 3, 4, 15}, 10}, {0, 9, {2, 3, 4, 15}, 10}, {1, 0, {4, 2, 1, 4}, 9},   {1, 1, {3, 2, 3, 4}, 9},
        {1, 2, {2, 3, 4, 7}, 10},  {1, 3, {4, 2, 3, 8}, 11},  {1, 4, {5, 2, 1, 8}, 11},  {1, 5, {4, 3, 1, 10}, 13},
        {1, 6, {5, 2, 3, 10}, 13}, {1, 7, {6, 2, 3, 12}, 15}, {1, 8, {7, 2, 1, 12}, 15}, {1, 9, {4, 3, 4, 15}, 16},
    };
    for (const Case& c : cases) {
        const QuestionRow row = ProgGame4::RowOf(c.mode, c.n);
        EXPECT_EQ(row.ordinaryKinds, c.row.ordinaryKinds) << c.mode << "/" << c.n;
        EXPECT_EQ(row.ordinaryCopies, c.row.ordinaryCopies) << c.mode << "/" << c.n;
        EXPECT_EQ(row.oddCopies, c.row.oddCopies) << c.mode << "/" << c.n;
        EXPECT_EQ(row.points, c.row.points) << c.mode << "/" << c.n;
        EXPECT_EQ(ProgGame4::FilledCells(row), c.filled) << c.mode << "/" << c.n;
    }
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        int total = 0;
        // Practice adds up to 2 × (3 + 7 + 10 + 10 + 15) = 90 and scanning to 4 + 4 + 7 + 8 + 8 +
        // 10 + 10 + 12 + 12 + 15 = 90, so a change to one row's points needs a balancing change in
        // another.
        for (std::int16_t n = 0; n < 10; ++n) total += ProgGame4::RowOf(mode, n).points;
        EXPECT_EQ(total, 90) << "mode " << mode;
    }
}

// The kinds counted on a grid, by symbol index 0..10.
std::array<int, 11> Counts(const SymbolGrid& grid) {
    std::array<int, 11> counts{};
    for (const std::int16_t cell : grid) {
        EXPECT_GE(cell, 0);
        EXPECT_LE(cell, 10);
        // Each cell adds to one slot, so the counts sum to 16, with the empty cells at index 0.
        ++counts[static_cast<std::size_t>(cell)];
    }
    return counts;
}

TEST(Game4Grids, HoldTheRowsCountsOfTheOddAndOrdinaryKindsInEveryQuestion) {
    ProgMain::Randomize(20240611);
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        for (std::int16_t n = 0; n < 10; ++n) {
            const QuestionRow row = ProgGame4::RowOf(mode, n);
            const SymbolOrder order = ProgGame4::ShuffledSymbolOrder();
            ASSERT_EQ(order[0], 0);
            // Sorting a copy must give exactly 0 to 10; a lost or doubled symbol would break the
            // equality. The order itself stays as drawn for the grid below.
            SymbolOrder sorted = order;
            std::sort(sorted.begin(), sorted.end());
            SymbolOrder identity{};
            std::iota(identity.begin(), identity.end(), std::int16_t{0});
            ASSERT_EQ(sorted, identity) << "not a permutation";

            const auto counts = Counts(ProgGame4::ScrambledGrid(ProgGame4::FilledGrid(row, order)));
            SCOPED_TRACE(testing::Message() << "mode " << mode << " question " << n + 1);
            EXPECT_EQ(counts[static_cast<std::size_t>(order[1])], row.oddCopies);
            for (std::size_t k = 2; k < order.size(); ++k) {
                // Entries 2 to ordinaryKinds + 1 are the ordinary kinds and later ones stay off
                // the grid. With 2 ordinary kinds, entries 2 and 3 are expected on the grid and
                // entries 4 to 10 not at all.
                const int expected = k <= static_cast<std::size_t>(row.ordinaryKinds) + 1 ? row.ordinaryCopies : 0;
                EXPECT_EQ(counts[static_cast<std::size_t>(order[k])], expected) << "entry " << k;
            }
            EXPECT_EQ(counts[0], 16 - ProgGame4::FilledCells(row));
            // The empty cell has no button, so button numbers run one behind symbol numbers: odd
            // symbol 7 belongs to button 6.
            EXPECT_EQ(ProgGame4::AnswerButtonFor(order), order[1] - 1);
        }
    }
}

TEST(Game4Grids, AreFilledInOrderBeforeTheScramble) {
    // Written by hand, with no draws. Entry 1 holds 7 and entry 2 holds 3, so code that mixed up
    // an entry's position with the symbol in it would give a different grid.
    const SymbolOrder order{0, 7, 3, 10, 1, 2, 4, 5, 6, 8, 9};
    // Practice question 1: the odd kind twice, then two kinds once each.
    EXPECT_EQ(ProgGame4::FilledGrid(ProgGame4::RowOf(0, 0), order),
              (SymbolGrid{7, 7, 3, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Scanning question 10 fills every cell: four of the odd kind, four kinds three times.
    EXPECT_EQ(ProgGame4::FilledGrid(ProgGame4::RowOf(1, 9), order),
              (SymbolGrid{7, 7, 7, 7, 3, 3, 3, 10, 10, 10, 1, 1, 1, 2, 2, 2}));
}

// The draws written out step by step: entries 1 + floor(10 r) for the order, cells
// floor(16 r) for the grid, both drawn again while they are equal.
std::pair<int, int> TwoDifferent(int m) {
    while (true) {
        const int a = static_cast<int>(std::floor(ProgMain::Rnd() * m));
        const int b = static_cast<int>(std::floor(ProgMain::Rnd() * m));
        // An equal pair is dropped as a whole, so each round costs two draws. Redrawing only the
        // second number would shift all later draws.
        if (a != b) return {a, b};
    }
}

TEST(Game4Grids, UseFortyExchangesOfTheOrderAndAHundredOfTheCells) {
    const QuestionRow row = ProgGame4::RowOf(1, 7);
    for (const std::uint64_t seed : {1u, 77u, 4242u}) {
        ProgMain::Randomize(seed);
        SymbolOrder expectedOrder{};
        std::iota(expectedOrder.begin(), expectedOrder.end(), std::int16_t{0});
        for (int i = 0; i < 40; ++i) {
            const auto [a, b] = TwoDifferent(10);
            // The draw gives 0 to 9 and the added 1 turns it into entries 1 to 10, so entry 0, the
            // empty cell, never moves.
            std::swap(expectedOrder[static_cast<std::size_t>(a + 1)], expectedOrder[static_cast<std::size_t>(b + 1)]);
        }
        SymbolGrid expectedGrid = ProgGame4::FilledGrid(row, expectedOrder);
        for (int i = 0; i < 100; ++i) {
            const auto [a, b] = TwoDifferent(16);
            std::swap(expectedGrid[static_cast<std::size_t>(a)], expectedGrid[static_cast<std::size_t>(b)]);
        }
        // One draw beyond the exchanges serves as a fingerprint of the generator's position.
        const double nextDraw = ProgMain::Rnd();

        // Seeding again restarts the same sequence. The order must be drawn before the grid here
        // as well, since both take their numbers from it.
        ProgMain::Randomize(seed);
        const SymbolOrder order = ProgGame4::ShuffledSymbolOrder();
        const SymbolGrid grid = ProgGame4::ScrambledGrid(ProgGame4::FilledGrid(row, order));
        EXPECT_EQ(order, expectedOrder) << "seed " << seed;
        EXPECT_EQ(grid, expectedGrid) << "seed " << seed;
        EXPECT_EQ(ProgMain::Rnd(), nextDraw) << "seed " << seed << ": a different number of draws";
    }
}

TEST(Game4Grids, SpreadTheOddKindOverAllTenKindsAndTheSymbolsOverAllCells) {
    ProgMain::Randomize(99);
    std::array<int, 11> oddKinds{};
    std::array<int, 16> filledAt{};
    // Over 300 questions a kind should be odd about 30 times, and a cell should be filled about
    // 300 × 4 / 16 = 75 times. The bounds below are far looser, and the fixed seed makes the
    // result repeat.
    for (int question = 0; question < 300; ++question) {
        const SymbolOrder order = ProgGame4::ShuffledSymbolOrder();
        ++oddKinds[static_cast<std::size_t>(order[1])];
        const SymbolGrid grid = ProgGame4::ScrambledGrid(ProgGame4::FilledGrid(ProgGame4::RowOf(0, 0), order));
        for (std::size_t cell = 0; cell < grid.size(); ++cell) filledAt[cell] += grid[cell] != 0;
    }
    EXPECT_EQ(oddKinds[0], 0);
    for (std::size_t kind = 1; kind <= 10; ++kind) EXPECT_GT(oddKinds[kind], 0) << "kind " << kind;
    // Four filled cells out of sixteen land everywhere, the last cell too.
    for (std::size_t cell = 0; cell < filledAt.size(); ++cell) {
        EXPECT_GT(filledAt[cell], 0) << "cell " << cell;
        // A cell filled in all 300 questions would be one the scramble never empties.
        EXPECT_LT(filledAt[cell], 300) << "cell " << cell;
    }
}

}  // namespace
