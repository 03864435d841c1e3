// Drives whole games and menus from what the screen shows: presses "スタート" on a
// rules screen, "次へ" on a result page, and leaves questions to a game's player.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "support/FakePlatform.h"

namespace fake {

// The press a game's player would make now, or nothing.
using QuestionAnswerer = std::function<std::optional<int>(const FakePlatform&)>;

struct ScreenPlayer {
    QuestionAnswerer answer;
    std::uint32_t thinkMs = 0;  // how long each press takes

    // Installs itself as the platform's idle callback.
    void Attach(FakePlatform& os);
};

// The enabled button with this caption, if any.
std::optional<int> EnabledButtonCaptioned(const FakePlatform& os, const std::u32string& caption);

// The press that leads on from a rules screen (スタート) or a result page (次へ), if one is offered.
std::optional<int> LeadOnPress(const FakePlatform& os);

}  // namespace fake
