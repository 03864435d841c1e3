/*
 * Checks the word list of the four-character idiom game and the functions that shuffle it,
 * scramble a word into cells and fill in the answer. The shuffles are judged by parity as well as
 * by content: each exchange of two different places turns an even order into an odd one or back,
 * so the parity shows whether the number of exchanges was odd or even. Tests that draw at random
 * seed the shared generator first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "base/Random.h"
#include "games/Game3Question.h"
#include "games/Game3Words.h"

namespace {

using ProgGame3::IdiomCells;
using ProgGame3::kIdiomList;
using ProgMain::Text;

// 0 for an even permutation, 1 for an odd one.
template <std::size_t N>
int Parity(const std::array<std::int16_t, N>& permutation) {
    std::array<bool, N> seen{};
    int cycles = 0;
    for (std::size_t start = 0; start < N; ++start) {
        if (seen[start]) continue;
        ++cycles;
        for (std::size_t i = start; !seen[i]; i = static_cast<std::size_t>(permutation[i])) seen[i] = true;
    }
    return static_cast<int>(N - static_cast<std::size_t>(cycles)) % 2;
}

// Where each cell's character stood in a word of four different characters.
std::array<std::int16_t, 4> Origins(const Text& word, const IdiomCells& cells) {
    std::array<std::int16_t, 4> origins{};
    // find returns the first match, so a repeated character would give the same origin twice. That
    // is why only words of four different characters are passed in.
    for (std::size_t k = 0; k < cells.size(); ++k) origins[k] = static_cast<std::int16_t>(word.find(cells[k]));
    return origins;
}

TEST(Game3Words, AreOneHundredSixtyDistinctFourCharacterEntries) {
    std::set<std::u32string_view> distinct(kIdiomList.begin(), kIdiomList.end());
    EXPECT_EQ(distinct.size(), 160u);
    for (std::size_t i = 0; i < kIdiomList.size(); ++i) EXPECT_EQ(kIdiomList[i].size(), 4u) << i;
}

TEST(Game3Words, StandInTheirFixedPlaces) {
    // The samples include both ends of the list. A word inserted or removed in the middle shifts
    // the later ones and shows up here, which the count of distinct words would not reveal if the
    // total stayed at 160.
    const std::map<std::size_t, std::u32string_view> places = {
        {0, U"一石二鳥"},  {9, U"四書五経"},   {16, U"絶体絶命"},  {44, U"傍目八目"},  {65, U"玉石混淆"},
        {99, U"佳人薄命"}, {128, U"吹奏楽部"}, {132, U"生々流転"}, {141, U"跳梁跋扈"}, {159, U"苦心惨憺"},
    };
    for (const auto& [index, word] : places) EXPECT_EQ(kIdiomList[index], word) << index;
    // The iteration mark, not a repeat of "生".
    EXPECT_EQ(kIdiomList[132][1], U'\u3005');
}

TEST(Game3Words, FifteenHoldOneCharacterTwice) {
    std::vector<std::u32string_view> repeating;
    for (const std::u32string_view word : kIdiomList) {
        // A set drops repeats, so fewer than four members means a character occurs twice. "生々流転"
        // is not among them, since the iteration mark is a character of its own.
        if (std::set<char32_t>(word.begin(), word.end()).size() < 4) repeating.push_back(word);
    }
    const std::vector<std::u32string_view> expected = {
        U"絶体絶命", U"以心伝心", U"傍目八目", U"右往左往", U"四苦八苦", U"自問自答", U"自画自賛", U"適材適所",
        U"一切合切", U"一汁一菜", U"三者三様", U"九分九厘", U"不眠不休", U"不老不死", U"不撓不屈",
    };
    EXPECT_EQ(repeating, expected);
}

TEST(Game3WordOrder, IsAnOddPermutationFreshForEveryGame) {
    ProgMain::Randomize(7);
    std::set<ProgGame3::IdiomOrder> orders;
    for (int game = 0; game < 30; ++game) {
        const ProgGame3::IdiomOrder order = ProgGame3::ShuffledIdiomOrder();
        std::array<std::int16_t, 160> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Asserted before Parity, which follows the entries as indices.
        for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], static_cast<std::int16_t>(i));
        EXPECT_EQ(Parity(order), 1) << "game " << game;
        orders.insert(order);
    }
    // The generator is seeded once, not per game, so the thirty orders must differ from one
    // another.
    EXPECT_EQ(orders.size(), 30u);
}

TEST(Game3Cells, AreAnEvenPermutationOfTheWordReachingEveryEvenOrder) {
    ProgMain::Randomize(11);
    const Text word = U"一石二鳥";
    std::set<std::array<std::int16_t, 4>> reached;
    for (int draw = 0; draw < 600; ++draw) {
        const auto origins = Origins(word, ProgGame3::ScrambledCells(word));
        ASSERT_EQ(Parity(origins), 0) << "draw " << draw;
        reached.insert(origins);
    }
    // Half of the 24 orders are even; the word's own order among them.
    EXPECT_EQ(reached.size(), 12u);
    EXPECT_TRUE(reached.count({0, 1, 2, 3}));
}

TEST(Game3Cells, KeepBothCopiesOfARepeatedCharacter) {
    ProgMain::Randomize(3);
    for (const Text& word : {Text(U"自問自答"), Text(U"生々流転"), Text(U"不撓不屈")}) {
        for (int draw = 0; draw < 20; ++draw) {
            const IdiomCells cells = ProgGame3::ScrambledCells(word);
            Text joined;
            for (const Text& cell : cells) {
                ASSERT_EQ(cell.size(), 1u);
                joined += cell;
            }
            // Sorting both sides compares the characters with their counts, so losing one "自" of
            // "自問自答" would be noticed. A set would hide it.
            std::sort(joined.begin(), joined.end());
            Text sortedWord = word;
            std::sort(sortedWord.begin(), sortedWord.end());
            EXPECT_EQ(joined, sortedWord);
        }
    }
}

TEST(Game3AnswerField, TakesEachCharacterAtItsPlace) {
    struct Case {
        Text answer;
        std::int16_t place;
        Text cell;
        Text placed;
    };
    // Places count from 0, and the other characters must stay as they are. The fourth case
    // completes "一石鳥二", which is not the idiom: the function places what it is given without
    // judging it.
    const Case cases[] = {
        {U"？？？？", 0, U"一", U"一？？？"},
        {U"一？？？", 1, U"石", U"一石？？"},
        {U"一石？？", 2, U"鳥", U"一石鳥？"},
        {U"一石鳥？", 3, U"二", U"一石鳥二"},
        {U"生？？？", 1, U"々", U"生々？？"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgGame3::WithCharacterPlaced(c.answer, c.place, c.cell), c.placed);
    EXPECT_EQ(ProgGame3::kEmptyAnswer, Text(4, U'\uFF1F'));
}

}  // namespace
