// Game 2, number memory: a few two-digit numbers flash one after another; which one
// was shown in the asked place?
#pragma once

#include <cstdint>

#include "games/Game2Question.h"
#include "games/GameFrame.h"

namespace ProgGame2 {

inline ProgGames::GameState state;
inline NumberSequence numberSequence{};
inline ButtonNumbers buttonNumbers{};
inline std::int16_t askedNumber = 0;

std::int16_t Play();
void Explain();
void MakeQuestion(std::int16_t mode, std::int16_t n);
void Judge();
void Grade();

}  // namespace ProgGame2
