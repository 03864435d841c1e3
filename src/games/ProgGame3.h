#pragma once

#include <cstdint>

#include "games/GameFrame.h"

namespace ProgGame3 {

inline ProgGames::GameState state;

std::int16_t Play();

}  // namespace ProgGame3
