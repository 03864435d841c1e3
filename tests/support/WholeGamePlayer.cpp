/*
 * Picks the next button press from the title label and hangs this choice, with the observing it
 * needs, on the platform's wait and idle callbacks.
 */
#include "support/WholeGamePlayer.h"

#include "support/ScreenPlayer.h"

namespace fake {

std::optional<int> WholeGamePlayer::AnswerPress(const FakePlatform& os) {
    const std::u32string title = os.Label(platform::Label::Title);
    if (title == U"計算結果比べ") return game1_.NextPress(os, answerRight());
    if (title == U"数字記憶") return game2_.NextPress(os, answerRight());
    if (title == U"モジカルミニ") return game3_.NextPress(os, answerRight());
    if (title == U"特異記号探し") return game4_.NextPress(os, answerRight());
    return std::nullopt;
}

// Both callbacks hold references to this player, and the first also to the platform, so these must
// outlive their use. onWait runs after the four games have observed the screen.
void WholeGamePlayer::Attach(FakePlatform& os) {
    os.onEveryWait = [this, &os](const FakePlatform& platform) {
        game1_.Observe(platform);
        game2_.Observe(platform);
        game3_.Observe(platform);
        game4_.Observe(platform);
        if (onWait) onWait(os);
    };
    os.onIdle = [this](FakePlatform& platform) {
        std::optional<int> press;
        const std::u32string title = platform.Label(platform::Label::Title);
        const bool menu = title.empty() || title == U"モード選択" || title == U"プラクティス" || title == U"スキャニング";
        if (menu && onMenu) press = onMenu(platform);
        // The first source to give a press wins: menu policy, open question, then leading on.
        if (!press) press = AnswerPress(platform);
        if (!press) press = LeadOnPress(platform);
        if (press) platform.ClickAfter(thinkMs(), *press);
    };
}

}  // namespace fake
