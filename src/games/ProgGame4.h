#pragma once

#include <cstdint>

#include "games/GameFrame.h"

namespace ProgGame4 {

inline ProgGames::GameState state;

std::int16_t Play();

}  // namespace ProgGame4
