// Game 3, four-character words (モジカルミニ): the characters of a word lie scrambled
// on four buttons; press them in order to spell the word.
#pragma once

#include <array>
#include <cstdint>

#include "games/Game3Question.h"
#include "games/GameFrame.h"

namespace ProgGame3 {

inline ProgGames::GameState state;
inline std::array<Text, kIdiomCount> idioms{};
inline IdiomOrder idiomOrder{};
inline IdiomCells idiomCells{};
inline Text idiomWord;    // the word of the current question, the right answer
inline Text answerText;   // the answer field, always four characters
inline std::int16_t pressCount = 0;

// Fills the word list and draws a fresh word order for a new game.
void LoadIdioms();

std::int16_t Play();
void Explain();
void MakeQuestion(std::int16_t mode, std::int16_t n);
// One press of a character button; judged after the fourth.
void Judge();
void Grade();

}  // namespace ProgGame3
