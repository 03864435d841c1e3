/*
 * Picks a press when the game blocks with no input scheduled, asking the game's player first and
 * trying the lead-on buttons only when it has none.
 */
#include "support/ScreenPlayer.h"

namespace fake {

std::optional<int> EnabledButtonCaptioned(const FakePlatform& os, const std::u32string& caption) {
    for (const int button : os.EnabledButtons()) {
        if (os.buttons[static_cast<std::size_t>(button)].caption == caption) return button;
    }
    return std::nullopt;
}

std::optional<int> LeadOnPress(const FakePlatform& os) {
    if (const auto start = EnabledButtonCaptioned(os, U"スタート")) return start;
    return EnabledButtonCaptioned(os, U"次へ");
}

void ScreenPlayer::Attach(FakePlatform& os) {
    // The lambda holds this, so the player must outlive the platform's waits and stay at the same
    // address.
    os.onIdle = [this](FakePlatform& platform) {
        std::optional<int> press = answer ? answer(platform) : std::nullopt;
        if (!press) press = LeadOnPress(platform);
        if (press) platform.ClickAfter(thinkMs, *press);
    };
}

}  // namespace fake
