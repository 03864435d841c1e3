// The lines of a recorded timeline: what they are written as, and what is read back
// from them, a line that breaks the format reading as no entry at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TimelineFormat.h"

namespace {

namespace format = fake::timeline_format;

// Eight columns are a minimum, not a limit: 123456789 has nine digits, so the entry moves one
// column to the right and the time is not cut. A screen number is filled up with zeros, 7 becoming
// 007.
TEST(TimelineFormatTest, ALineIsEightColumnsOfTimeTwoSpacesAndTheEntry) {
    EXPECT_EQ(format::Line(0, "screen screen-000.png"), "       0  screen screen-000.png");
    EXPECT_EQ(format::Line(359905, "labels [] [||]"), "  359905  labels [] [||]");
    EXPECT_EQ(format::Line(123456789, "x"), "123456789  x");
    EXPECT_EQ(format::ScreenEntry(7), "screen screen-007.png");
}

// Both readers get the same line, so each row also shows where they differ: a labels line has a
// time but no screen file. The padding is not needed for reading, as "250" at the start of a line
// is accepted, while exactly the separator and a plain number within 32 bits are insisted on.
TEST(TimelineFormatTest, TimesAndScreensAreReadOnlyFromLinesOfTheFormat) {
    const struct {
        const char* line;
        std::optional<std::uint32_t> ms;
        std::optional<std::string> screen;
    } cases[] = {
        {"       0  screen screen-000.png", 0, "screen-000.png"},
        {"  359905  screen screen-050.png", 359905, "screen-050.png"},
        {"     250  labels [] [||]", 250, std::nullopt},
        {"     250  screen ", 250, ""},
        {"250  screen screen-001.png", 250, "screen-001.png"},
        {"     250 screen screen-001.png", std::nullopt, std::nullopt},  // one space
        {"     250screen screen-001.png", std::nullopt, std::nullopt},   // none
        {"     250\tscreen screen-001.png", std::nullopt, std::nullopt},
        {"     2x0  screen screen-001.png", std::nullopt, std::nullopt},
        {"      -1  screen screen-001.png", std::nullopt, std::nullopt},
        {"4294967296  screen screen-001.png", std::nullopt, std::nullopt},  // over 32 bits
        {"screen screen-001.png", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"        ", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(format::TimeOf(c.line), c.ms);
        EXPECT_EQ(format::ScreenFileOf(c.line), c.screen);
    }
}

// Number and file name map one to one. Three digits are the least, so 7 must be written 007, and
// zeros beyond that are refused: 0042 is not a second name for 42.
TEST(TimelineFormatTest, OnlyTheOneSpellingOfAScreenFileHasANumber) {
    const struct {
        const char* file;
        std::optional<std::size_t> number;
    } cases[] = {
        {"screen-000.png", 0}, {"screen-042.png", 42}, {"screen-1234.png", 1234}, {"screen-7.png", std::nullopt},
        {"screen-0042.png", std::nullopt}, {"screen-042.PNG", std::nullopt}, {"shot-042.png", std::nullopt},
        {"screen-.png", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(format::ScreenNumber(c.file), c.number);
        // The way back from number to name is checked where a number is expected; the other rows
        // hold an empty optional, which must not be dereferenced.
        if (c.number) {
            EXPECT_EQ(format::ScreenFile(*c.number), c.file);
        }
    }
}

}  // namespace
