/*
 * Reads the sixteen cells from the repainted window, counts the symbols and maps the one with a
 * unique count back to a button by its caption. Each stage returns nothing when its input is
 * incomplete or ambiguous, and NextPress then makes no press. No state is kept, so the grid is
 * counted again at each call.
 */
#include "support/Game4Player.h"

#include <map>

namespace fake {

namespace {

const std::u32string kQuestionLine = U"表示されている記号のうち、他と個数が異なるものは？";

}  // namespace

std::optional<std::array<std::u32string, 16>> Game4Player::ShownGrid(const FakePlatform& os) {
    const SurfaceRecord shown = os.Shown();
    const auto line = shown.TextAt(20, 45);
    if (!line || line->text != kQuestionLine) return std::nullopt;
    std::array<std::u32string, 16> grid;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The grid's top-left corner is at (70, 80); each cell's symbol sits 2 pixels in.
            const auto cell = shown.TextAt(72 + 40 * column, 82 + 40 * row);
            if (!cell) return std::nullopt;
            // Row 1, column 2 is read at (152, 122) and stored at index 6.
            grid[static_cast<std::size_t>(4 * row + column)] = cell->text;
        }
    }
    return grid;
}

std::optional<std::u32string> Game4Player::OddSymbol(const std::array<std::u32string, 16>& grid) {
    std::map<std::u32string, int> counts;
    for (const std::u32string& cell : grid) {
        // Blank cells are left out, or their number would compete as one more symbol's count.
        if (cell.find_first_not_of(U' ') != std::u32string::npos) ++counts[cell];
    }
    std::map<int, int> kindsWithCount;
    for (const auto& [symbol, count] : counts) ++kindsWithCount[count];
    std::optional<std::u32string> odd;
    for (const auto& [symbol, count] : counts) {
        // Counts of 3, 3, 3 and 4 leave only the 4 unique, so its symbol is odd. Counts of 3 and 5
        // are both unique, so there is no answer.
        if (kindsWithCount[count] != 1) continue;
        if (odd) return std::nullopt;  // no common count to stand apart from
        odd = symbol;
    }
    return odd;
}

std::optional<int> Game4Player::NextPress(const FakePlatform& os, bool right) const {
    for (int button = 0; button < 10; ++button) {
        const ButtonRecord& record = os.buttons[static_cast<std::size_t>(button)];
        if (!record.visible || !record.enabled) return std::nullopt;
    }
    const auto grid = ShownGrid(os);
    if (!grid) return std::nullopt;
    const auto odd = OddSymbol(*grid);
    if (!odd) return std::nullopt;
    for (int button = 0; button < 10; ++button) {
        const bool isOdd = os.buttons[static_cast<std::size_t>(button)].caption == *odd;
        if (isOdd == right) return button;
    }
    return std::nullopt;
}

}  // namespace fake
