#pragma once

#include <cstdint>

#include "games/GameFrame.h"

namespace ProgGame2 {

inline ProgGames::GameState state;

std::int16_t Play();

}  // namespace ProgGame2
