// モジカルミニ as data: the word order of a game, the scrambled cells of a word and
// the answer field after a press. Nothing here draws.
#pragma once

#include <array>
#include <cstdint>

#include "base/Text.h"
#include "games/Game3Words.h"

namespace ProgGame3 {

using ProgMain::Text;

// A permutation of the word indexes; question n asks the word at place n.
using IdiomOrder = std::array<std::int16_t, kIdiomCount>;
// The four characters of a word, one per button 3 to 6.
using IdiomCells = std::array<Text, 4>;

// The answer field at the start of a question: four full-width question marks.
inline const Text kEmptyAnswer = U"？？？？";

// 0..159 scrambled by 321 exchanges of two different places.
IdiomOrder ShuffledIdiomOrder();

// The word's characters scrambled by 40 exchanges of two different cells.
IdiomCells ScrambledCells(const Text& word);

// The answer with its character at the 0-based place replaced by the cell.
Text WithCharacterPlaced(const Text& answer, std::int16_t place, const Text& cell);

}  // namespace ProgGame3
