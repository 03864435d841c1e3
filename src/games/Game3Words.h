// The 160 four-character words of モジカルミニ in their fixed order.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ProgGame3 {

inline constexpr std::size_t kIdiomCount = 160;

// Every entry has exactly four characters and no two are equal. Fifteen hold one
// character twice; in "生々流転" the iteration mark is a character of its own.
extern const std::array<std::u32string_view, kIdiomCount> kIdiomList;

}  // namespace ProgGame3
