/*
 * Checks how a question of the number memory game is drawn up, with no window involved: the points
 * table, the sorting of the button numbers, and whole questions built from a seeded generator.
 * BuildQuestion takes its randomness from the shared ProgMain generator, so the tests that build
 * questions call Randomize first and see the same draws on each run. The last test replays those
 * draws by hand, then seeds again and compares, which pins both the order and the number of Rnd
 * calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <set>

#include "base/Random.h"
#include "games/Game2Question.h"

namespace {

using ProgGame2::BuildQuestion;
using ProgGame2::ButtonNumbers;
using ProgGame2::NumberSequence;
using ProgGame2::Question;
using ProgGame2::SetOf;

TEST(Game2QuestionSets, FlashMoreNumbersForMorePointsAndAddUpToOneHundred) {
    // shownCount and points of questions 1 to 10, by mode.
    const std::array<std::array<std::pair<int, int>, 10>, 2> expected{{
        {{{3, 6}, {3, 6}, {3, 6}, {3, 6}, {4, 11}, {4, 11}, {4, 11}, {4, 11}, {5, 16}, {5, 16}}},
        {{{3, 5}, {4, 8}, {4, 8}, {4, 8}, {5, 10}, {5, 10}, {5, 10}, {6, 13}, {6, 13}, {7, 15}}},
    }};
    for (std::int16_t mode = 0; mode <= 1; ++mode) {
        int total = 0;
        for (std::int16_t n = 0; n < 10; ++n) {
            const auto set = SetOf(mode, n);
            const auto [count, points] = expected[static_cast<std::size_t>(mode)][static_cast<std::size_t>(n)];
            EXPECT_EQ(set.shownCount, count) << "mode " << mode << " question " << n + 1;
            EXPECT_EQ(set.points, points) << "mode " << mode << " question " << n + 1;
            total += set.points;
        }
        // The sums are 4×6 + 4×11 + 2×16 for mode 0 and 5 + 3×8 + 3×10 + 2×13 + 15 for mode 1.
        // Changing one entry means balancing another, or a perfect game no longer scores 100.
        EXPECT_EQ(total, 100) << "mode " << mode;
    }
}

TEST(Game2ButtonNumbers, AreTheFirstEightOfTheSequenceAscending) {
    struct Case {
        std::array<std::int16_t, 8> firstEight;
        ButtonNumbers sorted;
    };
    const Case cases[] = {
        {{49, 48, 47, 46, 45, 44, 43, 42}, {42, 43, 44, 45, 46, 47, 48, 49}},
        {{10, 11, 12, 13, 14, 15, 16, 17}, {10, 11, 12, 13, 14, 15, 16, 17}},
        {{33, 12, 47, 10, 25, 38, 19, 41}, {10, 12, 19, 25, 33, 38, 41, 47}},
        // The smallest last and the largest first: every pass has to reach the end.
        {{49, 20, 30, 40, 21, 31, 41, 10}, {10, 20, 21, 30, 31, 40, 41, 49}},
    };
    for (const Case& c : cases) {
        NumberSequence sequence{};
        std::iota(sequence.begin(), sequence.end(), std::int16_t{10});
        // The rest of the sequence must not leak onto the buttons.
        std::fill(sequence.begin() + 8, sequence.end(), std::int16_t{0});
        // The zeros behind the eight are smaller than the button numbers, so a sort that took in
        // the whole sequence would bring them to the front and fail the comparison.
        std::copy(c.firstEight.begin(), c.firstEight.end(), sequence.begin());
        EXPECT_EQ(ProgGame2::SortedButtonNumbers(sequence), c.sorted);
    }
}

TEST(Game2Questions, HoldEveryNumberOnceAndTheAskedNumberOnItsButton) {
    for (const std::uint64_t seed : {1u, 12345u, 987654321u}) {
        ProgMain::Randomize(seed);
        for (std::int16_t mode = 0; mode <= 1; ++mode) {
            for (std::int16_t n = 0; n < 10; ++n) {
                const Question q = BuildQuestion(mode, n);
                SCOPED_TRACE(testing::Message() << "seed " << seed << " mode " << mode << " question " << n + 1);
                NumberSequence sorted = q.sequence;
                std::sort(sorted.begin(), sorted.end());
                // Once sorted, place i must hold i + 10, so the forty places hold 10 to 49 with no
                // gap and no duplicate. The decoy count further down relies on the numbers being
                // distinct.
                for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], static_cast<int>(i) + 10);

                EXPECT_TRUE(std::is_sorted(q.buttonNumbers.begin(), q.buttonNumbers.end()));
                // Given just the start of the second range, is_permutation reads as many elements
                // as there are buttons, so the comparison is with the first eight of the sequence.
                EXPECT_TRUE(std::is_permutation(q.buttonNumbers.begin(), q.buttonNumbers.end(), q.sequence.begin()));

                // askedPosition counts from 1. The bounds are asserted before it is turned into an
                // index, since a 0 would point in front of the sequence.
                ASSERT_GE(q.askedPosition, 1);
                ASSERT_LE(q.askedPosition, q.set.shownCount);
                EXPECT_EQ(q.askedNumber, q.sequence[static_cast<std::size_t>(q.askedPosition - 1)]);
                EXPECT_NE(std::find(q.buttonNumbers.begin(), q.buttonNumbers.end(), q.askedNumber),
                          q.buttonNumbers.end());

                const std::set<int> flashed(q.sequence.begin(), q.sequence.begin() + q.set.shownCount);
                const auto notFlashed = std::count_if(q.buttonNumbers.begin(), q.buttonNumbers.end(),
                                                      [&](int number) { return !flashed.contains(number); });
                // Buttons whose numbers did not flash are decoys: 3 flashed numbers leave 5 of
                // them, 7 leave 1.
                EXPECT_EQ(notFlashed, 8 - q.set.shownCount);
            }
        }
    }
}

TEST(Game2Questions, AreScrambledAndAskEveryPlace) {
    ProgMain::Randomize(2024);
    std::set<int> firstNumbers;
    std::set<int> askedPlaces;
    for (int i = 0; i < 300; ++i) {
        const Question q = BuildQuestion(1, 9);  // seven numbers flashed
        firstNumbers.insert(q.sequence[0]);
        askedPlaces.insert(q.askedPosition);
    }
    // If all forty numbers are equally likely, each comes first about 7.5 times in 300 questions,
    // so a bound of 30 leaves room for chance. The seven places come up about 43 times each, so
    // all of them are required.
    EXPECT_GT(firstNumbers.size(), 30u);
    EXPECT_EQ(askedPlaces, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

// The draws a question makes: forty exchanges of two different places, drawn again
// while equal, then the asked place from the next number. A question that draws more
// or fewer changes every question after it.
TEST(Game2Questions, DrawFortyExchangesOfDifferentPlacesThenTheAskedPlace) {
    int redraws = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        ProgMain::Randomize(seed);
        NumberSequence expected{};
        std::iota(expected.begin(), expected.end(), std::int16_t{10});
        for (int exchange = 0; exchange < 40; ++exchange) {
            for (;;) {
                // Scaling by 40 and truncating gives a place from 0 to 39; a draw of 0.5 gives 20.
                // Both places are drawn anew after a clash, so each rejected pair uses up two
                // draws.
                const auto p = static_cast<std::size_t>(40 * ProgMain::Rnd());
                const auto q = static_cast<std::size_t>(40 * ProgMain::Rnd());
                if (p != q) {
                    std::swap(expected[p], expected[q]);
                    break;
                }
                ++redraws;
            }
        }
        // The 5 is the number of flashed numbers in mode 0, question 10, the question built below.
        // A draw of 0.5 gives 2.5, truncated to 2, so place 3.
        const auto expectedPlace = static_cast<int>(5 * ProgMain::Rnd()) + 1;
        const double next = ProgMain::Rnd();

        ProgMain::Randomize(seed);
        const Question q = BuildQuestion(0, 9);
        EXPECT_EQ(q.sequence, expected) << "seed " << seed;
        EXPECT_EQ(q.askedPosition, expectedPlace);
        // The generator must now stand where the replay left it. One draw too many or too few
        // inside BuildQuestion would give a different value here.
        EXPECT_EQ(ProgMain::Rnd(), next);
    }
    // A pair clashes about once in 40 attempts, so the 240 exchanges over six seeds should see
    // around six redraws.
    EXPECT_GT(redraws, 0) << "no seed drew the same place twice; the redraw went untested";
}

}  // namespace
