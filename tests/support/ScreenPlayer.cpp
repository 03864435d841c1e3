#include "support/ScreenPlayer.h"

namespace fake {

std::optional<int> EnabledButtonCaptioned(const FakePlatform& os, const std::u32string& caption) {
    for (const int button : os.EnabledButtons()) {
        if (os.buttons[static_cast<std::size_t>(button)].caption == caption) return button;
    }
    return std::nullopt;
}

void ScreenPlayer::Attach(FakePlatform& os) {
    os.onIdle = [this](FakePlatform& platform) {
        std::optional<int> press = answer ? answer(platform) : std::nullopt;
        if (!press) press = EnabledButtonCaptioned(platform, U"スタート");
        if (!press) press = EnabledButtonCaptioned(platform, U"次へ");
        if (press) platform.ClickAfter(thinkMs, *press);
    };
}

}  // namespace fake
