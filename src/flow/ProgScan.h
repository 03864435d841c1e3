#pragma once

#include <array>
#include <cstdint>

namespace ProgScan {

// The scores of games 1 to 4 in the current scanning run.
inline std::array<std::int16_t, 4> scanScores{};

// The intro, then the four games in order and the result.
void RunScan();
// The score table, the total and the rank with its roulette.
void ScanResult();

}  // namespace ProgScan
