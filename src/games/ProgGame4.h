// Game 4, odd-symbol search (特異記号探し): a 4 x 4 grid of symbols in which every kind
// but one occurs equally often; press the button of the one that does not.
#pragma once

#include <array>
#include <cstdint>

#include "games/Game4Question.h"
#include "games/GameFrame.h"

namespace ProgGame4 {

inline ProgGames::GameState state;
inline std::array<Text, kSymbolKinds + 1> symbols{};
inline SymbolOrder symbolOrder{};
inline SymbolGrid symbolGrid{};
inline std::int16_t ordinaryKinds = 0;
inline std::int16_t ordinaryCopies = 0;
inline std::int16_t oddCopies = 0;
inline std::int16_t answerButton = 0;

// Fills the symbol table for a new game.
void LoadSymbols();

std::int16_t Play();
void Explain();
void MakeQuestion(std::int16_t mode, std::int16_t n);
void Judge();
void Grade();

}  // namespace ProgGame4
