// The comment texts and the rank table: data that the result screens print.
#pragma once

#include <array>
#include <cstdint>

#include "base/Text.h"

namespace ProgMain {

inline constexpr int kCommentLevels = 4;
inline constexpr int kRankCount = 14;
inline constexpr int kHighestRank = kRankCount - 1;

// Texts by comment level (0 the best) and line; line 2 is empty on every level.
inline std::array<std::array<Text, 3>, kCommentLevels> gradeComments;
inline std::array<Text, kRankCount> rankNames;
inline std::array<std::int16_t, kRankCount> rankLow{};
inline std::array<std::int16_t, kRankCount> rankHigh{};

void InitTables();

// The rank whose inclusive bounds hold total; 0 when none does.
std::int16_t FindRank(std::int16_t total);

}  // namespace ProgMain
