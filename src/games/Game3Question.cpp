/*
 * Supplies the shuffled word order, the scrambled characters and the updated answer field of the
 * word game.
 */
#include "games/Game3Question.h"

#include <utility>

#include "base/Random.h"

namespace ProgGame3 {

IdiomOrder ShuffledIdiomOrder() {
    IdiomOrder order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int16_t>(i);
    ProgMain::ExchangeRandomPairs(321, static_cast<int>(order.size()), [&](int a, int b) {
        std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
    });
    return order;
}

IdiomCells ScrambledCells(const Text& word) {
    IdiomCells cells{};
    // A shorter word leaves the remaining cells as empty texts, and characters past the fourth are
    // ignored.
    for (std::size_t k = 0; k < cells.size() && k < word.size(); ++k) cells[k] = word.substr(k, 1);
    ProgMain::ExchangeRandomPairs(40, static_cast<int>(cells.size()), [&](int a, int b) {
        std::swap(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
    });
    return cells;
}

Text WithCharacterPlaced(const Text& answer, std::int16_t place, const Text& cell) {
    Text placed = answer;
    // A place outside the answer leaves it unchanged. The sign is tested first because a negative
    // place would turn into a huge index in the cast.
    if (place >= 0 && static_cast<std::size_t>(place) < placed.size()) {
        placed.replace(static_cast<std::size_t>(place), 1, cell);
    }
    return placed;
}

}  // namespace ProgGame3
