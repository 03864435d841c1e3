/*
 * Builds a number memory question by shuffling 10 to 49 and using the front of that one sequence
 * for the flashed numbers, the buttons and the answer.
 */
#include "games/Game2Question.h"

#include <utility>

#include "base/Random.h"

namespace ProgGame2 {

// Later questions flash more numbers for more points. Over questions 0 to 9 both modes add up to
// 100: 24 + 44 + 32 in mode 0, 5 + 24 + 30 + 26 + 15 otherwise.
QuestionSet SetOf(std::int16_t mode, std::int16_t n) {
    if (mode == 0) {
        if (n <= 3) return {3, 6};
        if (n <= 7) return {4, 11};
        return {5, 16};
    }
    if (n == 0) return {3, 5};
    if (n <= 3) return {4, 8};
    if (n <= 6) return {5, 10};
    if (n <= 8) return {6, 13};
    return {7, 15};
}

NumberSequence ShuffledSequence() {
    NumberSequence sequence{};
    for (std::size_t i = 0; i < sequence.size(); ++i) sequence[i] = static_cast<std::int16_t>(i + 10);
    ProgMain::ExchangeRandomPairs(40, static_cast<int>(sequence.size()), [&](int p, int q) {
        std::swap(sequence[static_cast<std::size_t>(p)], sequence[static_cast<std::size_t>(q)]);
    });
    return sequence;
}

ButtonNumbers SortedButtonNumbers(const NumberSequence& sequence) {
    ButtonNumbers numbers{};
    // At most seven numbers are flashed, so these first eight always include the asked one. A set
    // with more than eight would break that.
    for (std::size_t k = 0; k < numbers.size(); ++k) numbers[k] = sequence[k];
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        for (std::size_t j = i; j < numbers.size(); ++j) {
            if (numbers[i] > numbers[j]) std::swap(numbers[i], numbers[j]);
        }
    }
    return numbers;
}

Question BuildQuestion(std::int16_t mode, std::int16_t n) {
    Question question;
    question.sequence = ShuffledSequence();
    question.set = SetOf(mode, n);
    question.buttonNumbers = SortedButtonNumbers(question.sequence);
    // Needs the set's shownCount, so it follows SetOf. Place 3 asks for sequence[2].
    question.askedPosition = static_cast<std::int16_t>(ProgMain::RandomPosition(question.set.shownCount) + 1);
    question.askedNumber = question.sequence[static_cast<std::size_t>(question.askedPosition - 1)];
    return question;
}

}  // namespace ProgGame2
