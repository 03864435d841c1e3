// Plays four-character words from what the window shows: finds the word whose
// characters are on buttons 3 to 6 and presses its next character.
#pragma once

#include <optional>
#include <string>

#include "support/FakePlatform.h"

namespace fake {

class Game3Player {
public:
    // Nothing to remember: the whole question stays on screen.
    void Observe(const FakePlatform&) {}
    // While the prompt and a part-filled answer field are shown and a character button
    // is enabled: the button with the word's next character when right, else one that
    // spells it wrong (on the last press of a so-far right word there is no such
    // button, and the remaining one is returned).
    std::optional<int> NextPress(const FakePlatform& os, bool right) const;

    // The word of the list spelt by the four captions of buttons 3 to 6, if any.
    static std::optional<std::u32string> WordOnButtons(const FakePlatform& os);
    // The answer field of an open question, if one is shown.
    static std::optional<std::u32string> AnswerField(const FakePlatform& os);
};

}  // namespace fake
