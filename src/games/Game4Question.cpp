/*
 * Builds the symbol grid in steps: a row gives the amounts, a shuffled order gives the symbols,
 * and the filled grid is then scrambled. Entry 1 of the order ties the grid to the answer button.
 */
#include "games/Game4Question.h"

#include <utility>

#include "base/Random.h"

namespace ProgGame4 {

namespace {

// In both tables the odd kind has exactly one copy more or fewer than each ordinary kind, and the
// points add up to 90.
constexpr std::array<QuestionRow, 10> kPracticeRows{{
    {2, 1, 2, 3}, {2, 1, 2, 3}, {2, 2, 3, 7}, {2, 2, 3, 7}, {4, 2, 1, 10},
    {4, 2, 1, 10}, {3, 2, 3, 10}, {3, 2, 3, 10}, {2, 3, 4, 15}, {2, 3, 4, 15},
}};

constexpr std::array<QuestionRow, 10> kScanRows{{
    {4, 2, 1, 4}, {3, 2, 3, 4}, {2, 3, 4, 7}, {4, 2, 3, 8}, {5, 2, 1, 8},
    {4, 3, 1, 10}, {5, 2, 3, 10}, {6, 2, 3, 12}, {7, 2, 1, 12}, {4, 3, 4, 15},
}};

}  // namespace

QuestionRow RowOf(std::int16_t mode, std::int16_t n) {
    const auto& rows = mode == 1 ? kScanRows : kPracticeRows;
    // The index is not checked, so n must be 0 to 9.
    return rows[static_cast<std::size_t>(n)];
}

int FilledCells(const QuestionRow& row) { return row.oddCopies + row.ordinaryKinds * row.ordinaryCopies; }

SymbolOrder ShuffledSymbolOrder() {
    SymbolOrder order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int16_t>(i);
    // Entry 0 never moves: positions below 10 are shifted onto 1..10.
    ProgMain::ExchangeRandomPairs(40, static_cast<int>(kSymbolKinds), [&](int a, int b) {
        std::swap(order[static_cast<std::size_t>(a + 1)], order[static_cast<std::size_t>(b + 1)]);
    });
    return order;
}

SymbolGrid FilledGrid(const QuestionRow& row, const SymbolOrder& order) {
    SymbolGrid grid{};
    std::size_t cell = 0;
    for (int copy = 0; copy < row.oddCopies; ++copy) grid[cell++] = order[1];
    // Starts at 2 because order[1] is the odd kind. Row {2, 1, 2, 3} puts order[1] in cells 0 and
    // 1, order[2] in cell 2 and order[3] in cell 3. The fullest row, {4, 3, 4, 15}, fills 4 + 12 =
    // 16 cells, so a new row must not exceed that.
    for (int kind = 2; kind <= row.ordinaryKinds + 1; ++kind) {
        for (int copy = 0; copy < row.ordinaryCopies; ++copy) grid[cell++] = order[static_cast<std::size_t>(kind)];
    }
    return grid;
}

SymbolGrid ScrambledGrid(SymbolGrid grid) {
    ProgMain::ExchangeRandomPairs(100, static_cast<int>(kCells), [&](int a, int b) {
        std::swap(grid[static_cast<std::size_t>(a)], grid[static_cast<std::size_t>(b)]);
    });
    return grid;
}

std::int16_t AnswerButtonFor(const SymbolOrder& order) { return static_cast<std::int16_t>(order[1] - 1); }

}  // namespace ProgGame4
