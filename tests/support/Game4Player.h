// Plays odd-symbol search from what the window shows: reads the 4 x 4 grid copied
// onto the canvas, counts each symbol and presses the one whose count stands alone.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "support/FakePlatform.h"

namespace fake {

class Game4Player {
public:
    // The grid is on screen for the whole question, so there is nothing to remember.
    void Observe(const FakePlatform&) {}
    // The button to press while the question is up and the ten symbol buttons are
    // enabled: the odd symbol's when right, else another symbol's.
    std::optional<int> NextPress(const FakePlatform& os, bool right) const;

    // The sixteen cells as the window shows them, row by row; nothing while no grid is up.
    static std::optional<std::array<std::u32string, 16>> ShownGrid(const FakePlatform& os);
    // The one symbol whose count differs from that of all the others on the grid.
    static std::optional<std::u32string> OddSymbol(const std::array<std::u32string, 16>& grid);
};

}  // namespace fake
