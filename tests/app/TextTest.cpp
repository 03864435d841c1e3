/*
 * Checks the number and layout helpers against fixed tables: padding to three characters, centring
 * a text by its length, and the rounding rule the centring relies on.
 */
#include <gtest/gtest.h>

#include "base/Text.h"

namespace {

using ProgMain::Text;

TEST(ThreeCharField, PadsOnTheLeftAndKeepsTheLastThreeCharacters) {
    const std::pair<int, Text> cases[] = {{0, U"  0"}, {7, U"  7"}, {10, U" 10"}, {100, U"100"}, {1234, U"234"}};
    for (const auto& [number, field] : cases) EXPECT_EQ(ProgMain::ThreeCharField(number), field) << number;
}

TEST(CentredX, RoundsHalvesToTheEvenNeighbour) {
    // 230 - n / 2 * 25 for titles and expressions of n characters.
    const std::pair<std::size_t, int> cases[] = {{4, 180}, {5, 168}, {6, 155}, {7, 142}, {10, 105}, {14, 55}, {18, 5}};
    // Odd lengths land on a half: 5 characters give 167.5, which goes up to 168, and 7 give 142.5,
    // which goes down to 142.
    for (const auto& [characters, x] : cases) EXPECT_EQ(ProgMain::CentredX(characters), x) << characters;
}

TEST(RoundHalfEven, SendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(ProgMain::RoundHalfEven(167.5), 168);
    EXPECT_EQ(ProgMain::RoundHalfEven(142.5), 142);
    EXPECT_EQ(ProgMain::RoundHalfEven(-0.5), 0);
    EXPECT_EQ(ProgMain::RoundHalfEven(-1.5), -2);
    EXPECT_EQ(ProgMain::RoundHalfEven(2.4), 2);
    EXPECT_EQ(ProgMain::RoundHalfEven(2.6), 3);
}

}  // namespace
