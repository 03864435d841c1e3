// Plays the whole program from what the screen shows: the four games' players answer
// questions, rules and result screens are passed with スタート and 次へ, and a menu
// policy chooses on the title, mode-select and practice screens.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "support/FakePlatform.h"
#include "support/Game1Player.h"
#include "support/Game2Player.h"
#include "support/Game3Player.h"
#include "support/Game4Player.h"

namespace fake {

class WholeGamePlayer {
public:
    // The press on a menu (title label "", "モード選択", "プラクティス", "スキャニング").
    std::function<std::optional<int>(const FakePlatform&)> onMenu;
    // Whether the next answer is right; all right by default.
    std::function<bool()> answerRight = [] { return true; };
    // How long each press takes.
    std::function<std::uint32_t()> thinkMs = [] { return 0u; };
    // Called at every wait with the screen as it is, to watch or to act (close the window).
    std::function<void(FakePlatform&)> onWait;

    void Attach(FakePlatform& os);

    // The answer press the game on screen would take now, if a question is open.
    std::optional<int> AnswerPress(const FakePlatform& os);

private:
    Game1Player game1_;
    Game2Player game2_;
    Game3Player game3_;
    Game4Player game4_;
};

}  // namespace fake
