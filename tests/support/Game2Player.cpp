/*
 * Collects the flashed numbers over many idle moments and later looks up the asked place among
 * them. Observe has to run throughout the flashing, since NextPress takes the numbers only from
 * what it stored. The header text ties the two together: numbers kept under one header are not
 * used for another.
 */
#include "support/Game2Player.h"

#include <algorithm>

namespace fake {

namespace {

constexpr char32_t kMemorise[] = U"数字を覚えてください";
constexpr char32_t kAskedTail[] = U"番目に表示された数字はどれ？";

// The value of a text of decimal digits only, if it is one.
std::optional<int> NumberIn(const std::u32string& text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char32_t c : text) {
        if (c < U'0' || c > U'9') return std::nullopt;
        value = value * 10 + static_cast<int>(c - U'0');
    }
    return value;
}

std::u32string TextOrEmpty(const SurfaceRecord& shown, int x, int y) {
    const auto op = shown.TextAt(x, y);
    return op ? op->text : std::u32string{};
}

bool IsGame2(const FakePlatform& os) { return os.Label(platform::Label::Title) == U"数字記憶"; }

}  // namespace

void Game2Player::Observe(const FakePlatform& os) {
    if (!IsGame2(os)) return;
    const SurfaceRecord shown = os.Shown();
    const std::u32string header = TextOrEmpty(shown, 5, 5);
    // Remembering that the question line was seen lets the next memorise screen start a new
    // question even when its header text is the same.
    if (TextOrEmpty(shown, 65, 55).ends_with(kAskedTail) && header == header_) asked_ = true;
    if (TextOrEmpty(shown, 105, 55) != kMemorise) return;
    if (asked_ || header != header_) {
        // A new question has begun.
        header_ = header;
        asked_ = false;
        flashed_.clear();
    }
    const auto number = NumberIn(TextOrEmpty(shown, 200, 120));
    // A number stays up across several idle moments; none flashes twice in a question.
    if (number && std::find(flashed_.begin(), flashed_.end(), *number) == flashed_.end()) {
        flashed_.push_back(*number);
    }
}

std::optional<int> Game2Player::NextPress(const FakePlatform& os, bool right) const {
    if (!IsGame2(os)) return std::nullopt;
    for (int button = 1; button <= 8; ++button) {
        const ButtonRecord& record = os.buttons[static_cast<std::size_t>(button)];
        if (!record.visible || !record.enabled) return std::nullopt;
    }
    const SurfaceRecord shown = os.Shown();
    if (TextOrEmpty(shown, 5, 5) != header_) return std::nullopt;
    const std::u32string line = TextOrEmpty(shown, 65, 55);
    if (!line.ends_with(kAskedTail)) return std::nullopt;
    // A number where they flashed is the press already made, shown during the pause.
    if (!TextOrEmpty(shown, 200, 120).empty()) return std::nullopt;
    // With 4, 9 and 2 flashed, a line starting "3番目に" leaves "3" once the tail is cut. Places
    // count from one, so the number asked for is flashed_[2], which is 2.
    const auto place = NumberIn(line.substr(0, line.size() - std::u32string(kAskedTail).size()));
    // A place beyond the numbers noted gives no press rather than a guess.
    if (!place || *place < 1 || static_cast<std::size_t>(*place) > flashed_.size()) return std::nullopt;
    const int asked = flashed_[static_cast<std::size_t>(*place - 1)];
    for (int button = 1; button <= 8; ++button) {
        // A caption that is no number compares unequal, so its button can serve as a wrong press.
        const bool holdsAsked = NumberIn(os.buttons[static_cast<std::size_t>(button)].caption) == asked;
        if (holdsAsked == right) return button;
    }
    return std::nullopt;
}

}  // namespace fake
