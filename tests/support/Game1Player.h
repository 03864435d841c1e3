// Plays calculation comparison from what the window shows: reads the expression,
// works it out and presses the sign.
#pragma once

#include <optional>

#include "support/FakePlatform.h"

namespace fake {

class Game1Player {
public:
    void Observe(const FakePlatform&) {}
    // The button for the expression on screen while "＜", "＝" and "＞" are enabled.
    std::optional<int> NextPress(const FakePlatform& os, bool right) const;
};

}  // namespace fake
