// Plays number memory from what the window shows: remembers the numbers as they
// flash and presses the one in the asked place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/FakePlatform.h"

namespace fake {

class Game2Player {
public:
    // Call at every idle moment: notes a number flashing under "数字を覚えてください".
    void Observe(const FakePlatform& os);
    // The button to press while the question line is up and buttons 1 to 8 are
    // enabled: the one with the asked number when right, else another one.
    std::optional<int> NextPress(const FakePlatform& os, bool right) const;

    // The numbers seen flashing in the current question, in order.
    const std::vector<int>& Flashed() const { return flashed_; }

private:
    std::u32string header_;  // the question header the numbers were seen under
    bool asked_ = false;     // the question line of that question has been seen
    std::vector<int> flashed_;
};

}  // namespace fake
