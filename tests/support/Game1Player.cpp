/*
 * Works out the expression on the repainted window afresh at each call and turns its comparison
 * with the target into a button number, once all three sign buttons are ready.
 */
#include "support/Game1Player.h"

namespace fake {

namespace {

// The button of the comparison between result and target: 11 <, 12 =, 13 >.
int ButtonFor(int result, int target) {
    if (result < target) return 11;
    if (result == target) return 12;
    return 13;
}

}  // namespace

std::optional<int> Game1Player::NextPress(const FakePlatform& os, bool right) const {
    for (int button = 11; button <= 13; ++button) {
        const ButtonRecord& record = os.buttons[static_cast<std::size_t>(button)];
        if (!record.visible || !record.enabled) return std::nullopt;
    }
    // Other screens use these buttons too (the scripted run presses 12 on the title), so the
    // captions must show that this is the comparison.
    if (os.buttons[11].caption != U"＜" || os.buttons[12].caption != U"＝" || os.buttons[13].caption != U"＞") {
        return std::nullopt;
    }
    for (const DrawOp& op : os.Shown().Texts()) {
        if (op.y1 != 100 || op.text.find(U" ? ") == std::u32string::npos) continue;
        // "a + b - c ? t": single-digit operands, ASCII signs, then the target.
        int result = op.text[0] - U'0';
        std::size_t i = 1;
        // Each step of 4 covers a space, a sign, a space and a digit. In "3 + 4 - 2 ? 6" the
        // digits at 4 and 8 give 5, and i stops at 9 with the "?" at 10 and the target from 12.
        for (; i + 3 < op.text.size() && op.text[i + 1] != U'?'; i += 4) {
            const int operand = op.text[i + 3] - U'0';
            result += op.text[i + 1] == U'-' ? -operand : operand;
        }
        std::u32string target = op.text.substr(i + 3);
        while (!target.empty() && target.back() == U' ') target.pop_back();
        int targetValue = 0;
        for (const char32_t digit : target) targetValue = targetValue * 10 + static_cast<int>(digit - U'0');
        const int rightButton = ButtonFor(result, targetValue);
        // A wrong press is 12 when 11 is right and 11 otherwise, so it never equals the right one.
        return right ? rightButton : (rightButton == 11 ? 12 : 11);
    }
    return std::nullopt;
}

}  // namespace fake
