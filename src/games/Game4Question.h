// 特異記号探し as data: the symbol table, the question rows of both modes, the symbol
// order and the scrambled 4 x 4 grid of a question. Nothing here draws.
#pragma once

#include <array>
#include <cstdint>

#include "base/Text.h"

namespace ProgGame4 {

using ProgMain::Text;

inline constexpr std::size_t kSymbolKinds = 10;  // indices 1..10; 0 is the empty cell
inline constexpr std::size_t kCells = 16;

// Index 0 is the empty cell: two ASCII blanks, which leave a cell plain white.
inline constexpr std::array<const char32_t*, kSymbolKinds + 1> kSymbolTable{
    U"  ", U"○", U"◎", U"△", U"▽", U"◇", U"☆", U"＃", U"＄", U"％", U"＆",
};

// How question n of a mode fills its grid, and what it is worth.
struct QuestionRow {
    std::int16_t ordinaryKinds;
    std::int16_t ordinaryCopies;
    std::int16_t oddCopies;
    std::int16_t points;
};

QuestionRow RowOf(std::int16_t mode, std::int16_t n);
// Cells that carry a symbol: the odd kind's copies plus every ordinary kind's.
int FilledCells(const QuestionRow& row);

// Entry 0 is always 0; entries 1..10 a permutation of the kinds. Entry 1 is the odd
// kind, the next ordinaryKinds entries the ordinary kinds, the rest are absent.
using SymbolOrder = std::array<std::int16_t, kSymbolKinds + 1>;
// Symbol index per cell, 4 * row + column; 0 is empty.
using SymbolGrid = std::array<std::int16_t, kCells>;

// 1..10 scrambled by 40 exchanges of two different entries.
SymbolOrder ShuffledSymbolOrder();
// The odd kind's copies from cell 0, then each ordinary kind's in order, then empties.
SymbolGrid FilledGrid(const QuestionRow& row, const SymbolOrder& order);
// The grid scrambled by 100 exchanges of two different cells.
SymbolGrid ScrambledGrid(SymbolGrid grid);
// The button that shows the odd kind: button i carries kind i + 1.
std::int16_t AnswerButtonFor(const SymbolOrder& order);

}  // namespace ProgGame4
