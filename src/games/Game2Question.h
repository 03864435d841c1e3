// Number memory as data: which numbers are flashed, which eight go on the buttons
// and which place is asked. Nothing here draws.
#pragma once

#include <array>
#include <cstdint>

namespace ProgGame2 {

// The numbers 10 to 49, each once; the first shownCount are flashed in order.
using NumberSequence = std::array<std::int16_t, 40>;
// The captions of buttons 1 to 8, ascending.
using ButtonNumbers = std::array<std::int16_t, 8>;

// How many numbers a question flashes and what it is worth.
struct QuestionSet {
    std::int16_t shownCount;
    std::int16_t points;
};

QuestionSet SetOf(std::int16_t mode, std::int16_t n);

// 10 to 49 scrambled by forty exchanges of two different places.
NumberSequence ShuffledSequence();

// The first eight numbers of the sequence, sorted ascending by exchange.
ButtonNumbers SortedButtonNumbers(const NumberSequence& sequence);

struct Question {
    NumberSequence sequence{};
    QuestionSet set{};
    ButtonNumbers buttonNumbers{};
    std::int16_t askedPosition = 0;  // 1-based place among the flashed numbers
    std::int16_t askedNumber = 0;    // the right answer
};

// Question n of the mode, drawn from the random source: the shuffle first, then the
// asked place.
Question BuildQuestion(std::int16_t mode, std::int16_t n);

}  // namespace ProgGame2
